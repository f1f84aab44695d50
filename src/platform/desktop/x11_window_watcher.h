// New top-level windows on an X display. With a window manager the
// client list on the root window (_NET_CLIENT_LIST) says which windows
// are programs' own; on a display without one every window mapped on the
// root counts. The process comes from the window's _NET_WM_PID and the
// program from /proc. Windows without a process id (some old programs,
// other machines' clients) are passed over. The display connection is
// open only between Start and Stop.
#pragma once

#include <set>
#include <string>

#include "core/links/window_watcher.h"
#include "platform/loop/fd_watch.h"

using Display = struct _XDisplay;

namespace velkor {

class X11WindowWatcher : public WindowWatcher {
 public:
  // `displayName` empty: $DISPLAY.
  X11WindowWatcher(FdWatch& loop, std::string displayName);
  ~X11WindowWatcher() override;
  X11WindowWatcher(const X11WindowWatcher&) = delete;
  X11WindowWatcher& operator=(const X11WindowWatcher&) = delete;

  // Whether the display can be reached at all.
  static bool Reachable(const std::string& displayName);

  void Start(Handler handler) override;
  void Stop() override;
  bool Watching() const { return display_ != nullptr; }

 private:
  void Dispatch();
  // The windows on the client list, or nullopt without one.
  bool ReadClientList(std::set<unsigned long>& out);
  void ClientListChanged();
  void Report(unsigned long window);

  FdWatch& loop_;
  std::string display_name_;
  Handler handler_;
  Display* display_ = nullptr;
  int fd_ = -1;
  unsigned long root_ = 0;
  unsigned long client_list_atom_ = 0;
  unsigned long pid_atom_ = 0;
  bool has_client_list_ = false;
  std::set<unsigned long> known_;
};

}  // namespace velkor
