#include "platform/loop/plain_host.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <optional>

namespace velkor {

PlainHost::PlainHost() : wake_fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

PlainHost::~PlainHost() {
  if (wake_fd_ >= 0) ::close(wake_fd_);
}

std::uint64_t PlainHost::NowMs() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

std::uint32_t PlainHost::TickCount() { return static_cast<std::uint32_t>(NowMs()); }

void PlainHost::SetTerminating(bool on) {
  terminating_.store(on);
  if (on && wake_fd_ >= 0) {
    const std::uint64_t one = 1;
    if (::write(wake_fd_, &one, sizeof one) < 0) {
      // Saturated counter: a wake is already pending.
    }
  }
}

Host::TimerId PlainHost::StartTimer(std::uint32_t intervalMs, bool periodic,
                                    std::function<void()> fn) {
  return timers_.Add(NowMs() + intervalMs, intervalMs, periodic, std::move(fn));
}

void PlainHost::StopTimer(TimerId id) { timers_.Remove(id); }

void PlainHost::AddFd(int fd, FdCallback callback) {
  for (auto& entry : fds_) {
    if (entry.first == fd) {
      entry.second = std::move(callback);
      return;
    }
  }
  fds_.emplace_back(fd, std::move(callback));
}

void PlainHost::RemoveFd(int fd) {
  std::erase_if(fds_, [fd](const auto& entry) { return entry.first == fd; });
}

bool PlainHost::FireDueTimer(std::uint64_t now) {
  // After a long block, skip the missed ticks instead of firing them all.
  std::optional<TimerQueue::Fired> fired =
      timers_.TakeDue(now, [now](std::uint64_t due, std::uint64_t step) {
        return due + step > now ? due + step : now + step;
      });
  if (!fired) return false;
  fired->fn();
  return true;
}

std::uint64_t PlainHost::UntilNextTimer(std::uint64_t now, std::uint64_t limit) const {
  const std::optional<std::uint64_t> next = timers_.NextDue();
  if (!next) return limit;
  return std::min(limit, *next > now ? *next - now : 0);
}

void PlainHost::PollOnce(int timeoutMs) {
  std::vector<pollfd> polled;
  polled.reserve(fds_.size() + 1);
  if (wake_fd_ >= 0) polled.push_back({wake_fd_, POLLIN, 0});
  for (const auto& entry : fds_) polled.push_back({entry.first, POLLIN, 0});
  if (::poll(polled.data(), polled.size(), timeoutMs) <= 0) return;  // time-out or a signal
  for (const pollfd& p : polled) {
    if (p.revents == 0) continue;
    if (p.fd == wake_fd_) {
      std::uint64_t count;
      while (::read(wake_fd_, &count, sizeof count) > 0) {
      }
      continue;
    }
    if (p.revents & POLLNVAL) {
      // Closed without RemoveFd: it would make every poll return at once.
      RemoveFd(p.fd);
      continue;
    }
    // Earlier callbacks may have removed or replaced this one.
    auto it = std::find_if(fds_.begin(), fds_.end(),
                           [&](const auto& entry) { return entry.first == p.fd; });
    if (it == fds_.end() || !it->second) continue;
    FdCallback callback = it->second;
    callback();
  }
}

bool PlainHost::WaitWithEvents(const std::function<bool()>& done, std::uint32_t timeoutMs) {
  const std::uint64_t deadline = NowMs() + timeoutMs;
  for (;;) {
    if (done()) return true;
    if (Terminating()) return false;
    const std::uint64_t now = NowMs();
    if (now >= deadline) {
      // Last round: what is pending now, once. Periodic timers move past
      // `now` when they fire, so this ends.
      while (FireDueTimer(now)) {
        if (done()) return true;
        if (Terminating()) return false;
      }
      PollOnce(0);
      return done();
    }
    if (FireDueTimer(now)) continue;
    const std::uint64_t wait = UntilNextTimer(now, deadline - now);
    PollOnce(static_cast<int>(std::min<std::uint64_t>(wait, INT_MAX)));
  }
}

}  // namespace velkor
