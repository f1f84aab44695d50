#include "sim/virtual_host.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace velkor::sim {

Host::TimerId VirtualHost::StartTimer(std::uint32_t intervalMs, bool periodic,
                                      std::function<void()> fn) {
  return timers_.Add(now_ + intervalMs, intervalMs, periodic, std::move(fn));
}

void VirtualHost::StopTimer(TimerId id) { timers_.Remove(id); }

bool VirtualHost::FireNext(std::uint64_t limit) {
  // A periodic timer runs again one interval after the clock it fired at.
  std::optional<TimerQueue::Fired> fired = timers_.TakeDue(
      limit, [this](std::uint64_t due, std::uint64_t step) { return std::max(now_, due) + step; });
  if (!fired) return false;
  if (fired->due > now_) now_ = fired->due;
  fired->fn();
  return true;
}

bool VirtualHost::WaitWithEvents(const std::function<bool()>& done, std::uint32_t timeoutMs) {
  const std::uint64_t end = now_ + timeoutMs;
  for (;;) {
    if (done()) return true;
    if (terminating_) return done();
    // A wait spends most of its steps with nothing due (a device on its
    // way back after a restart is away for hundreds of them): one look at
    // the earliest due time tells whether a timer runs now or in the next
    // millisecond.
    const std::optional<std::uint64_t> next = timers_.NextDue();
    if (next && *next <= now_ && FireNext(now_)) continue;
    if (now_ >= end) break;
    // Nothing is due now: let one millisecond pass (running what falls due
    // in it), since the condition may depend on time alone.
    if (!(next && *next <= now_ + 1 && FireNext(now_ + 1))) ++now_;
  }
  return done();
}

void VirtualHost::Advance(std::uint64_t ms) {
  const std::uint64_t end = now_ + ms;
  while (!terminating_ && FireNext(end)) {
  }
  if (end > now_) now_ = end;
}

}  // namespace velkor::sim
