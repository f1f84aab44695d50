// The profile manager of the main window's "Profile Management": the
// current device's five profile names and linked programs in the edit
// form, given back to the model on OK and on "Profile Apply" (which keeps
// the manager open), with import and export of the selected profile
// through the tray menu's file dialogs and refusals.
#pragma once

#include <functional>

#include "core/device/device_model.h"
#include "ui/edit_form.h"
#include "ui/tray_device_menu.h"

namespace velkor::ui {

class ProfileManager {
 public:
  ProfileManager(EditForm& form, TrayDeviceMenu& menu);
  ProfileManager(const ProfileManager&) = delete;
  ProfileManager& operator=(const ProfileManager&) = delete;

  // `ShowProfileManager(false)`: opens the manager on the current device;
  // on OK its names and paths go back to the model and the profile that
  // was selected in it is selected. The selected profile, or -1 when
  // cancelled or no device is there.
  int Show();

  // After the model's profiles were changed here (names, links,
  // selection), so the window and the tray follow.
  std::function<void()> onChanged;

 private:
  // `ShowProfileManager(true)`: the block to the model without closing.
  int Apply(TDeviceModel& model, const ProfileManagerBlock& block);

  EditForm& form_;
  TrayDeviceMenu& menu_;
};

}  // namespace velkor::ui
