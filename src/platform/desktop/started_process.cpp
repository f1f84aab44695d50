#include "platform/desktop/started_process.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string_view>

namespace velkor {

namespace {

// What the kernel adds to the link of an executable replaced on disk.
constexpr std::string_view kDeletedSuffix = " (deleted)";

}  // namespace

std::vector<std::string> SplitCommandLine(const std::string& raw) {
  std::vector<std::string> args;
  std::size_t start = 0;
  while (start < raw.size()) {
    std::size_t end = raw.find('\0', start);
    if (end == std::string::npos) end = raw.size();
    args.push_back(raw.substr(start, end - start));
    start = end + 1;
  }
  return args;
}

std::string NamingArgument(const std::vector<std::string>& args) {
  if (args.size() > 1 && IsWindowsPath(args[1])) return args[1];
  if (!args.empty() && IsWindowsPath(args[0])) return args[0];
  return args.size() > 1 ? args[1] : std::string();
}

std::optional<StartedProgram> ReadStartedProgram(pid_t pid, const std::string& procRoot) {
  const std::string dir = procRoot + "/" + std::to_string(pid);
  std::string exe(4096, '\0');
  const ssize_t n = ::readlink((dir + "/exe").c_str(), exe.data(), exe.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= exe.size()) return std::nullopt;
  exe.resize(static_cast<std::size_t>(n));
  if (exe.size() > kDeletedSuffix.size() &&
      std::string_view(exe).substr(exe.size() - kDeletedSuffix.size()) == kDeletedSuffix) {
    exe.resize(exe.size() - kDeletedSuffix.size());
  }
  std::ifstream in(dir + "/cmdline", std::ios::binary);
  std::stringstream raw;
  raw << in.rdbuf();
  return StartedProgram{exe, NamingArgument(SplitCommandLine(raw.str()))};
}

}  // namespace velkor
