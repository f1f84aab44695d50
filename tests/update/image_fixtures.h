// Firmware images made by the tests: a filled application area with a
// header stamped for a kind, and an independent re-computation of the
// header checksum so that tests can corrupt one field at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/firmware/firmware_image.h"
#include "core/firmware/firmware_image_writer.h"
#include "core/firmware/image_check.h"
#include "core/util/bytes.h"

namespace velkor::test {

// Deterministic non-blank bytes for first..last.
inline void FillPattern(ImageBuffer& image, std::uint16_t first, std::uint16_t last,
                        std::uint8_t seed = 7) {
  for (std::uint32_t a = first; a <= last; ++a) {
    const std::uint8_t b = static_cast<std::uint8_t>(a * 31 + seed + (a >> 8));
    image.Store(a, ByteView(&b, 1));
  }
}

inline void Poke(ImageBuffer& image, std::uint32_t address, std::uint8_t value) {
  image.Store(address, ByteView(&value, 1));
}

// The summed range and stored checksum as the tests read the rules, not
// through the code under test.
inline std::uint16_t TestEnd(const ImageBuffer& image, LoaderKind kind) {
  if (kind == LoaderKind::Kind1) return 0xEFFF;
  const std::uint16_t at = kind == LoaderKind::Kind3 ? 0x8004 : 0x2404;
  return static_cast<std::uint16_t>(image.At(at) | image.At(static_cast<std::uint16_t>(at + 1))
                                                       << 8);
}

inline void FixChecksum(ImageBuffer& image, LoaderKind kind) {
  const std::uint16_t base = kind == LoaderKind::Kind4 ? 0x2400 : 0x8000;
  const std::uint16_t end = TestEnd(image, kind);
  std::uint32_t sum = 0;
  for (std::uint32_t a = base + 4u; a <= end; ++a) sum += image.At(static_cast<std::uint16_t>(a));
  std::uint8_t bytes[4];
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(sum >> (8 * i));
  image.Store(base, bytes);
}

inline void SetEnd(ImageBuffer& image, LoaderKind kind, std::uint16_t end) {
  const std::uint16_t at = kind == LoaderKind::Kind3 ? 0x8004 : 0x2404;
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(end & 0xFF),
                                 static_cast<std::uint8_t>(end >> 8)};
  image.Store(at, bytes);
}

// A valid image of `kind` whose written area holds a pattern. `end` is used
// by kinds 3 and 4 (default: a few KB past the header).
inline ImageBuffer StampedImage(LoaderKind kind, std::optional<std::string_view> identity,
                                std::uint16_t version, std::uint16_t end = 0) {
  ImageBuffer image;
  switch (kind) {
    case LoaderKind::Kind1:
      FillPattern(image, 0x8000, 0xEFFF);
      break;
    case LoaderKind::Kind2:
      FillPattern(image, 0xC000, 0xF7FF);
      break;
    case LoaderKind::Kind3:
      if (end == 0) end = 0x9FFF;
      FillPattern(image, 0x8000, end);
      break;
    case LoaderKind::Kind4:
      if (end == 0) end = 0x3FFF;
      FillPattern(image, 0x2400, end);
      break;
    default:
      break;
  }
  StampFirmwareHeader(image, kind, identity, version, end);
  return image;
}

}  // namespace velkor::test
