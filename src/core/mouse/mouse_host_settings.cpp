// A profile's pointer settings reach the desktop when the profile is bound,
// applied or activated. Only values that differ are written, so applying a
// profile twice costs nothing and never disturbs settings the user made
// outside the program while they already agree.
#include "core/device/desktop_settings.h"
#include "core/mouse/mouse_model.h"

namespace velkor {

void TMouseModel::ApplyHostSettings(int profile) {
  DesktopSettings* desktop = env_.desktop;
  if (!desktop || !tables_ || !tables_->host.hasDesktopSettings() || ProfileIndex(profile) < 0 ||
      !IsAttached() || !Enabled) {
    return;
  }
  constexpr bool kPersist = true;

  const bool acceleration = readU8(HostArea(profile), tables_->host.acceleration).value_or(0) != 0;
  if (desktop->MouseAcceleration() != acceleration) {
    desktop->SetMouseAcceleration(acceleration, kPersist);
  }
  const int speed = PointerSpeed(profile);
  if (speed >= 1 && speed <= 20 && desktop->PointerSpeed() != speed) {
    desktop->SetPointerSpeed(speed, kPersist);
  }
  const int doubleClick = DoubleClickTime(profile);
  if (doubleClick >= 200 && doubleClick <= 900 && desktop->DoubleClickTime() != doubleClick) {
    desktop->SetDoubleClickTime(doubleClick, kPersist);
  }
}

}  // namespace velkor
