// Where the tray program finds its folders, with a trailing '/' each:
// configuration as the command-line tool finds it (both must work on the
// same files), skins and icons beside the program in a build tree, else in
// the installed share folder.
#pragma once

#include <optional>
#include <string>

namespace velkor::ui {

// --config-dir; else "config/" beside the program when that folder exists
// (a portable copy); else "$XDG_CONFIG_HOME/velkor/config/" (~/.config).
std::string ConfigFolderFor(const std::optional<std::string>& configDir);

// "skins/" beside the program when it holds the main window's skin, else
// "<prefix>/share/velkor/skins/" when that does; nullopt when neither.
std::optional<std::string> InstalledSkinFolder();

// The folder of "Icon.ico" and "IconUnplug.ico": beside the program.
std::string IconFolder();

}  // namespace velkor::ui
