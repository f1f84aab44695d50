/*
 * Builds the simulator's own firmware image for a model, names it and writes it out as Intel HEX.
 * SimImageFirst and SimImageLast choose the address area from the loader kind. SimFirmwareImage
 * fills that area with a pattern and then stamps either a version tag (kind 2) or a full header.
 * WriteSimFirmware chains the image, a name built from its checksum and the HEX text into one
 * atomic file write.
 */
#include "sim/firmware_images.h"

#include "core/firmware/firmware_image_writer.h"
#include "core/firmware/image_check.h"
#include "core/util/files.h"
#include "core/util/text.h"
#include "sim/loader_engine.h"

namespace velkor::sim {

std::uint16_t SimImageFirst(const ModelInfo& model) {
  switch (model.loaderKind()) {
    case LoaderKind::Kind2:
      return 0xC000;
    case LoaderKind::Kind4:
      return 0x2400;
    default:
      return 0x8000;
  }
}

std::uint16_t SimImageLast(const ModelInfo& model) {
  switch (model.loaderKind()) {
    case LoaderKind::Kind1:
      return 0xEFFF;
    case LoaderKind::Kind2:
      return 0xF7FF;
    default:
      return static_cast<std::uint16_t>(model.imageSize - 1);
  }
}

ImageBuffer SimFirmwareImage(const ModelInfo& model, std::uint16_t version,
                             std::optional<std::uint16_t> last) {
  ImageBuffer image;
  const std::uint16_t first = SimImageFirst(model);
  const std::uint16_t end = last.value_or(SimImageLast(model));
  // The range is inclusive, so kind 1 gives 0xEFFF - 0x8000 + 1 = 0x7000 bytes.
  Bytes area(std::size_t{end} - first + 1);
  for (std::size_t i = 0; i < area.size(); ++i) {
    const std::uint32_t a = first + static_cast<std::uint32_t>(i);
    // Each value is truncated to 8 bits. At 0x8000 both address terms vanish modulo 256, leaving
    // (version * 11 + index * 5) & 0xFF, so a change of version shifts every byte by the same
    // amount.
    area[i] = static_cast<std::uint8_t>(a * 29 + (a >> 7) + version * 11 + model.index * 5);
  }
  image.Store(first, area);
  const std::optional<std::string_view> identity =
      model.firmwareIdentity.empty() ? std::nullopt : std::optional(model.firmwareIdentity);
  // Kind 2 gets only a version tag, at the address ReadAppImage reads it from. The other kinds get
  // a header whose end is the area's last address, or `last` when given.
  if (model.loaderKind() == LoaderKind::Kind2) {
    image.Store(kSimKind2TagAt, VersionTag(version));
  } else {
    StampFirmwareHeader(image, model.loaderKind(), identity, version, end);
  }
  return image;
}

std::string SimFirmwareName(const ModelInfo& model, std::uint16_t version, std::uint16_t checksum) {
  std::string name(model.firmwarePrefix);
  if (model.firmwareNameDated) name += "-240517-" + FormatVersion(version);
  return name + FormatText("-%04X-%04X.hex", version, checksum);
}

std::string SimFirmwareHex(const ModelInfo& model, const ImageBuffer& image) {
  const std::uint16_t first = SimImageFirst(model);
  std::uint16_t last = SimImageLast(model);
  // For feature-loader kinds the HEX text stops where the image's own header says it ends, and
  // falls back to the area's last address when no end can be read.
  if (UsesFeatureLoader(model.loaderKind())) {
    if (const std::optional<std::uint16_t> end = ImageEndAddress(image, model.loaderKind())) {
      last = *end;
    }
  }
  return FormatIntelHex(image, first, last, 32, true);
}

std::string WriteSimFirmware(const ModelInfo& model, std::uint16_t version,
                             const std::string& folder) {
  const ImageBuffer image = SimFirmwareImage(model, version);
  const std::string path =
      WithTrailingSlash(folder) + SimFirmwareName(model, version, ImageSum(image));
  const std::string text = SimFirmwareHex(model, image);
  const ByteView bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  return WriteFileAtomic(path, bytes, FileAccess::Shared) ? path : std::string();
}

}  // namespace velkor::sim
