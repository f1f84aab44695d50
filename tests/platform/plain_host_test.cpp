/*
 * Tests PlainHost's loop: WaitWithEvents runs timers and file-descriptor callbacks until its
 * predicate holds or the time runs out, and returns the predicate's value. Timers are one-shot or
 * periodic and can be stopped from inside their own callback. Waits can nest inside callbacks. The
 * terminating flag ends every wait at once until it is cleared.
 */
#include "platform/loop/plain_host.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <thread>

namespace velkor {
namespace {

using namespace std::chrono_literals;

// Generous upper bound for "returned at once" on a loaded machine.
constexpr std::uint32_t kSlackMs = 500;

// Owns a pipe whose read end is registered with the host; Put and Take move one byte each. If pipe
// fails, both ends are -1.
class Pipe {
 public:
  Pipe() {
    if (::pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
  }
  ~Pipe() {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  int readFd() const { return fds_[0]; }
  void Put() const { ASSERT_EQ(::write(fds_[1], "x", 1), 1); }
  void Take() const {
    char c;
    ASSERT_EQ(::read(fds_[0], &c, 1), 1);
  }

 private:
  int fds_[2];
};

TEST(PlainHost, WaitTimesOutOnTheRealClock) {
  PlainHost host;
  const std::uint32_t start = host.TickCount();
  // The predicate never holds, so the wait runs its full 20 ms by TickCount and returns false.
  EXPECT_FALSE(host.WaitWithEvents([] { return false; }, 20));
  const std::uint32_t elapsed = host.TickCount() - start;
  EXPECT_GE(elapsed, 20u);
  EXPECT_LT(elapsed, 20u + kSlackMs);
  // Already done: no waiting at all.
  EXPECT_TRUE(host.WaitWithEvents([] { return true; }, 5000));
  EXPECT_LT(host.TickCount() - start, 20u + kSlackMs);
}

TEST(PlainHost, OneShotAndPeriodicTimers) {
  PlainHost host;
  int once = 0, periodic = 0, stopped = 0;
  std::set<Host::TimerId> ids;
  ids.insert(host.StartTimer(3, false, [&] { ++once; }));
  // The lambda captures tick by reference, and tick is assigned before the first callback, so
  // StopTimer gets the real id.
  Host::TimerId tick = 0;
  tick = host.StartTimer(2, true, [&] {
    // Stops itself from inside its own callback.
    if (++periodic == 3) host.StopTimer(tick);
  });
  ids.insert(tick);
  const Host::TimerId never = host.StartTimer(5, false, [&] { ++stopped; });
  ids.insert(never);
  host.StopTimer(never);
  EXPECT_EQ(ids.size(), 3u);
  // The three ids are distinct, and none of them is 0.
  EXPECT_EQ(ids.count(0), 0u);

  const std::uint32_t start = host.TickCount();
  EXPECT_TRUE(host.WaitWithEvents([&] { return periodic == 3; }, 1000));
  EXPECT_GE(host.TickCount() - start, 5u);  // three ticks of 2 ms, the first at 2 ms
  // Lets the 3 ms one-shot timer fire if it has not yet, and gives the stopped timers room to show
  // they stay stopped.
  host.WaitWithMessages(15);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(periodic, 3);
  EXPECT_EQ(stopped, 0);
}

TEST(PlainHost, FdCallbackRunsInsideWaitAndEndsIt) {
  PlainHost host;
  Pipe pipe;
  int calls = 0;
  host.AddFd(pipe.readFd(), [&] {
    pipe.Take();
    ++calls;
  });
  host.StartTimer(5, false, [&] { pipe.Put(); });
  const std::uint32_t start = host.TickCount();
  // The timer writes at 5 ms and the fd callback sets calls, so the wait ends long before its 5000
  // ms limit.
  EXPECT_TRUE(host.WaitWithEvents([&] { return calls == 1; }, 5000));
  EXPECT_LT(host.TickCount() - start, kSlackMs);

  // After RemoveFd the pending byte is never read, so calls stays at 1.
  host.RemoveFd(pipe.readFd());
  pipe.Put();
  host.WaitWithMessages(5);
  EXPECT_EQ(calls, 1);
}

TEST(PlainHost, ZeroTimeoutProcessesWhatIsPendingOnce) {
  PlainHost host;
  Pipe pipe;
  int reads = 0, timers = 0;
  host.AddFd(pipe.readFd(), [&] {
    pipe.Take();
    ++reads;
  });
  host.StartTimer(0, false, [&] { ++timers; });
  host.StartTimer(0, true, [&] { ++timers; });
  pipe.Put();
  pipe.Put();
  // With a 0 ms limit the wait makes a single pass. The read callback runs once even though two
  // bytes are pending, and each 0 ms timer fires once.
  EXPECT_FALSE(host.WaitWithEvents([] { return false; }, 0));
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(timers, 2);
}

TEST(PlainHost, NestedWaitInsideACallbackSeesEvents) {
  PlainHost host;
  Pipe pipe;
  bool answered = false, nestedResult = false;
  host.AddFd(pipe.readFd(), [&] {
    pipe.Take();
    answered = true;
  });
  // A device exchange started from a timer waits for its answer there.
  host.StartTimer(1, false, [&] {
    host.StartTimer(3, false, [&] { pipe.Put(); });
    // This inner wait runs inside a timer callback and must still run the newly started timer and
    // the fd callback.
    nestedResult = host.WaitWithEvents([&] { return answered; }, 1000);
  });
  EXPECT_TRUE(host.WaitWithEvents([&] { return nestedResult; }, 2000));
}

TEST(PlainHost, TerminatingEndsBlockedWaitsAtOnce) {
  PlainHost host;
  // Set from another thread as a signal handler would: the wait blocks in
  // poll with nothing else to wake it.
  std::thread stopper([&] {
    std::this_thread::sleep_for(10ms);
    host.SetTerminating(true);
  });
  const std::uint32_t start = host.TickCount();
  // The 10000 ms wait ends within kSlackMs, only because the flag was set.
  EXPECT_FALSE(host.WaitWithEvents([] { return false; }, 10000));
  stopper.join();
  EXPECT_LT(host.TickCount() - start, kSlackMs);
  EXPECT_TRUE(host.Terminating());
  // While the flag stays set, a fresh wait also returns at once.
  EXPECT_FALSE(host.WaitWithEvents([] { return false; }, 10000));
  EXPECT_LT(host.TickCount() - start, kSlackMs);

  host.SetTerminating(false);
  // With the flag cleared, waits behave normally again and time out.
  EXPECT_FALSE(host.WaitWithEvents([] { return false; }, 5));
}

}  // namespace
}  // namespace velkor
