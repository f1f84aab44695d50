// X clients for the window watcher tests, kept apart from the tests so
// that Xlib's macros (None, Bool, Status) stay out of the other headers.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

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
  // Its id; it lies at (0, 0), 50 by 50 pixels.
  unsigned long window() const { return window_; }

 private:
  void* display_ = nullptr;
  unsigned long window_ = 0;
};

// A window of this process that takes the keyboard focus and, on a thread
// of its own, collects the characters of the keys pressed in it as an
// Xlib program reads them: with the key map of the moment, following map
// changes as they are announced.
class TypingTarget {
 public:
  explicit TypingTarget(const std::string& display);
  ~TypingTarget();
  TypingTarget(const TypingTarget&) = delete;
  TypingTarget& operator=(const TypingTarget&) = delete;
  bool ok() const;

  // Waits up to `ms` until `count` characters have arrived; all that did.
  std::u32string WaitFor(std::size_t count, int ms);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The server's key map as the core protocol gives it: every key's symbols.
std::vector<unsigned long> CoreKeyMap(const std::string& display);

// Whether another client may grab the keyboard now (it lets go at once).
bool KeyboardGrabbable(const std::string& display);

// Presses and releases an X key or a pointer button through XTEST, from a
// client of its own.
void FakeKeyTap(const std::string& display, unsigned keycode);
void FakeButtonClick(const std::string& display, unsigned button);
// Moves the pointer to (x, y) of the screen through XTEST.
void FakePointerMove(const std::string& display, int x, int y);

// Sets Caps Lock on or off, and tells whether it is on.
void LockCaps(const std::string& display, bool on);
bool CapsLocked(const std::string& display);

// Loads an XKB layout ("de") on the display; false when setxkbmap is
// missing or refuses.
bool SetLayout(const std::string& display, const std::string& layout);

// The environment variables that make this test program, started again, a
// stand-in for another program: it opens one window on the display named
// by the first (and with the second also puts it on the root's client list
// as a window manager would) and waits to be ended.
constexpr const char* kWindowChildDisplay = "VELKOR_TEST_WINDOW";
constexpr const char* kWindowChildClientList = "VELKOR_TEST_CLIENT_LIST";

}  // namespace velkor::test
