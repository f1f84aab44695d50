// A Host on the Qt event loop for skinned windows whose owner supplies
// none: timers are QTimers on the user-interface thread, the clock is a
// monotonic millisecond count.
#pragma once

#include <QElapsedTimer>
#include <map>
#include <memory>

#include "core/hid/host.h"

class QTimer;

namespace velkor {

class QtTimerHost : public Host {
 public:
  QtTimerHost();
  ~QtTimerHost() override;
  std::uint32_t TickCount() override;
  bool WaitWithEvents(const std::function<bool()>& done, std::uint32_t timeoutMs) override;
  TimerId StartTimer(std::uint32_t intervalMs, bool periodic, std::function<void()> fn) override;
  void StopTimer(TimerId id) override;
  bool Terminating() const override { return false; }

 private:
  QElapsedTimer clock_;
  TimerId next_ = 1;
  std::map<TimerId, QTimer*> timers_;
};

// The process-wide instance (created on first use, lives to the end).
QtTimerHost& DefaultSkinHost();

}  // namespace velkor
