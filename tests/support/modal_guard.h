// Fails a test whose modal window is still open after a while, and closes
// it, so that one fault does not hang the whole run.
#pragma once

#include <gtest/gtest.h>

#include <QTimer>
#include <functional>
#include <string>

namespace velkor::test {

class ModalGuard {
 public:
  ModalGuard(std::string what, std::function<void()> close, int ms = 60000) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [what = std::move(what), close = std::move(close)] {
      ADD_FAILURE() << what << " stayed open";
      close();
    });
    timer_.start(ms);
  }

 private:
  QTimer timer_;
};

}  // namespace velkor::test
