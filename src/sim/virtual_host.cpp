#include "sim/virtual_host.h"

namespace velkor::sim {

Host::TimerId VirtualHost::StartTimer(std::uint32_t intervalMs, bool periodic,
                                      std::function<void()> fn) {
  const TimerId id = next_id_++;
  timers_[id] = Timer{now_ + intervalMs, intervalMs, periodic, sequence_++, std::move(fn)};
  return id;
}

void VirtualHost::StopTimer(TimerId id) { timers_.erase(id); }

bool VirtualHost::FireNext(std::uint64_t limit) {
  auto best = timers_.end();
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (it->second.due > limit) continue;
    if (best == timers_.end() || it->second.due < best->second.due ||
        (it->second.due == best->second.due && it->second.order < best->second.order)) {
      best = it;
    }
  }
  if (best == timers_.end()) return false;
  if (best->second.due > now_) now_ = best->second.due;
  std::function<void()> fn;
  if (best->second.periodic) {
    // A periodic timer of interval 0 would never let time pass.
    best->second.due = now_ + (best->second.interval ? best->second.interval : 1);
    best->second.order = sequence_++;
    fn = best->second.fn;
  } else {
    fn = std::move(best->second.fn);
    timers_.erase(best);
  }
  fn();
  return true;
}

bool VirtualHost::WaitWithEvents(const std::function<bool()>& done, std::uint32_t timeoutMs) {
  const std::uint64_t end = now_ + timeoutMs;
  for (;;) {
    if (done()) return true;
    if (terminating_) return done();
    if (FireNext(now_)) continue;
    if (now_ >= end) break;
    // Nothing is due now: let one millisecond pass (running what falls due
    // in it), since the condition may depend on time alone.
    if (!FireNext(now_ + 1)) ++now_;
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
