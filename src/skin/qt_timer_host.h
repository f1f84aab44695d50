// A Host on the Qt event loop: timers are QTimers on the user-interface
// thread, the clock is a monotonic millisecond count, and file descriptors
// (the HID controller's event fds) are watched by socket notifiers, so
// hot-plug and input reports arrive while the loop idles and inside waits.
// Skinned windows whose owner supplies none share one (DefaultSkinHost);
// the tray program runs its device layer on its own.
#pragma once

#include <QElapsedTimer>
#include <functional>
#include <map>
#include <memory>

#include "core/hid/host.h"

class QTimer;
class QSocketNotifier;

namespace velkor {

class QtTimerHost : public Host {
 public:
  QtTimerHost();
  ~QtTimerHost() override;
  std::uint32_t TickCount() override;
  bool WaitWithEvents(const std::function<bool()>& done, std::uint32_t timeoutMs) override;
  TimerId StartTimer(std::uint32_t intervalMs, bool periodic, std::function<void()> fn) override;
  void StopTimer(TimerId id) override;
  bool Terminating() const override { return terminating_; }

  // Waits return at once from now on (the program is ending).
  void SetTerminating(bool on) { terminating_ = on; }

  // Runs `callback` from the event loop whenever `fd` is readable. Adding
  // an fd again replaces its callback.
  void AddFd(int fd, std::function<void()> callback);
  void RemoveFd(int fd);
  // Timers running now (the idle check of the tray program counts them).
  std::size_t RunningTimers() const { return timers_.size(); }

 private:
  QElapsedTimer clock_;
  TimerId next_ = 1;
  std::map<TimerId, QTimer*> timers_;
  std::map<int, std::unique_ptr<QSocketNotifier>> notifiers_;
  bool terminating_ = false;
};

// The process-wide instance (created on first use, lives to the end).
QtTimerHost& DefaultSkinHost();

}  // namespace velkor
