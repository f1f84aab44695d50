/*
 * Holds the host's timers in a map keyed by id and hands them out one at a time. Add stamps each
 * timer with a sequence number. TakeDue scans every timer for the earliest one due at or before
 * the limit, and a periodic timer is rearmed in place with a fresh number. The caller keeps
 * calling TakeDue until it returns nullopt.
 */
#include "core/hid/timer_queue.h"

#include <algorithm>
#include <utility>

namespace velkor {

Host::TimerId TimerQueue::Add(std::uint64_t due, std::uint32_t intervalMs, bool periodic,
                              std::function<void()> fn) {
  const Host::TimerId id = next_id_++;
  timers_[id] = Timer{due, intervalMs, periodic, sequence_++, std::move(fn)};
  return id;
}

std::optional<TimerQueue::Fired> TimerQueue::TakeDue(std::uint64_t limit, const Rearm& rearm) {
  auto best = timers_.end();
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (it->second.due > limit) continue;
    // A rearmed periodic timer draws a new order value, so on an equal due time it runs after
    // every timer started before it fired.
    if (best == timers_.end() || it->second.due < best->second.due ||
        (it->second.due == best->second.due && it->second.order < best->second.order)) {
      best = it;
    }
  }
  if (best == timers_.end()) return std::nullopt;
  Timer& t = best->second;
  Fired fired{t.due, {}};
  if (t.periodic) {
    t.due = rearm(t.due, std::max<std::uint32_t>(t.interval, 1));
    t.order = sequence_++;
    fired.fn = t.fn;
  } else {
    fired.fn = std::move(t.fn);
    timers_.erase(best);
  }
  return fired;
}

std::optional<std::uint64_t> TimerQueue::NextDue() const {
  std::optional<std::uint64_t> next;
  for (const auto& [id, t] : timers_) {
    if (!next || t.due < *next) next = t.due;
  }
  return next;
}

}  // namespace velkor
