// Keyboard repeat, pointer speed, acceleration and double-click time on
// GNOME: the desktop's own settings keys, which its settings daemon hands
// on to the display server and every program. Writes always last across
// sessions (GNOME has no "for now only"); a write that should last is
// also flushed at once, so it survives the program ending right after.
#pragma once

#include <memory>

#include "core/device/desktop_settings.h"

using GSettings = struct _GSettings;
using GSettingsBackend = struct _GSettingsBackend;

namespace velkor {

class GnomeDesktopSettings : public DesktopSettings {
 public:
  // nullptr when the desktop's settings schemas are not installed. Tests
  // pass a memory backend; else the session's backend is used.
  static std::unique_ptr<GnomeDesktopSettings> Create(GSettingsBackend* backend = nullptr);
  ~GnomeDesktopSettings() override;
  GnomeDesktopSettings(const GnomeDesktopSettings&) = delete;
  GnomeDesktopSettings& operator=(const GnomeDesktopSettings&) = delete;

  std::optional<int> KeyboardDelay() override;
  std::optional<int> KeyboardSpeed() override;
  bool SetKeyboardDelay(int delay, bool persist) override;
  bool SetKeyboardSpeed(int speed, bool persist) override;
  std::optional<bool> MouseAcceleration() override;
  bool SetMouseAcceleration(bool on, bool persist) override;
  std::optional<int> PointerSpeed() override;
  bool SetPointerSpeed(int speed, bool persist) override;
  std::optional<int> DoubleClickTime() override;
  bool SetDoubleClickTime(int ms, bool persist) override;

 private:
  GnomeDesktopSettings(GSettings* keyboard, GSettings* mouse);
  static bool Done(bool written, bool persist);

  GSettings* keyboard_;
  GSettings* mouse_;
};

}  // namespace velkor
