// Linking a profile of a simulated model to a program file made for the
// test: what the program-link tests start from.
#pragma once

#include <filesystem>
#include <string>

#include "core/device/device.h"
#include "core/util/text.h"
#include "support/file_util.h"

namespace velkor::test {

// Stores `path` as the profile's linked program (UTF-16, NUL-terminated)
// and switches its link on or off.
inline void LinkProfile(TClassDevice& model, int profile, const std::string& path, bool on = true) {
  MutableByteView program = model.LinkedProgram(profile).program;
  std::fill(program.begin(), program.end(), std::uint8_t{0});
  const WideText wide = Utf16FromUtf8(path);
  for (std::size_t i = 0; i < wide.size() && 2 * i + 1 < program.size() - 2; ++i) {
    program[2 * i] = static_cast<std::uint8_t>(wide[i] & 0xFF);
    program[2 * i + 1] = static_cast<std::uint8_t>(wide[i] >> 8);
  }
  model.SetProgramLinkEnabled(profile, on);
}

// An executable file at `path` (its folders made first).
inline std::string MakeProgram(const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  WriteText(path, "#!/bin/sh\n");
  return path;
}

}  // namespace velkor::test
