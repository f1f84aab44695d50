#include "ui/profile_manager.h"

namespace velkor::ui {

ProfileManager::ProfileManager(EditForm& form, TrayDeviceMenu& menu) : form_(form), menu_(menu) {}

int ProfileManager::Show() {
  TDeviceModel* model = menu_.Current();
  if (!model) return -1;
  // The manager works on the device it opened for; a file goes to or
  // from it only while it is still the one shown.
  form_.applyProfiles = [this, model](const ProfileManagerBlock& block) { Apply(*model, block); };
  form_.importProfile = [this, model](int profile) -> std::optional<ProfileManagerBlock> {
    if (menu_.Current() != model || !menu_.ImportProfile(profile)) return std::nullopt;
    return ProfileManagerBlockOf(*model);
  };
  form_.exportProfile = [this, model](int profile) {
    if (menu_.Current() == model) menu_.ExportProfile(profile);
  };
  ProfileManagerBlock block = ProfileManagerBlockOf(*model);
  const int result = form_.RunProfileDialog(block);
  form_.applyProfiles = nullptr;
  form_.importProfile = nullptr;
  form_.exportProfile = nullptr;
  if (result != kDialogOk) return -1;
  return Apply(*model, block);
}

int ProfileManager::Apply(TDeviceModel& model, const ProfileManagerBlock& block) {
  const int selected = ApplyProfileManagerBlock(model, block);
  if (onChanged) onChanged();
  return selected;
}

}  // namespace velkor::ui
