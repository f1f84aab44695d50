#include "core/firmware/firmware_folder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "core/util/files.h"

namespace velkor {

namespace {

std::vector<std::string>& Override() {
  static std::vector<std::string> folders;
  return folders;
}

// File names in a folder, sorted; none when it cannot be read.
std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::error_code type_ec;
    if (it->is_regular_file(type_ec)) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::vector<std::string> FirmwareFolders() {
  if (!Override().empty()) return Override();
  if (const char* env = std::getenv("VELKOR_FIRMWARE_DIR"); env && *env) {
    return {WithTrailingSlash(env)};
  }
  const std::string exe = ExeFolder();
  return {exe + "firmware/", exe + "../share/velkor/firmware/"};
}

void SetFirmwareFolders(std::vector<std::string> folders) {
  for (std::string& f : folders) f = WithTrailingSlash(f);
  Override() = std::move(folders);
}

std::optional<InstalledFirmware> FindInstalledFirmware(const FirmwareNamePattern& pattern,
                                                       std::uint16_t minVersion,
                                                       std::uint16_t maxVersion) {
  std::optional<InstalledFirmware> best;
  for (const std::string& folder : FirmwareFolders()) {
    for (const std::string& name : NamesIn(folder)) {
      const std::optional<FirmwareFileName> parsed = ParseFirmwareFileName(name, pattern);
      // A name without a checksum could never pass the image checks.
      if (!parsed || !parsed->checksum) continue;
      if (parsed->version < minVersion || parsed->version > maxVersion) continue;
      if (best && parsed->version <= best->version) continue;
      best = InstalledFirmware{folder + name, parsed->version, *parsed->checksum};
    }
  }
  return best;
}

}  // namespace velkor
