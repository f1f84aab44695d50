// Everything the core needs from the Linux desktop, chosen for the running
// session in one call: settings, program launching, typing, the layout's
// key names and the window watcher. The tray program keeps the bundle for
// its lifetime and puts `settings`, `launcher` and `typer` into the device
// environment and `watcher` under the program-link matcher; `keyNames`
// feeds the key tables while it lives. It runs on the event loop's thread.
#pragma once

#include <cstdlib>
#include <memory>

#include "core/hid/host.h"
#include "platform/desktop/desktop_choice.h"
#include "platform/desktop/spawn_launcher.h"
#include "platform/desktop/uinput_typer.h"
#include "platform/desktop/unsupported_typer.h"
#include "platform/desktop/window_watcher_choice.h"
#include "platform/desktop/x11_key_names.h"
#include "platform/desktop/xtest_typer.h"
#include "platform/loop/fd_watch.h"

namespace velkor {

struct DesktopServices {
  std::unique_ptr<DesktopSettings> settings;
  std::unique_ptr<SpawnProgramLauncher> launcher;
  std::unique_ptr<WindowWatcher> watcher;
  std::unique_ptr<TextTyper> typer;
  // nullptr without an X server: the tables keep their own names.
  std::unique_ptr<X11KeyNames> keyNames;
};

// XTEST where an X server offers it; a virtual keyboard (uinput) where the
// user may make one; else a typer that says once that it cannot type
// here. In a Wayland session the virtual keyboard comes first: XTEST there
// reaches only the programs under XWayland.
inline std::unique_ptr<TextTyper> MakeTextTyper(DesktopNotice notice) {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool waylandSession = wayland != nullptr && *wayland != '\0';
  if (waylandSession) {
    if (auto typer = UinputTextTyper::Open()) return typer;
  }
  if (auto typer = XTestTextTyper::Open("")) return typer;
  if (!waylandSession) {
    if (auto typer = UinputTextTyper::Open()) return typer;
  }
  return std::make_unique<UnsupportedTextTyper>(std::move(notice));
}

inline DesktopServices MakeDesktopServices(Host& host, FdWatch& loop, DesktopNotice notice) {
  DesktopServices s;
  s.settings = MakeDesktopSettings(SessionFromEnvironment(), notice);
  s.typer = MakeTextTyper(std::move(notice));
  s.launcher = std::make_unique<SpawnProgramLauncher>();
  s.watcher = MakeWindowWatcher(host, loop);
  s.keyNames = X11KeyNames::Open("");
  if (s.keyNames) s.keyNames->Install();
  return s;
}

}  // namespace velkor
