/*
 * Reads the session's environment into a description, decides from it which settings backend fits,
 * and builds that backend. When the chosen backend cannot be opened, it falls back to one that
 * refuses every write and names the reason. PickDesktop depends only on the description it is
 * given.
 */
#include "platform/desktop/desktop_choice.h"

#include <algorithm>
#include <cstdlib>

#include "platform/desktop/gnome_desktop_settings.h"
#include "platform/desktop/x11_desktop_settings.h"

namespace velkor {

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable reads as empty, so the checks below treat unset and empty alike.
  return value ? value : "";
}

// $XDG_CURRENT_DESKTOP is a ':'-separated list; GNOME-based desktops
// (Ubuntu's, Unity, Budgie, Pantheon) keep GNOME's settings keys.
bool GnomeBased(const std::string& list) {
  static const char* const kNames[] = {"GNOME", "GNOME-Classic", "Unity", "Budgie", "Pantheon"};
  std::size_t start = 0;
  // The test is <= so the part after the last ':' is checked too. "ubuntu:GNOME" tries "ubuntu",
  // then "GNOME", and matches. An empty list tries one empty name and fails.
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(':', start), list.size());
    const std::string name = list.substr(start, end - start);
    for (const char* known : kNames) {
      if (name == known) {
        return true;
      }
    }
    start = end + 1;
  }
  return false;
}

}  // namespace

SessionDescription SessionFromEnvironment() {
  return {Env("XDG_CURRENT_DESKTOP"), Env("WAYLAND_DISPLAY"), Env("DISPLAY")};
}

DesktopKind PickDesktop(const SessionDescription& session) {
  // This comes before the Wayland test, so a GNOME session on Wayland gets the GNOME backend
  // rather than Unsupported.
  if (GnomeBased(session.currentDesktop)) return DesktopKind::Gnome;
  // Under another Wayland desktop the X server is only XWayland: changes
  // there reach no native program.
  if (!session.waylandDisplay.empty()) return DesktopKind::Unsupported;
  if (!session.display.empty()) return DesktopKind::X11;
  return DesktopKind::Unsupported;
}

std::unique_ptr<DesktopSettings> MakeDesktopSettings(const SessionDescription& session,
                                                     DesktopNotice notice) {
  switch (PickDesktop(session)) {
    case DesktopKind::Gnome:
      if (auto gnome = GnomeDesktopSettings::Create()) return gnome;
      return std::make_unique<UnsupportedDesktopSettings>(
          notice, "this GNOME desktop (its settings schemas are not installed)");
    case DesktopKind::X11:
      if (auto x11 = X11DesktopSettings::Open(session.display, notice)) return x11;
      return std::make_unique<UnsupportedDesktopSettings>(
          notice, "this desktop (the X display " + session.display + " does not answer)");
    case DesktopKind::Unsupported:
      break;
  }
  // Only DesktopKind::Unsupported reaches this point. The message depends on whether a Wayland
  // display was named.
  return std::make_unique<UnsupportedDesktopSettings>(notice, session.waylandDisplay.empty()
                                                                  ? "a session without a display"
                                                                  : "this Wayland desktop");
}

}  // namespace velkor
