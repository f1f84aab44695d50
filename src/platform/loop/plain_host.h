// The Host of the command-line tool: a real monotonic millisecond clock,
// timers, and waits that poll the file descriptors registered with AddFd
// (the HID controller's event fds) and run their callbacks, so input
// reports and plug changes are handled while a device exchange waits.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "core/hid/host.h"
#include "core/hid/timer_queue.h"
#include "platform/loop/fd_watch.h"

namespace velkor {

class PlainHost : public Host, public FdWatch {
 public:
  PlainHost();
  ~PlainHost() override;
  PlainHost(const PlainHost&) = delete;
  PlainHost& operator=(const PlainHost&) = delete;

  std::uint32_t TickCount() override;
  bool WaitWithEvents(const std::function<bool()>& done, std::uint32_t timeoutMs) override;
  TimerId StartTimer(std::uint32_t intervalMs, bool periodic, std::function<void()> fn) override;
  void StopTimer(TimerId id) override;
  bool Terminating() const override { return terminating_.load(); }

  // Safe to call from a signal handler: sets the flag and wakes a wait
  // that is blocked in poll.
  void SetTerminating(bool on);

  // Runs `callback` from waits whenever `fd` is readable or has failed.
  // The callback must not block when there is nothing to read (a nested
  // wait may have taken it already). Adding an fd again replaces its
  // callback.
  void AddFd(int fd, FdCallback callback) override;
  void RemoveFd(int fd) override;

 private:
  static std::uint64_t NowMs();
  // Runs the earliest timer due at `now`; false when none is due.
  bool FireDueTimer(std::uint64_t now);
  // Milliseconds until the next timer is due, capped at `limit`.
  std::uint64_t UntilNextTimer(std::uint64_t now, std::uint64_t limit) const;
  // Polls the fds up to `timeoutMs` and runs the callbacks of ready ones.
  void PollOnce(int timeoutMs);

  TimerQueue timers_;
  std::vector<std::pair<int, FdCallback>> fds_;
  std::atomic<bool> terminating_{false};
  int wake_fd_ = -1;
};

}  // namespace velkor
