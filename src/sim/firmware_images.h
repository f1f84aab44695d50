// Firmware images of the simulated devices. Real devices only ever get
// their vendor's images; the simulator makes its own for every model, with
// a header that passes the program's checks, a pattern that differs from
// version to version, and a file name that follows the model's pattern.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/firmware/firmware_image.h"
#include "core/models/model_info.h"

namespace velkor::sim {

// The area a model's image fills: kind 1 0x8000..0xEFFF, kind 2
// 0xC000..0xF7FF, kinds 3 and 4 from their base to the end of the model's
// built-in image size.
std::uint16_t SimImageFirst(const ModelInfo& model);
std::uint16_t SimImageLast(const ModelInfo& model);

// A valid image of `model` at `version`. `last` replaces the end of a kind
// 3 or 4 image (it must lie within that kind's limits).
ImageBuffer SimFirmwareImage(const ModelInfo& model, std::uint16_t version,
                             std::optional<std::uint16_t> last = std::nullopt);

// The file name the model's pattern gives `version` and `checksum`.
std::string SimFirmwareName(const ModelInfo& model, std::uint16_t version, std::uint16_t checksum);

// The image's area as Intel HEX text.
std::string SimFirmwareHex(const ModelInfo& model, const ImageBuffer& image);

// Writes the model's image at `version` into `folder` under its proper
// name; the path, or empty when it could not be written.
std::string WriteSimFirmware(const ModelInfo& model, std::uint16_t version,
                             const std::string& folder);

}  // namespace velkor::sim
