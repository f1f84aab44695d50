// A Host on a virtual clock. Waiting advances the clock straight to the
// next due timer, so a 5000 ms time-out costs no real time, and every
// simulated device answer (a timer the simulator starts) arrives inside
// the wait that expects it, in due order.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "core/hid/host.h"
#include "core/hid/timer_queue.h"

namespace velkor::sim {

class VirtualHost : public Host {
 public:
  std::uint32_t TickCount() override { return static_cast<std::uint32_t>(now_); }
  bool WaitWithEvents(const std::function<bool()>& done, std::uint32_t timeoutMs) override;
  TimerId StartTimer(std::uint32_t intervalMs, bool periodic, std::function<void()> fn) override;
  void StopTimer(TimerId id) override;
  bool Terminating() const override { return terminating_; }

  void SetTerminating(bool on) { terminating_ = on; }
  // Runs timers due within the next `ms` milliseconds and leaves the clock
  // `ms` later (what an idle event loop would do in that time).
  void Advance(std::uint64_t ms);
  std::uint64_t Now() const { return now_; }
  // Lets time pass inside a blocking call (a USB control transfer) without
  // running events: timers that fall due run at the next wait.
  void Consume(std::uint64_t ms) { now_ += ms; }
  std::size_t PendingTimers() const { return timers_.Size(); }
  // When the earliest timer is due; nullopt when none runs. Lets a real
  // event loop pace this clock.
  std::optional<std::uint64_t> NextDue() const { return timers_.NextDue(); }

 private:
  // Fires the earliest timer due at or before `limit`; false when none.
  bool FireNext(std::uint64_t limit);

  std::uint64_t now_ = 1000;
  TimerQueue timers_;
  bool terminating_ = false;
};

}  // namespace velkor::sim
