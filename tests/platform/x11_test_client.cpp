#include "x11_test_client.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdlib>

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
  MapWindowWithPid(d);
  XSync(d, False);
  display_ = d;
}

OwnWindow::~OwnWindow() {
  if (display_ != nullptr) XCloseDisplay(static_cast<Display*>(display_));
}

}  // namespace velkor::test
