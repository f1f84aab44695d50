// Which desktop settings backend serves this session, picked when the
// program starts from what the session says about itself: GNOME's own
// settings under GNOME (on X11 and Wayland alike, since its settings
// daemon would undo changes made to the X server behind its back), the X
// server elsewhere on X11, and nothing on other Wayland desktops, whose
// settings have no common interface.
#pragma once

#include <memory>
#include <string>

#include "core/device/desktop_settings.h"
#include "platform/desktop/kept_settings.h"

namespace velkor {

enum class DesktopKind { Gnome, X11, Unsupported };

struct SessionDescription {
  std::string currentDesktop;  // $XDG_CURRENT_DESKTOP, e.g. "ubuntu:GNOME"
  std::string waylandDisplay;  // $WAYLAND_DISPLAY
  std::string display;         // $DISPLAY
};

SessionDescription SessionFromEnvironment();
DesktopKind PickDesktop(const SessionDescription& session);

// The backend for this session; never nullptr. One that cannot change the
// settings tells `notice` so once, at the first refused write.
std::unique_ptr<DesktopSettings> MakeDesktopSettings(const SessionDescription& session,
                                                     DesktopNotice notice);

}  // namespace velkor
