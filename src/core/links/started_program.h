// A program that just opened a window, as the window watcher reports it, and
// the rule by which a profile's linked program path names it.
//
// Linux paths are compared as the file system compares them: byte for byte,
// case included. A Windows program run under a compatibility layer shows
// the layer's loader as its executable; what names the program is the
// Windows path in its first argument ("C:\Games\game.exe"), and Windows
// paths are compared without regard to case, '/' and '\' alike. Such a
// program is also found by a link to its file inside the layer's drive
// folder (".../drive_c/Games/game.exe", or the path itself for the drive
// "Z:", which the layer maps to "/"), as the file dialog offers it.
#pragma once

#include <string>
#include <string_view>

namespace velkor {

struct StartedProgram {
  // The full path of the process's executable ("/proc/PID/exe").
  std::string executable;
  // Its first argument as it was started; empty when unknown.
  std::string firstArgument;
};

// "X:\..." or "X:/..." with a drive letter, or a "\\server\share" path.
bool IsWindowsPath(std::string_view path);

// Whether a profile's linked program path names the started program.
bool LinkedPathMatches(std::string_view linked, const StartedProgram& program);

}  // namespace velkor
