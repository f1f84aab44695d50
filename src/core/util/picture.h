// Pictures for the skins: a plain 24-bit image type, loading of BMP and
// JPEG files, and the run scan that turns a picture's opaque pixels into
// rectangles for a shaped window.
//
// Colours are 0x00BBGGRR (red in the low byte) throughout.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/util/bytes.h"

namespace velkor {

// Decoders refuse pictures larger than this on either side, or with more
// pixels than kMaxPicturePixels, so a damaged header cannot make them
// allocate gigabytes.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{1} << 25;

// 24 bits per pixel, rows top-down, 3 bytes per pixel in the order R, G, B,
// no row padding.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;

  bool empty() const { return width <= 0 || height <= 0; }

  // Pixel colour as 0x00BBGGRR; 0 outside the picture.
  std::uint32_t pixel(int x, int y) const {
    if (!contains(x, y)) return 0;
    const std::uint8_t* p = &rgb[offset(x, y)];
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16);
  }
  // Ignored outside the picture.
  void setPixel(int x, int y, std::uint32_t colour) {
    if (!contains(x, y)) return;
    std::uint8_t* p = &rgb[offset(x, y)];
    p[0] = static_cast<std::uint8_t>(colour);
    p[1] = static_cast<std::uint8_t>(colour >> 8);
    p[2] = static_cast<std::uint8_t>(colour >> 16);
  }

  // First byte of row y (0 = top); valid for 0 <= y < height.
  std::uint8_t* row(int y) { return &rgb[offset(0, y)]; }
  const std::uint8_t* row(int y) const { return &rgb[offset(0, y)]; }
  std::size_t stride() const { return static_cast<std::size_t>(width) * 3; }

 private:
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  std::size_t offset(int x, int y) const {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
            static_cast<std::size_t>(x)) *
           3;
  }
};

// A black 24-bit picture; nullopt when either side is below 1 or above
// kMaxPictureSide.
std::optional<Picture> NewBitmap(int width, int height);

// Keeps the top-left part: each side is cut to its maximum when that
// maximum is positive and smaller than the side.
void CropPicture(Picture& picture, int max_width, int max_height);

// ".jpg"/".jpeg" (any letter case) decode as JPEG, any other name as BMP.
// The result is cropped as by CropPicture. nullopt when the file is
// missing, cannot be decoded, or the image is empty.
std::optional<Picture> LoadBitmapFile(const std::string& path, int max_width = 0,
                                      int max_height = 0);
// The same for a file's bytes already read; `path` only chooses the codec.
std::optional<Picture> DecodeBitmapFile(const std::string& path, ByteView data, int max_width = 0,
                                        int max_height = 0);

// From-memory decoders behind LoadBitmapFile.
// BMP: 1, 4, 8, 16 (5-5-5, or any masks with BI_BITFIELDS), 24 and 32 bits
// per pixel, bottom-up or top-down rows; RLE and embedded PNG/JPEG are
// refused. Palette indices beyond the palette read as black.
std::optional<Picture> DecodeBmp(ByteView data);
// JPEG in best quality (accurate integer IDCT, smooth chroma upsampling).
// Grey and CMYK images come out as RGB. Truncated or corrupt image data
// is refused.
std::optional<Picture> DecodeJpeg(ByteView data);

bool IsJpegName(const std::string& path);

// With value == kRgb24Read: returns the colour stored in bytes[0..2]
// (byte 0 lowest), or 0 when there are fewer than three bytes. Otherwise
// stores the low three bytes of value there (byte 0 = low byte; nothing
// when they do not fit) and returns value.
inline constexpr std::uint32_t kRgb24Read = 0x80000000u;
std::uint32_t Rgb24(MutableByteView bytes, std::uint32_t value);

// One row run of a shaped window: x0 inclusive, x1 exclusive, y1 = y0 + 1;
// y = 0 is the top row.
struct RegionRect {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  friend bool operator==(const RegionRect&, const RegionRect&) = default;
};

// Every run of pixels that differ from `transparent`, row by row from the
// top, left to right. The comparison happens in the file's own pixel
// format: palette-based pictures compare palette indices against the
// first palette entry of exactly that colour (no entry: nothing is
// transparent), 16-bit pictures compare in 5-6-5 precision, 24- and 32-bit
// pictures compare the colour exactly. nullopt when the file cannot be read
// or is not a BMP the decoder accepts.
std::optional<std::vector<RegionRect>> RegionFromBitmapFile(const std::string& path,
                                                            std::uint32_t transparent);
std::optional<std::vector<RegionRect>> RegionFromBmp(ByteView data, std::uint32_t transparent);
// Same scan over an already decoded picture, comparing colours exactly.
std::vector<RegionRect> RegionFromPicture(const Picture& picture, std::uint32_t transparent);

}  // namespace velkor
