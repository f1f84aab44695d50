/*
 * Encodes a Picture as an uncompressed 24-bit BMP: a 14-byte file header, a 40-byte info header,
 * then bottom-up rows padded to four bytes. SaveBitmapFile writes the encoding atomically and
 * returns false for an empty picture or a failed write.
 */
#include "skin/bitmap_writer.h"

#include "core/util/files.h"

namespace velkor {

Bytes EncodeBmp24(const Picture& picture) {
  if (picture.empty()) return {};
  // Each row is rounded up to a multiple of four bytes; 15 bytes becomes 16.
  const std::size_t stride = (picture.stride() + 3) / 4 * 4;
  const std::size_t pixels = stride * static_cast<std::size_t>(picture.height);
  const std::size_t offset = 14 + 40;
  Bytes out(offset + pixels, 0);
  out[0] = 'B';
  out[1] = 'M';
  // Bytes 6 to 9 and the compression field stay zero, which means no compression.
  writeU32le(out, 2, static_cast<std::uint32_t>(out.size()));
  writeU32le(out, 10, static_cast<std::uint32_t>(offset));
  writeU32le(out, 14, 40);
  writeU32le(out, 18, static_cast<std::uint32_t>(picture.width));
  writeU32le(out, 22, static_cast<std::uint32_t>(picture.height));
  writeU16le(out, 26, 1);
  writeU16le(out, 28, 24);
  writeU32le(out, 34, static_cast<std::uint32_t>(pixels));
  // 2835 pixels per metre is about 72 dots per inch.
  writeU32le(out, 38, 2835);
  writeU32le(out, 42, 2835);
  for (int y = 0; y < picture.height; ++y) {
    const std::uint8_t* src = picture.row(y);
    // With a positive height the file stores rows bottom-up, so picture row y goes to file row
    // height − 1 − y.
    std::uint8_t* dst = &out[offset + static_cast<std::size_t>(picture.height - 1 - y) * stride];
    for (int x = 0; x < picture.width; ++x) {
      // Pictures hold R, G, B; the file wants B, G, R.
      dst[x * 3 + 0] = src[x * 3 + 2];
      dst[x * 3 + 1] = src[x * 3 + 1];
      dst[x * 3 + 2] = src[x * 3 + 0];
    }
  }
  return out;
}

bool SaveBitmapFile(const std::string& path, const Picture& picture) {
  const Bytes data = EncodeBmp24(picture);
  return !data.empty() && WriteFileAtomic(path, data, FileAccess::Shared);
}

}  // namespace velkor
