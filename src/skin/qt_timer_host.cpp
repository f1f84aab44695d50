/*
 * Runs Host timers and fd watches on the Qt event loop. Timers live in a map from id to a heap
 * QTimer, socket notifiers in a map from fd to an owning pointer; removing either takes it out of
 * the map and defers the object's deletion to the event loop, so a timer or notifier may be
 * removed from its own signal.
 */
#include "skin/qt_timer_host.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

namespace velkor {

QtTimerHost::QtTimerHost() { clock_.start(); }

QtTimerHost::~QtTimerHost() {
  // Timers still in the map are deleted directly.
  for (auto& [id, timer] : timers_) delete timer;
}

void QtTimerHost::AddFd(int fd, std::function<void()> callback) {
  auto notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  // The notifier is the connection's context, so the callback goes with the notifier; a second
  // AddFd for the same fd destroys the old notifier on assignment.
  QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                   [callback = std::move(callback)] { callback(); });
  notifiers_[fd] = std::move(notifier);
}

void QtTimerHost::RemoveFd(int fd) {
  const auto it = notifiers_.find(fd);
  if (it == notifiers_.end()) return;
  // Disabled first so no further activation arrives before the deferred delete; release() keeps
  // the map entry from deleting it now.
  it->second->setEnabled(false);
  // It may be the notifier whose signal is running right now.
  it->second.release()->deleteLater();
  notifiers_.erase(it);
}

// Milliseconds since construction cut to 32 bits, so the count wraps after about 49.7 days.
std::uint32_t QtTimerHost::TickCount() { return static_cast<std::uint32_t>(clock_.elapsed()); }

bool QtTimerHost::WaitWithEvents(const std::function<bool()>& done, std::uint32_t timeoutMs) {
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    if (done()) return true;
    if (terminating_) break;
    // Each pass handles events for up to 5 ms, then sleeps 1 ms; a zero timeout still gives one
    // pass. done() is asked again at the end so a condition met in the last pass counts.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (waited.elapsed() >= static_cast<qint64>(timeoutMs)) break;
    QThread::msleep(1);
  }
  return done();
}

Host::TimerId QtTimerHost::StartTimer(std::uint32_t intervalMs, bool periodic,
                                      std::function<void()> fn) {
  // Ids start at 1 and only grow.
  const TimerId id = next_++;
  auto* timer = new QTimer();
  timer->setInterval(static_cast<int>(intervalMs));
  timer->setSingleShot(!periodic);
  QObject::connect(timer, &QTimer::timeout, timer, [this, id, periodic, fn = std::move(fn)] {
    // A one-shot timer leaves the map before fn runs, so fn may start new timers and a StopTimer
    // on this id does nothing.
    if (!periodic) StopTimer(id);
    fn();
  });
  timers_[id] = timer;
  timer->start();
  return id;
}

void QtTimerHost::StopTimer(TimerId id) {
  const auto it = timers_.find(id);
  if (it == timers_.end()) return;
  it->second->stop();
  // The timer may be the one whose signal is running right now.
  it->second->deleteLater();
  timers_.erase(it);
}

QtTimerHost& DefaultSkinHost() {
  // Allocated and never deleted, so its timers and notifiers stay until the process ends.
  static QtTimerHost* host = new QtTimerHost();
  return *host;
}

}  // namespace velkor
