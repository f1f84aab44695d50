#include "core/links/started_program.h"

namespace velkor {

namespace {

constexpr std::string_view kDriveFolderPrefix = "/drive_";
// The drive a compatibility layer maps to the root of the Linux file system.
constexpr char kRootDrive = 'z';

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Windows compares without case and takes either slash.
bool SameWindowsChar(char a, char b) {
  return (IsSeparator(a) && IsSeparator(b)) || Lower(a) == Lower(b);
}

bool SameWindowsPath(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!SameWindowsChar(a[i], b[i])) return false;
  }
  return true;
}

bool EndsWithWindowsPath(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() &&
         SameWindowsPath(text.substr(text.size() - tail.size()), tail);
}

bool HasDriveLetter(std::string_view path) {
  return path.size() >= 3 && Lower(path[0]) >= 'a' && Lower(path[0]) <= 'z' && path[1] == ':' &&
         IsSeparator(path[2]);
}

// A Linux path inside the layer's folder of the Windows path's drive.
bool InDriveFolder(std::string_view linked, std::string_view windows) {
  if (!HasDriveLetter(windows) || linked.empty() || linked.front() != '/') return false;
  const char drive = Lower(windows[0]);
  const std::string_view rest = windows.substr(2);  // from the separator on
  if (drive == kRootDrive) return SameWindowsPath(linked, rest);
  std::string tail(kDriveFolderPrefix);
  tail += drive;
  tail += rest;
  return EndsWithWindowsPath(linked, tail);
}

}  // namespace

bool IsWindowsPath(std::string_view path) {
  return HasDriveLetter(path) || (path.size() > 2 && path[0] == '\\' && path[1] == '\\');
}

bool LinkedPathMatches(std::string_view linked, const StartedProgram& program) {
  if (linked.empty()) return false;
  if (linked == program.executable) return true;
  const std::string_view windows = program.firstArgument;
  if (!IsWindowsPath(windows)) return false;
  return IsWindowsPath(linked) ? SameWindowsPath(linked, windows) : InDriveFolder(linked, windows);
}

}  // namespace velkor
