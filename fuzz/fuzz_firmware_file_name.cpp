// Firmware file names from anywhere (a file dialog, a firmware folder): the
// name parser of every model's pattern, and the firmware folder search that
// turns a file lying there into a model's built-in firmware. Input:
//   [0] the model whose pattern is used (mod 19)
//   then the file name.
// An accepted name must end in ".hex" and start with the model's prefix,
// read the same with the extension in other case, and give back what the
// model's own name for its version and checksum gives; the folder search
// must find the file exactly when the name is acceptable and its version
// is one the model supports. The file lives in a private temp folder.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "check.h"
#include "core/firmware/firmware_file_name.h"
#include "core/firmware/firmware_folder.h"
#include "core/models/model_info.h"
#include "core/util/files.h"
#include "core/util/text.h"
#include "sim/firmware_images.h"
#include "temp_folder.h"

namespace {

using namespace velkor;
using fuzz::Check;

// Names the file system takes: no '/', no NUL, not "." or "..", short enough.
bool StorableName(std::string_view name) {
  return !name.empty() && name.size() <= 200 && name != "." && name != ".." &&
         name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

struct Folder {
  Folder() { SetFirmwareFolders({temp.Path()}); }
  fuzz::TempFolder temp;
  const std::string& path = temp.Path();
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static Folder folder;
  const ModelInfo& model = AllModels()[data[0] % kModelCount];
  const FirmwareNamePattern pattern{model.firmwarePrefix, model.firmwareNameDated};
  const std::string name(reinterpret_cast<const char*>(data + 1), size - 1);

  const std::optional<FirmwareFileName> parsed = ParseFirmwareFileName(name, pattern);
  (void)FirmwareFileMask(pattern);
  Check(FileNamePart(name).size() <= name.size());
  if (parsed) {
    Check(name.size() >= 4 && EqualsNoCase(std::string_view(name).substr(name.size() - 4), ".hex"));
    Check(std::string_view(name).starts_with(std::string(model.firmwarePrefix) + "-"));
    std::string upper = name;
    upper.replace(upper.size() - 4, 4, ".HEX");
    Check(ParseFirmwareFileName(upper, pattern) == parsed);
    if (parsed->checksum) {
      const std::string own = sim::SimFirmwareName(model, parsed->version, *parsed->checksum);
      Check(ParseFirmwareFileName(own, pattern) == parsed);
    }
  }

  // The same name lying in the firmware folder.
  if (StorableName(name)) {
    const std::string path = folder.path + name;
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
      std::fclose(f);
      const std::optional<InstalledFirmware> found =
          FindInstalledFirmware(pattern, model.minFirmware, model.maxFirmware);
      const bool usable = parsed && parsed->checksum && parsed->version >= model.minFirmware &&
                          parsed->version <= model.maxFirmware;
      Check(found.has_value() == usable);
      if (found) {
        Check(found->path == path && found->version == parsed->version &&
              found->checksum == *parsed->checksum);
      }
      std::remove(path.c_str());
    }
  }
  return 0;
}
