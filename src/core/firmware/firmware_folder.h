// Where a model's own firmware comes from. No firmware is shipped with the
// program: a vendor HEX image installed in the firmware folder, named by
// the model's file name pattern, becomes the model's built-in firmware.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/firmware/firmware_file_name.h"

namespace velkor {

// The folders searched, in order, each with a trailing '/': the list set by
// SetFirmwareFolders; else $VELKOR_FIRMWARE_DIR when set; else
// <program folder>/firmware/ and <program folder>/../share/velkor/firmware/.
std::vector<std::string> FirmwareFolders();
// Replaces the search list (a tool option, tests); empty restores the default.
void SetFirmwareFolders(std::vector<std::string> folders);

struct InstalledFirmware {
  std::string path;
  std::uint16_t version = 0;
  std::uint16_t checksum = 0;
};

// The newest image in the folders whose name follows `pattern`, carries a
// checksum and a version in min..max. On equal versions the earlier folder,
// then the smaller name, wins.
std::optional<InstalledFirmware> FindInstalledFirmware(const FirmwareNamePattern& pattern,
                                                       std::uint16_t minVersion,
                                                       std::uint16_t maxVersion);

}  // namespace velkor
