/*
 * Works out the tray program's folders: the configuration folder, the skin folder and the icon
 * folder. It checks the environment first, then the program's own folder, then fallbacks.
 */
#include "ui/program_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "core/util/files.h"
#include "ui/main_window.h"

namespace velkor::ui {

namespace {

std::string Home() {
  // HOME is used only when it is an absolute path. Otherwise the password entry of the effective
  // user is used, and "/tmp" when neither gives a folder.
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
  if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

}  // namespace

std::string ConfigFolderFor(const std::optional<std::string>& configDir) {
  if (configDir) return WithTrailingSlash(*configDir);
  if (const std::string portable = ExeFolder() + "config"; FolderExists(portable)) {
    return portable + "/";
  }
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored. For example, with it unset and HOME "/home/u", the
  // result is "/home/u/.config/velkor/config/".
  const std::string base = xdg && xdg[0] == '/' ? std::string(xdg) : Home() + "/.config";
  return WithTrailingSlash(base) + "velkor/config/";
}

std::optional<std::string> InstalledSkinFolder() {
  const std::string exe = ExeFolder();
  // The first candidate that holds kMainSkin wins, so a build tree's "skins/" comes before the
  // installed share folder.
  for (const std::string& folder : {exe + "skins/", exe + "../share/velkor/skins/"}) {
    if (FileExists(folder + kMainSkin)) return folder;
  }
  return std::nullopt;
}

std::string IconFolder() { return ExeFolder(); }

}  // namespace velkor::ui
