// Files of the source tree that some tests compare against (the shipped
// "data/devices.ini", "docs/models.md"). They are looked up where ctest says
// ($VELKOR_TEST_DATA is the data folder), then in the source tree this test
// was built from; a test that finds neither skips instead of failing for the
// folder it was started in.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velkor::test {

// `relative` is a path from the root of the source tree.
inline std::optional<std::string> SourceTreeFile(const std::string& relative) {
  std::vector<std::string> roots;
  if (const char* data = std::getenv("VELKOR_TEST_DATA"); data && *data) {
    roots.push_back(std::string(data) + "/..");
  }
#ifdef VELKOR_SOURCE_DIR
  roots.push_back(VELKOR_SOURCE_DIR);
#endif
  for (const std::string& root : roots) {
    const std::string path = root + "/" + relative;
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path;
  }
  return std::nullopt;
}

}  // namespace velkor::test
