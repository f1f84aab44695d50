#include "core/device/settings_reset.h"

#include "core/lighting/light_sync.h"
#include "core/macro/macro_files.h"
#include "core/registry/registry.h"
#include "core/util/files.h"

namespace velkor {

SettingsReset DeleteAllSettings(ModelRegistry& registry) {
  SettingsReset result;
  const std::string& folder = registry.ConfigFolder();
  for (const char* name : {kMainSettingsFileName, kLightSyncFileName, kCustomColoursFileName,
                           macro_files::kStoreFileName}) {
    const std::string path = folder + name;
    if (!RemoveFile(path)) result.kept.push_back(path);
  }
  for (int i = 0; i < registry.ModelCount(); ++i) {
    if (TClassDevice* model = registry.ModelAt(i)) {
      for (std::string& path : model->DeleteSettingsFiles()) result.kept.push_back(std::move(path));
    }
  }
  // A folder that still holds the user's own files stays.
  result.folderRemoved = !folder.empty() && RemoveEmptyFolder(folder);
  return result;
}

}  // namespace velkor
