// The timers of a Host, kept by the hosts that run their own loop (the poll
// loop of the tool, the virtual clock of the simulator): due times on the
// host's millisecond clock, fired earliest first, and in start order when
// due together, so that device answers arrive in the order they were sent.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "core/hid/host.h"

namespace velkor {

class TimerQueue {
 public:
  // When a periodic timer that fired at `due` is due again; `step` is its
  // interval, at least 1 ms (an interval of 0 would never let time pass).
  using Rearm = std::function<std::uint64_t(std::uint64_t due, std::uint64_t step)>;

  struct Fired {
    std::uint64_t due = 0;
    std::function<void()> fn;
  };

  // Ids start at 1 and are never reused, so a stale id stops nothing.
  Host::TimerId Add(std::uint64_t due, std::uint32_t intervalMs, bool periodic,
                    std::function<void()> fn);
  void Remove(Host::TimerId id) { timers_.erase(id); }

  // Takes the earliest timer due at or before `limit`: a one-shot timer
  // leaves the queue, a periodic one stays, due again at `rearm`. The
  // caller runs the returned function (a copy, so that it may stop or
  // restart its own timer). nullopt when none is due.
  std::optional<Fired> TakeDue(std::uint64_t limit, const Rearm& rearm);
  // The earliest due time; nullopt when no timer runs.
  std::optional<std::uint64_t> NextDue() const;
  std::size_t Size() const { return timers_.size(); }

 private:
  struct Timer {
    std::uint64_t due;
    std::uint32_t interval;
    bool periodic;
    std::uint64_t order;  // start order breaks ties between equal due times
    std::function<void()> fn;
  };

  std::map<Host::TimerId, Timer> timers_;
  Host::TimerId next_id_ = 1;
  std::uint64_t sequence_ = 0;
};

}  // namespace velkor
