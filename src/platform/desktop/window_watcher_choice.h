// The window watcher for this session: the X display's window list where
// there is one, else the /proc watch. The tray program makes one and hands
// it to the program-link matcher.
#pragma once

#include <memory>

#include "core/hid/host.h"
#include "core/links/window_watcher.h"
#include "platform/loop/fd_watch.h"

namespace velkor {

std::unique_ptr<WindowWatcher> MakeWindowWatcher(Host& host, FdWatch& loop);

}  // namespace velkor
