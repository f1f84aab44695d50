#include "skin/skin_geometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace velkor {

namespace {
int ClampInt(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}
}  // namespace

ElementGeometry GeometryFromEntry(const SkinEntry& entry, int offsetX, int offsetY,
                                  int pictureWidth, int pictureHeight) {
  const std::int64_t x = entry.numbers[0], y = entry.numbers[1];
  const std::int64_t w = entry.numbers[2], h = entry.numbers[3];
  ElementGeometry g;
  g.rect.left = ClampInt(x + offsetX);
  g.rect.top = ClampInt(y + offsetY);
  g.rect.right = ClampInt(std::min<std::int64_t>(x + w + offsetX, std::int64_t{pictureWidth} - 1));
  g.rect.bottom =
      ClampInt(std::min<std::int64_t>(y + h + offsetY, std::int64_t{pictureHeight} - 1));
  g.caption = g.rect;

  const int extras = entry.extras();
  if (extras >= 1 && extras <= 3) {
    g.slantLeft = entry.numbers[4];
    g.slantRight = extras >= 2 ? entry.numbers[5] : g.slantLeft;
    if (g.slantLeft > 0) g.caption.left = ClampInt(std::int64_t{g.caption.left} + g.slantLeft);
    if (g.slantRight < 0) g.caption.right = ClampInt(std::int64_t{g.caption.right} + g.slantRight);
  } else if (extras == 4) {
    const std::int64_t cx = entry.numbers[4], cy = entry.numbers[5];
    const std::int64_t cw = entry.numbers[6], ch = entry.numbers[7];
    if (cw > 0 && cx >= g.rect.left && cx + cw <= g.rect.right) {
      g.caption.left = static_cast<int>(cx);
      g.caption.right = static_cast<int>(cx + cw);
    }
    if (ch > 0 && cy >= g.rect.top && cy + ch <= g.rect.bottom) {
      g.caption.top = static_cast<int>(cy);
      g.caption.bottom = static_cast<int>(cy + ch);
    }
  }
  return g;
}

int SlantEdge(int edge, int rowsAbove, int slant, int height) {
  if (slant == 0 || height <= 0) return edge;
  const float ratio = static_cast<float>(slant) / static_cast<float>(height);
  const double v = static_cast<double>(edge) + rowsAbove * static_cast<double>(ratio) + 0.5;
  return static_cast<int>(std::clamp(std::trunc(v), double{INT_MIN}, double{INT_MAX}));
}

RowSpan SlantRowSpan(const PixelRect& rect, int slantLeft, int slantRight, int y) {
  const int height = rect.height();
  const int above =
      static_cast<int>(std::clamp<std::int64_t>(std::int64_t{rect.bottom} - y, INT_MIN, INT_MAX));
  return {SlantEdge(rect.left, above, slantLeft, height),
          SlantEdge(rect.right, above, slantRight, height)};
}

bool HitShape(const PixelRect& rect, int slantLeft, int slantRight, int x, int y) {
  if (rect.empty()) return false;
  if (slantLeft == 0 && slantRight == 0) return rect.contains(x, y);
  if (y < rect.top || y >= rect.bottom) return false;
  const PixelRect bounds = SlantBounds(rect, slantLeft, slantRight);
  if (x < bounds.left || x >= bounds.right) return false;
  const RowSpan span = SlantRowSpan(rect, slantLeft, slantRight, y);
  return span.x0 <= x && x < span.x1;
}

PixelRect SlantBounds(const PixelRect& rect, int slantLeft, int slantRight) {
  PixelRect b = rect;
  b.left = ClampInt(std::min<std::int64_t>(rect.left, std::int64_t{rect.left} + slantLeft));
  b.right = ClampInt(std::max<std::int64_t>(rect.right, std::int64_t{rect.right} + slantRight));
  return b;
}

}  // namespace velkor
