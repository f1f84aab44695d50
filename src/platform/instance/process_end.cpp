#include "platform/instance/process_end.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <vector>

namespace velkor {

namespace {

constexpr auto kPollStep = std::chrono::milliseconds(20);

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

template <typename T>
std::optional<T> Number(std::string_view text, int base = 10) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool OwnedByUs(pid_t pid) {
  struct stat st {};
  const std::string proc = "/proc/" + std::to_string(pid);
  return ::stat(proc.c_str(), &st) == 0 && st.st_uid == ::geteuid();
}

// A process that has ended but not been reaped yet (a zombie) holds
// nothing any more and counts as ended.
bool Alive(pid_t pid) {
  if (::kill(pid, 0) != 0 && errno != EPERM) return false;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t paren = text.rfind(')');
  return paren == std::string::npos || paren + 2 >= text.size() || text[paren + 2] != 'Z';
}

}  // namespace

std::optional<pid_t> LockHolderPid(const std::string& lockPath, std::string_view locksTable) {
  struct stat st {};
  if (::stat(lockPath.c_str(), &st) != 0) return std::nullopt;
  // Lines read "1: FLOCK  ADVISORY  WRITE 4711 08:01:123456 0 EOF"; a
  // blocked waiter's line has "->" after the number and is not the holder.
  std::size_t start = 0;
  while (start < locksTable.size()) {
    std::size_t end = locksTable.find('\n', start);
    if (end == std::string_view::npos) end = locksTable.size();
    const std::vector<std::string_view> w = Words(locksTable.substr(start, end - start));
    start = end + 1;
    if (w.size() < 6 || w[1] != "FLOCK") continue;
    const std::string_view id = w[5];
    const std::size_t c1 = id.find(':');
    const std::size_t c2 = id.find(':', c1 == std::string_view::npos ? 0 : c1 + 1);
    if (c1 == std::string_view::npos || c2 == std::string_view::npos) continue;
    const auto major = Number<unsigned>(id.substr(0, c1), 16);
    const auto minor = Number<unsigned>(id.substr(c1 + 1, c2 - c1 - 1), 16);
    const auto inode = Number<unsigned long long>(id.substr(c2 + 1));
    const auto pid = Number<pid_t>(w[4]);
    if (!major || !minor || !inode || !pid || *pid <= 0) continue;
    if (::makedev(*major, *minor) != st.st_dev || *inode != st.st_ino) continue;
    if (!OwnedByUs(*pid)) return std::nullopt;
    return *pid;
  }
  return std::nullopt;
}

std::optional<pid_t> LockHolderPid(const std::string& lockPath) {
  std::ifstream file("/proc/locks");
  if (!file) return std::nullopt;
  std::stringstream text;
  text << file.rdbuf();
  return LockHolderPid(lockPath, text.str());
}

bool WaitProcessEnd(pid_t pid, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (!Alive(pid)) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollStep);
  }
}

bool EndLockHolder(const std::string& lockPath, pid_t pid, int graceMs) {
  if (LockHolderPid(lockPath) != pid) return !Alive(pid);
  ::kill(pid, SIGTERM);
  if (WaitProcessEnd(pid, graceMs)) return true;
  if (LockHolderPid(lockPath) != pid) return !Alive(pid);
  ::kill(pid, SIGKILL);
  return WaitProcessEnd(pid, graceMs);
}

}  // namespace velkor
