// Where windows cannot be listed (a Wayland session without XWayland), new
// processes stand in for new windows: /proc is scanned for process ids not
// seen before, at a slow pace, and only between Start and Stop. The
// program-link matcher starts it only while a link can match, so with no
// active link there is no timer and no scan at all. Processes of other
// users are passed over (their executables cannot be read anyway).
#pragma once

#include <sys/types.h>

#include <set>
#include <string>

#include "core/hid/host.h"
#include "core/links/window_watcher.h"

namespace velkor {

class ProcWatcher : public WindowWatcher {
 public:
  static constexpr std::uint32_t kScanIntervalMs = 500;

  explicit ProcWatcher(Host& host, std::string procRoot = "/proc");
  ~ProcWatcher() override;
  ProcWatcher(const ProcWatcher&) = delete;
  ProcWatcher& operator=(const ProcWatcher&) = delete;

  void Start(Handler handler) override;
  void Stop() override;
  bool Watching() const { return timer_ != 0; }
  // One scan (the timer's work); the first after Start only takes note.
  void Scan();
  int scans = 0;

 private:
  std::set<pid_t> ReadPids() const;

  Host& host_;
  std::string proc_root_;
  Handler handler_;
  Host::TimerId timer_ = 0;
  std::set<pid_t> known_;
};

}  // namespace velkor
