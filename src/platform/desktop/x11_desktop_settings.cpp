#include "platform/desktop/x11_desktop_settings.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include "platform/desktop/desktop_units.h"

namespace velkor {

std::unique_ptr<X11DesktopSettings> X11DesktopSettings::Open(const std::string& displayName,
                                                             DesktopNotice notice) {
  Display* display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
  if (display == nullptr) return nullptr;
  int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  const bool xkb = XkbQueryExtension(display, &opcode, &event, &error, &major, &minor) != 0;
  return std::unique_ptr<X11DesktopSettings>(
      new X11DesktopSettings(display, xkb, std::move(notice)));
}

X11DesktopSettings::X11DesktopSettings(Display* display, bool xkb, DesktopNotice notice)
    : display_(display),
      xkb_(xkb),
      no_xkb_(notice,
              "The X server has no keyboard extension: the keyboard repeat stays as it is."),
      no_double_click_(notice,
                       "The double-click time cannot be set on this desktop: the programs keep "
                       "their own.") {}

X11DesktopSettings::~X11DesktopSettings() { XCloseDisplay(display_); }

std::optional<X11DesktopSettings::Repeat> X11DesktopSettings::ReadRepeat() {
  if (!xkb_) return std::nullopt;
  Repeat r;
  if (!XkbGetAutoRepeatRate(display_, XkbUseCoreKbd, &r.delayMs, &r.intervalMs)) {
    return std::nullopt;
  }
  return r;
}

bool X11DesktopSettings::WriteRepeat(const Repeat& repeat) {
  if (!XkbSetAutoRepeatRate(display_, XkbUseCoreKbd, repeat.delayMs, repeat.intervalMs)) {
    return false;
  }
  XSync(display_, False);
  return true;
}

std::optional<int> X11DesktopSettings::KeyboardDelay() {
  const auto r = ReadRepeat();
  if (!r) return std::nullopt;
  return RepeatDelayFromMs(static_cast<int>(r->delayMs));
}

std::optional<int> X11DesktopSettings::KeyboardSpeed() {
  const auto r = ReadRepeat();
  if (!r) return std::nullopt;
  return RepeatSpeedFromIntervalMs(static_cast<int>(r->intervalMs));
}

bool X11DesktopSettings::SetKeyboardDelay(int delay, bool) {
  auto r = ReadRepeat();
  if (!r) return no_xkb_.Refuse();
  r->delayMs = static_cast<unsigned>(RepeatDelayMs(delay));
  return WriteRepeat(*r);
}

bool X11DesktopSettings::SetKeyboardSpeed(int speed, bool) {
  auto r = ReadRepeat();
  if (!r) return no_xkb_.Refuse();
  r->intervalMs = static_cast<unsigned>(RepeatIntervalMs(speed));
  return WriteRepeat(*r);
}

std::optional<bool> X11DesktopSettings::MouseAcceleration() {
  XPointerControl c;
  XGetPointerControl(display_, &c.numerator, &c.denominator, &c.threshold);
  return PointerSettingFromX(c).acceleration;
}

std::optional<int> X11DesktopSettings::PointerSpeed() {
  XPointerControl c;
  XGetPointerControl(display_, &c.numerator, &c.denominator, &c.threshold);
  return PointerSettingFromX(c).speed;
}

bool X11DesktopSettings::WritePointer(int speed, bool acceleration) {
  const XPointerControl c = XPointerControlFor(speed, acceleration);
  XChangePointerControl(display_, True, True, c.numerator, c.denominator, c.threshold);
  XSync(display_, False);
  return true;
}

// Speed and acceleration share the one pointer control: each keeps the
// other as the server has it now.
bool X11DesktopSettings::SetMouseAcceleration(bool on, bool) {
  return WritePointer(PointerSpeed().value_or(10), on);
}

bool X11DesktopSettings::SetPointerSpeed(int speed, bool) {
  return WritePointer(speed, MouseAcceleration().value_or(false));
}

bool X11DesktopSettings::SetDoubleClickTime(int ms, bool) {
  double_click_ = ms;
  return no_double_click_.Refuse();
}

}  // namespace velkor
