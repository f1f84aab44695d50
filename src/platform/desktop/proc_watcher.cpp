/*
 * Polls the proc directory on a repeating host timer and reports each new process of the current
 * user to the handler. Start records what already runs as known, Scan compares each fresh listing
 * with that set, and Stop clears the handler, the timer and the set.
 */
#include "platform/desktop/proc_watcher.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/desktop/started_process.h"

namespace velkor {

ProcWatcher::ProcWatcher(Host& host, std::string procRoot)
    : host_(host), proc_root_(std::move(procRoot)) {}

ProcWatcher::~ProcWatcher() { Stop(); }

void ProcWatcher::Start(Handler handler) {
  handler_ = std::move(handler);
  // A second Start only swaps the handler. It keeps the running timer and the known set.
  if (timer_ != 0) return;
  // What runs already was started before the link could care.
  known_ = ReadPids();
  timer_ = host_.StartTimer(kScanIntervalMs, true, [this] { Scan(); });
}

void ProcWatcher::Stop() {
  handler_ = nullptr;
  if (timer_ != 0) host_.StopTimer(timer_);
  timer_ = 0;
  known_.clear();
}

std::set<pid_t> ProcWatcher::ReadPids() const {
  std::set<pid_t> pids;
  DIR* dir = ::opendir(proc_root_.c_str());
  if (dir == nullptr) return pids;
  const uid_t me = ::getuid();
  while (const dirent* entry = ::readdir(dir)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    // Only all-digit names are process directories. strtol stops at the first non-digit, so "self"
    // or "123x" fail the end check.
    if (pid <= 0 || *end != '\0') continue;
    struct stat st {};
    if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) != 0 || st.st_uid != me) continue;
    pids.insert(static_cast<pid_t>(pid));
  }
  ::closedir(dir);
  return pids;
}

void ProcWatcher::Scan() {
  ++scans;
  std::set<pid_t> now = ReadPids();
  const pid_t self = ::getpid();
  for (pid_t pid : now) {
    if (known_.count(pid) != 0 || pid == self) continue;
    if (const auto program = ReadStartedProgram(pid, proc_root_); program && handler_) {
      handler_(*program);
    }
    // Returning here skips the assignment to known_, so the set that Stop cleared stays empty.
    if (timer_ == 0) return;  // the handler stopped us
  }
  known_ = std::move(now);
}

}  // namespace velkor
