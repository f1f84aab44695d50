// Reference documents that show the program's tables (docs/models.md) keep
// each generated part between "<!-- NAME: begin -->" and "<!-- NAME: end -->"
// lines. A test compares such a part with the text the tables give; when they
// differ it writes that text into the test's temporary folder, to paste
// between the markers (or run scripts/update-models-doc.sh).
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "support/file_util.h"
#include "support/source_files.h"

namespace velkor::test {

// `document` is a path from the root of the source tree; skips when the
// document is not there.
inline void ExpectDocumentSection(const std::string& document, const std::string& name,
                                  const std::string& expected) {
  const std::optional<std::string> path = SourceTreeFile(document);
  if (!path) GTEST_SKIP() << document << " not found; set VELKOR_TEST_DATA";
  const std::string text = ReadText(*path);
  ASSERT_FALSE(text.empty()) << *path;
  const std::string begin = "<!-- " + name + ": begin -->\n", end = "<!-- " + name + ": end -->";
  const std::size_t from = text.find(begin), to = text.find(end);
  const bool marked = from != std::string::npos && to != std::string::npos && from < to;
  if (marked && text.compare(from + begin.size(), to - from - begin.size(), expected) == 0) return;
  std::string file = name;
  for (char& c : file) c = c == ' ' ? '_' : c;
  const std::string out = ::testing::TempDir() + file + ".md";
  std::ofstream(out) << expected;
  ADD_FAILURE() << document
                << (marked ? " differs from the " + name : " has no " + name + " markers")
                << "; expected text in " << out;
}

}  // namespace velkor::test
