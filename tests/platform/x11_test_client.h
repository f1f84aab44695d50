// X clients for the window watcher tests, kept apart from the tests so
// that Xlib's macros (None, Bool, Status) stay out of the other headers.
#pragma once

#include <string>

namespace velkor::test {

// A window of this process, carrying its process id, mapped on `display`
// until the object goes.
class OwnWindow {
 public:
  explicit OwnWindow(const std::string& display);
  ~OwnWindow();
  OwnWindow(const OwnWindow&) = delete;
  OwnWindow& operator=(const OwnWindow&) = delete;
  bool ok() const { return display_ != nullptr; }

 private:
  void* display_ = nullptr;
};

// The environment variables that make this test program, started again, a
// stand-in for another program: it opens one window on the display named
// by the first (and with the second also puts it on the root's client list
// as a window manager would) and waits to be ended.
constexpr const char* kWindowChildDisplay = "VELKOR_TEST_WINDOW";
constexpr const char* kWindowChildClientList = "VELKOR_TEST_CLIENT_LIST";

}  // namespace velkor::test
