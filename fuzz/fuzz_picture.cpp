// Both picture decoders and the window-shape scan on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "core/util/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velkor;
  const ByteView bytes(data, size);

  if (auto bmp = DecodeBmp(bytes)) {
    // Decoded pixels must fill the picture exactly.
    if (bmp->rgb.size() != bmp->stride() * static_cast<std::size_t>(bmp->height)) __builtin_trap();
    CropPicture(*bmp, bmp->width / 2, bmp->height / 2);
    if (bmp->rgb.size() != bmp->stride() * static_cast<std::size_t>(bmp->height)) __builtin_trap();
  }
  if (auto region = RegionFromBmp(bytes, 0x00FF00FF)) {
    for (const RegionRect& r : *region) {
      if (r.x0 >= r.x1 || r.y1 != r.y0 + 1 || r.x0 < 0 || r.y0 < 0) __builtin_trap();
    }
  }
  if (auto jpeg = DecodeJpeg(bytes)) {
    if (jpeg->rgb.size() != jpeg->stride() * static_cast<std::size_t>(jpeg->height))
      __builtin_trap();
    (void)RegionFromPicture(*jpeg, 0);
  }
  return 0;
}
