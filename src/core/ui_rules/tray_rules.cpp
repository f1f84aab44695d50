/*
 * Builds the tray menu's five fixed items and picks the tray picture from device presence and
 * which icons loaded.
 */
#include "core/ui_rules/tray_rules.h"

#include "core/registry/registry.h"
#include "core/texts/text_tables.h"
#include "core/ui_rules/screen_texts.h"

namespace velkor {

std::vector<TrayMenuItem> TrayMenu(bool devicePresent) {
  std::vector<TrayMenuItem> items(5);
  items[0] = {"Config", false, TextById(kTextConfig), true, devicePresent, true};
  // Separators carry no caption, and N2 stays hidden together with CheckUpdate.
  items[1] = {"N2", true, {}, false, true, false};
  items[2] = {"CheckUpdate", false, TextById(kTextCheckUpdate), false, true, false};
  items[3] = {"N1", true, {}, true, true, false};
  items[4] = {"Exit", false, TextById(kTextExit), true, true, false};
  return items;
}

bool DevicePresent(const ModelRegistry& registry) { return registry.AnyAvailable(true); }

std::optional<std::string_view> TrayPicture(bool devicePresent, bool iconLoaded,
                                            bool unpluggedIconLoaded) {
  if (!iconLoaded) return std::nullopt;
  // The unplugged picture is used only when it loaded; otherwise the device picture stays even
  // without a device.
  if (!devicePresent && unpluggedIconLoaded) return kTrayUnpluggedIconFile;
  return kTrayIconFile;
}

}  // namespace velkor
