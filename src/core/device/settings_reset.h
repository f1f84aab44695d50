// Configuration reset: what "DestroyDelete" asks of the program on its way
// out. Only the files the program itself keeps are deleted; anything else
// the user put into the configuration folder stays, and so does the folder
// then.
#pragma once

#include <string>
#include <vector>

namespace velkor {

class ModelRegistry;

// The main settings file ("Language" of [Setting]).
inline constexpr const char* kMainSettingsFileName = "config_main.ini";

struct SettingsReset {
  // Settings files that are still there (they could not be deleted).
  std::vector<std::string> kept;
  // The configuration folder was empty afterwards and is gone.
  bool folderRemoved = false;

  bool ok() const { return kept.empty(); }
};

// Deletes "config_main.ini", the light-sync record, the custom colours and
// the macro store from the registry's configuration folder, then every
// registered model's settings and profile files, then the folder if nothing
// is left in it. Files that do not exist count as deleted. The models must
// be registered: their files are known only to them.
SettingsReset DeleteAllSettings(ModelRegistry& registry);

}  // namespace velkor
