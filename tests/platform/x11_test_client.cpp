#include "x11_test_client.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace velkor::test {

namespace {

Window MapWindowWithPid(Display* d) {
  const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 50, 50, 0, 0, 0);
  const unsigned long pid = static_cast<unsigned long>(::getpid());
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  XMapWindow(d, w);
  return w;
}

// Runs before main when this program was started as a window child, and
// never returns there.
const bool kWindowChild = [] {
  const char* display = std::getenv(kWindowChildDisplay);
  if (display == nullptr) return false;
  Display* d = XOpenDisplay(display);
  if (d == nullptr) std::_Exit(2);
  const Window w = MapWindowWithPid(d);
  if (std::getenv(kWindowChildClientList) != nullptr) {
    XChangeProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_CLIENT_LIST", False), XA_WINDOW,
                    32, PropModeAppend, reinterpret_cast<const unsigned char*>(&w), 1);
  }
  XSync(d, False);
  for (;;) ::pause();
}();

}  // namespace

OwnWindow::OwnWindow(const std::string& display) {
  Display* d = XOpenDisplay(display.c_str());
  if (d == nullptr) return;
  window_ = MapWindowWithPid(d);
  XSync(d, False);
  display_ = d;
}

OwnWindow::~OwnWindow() {
  if (display_ != nullptr) XCloseDisplay(static_cast<Display*>(display_));
}

struct TypingTarget::State {
  Display* display = nullptr;
  Window window = 0;
  std::thread thread;
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::condition_variable arrived;
  std::u32string text;

  void Run() {
    const int fd = ConnectionNumber(display);
    while (!stop) {
      while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MappingNotify) {
          XRefreshKeyboardMapping(&event.xmapping);
        } else if (event.type == KeyPress) {
          KeySym keysym = NoSymbol;
          char bytes[16];
          XLookupString(&event.xkey, bytes, sizeof bytes, &keysym, nullptr);
          const char32_t c = xkb_keysym_to_utf32(static_cast<xkb_keysym_t>(keysym));
          if (c != 0) {
            std::lock_guard<std::mutex> lock(mutex);
            text.push_back(c);
            arrived.notify_all();
          }
        }
      }
      pollfd p{fd, POLLIN, 0};
      ::poll(&p, 1, 10);
    }
  }
};

TypingTarget::TypingTarget(const std::string& display) : state_(std::make_unique<State>()) {
  Display* d = XOpenDisplay(display.c_str());
  if (d == nullptr) return;
  const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 100, 100, 0, 0, 0);
  XSelectInput(d, w, KeyPressMask | StructureNotifyMask);
  XMapWindow(d, w);
  // Focus goes only to a viewable window.
  for (;;) {
    XEvent event;
    XNextEvent(d, &event);
    if (event.type == MapNotify) break;
  }
  XSetInputFocus(d, w, RevertToParent, CurrentTime);
  XSync(d, False);
  state_->display = d;
  state_->window = w;
  state_->thread = std::thread([state = state_.get()] { state->Run(); });
}

TypingTarget::~TypingTarget() {
  if (state_->display == nullptr) return;
  state_->stop = true;
  state_->thread.join();
  XCloseDisplay(state_->display);
}

bool TypingTarget::ok() const { return state_->display != nullptr; }

std::u32string TypingTarget::WaitFor(std::size_t count, int ms) {
  std::unique_lock<std::mutex> lock(state_->mutex);
  state_->arrived.wait_for(lock, std::chrono::milliseconds(ms),
                           [&] { return state_->text.size() >= count; });
  return state_->text;
}

std::vector<unsigned long> CoreKeyMap(const std::string& display) {
  std::vector<unsigned long> map;
  Display* d = XOpenDisplay(display.c_str());
  if (d == nullptr) return map;
  int min = 0, max = 0, width = 0;
  XDisplayKeycodes(d, &min, &max);
  KeySym* syms = XGetKeyboardMapping(d, static_cast<KeyCode>(min), max - min + 1, &width);
  if (syms != nullptr) {
    map.assign(syms, syms + static_cast<std::ptrdiff_t>((max - min + 1) * width));
    XFree(syms);
  }
  XCloseDisplay(d);
  return map;
}

bool KeyboardGrabbable(const std::string& display) {
  Display* d = XOpenDisplay(display.c_str());
  if (d == nullptr) return false;
  const bool grabbed = XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync,
                                     CurrentTime) == GrabSuccess;
  if (grabbed) XUngrabKeyboard(d, CurrentTime);
  XCloseDisplay(d);
  return grabbed;
}

void FakeKeyTap(const std::string& display, unsigned keycode) {
  Display* d = XOpenDisplay(display.c_str());
  if (d == nullptr) return;
  XTestFakeKeyEvent(d, keycode, True, CurrentTime);
  XTestFakeKeyEvent(d, keycode, False, CurrentTime);
  XCloseDisplay(d);
}

void FakeButtonClick(const std::string& display, unsigned button) {
  Display* d = XOpenDisplay(display.c_str());
  if (d == nullptr) return;
  XTestFakeButtonEvent(d, button, True, CurrentTime);
  XTestFakeButtonEvent(d, button, False, CurrentTime);
  XCloseDisplay(d);
}

void FakePointerMove(const std::string& display, int x, int y) {
  Display* d = XOpenDisplay(display.c_str());
  if (d == nullptr) return;
  XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
  XSync(d, False);
  XCloseDisplay(d);
}

void LockCaps(const std::string& display, bool on) {
  Display* d = XOpenDisplay(display.c_str());
  if (d == nullptr) return;
  XkbLockModifiers(d, XkbUseCoreKbd, LockMask, on ? LockMask : 0);
  XSync(d, False);
  XCloseDisplay(d);
}

bool CapsLocked(const std::string& display) {
  Display* d = XOpenDisplay(display.c_str());
  if (d == nullptr) return false;
  XkbStateRec state{};
  XkbGetState(d, XkbUseCoreKbd, &state);
  XCloseDisplay(d);
  return (state.locked_mods & LockMask) != 0;
}

bool SetLayout(const std::string& display, const std::string& layout) {
  const std::string command = "setxkbmap -display " + display + " " + layout + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

}  // namespace velkor::test
