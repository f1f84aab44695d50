/*
 * Recolours rectangles of 3-byte pixels through per-channel lookup tables. Each wash builds its
 * table once, on first call, as a function-local static. MapChannels clips the rectangle to the
 * picture and replaces every byte through the table of its channel.
 */
#include "skin/list_lines.h"

#include <array>
#include <cstdint>

#include "skin/skin_pixels.h"

namespace velkor {

namespace {

// One table per channel: a hover change redraws whole lines per mouse move.
using ChannelTables = std::array<std::array<std::uint8_t, 256>, 3>;

template <typename Fn>
ChannelTables MakeTables(Fn fn) {
  ChannelTables t{};
  for (int c = 0; c < 3; ++c)
    for (int v = 0; v < 256; ++v) t[c][v] = static_cast<std::uint8_t>(fn(c, v));
  return t;
}

void MapChannels(Picture& dst, const PixelRect& rect, const ChannelTables& t) {
  const PixelRect r = ClipToPicture(rect, dst);
  for (int y = r.top; y < r.bottom; ++y) {
    // Each pixel takes three bytes, so the row's start moves by three per column to the left edge.
    std::uint8_t* px = dst.row(y) + static_cast<std::size_t>(r.left) * 3;
    for (int x = r.left; x < r.right; ++x, px += 3) {
      px[0] = t[0][px[0]];
      px[1] = t[1][px[1]];
      px[2] = t[2][px[2]];
    }
  }
}

}  // namespace

int ItemHeightFromSkin(const TSkin& skin, const std::string& listName) {
  const TSkinButton* b = skin.FindButton(listName + " ItemHeight");
  const int h = b ? b->Area.Rect.height() : 0;
  // A missing element or one of zero height falls back to kDefaultItemHeight.
  return h >= 1 ? h : kDefaultItemHeight;
}

void TintSelectedArea(Picture& dst, const PixelRect& rect) {
  static const ChannelTables tables = MakeTables([](int c, int v) {
    static constexpr int kWash[3] = {13944, 16968, 20160};
    // For red, 255 becomes (43860 + 13944) / 256 = 225 and 0 becomes 54, so black lines turn
    // coloured as well.
    return (v * 172 + kWash[c]) / 256;
  });
  MapChannels(dst, rect, tables);
}

void HoverWashArea(Picture& dst, const PixelRect& rect) {
  // 0 becomes 31 and 255 stays 255; (255 - v) / 8 truncates, so values above 247 stay unchanged.
  static const ChannelTables tables = MakeTables([](int, int v) { return v + (255 - v) / 8; });
  MapChannels(dst, rect, tables);
}

}  // namespace velkor
