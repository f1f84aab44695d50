// What the device code needs from its surroundings: a millisecond clock,
// "wait while processing events" and timers. Everything runs on one thread;
// a device exchange writes a report and then waits here until the answer
// has been delivered by the event loop. The GUI implements this on the Qt
// event loop, the command-line tool on a poll loop, and tests on a virtual
// clock where waiting costs no real time.
#pragma once

#include <cstdint>
#include <functional>

namespace velkor {

class Host {
 public:
  using TimerId = int;

  virtual ~Host() = default;

  // Milliseconds since some fixed start; wraps like a 32-bit tick count.
  virtual std::uint32_t TickCount() = 0;

  // Processes events (device input, hot-plug, timers) until `done` returns
  // true or `timeoutMs` has passed; returns the last value of `done`.
  // A timeout of 0 processes what is pending once.
  virtual bool WaitWithEvents(const std::function<bool()>& done, std::uint32_t timeoutMs) = 0;

  // Calls `fn` after `intervalMs` (again every `intervalMs` when periodic)
  // from the event loop. Ids are never 0.
  virtual TimerId StartTimer(std::uint32_t intervalMs, bool periodic, std::function<void()> fn) = 0;
  virtual void StopTimer(TimerId id) = 0;

  // True once the program is shutting down: waits return at once.
  virtual bool Terminating() const = 0;

  // Convenience: wait a fixed time while processing events.
  void WaitWithMessages(std::uint32_t ms) {
    WaitWithEvents([] { return false; }, ms);
  }
};

// A restartable timer on a Host, in the shape the device code uses: an
// interval, enabled or not, restart on demand.
class HostTimer {
 public:
  HostTimer(Host& host, std::uint32_t intervalMs, bool periodic, std::function<void()> onTimeout)
      : host_(host),
        interval_(intervalMs),
        periodic_(periodic),
        on_timeout_(std::move(onTimeout)) {}
  ~HostTimer() { Stop(); }
  HostTimer(const HostTimer&) = delete;
  HostTimer& operator=(const HostTimer&) = delete;

  void Start() {
    Stop();
    id_ = host_.StartTimer(interval_, periodic_, [this] {
      if (!periodic_) id_ = 0;
      on_timeout_();
    });
  }
  void Stop() {
    if (id_ != 0) host_.StopTimer(id_);
    id_ = 0;
  }
  bool Enabled() const { return id_ != 0; }
  void SetInterval(std::uint32_t ms) { interval_ = ms; }
  std::uint32_t Interval() const { return interval_; }
  // Restarts the interval when running, or when `force` is set.
  void Restart(bool force = false) {
    if (force || Enabled()) Start();
  }

 private:
  Host& host_;
  std::uint32_t interval_;
  bool periodic_;
  std::function<void()> on_timeout_;
  Host::TimerId id_ = 0;
};

}  // namespace velkor
