#include "platform/desktop/window_watcher_choice.h"

#include "platform/desktop/proc_watcher.h"
#include "platform/desktop/x11_window_watcher.h"

namespace velkor {

std::unique_ptr<WindowWatcher> MakeWindowWatcher(Host& host, FdWatch& loop) {
  if (X11WindowWatcher::Reachable({})) return std::make_unique<X11WindowWatcher>(loop, "");
  return std::make_unique<ProcWatcher>(host);
}

}  // namespace velkor
