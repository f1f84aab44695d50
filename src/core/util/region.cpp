// The shape of a skinned window: one rectangle per run of opaque pixels.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/util/files.h"
#include "core/util/picture.h"
#include "core/util/picture_codecs.h"

namespace velkor {

namespace {

constexpr std::uint32_t kColourMask = 0x00FFFFFF;

// opaque(x, y) tells whether a pixel belongs to the shape.
template <typename Opaque>
std::vector<RegionRect> ScanRuns(int width, int height, Opaque opaque) {
  std::vector<RegionRect> runs;
  for (int y = 0; y < height; ++y) {
    int x = 0;
    while (x < width) {
      while (x < width && !opaque(x, y)) ++x;
      const int start = x;
      while (x < width && opaque(x, y)) ++x;
      if (x > start) runs.push_back({start, y, x, y + 1});
    }
  }
  return runs;
}

// The colour as a 5-6-5 pixel: the precision 16-bit pictures compare in.
std::uint32_t To565(std::uint32_t colour) {
  const std::uint32_t r = (colour & 0xFF) >> 3;
  const std::uint32_t g = ((colour >> 8) & 0xFF) >> 2;
  const std::uint32_t b = ((colour >> 16) & 0xFF) >> 3;
  return (r << 11) | (g << 5) | b;
}

std::uint32_t RgbAt(const std::uint8_t* row, int x) {
  const std::uint8_t* p = row + 3 * static_cast<std::size_t>(x);
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16);
}

}  // namespace

std::vector<RegionRect> RegionFromPicture(const Picture& picture, std::uint32_t transparent) {
  if (picture.empty()) return {};
  const std::uint32_t key = transparent & kColourMask;
  return ScanRuns(picture.width, picture.height,
                  [&](int x, int y) { return RgbAt(picture.row(y), x) != key; });
}

std::optional<std::vector<RegionRect>> RegionFromBmp(ByteView data, std::uint32_t transparent) {
  const auto image = picture_detail::DecodeBmpImage(data, true);
  if (!image) return std::nullopt;
  const Picture& picture = image->picture;

  if (image->bits <= 8) {
    // The transparent pixels are those holding the palette index of the
    // colour; -1 (no such entry) leaves every pixel opaque.
    int key = -1;
    for (std::size_t i = 0; i < image->palette.size(); ++i) {
      if (image->palette[i] == (transparent & kColourMask)) {
        key = static_cast<int>(i);
        break;
      }
    }
    const auto width = static_cast<std::size_t>(picture.width);
    return ScanRuns(picture.width, picture.height, [&](int x, int y) {
      return image->indices[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)] !=
             key;
    });
  }
  if (image->bits == 16) {
    const std::uint32_t key = To565(transparent);
    return ScanRuns(picture.width, picture.height,
                    [&](int x, int y) { return To565(RgbAt(picture.row(y), x)) != key; });
  }
  return RegionFromPicture(picture, transparent);
}

std::optional<std::vector<RegionRect>> RegionFromBitmapFile(const std::string& path,
                                                            std::uint32_t transparent) {
  const auto data = ReadWholeFile(path);
  if (!data) return std::nullopt;
  return RegionFromBmp(*data, transparent);
}

}  // namespace velkor
