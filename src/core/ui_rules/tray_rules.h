// The tray icon: its hint, its menu, and the state it shows with and
// without a device.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/util/text.h"

namespace velkor {

class ModelRegistry;

inline constexpr std::string_view kTrayHint = "Velkor Application Software";
inline constexpr std::string_view kTrayIconFile = "Icon.ico";
inline constexpr std::string_view kTrayUnpluggedIconFile = "IconUnplug.ico";

struct TrayMenuItem {
  std::string_view name;  // "Config", "N2", "CheckUpdate", "N1", "Exit"
  bool separator = false;
  WideText caption;
  bool visible = true;
  bool enabled = true;
  bool isDefault = false;  // drawn bold, what a double click does
};
// The menu in order. Checking for updates has no place in this program, so
// it and its separator stay hidden; "Config" opens the window and works
// only while a device is there.
std::vector<TrayMenuItem> TrayMenu(bool devicePresent);

// Whether a device is there: a model available with its settings read.
bool DevicePresent(const ModelRegistry& registry);

// The picture to show, or nullopt to leave the shown one: the device
// picture, or the unplugged one without a device when that loaded; nothing
// changes while the device picture itself failed to load.
std::optional<std::string_view> TrayPicture(bool devicePresent, bool iconLoaded,
                                            bool unpluggedIconLoaded);

}  // namespace velkor
