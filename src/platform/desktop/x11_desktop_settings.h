// Keyboard repeat and pointer speed on an X server: XKB's auto-repeat
// rate and the core pointer control, both for the running session only
// (a desktop that has its own settings restores them at the next login).
// The X server keeps no double-click time: each toolkit has its own,
// taken from the settings daemon where one runs; the value is kept here
// and the user is told once that it stays as the desktop has it.
#pragma once

#include <memory>
#include <string>

#include "platform/desktop/kept_settings.h"

using Display = struct _XDisplay;

namespace velkor {

class X11DesktopSettings : public DesktopSettings {
 public:
  // Connects to `displayName` (the $DISPLAY one when empty); nullptr when
  // there is no X server there.
  static std::unique_ptr<X11DesktopSettings> Open(const std::string& displayName,
                                                  DesktopNotice notice);
  ~X11DesktopSettings() override;
  X11DesktopSettings(const X11DesktopSettings&) = delete;
  X11DesktopSettings& operator=(const X11DesktopSettings&) = delete;

  std::optional<int> KeyboardDelay() override;
  std::optional<int> KeyboardSpeed() override;
  bool SetKeyboardDelay(int delay, bool persist) override;
  bool SetKeyboardSpeed(int speed, bool persist) override;
  std::optional<bool> MouseAcceleration() override;
  bool SetMouseAcceleration(bool on, bool persist) override;
  std::optional<int> PointerSpeed() override;
  bool SetPointerSpeed(int speed, bool persist) override;
  std::optional<int> DoubleClickTime() override { return double_click_; }
  bool SetDoubleClickTime(int ms, bool persist) override;

 private:
  X11DesktopSettings(Display* display, bool xkb, DesktopNotice notice);
  struct Repeat {
    unsigned delayMs = 0;
    unsigned intervalMs = 0;
  };
  std::optional<Repeat> ReadRepeat();
  bool WriteRepeat(const Repeat& repeat);
  bool WritePointer(int speed, bool acceleration);

  Display* display_;
  bool xkb_;
  RefusedSettings no_xkb_;
  RefusedSettings no_double_click_;
  std::optional<int> double_click_;
};

}  // namespace velkor
