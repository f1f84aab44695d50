#include "skin/list_lines.h"

#include "skin/skin_pixels.h"

namespace velkor {

namespace {

template <typename Fn>
void ForEachChannel(Picture& dst, const PixelRect& rect, Fn fn) {
  const PixelRect r = ClipToPicture(rect, dst);
  for (int y = r.top; y < r.bottom; ++y) {
    std::uint8_t* px = dst.row(y) + static_cast<std::size_t>(r.left) * 3;
    for (int x = r.left; x < r.right; ++x, px += 3) {
      for (int c = 0; c < 3; ++c) px[c] = fn(c, px[c]);
    }
  }
}

}  // namespace

int ItemHeightFromSkin(const TSkin& skin, const std::string& listName) {
  const TSkinButton* b = skin.FindButton(listName + " ItemHeight");
  const int h = b ? b->Area.Rect.height() : 0;
  return h >= 1 ? h : kDefaultItemHeight;
}

void TintSelectedArea(Picture& dst, const PixelRect& rect) {
  static constexpr int kWash[3] = {13944, 16968, 20160};
  ForEachChannel(dst, rect, [](int c, std::uint8_t v) {
    return static_cast<std::uint8_t>((v * 172 + kWash[c]) / 256);
  });
}

void HoverWashArea(Picture& dst, const PixelRect& rect) {
  ForEachChannel(dst, rect,
                 [](int, std::uint8_t v) { return static_cast<std::uint8_t>(v + (255 - v) / 8); });
}

}  // namespace velkor
