// Desktop settings the running desktop does not let us change. The values
// a profile asks for are kept here and read back, so the profile's own
// values stay what they are and are not written again and again; the user
// is told once which settings stay as the desktop has them.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/device/desktop_settings.h"

namespace velkor {

// Where the one message goes (the tray program's notice, or stderr).
using DesktopNotice = std::function<void(const std::string&)>;

// Keeps one refused value and says so once per owner.
class RefusedSettings {
 public:
  RefusedSettings(DesktopNotice notice, std::string message)
      : notice_(std::move(notice)), message_(std::move(message)) {}
  // Always false: the desktop was not changed.
  bool Refuse() {
    if (!told_ && notice_) notice_(message_);
    told_ = true;
    return false;
  }

 private:
  DesktopNotice notice_;
  std::string message_;
  bool told_ = false;
};

class UnsupportedDesktopSettings : public DesktopSettings {
 public:
  // `why` names the desktop ("a Wayland desktop other than GNOME").
  UnsupportedDesktopSettings(DesktopNotice notice, const std::string& why);

  std::optional<int> KeyboardDelay() override { return delay_; }
  std::optional<int> KeyboardSpeed() override { return speed_; }
  bool SetKeyboardDelay(int delay, bool) override { return Keep(delay_, delay); }
  bool SetKeyboardSpeed(int speed, bool) override { return Keep(speed_, speed); }
  std::optional<bool> MouseAcceleration() override { return acceleration_; }
  bool SetMouseAcceleration(bool on, bool) override { return Keep(acceleration_, on); }
  std::optional<int> PointerSpeed() override { return pointer_speed_; }
  bool SetPointerSpeed(int speed, bool) override { return Keep(pointer_speed_, speed); }
  std::optional<int> DoubleClickTime() override { return double_click_; }
  bool SetDoubleClickTime(int ms, bool) override { return Keep(double_click_, ms); }

 private:
  template <typename T>
  bool Keep(std::optional<T>& slot, T value) {
    slot = value;
    return refused_.Refuse();
  }

  RefusedSettings refused_;
  std::optional<int> delay_, speed_, pointer_speed_, double_click_;
  std::optional<bool> acceleration_;
};

}  // namespace velkor
