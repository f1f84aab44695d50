#include "platform/desktop/x11_window_watcher.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include "platform/desktop/started_process.h"

namespace velkor {

namespace {

// Longest client list read at once, in windows.
constexpr long kMaxClients = 65536;

}  // namespace

X11WindowWatcher::X11WindowWatcher(FdWatch& loop, std::string displayName)
    : loop_(loop), display_name_(std::move(displayName)) {}

X11WindowWatcher::~X11WindowWatcher() { Stop(); }

bool X11WindowWatcher::Reachable(const std::string& displayName) {
  Display* d = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
  if (d == nullptr) return false;
  XCloseDisplay(d);
  return true;
}

void X11WindowWatcher::Start(Handler handler) {
  handler_ = std::move(handler);
  if (display_ != nullptr) return;
  display_ = XOpenDisplay(display_name_.empty() ? nullptr : display_name_.c_str());
  if (display_ == nullptr) return;
  root_ = DefaultRootWindow(display_);
  client_list_atom_ = XInternAtom(display_, "_NET_CLIENT_LIST", False);
  pid_atom_ = XInternAtom(display_, "_NET_WM_PID", False);
  XSelectInput(display_, root_, PropertyChangeMask | SubstructureNotifyMask);
  known_.clear();
  has_client_list_ = ReadClientList(known_);
  XFlush(display_);
  fd_ = ConnectionNumber(display_);
  loop_.AddFd(fd_, [this] { Dispatch(); });
}

void X11WindowWatcher::Stop() {
  handler_ = nullptr;
  if (display_ == nullptr) return;
  loop_.RemoveFd(fd_);
  XCloseDisplay(display_);
  display_ = nullptr;
  fd_ = -1;
  known_.clear();
}

bool X11WindowWatcher::ReadClientList(std::set<unsigned long>& out) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int rc = XGetWindowProperty(display_, root_, client_list_atom_, 0, kMaxClients, False,
                                    XA_WINDOW, &type, &format, &count, &after, &data);
  const bool found = rc == Success && type == XA_WINDOW && format == 32;
  if (found) {
    // Format 32 properties come as longs on the client side.
    const auto* windows = reinterpret_cast<const unsigned long*>(data);
    out.insert(windows, windows + count);
  }
  if (data != nullptr) XFree(data);
  return found;
}

void X11WindowWatcher::ClientListChanged() {
  std::set<unsigned long> now;
  has_client_list_ = ReadClientList(now) || has_client_list_;
  for (unsigned long w : now) {
    if (known_.count(w) == 0) Report(w);
    if (display_ == nullptr) return;  // the handler stopped us
  }
  known_ = std::move(now);
}

void X11WindowWatcher::Report(unsigned long window) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int rc = XGetWindowProperty(display_, window, pid_atom_, 0, 1, False, XA_CARDINAL, &type,
                                    &format, &count, &after, &data);
  long pid = 0;
  if (rc == Success && type == XA_CARDINAL && format == 32 && count == 1) {
    pid = static_cast<long>(*reinterpret_cast<const unsigned long*>(data));
  }
  if (data != nullptr) XFree(data);
  if (pid <= 0 || pid == ::getpid()) return;
  const auto program = ReadStartedProgram(static_cast<pid_t>(pid));
  if (program && handler_) handler_(*program);
}

void X11WindowWatcher::Dispatch() {
  // A window that vanished between the event and our request is no error
  // worth ending the program for.
  auto* previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  while (display_ != nullptr && XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type == PropertyNotify && event.xproperty.window == root_ &&
        event.xproperty.atom == client_list_atom_) {
      ClientListChanged();
    } else if (event.type == MapNotify && event.xmap.event == root_ && !has_client_list_ &&
               !event.xmap.override_redirect) {
      Report(event.xmap.window);
    }
  }
  XSetErrorHandler(previous);
}

}  // namespace velkor
