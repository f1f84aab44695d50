// The checks every firmware image passes before anything is sent to a
// device: it loads, its file name gives a version and a checksum, the
// checksum equals the image's sum, and the header matches the model.
// Any refusal is reported to the user as "Firmware file error!".
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/firmware/firmware_file_name.h"
#include "core/firmware/firmware_image.h"
#include "core/firmware/image_check.h"

namespace velkor {

// "Firmware file error!"
inline constexpr int kTextFirmwareFileError = 220;

// Where the image comes from (see LoadFirmwareImage): a file the user
// picked (path only), or the model's own firmware (its file name, lines
// and built-in image).
struct FirmwareSource {
  std::string path;
  const std::vector<std::string>* lines = nullptr;
  const std::uint8_t* raw = nullptr;
  std::size_t rawSize = 0;
};

// The model's reading of a firmware file name (no folder).
using FirmwareNameParser = std::function<std::optional<FirmwareFileName>(std::string_view name)>;

// The model the image is meant for.
struct FirmwareTarget {
  LoaderKind kind{};                         // none set: refused as unknown
  std::optional<std::string_view> identity;  // identity text; nullopt = none
  FirmwareNameParser parseName;
};

enum class FirmwareRefusal : std::uint8_t {
  None,
  Image,             // the image did not load (see `load`)
  FileName,          // the name does not follow the model's pattern
  NoChecksum,        // the name carries a version but no checksum
  ChecksumMismatch,  // the name's checksum is not the image's sum
  Header,            // the header does not match the model (see `header`)
};

struct FirmwareCheck {
  FirmwareRefusal refusal = FirmwareRefusal::None;
  ImageLoadResult load;
  HeaderCheck header = HeaderCheck::Ok;
  std::uint16_t version = 0;       // from the name, when it parsed
  std::uint16_t nameChecksum = 0;  // from the name, when it carried one
  std::uint16_t imageSum = 0;      // when the image loaded
  int textId = 0;                  // kTextFirmwareFileError whenever refused

  bool accepted() const { return refusal == FirmwareRefusal::None; }
};

const char* FirmwareRefusalName(FirmwareRefusal refusal);

// Name, checksum and header checks of an image that has already loaded.
FirmwareCheck CheckLoadedFirmware(const ImageBuffer& image,
                                  const std::optional<FirmwareFileName>& name,
                                  const FirmwareTarget& target);

// Loads the image from `source` and runs every check on it; the name
// checked is the file name part of `source.path`. A refused image is left
// blank, so it cannot be sent by mistake.
FirmwareCheck PrepareFirmware(const FirmwareSource& source, const FirmwareTarget& target,
                              ImageBuffer& image);

}  // namespace velkor
