// Everything the core needs from the Linux desktop, chosen for the running
// session in one call: settings, program launching and the window watcher.
// The tray program keeps the bundle for its lifetime and puts `settings`
// and `launcher` into the device environment and `watcher` under the
// program-link matcher. It runs on the event loop's thread.
#pragma once

#include <memory>

#include "core/hid/host.h"
#include "platform/desktop/desktop_choice.h"
#include "platform/desktop/spawn_launcher.h"
#include "platform/desktop/window_watcher_choice.h"
#include "platform/loop/fd_watch.h"

namespace velkor {

struct DesktopServices {
  std::unique_ptr<DesktopSettings> settings;
  std::unique_ptr<SpawnProgramLauncher> launcher;
  std::unique_ptr<WindowWatcher> watcher;
};

inline DesktopServices MakeDesktopServices(Host& host, FdWatch& loop, DesktopNotice notice) {
  DesktopServices s;
  s.settings = MakeDesktopSettings(SessionFromEnvironment(), std::move(notice));
  s.launcher = std::make_unique<SpawnProgramLauncher>();
  s.watcher = MakeWindowWatcher(host, loop);
  return s;
}

}  // namespace velkor
