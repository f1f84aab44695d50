// Internal to the picture code: the BMP decoder's full result, which keeps
// what the window-shape scan needs of the file's own pixel format.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/util/bytes.h"
#include "core/util/picture.h"

namespace velkor::picture_detail {

struct BmpImage {
  Picture picture;
  int bits = 0;  // bits per pixel as stored in the file
  // Palette-based files only (bits <= 8): the palette as 0x00BBGGRR and,
  // when asked for, one palette index per pixel, rows top-down.
  std::vector<std::uint32_t> palette;
  std::vector<std::uint8_t> indices;
};

std::optional<BmpImage> DecodeBmpImage(ByteView data, bool keep_indices);

// Both sides at least 1 and within the decoders' limits.
bool AcceptableSize(std::int64_t width, std::int64_t height);

}  // namespace velkor::picture_detail
