#include "skin/skin_pixels.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "skin/skin_geometry.h"

namespace velkor {

namespace {

std::uint8_t* At(Picture& p, int x, int y) { return p.row(y) + static_cast<std::size_t>(x) * 3; }
const std::uint8_t* At(const Picture& p, int x, int y) {
  return p.row(y) + static_cast<std::size_t>(x) * 3;
}

void Put(std::uint8_t* px, SkinColour c) {
  px[0] = static_cast<std::uint8_t>(c);
  px[1] = static_cast<std::uint8_t>(c >> 8);
  px[2] = static_cast<std::uint8_t>(c >> 16);
}

SkinColour Get(const std::uint8_t* px) {
  return SkinColour{px[0]} | (SkinColour{px[1]} << 8) | (SkinColour{px[2]} << 16);
}

}  // namespace

PixelRect ClipToPicture(const PixelRect& rect, const Picture& picture) {
  return rect.intersected({0, 0, std::max(picture.width, 0), std::max(picture.height, 0)});
}

void CopyArea(Picture& dst, const StateSource& src, const PixelRect& rect) {
  const PixelRect r = ClipToPicture(rect, dst).intersected(
      {0, 0, std::max(src.width(), 0), std::max(src.height(), 0)});
  if (r.empty()) return;
  for (int y = r.top; y < r.bottom; ++y) src.CopyRowSpan(dst, y, r.left, r.right);
}

void CopySlantedArea(Picture& dst, const StateSource& src, const PixelRect& rect, int slantLeft,
                     int slantRight) {
  if (slantLeft == 0 && slantRight == 0) {
    CopyArea(dst, src, rect);
    return;
  }
  if (rect.empty()) return;
  const int top = std::max(rect.top, 0);
  const int bottom = std::min({rect.bottom, dst.height, src.height()});
  for (int y = top; y < bottom; ++y) {
    const RowSpan span = SlantRowSpan(rect, slantLeft, slantRight, y);
    src.CopyRowSpan(dst, y, span.x0, span.x1);
  }
}

void CopyFrom(Picture& dst, const PixelRect& dstRect, const Picture& src, int srcX, int srcY) {
  const PixelRect r = ClipToPicture(dstRect, dst);
  if (r.empty()) return;
  // Source position = destination position + (dx, dy); keep only the part
  // whose source pixels exist.
  const std::int64_t dx = std::int64_t{srcX} - dstRect.left;
  const std::int64_t dy = std::int64_t{srcY} - dstRect.top;
  const std::int64_t left = std::max<std::int64_t>(r.left, -dx);
  const std::int64_t top = std::max<std::int64_t>(r.top, -dy);
  const std::int64_t right = std::min<std::int64_t>(r.right, src.width - dx);
  const std::int64_t bottom = std::min<std::int64_t>(r.bottom, src.height - dy);
  if (right <= left || bottom <= top) return;
  for (auto y = static_cast<int>(top); y < bottom; ++y) {
    std::memcpy(At(dst, static_cast<int>(left), y),
                At(src, static_cast<int>(left + dx), static_cast<int>(y + dy)),
                static_cast<std::size_t>(right - left) * 3);
  }
}

void FillArea(Picture& dst, const PixelRect& rect, SkinColour colour) {
  const PixelRect r = ClipToPicture(rect, dst);
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) Put(At(dst, x, y), colour);
  }
}

void TintWhiteArea(Picture& dst, const PixelRect& rect, SkinColour colour) {
  const PixelRect r = ClipToPicture(rect, dst);
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      std::uint8_t* px = At(dst, x, y);
      if (px[0] >= 230 && px[1] >= 230 && px[2] >= 230) Put(px, colour);
    }
  }
}

SkinColour RainbowColour(int x, int width) {
  if (width <= 0) return 0;
  const double step = 768.0 / width;
  const int v = std::clamp(static_cast<int>(x * step), 0, 767);
  const int t = v % 256;
  int r = 0, g = 0, b = 0;
  switch (v / 256) {
    case 0:  // red to blue
      r = 255 - t;
      b = t;
      break;
    case 1:  // blue to green
      b = 255 - t;
      g = t;
      break;
    default:  // green to red
      g = 255 - t;
      r = t;
      break;
  }
  return static_cast<SkinColour>(r) | (static_cast<SkinColour>(g) << 8) |
         (static_cast<SkinColour>(b) << 16);
}

void RainbowArea(Picture& dst, const PixelRect& rect) {
  const PixelRect r = ClipToPicture(rect, dst);
  if (r.empty()) return;
  const int width = rect.width();
  for (int x = r.left; x < r.right; ++x)
    Put(At(dst, x, r.top), RainbowColour(x - rect.left, width));
  for (int y = r.top + 1; y < r.bottom; ++y) {
    std::memcpy(At(dst, r.left, y), At(dst, r.left, r.top),
                static_cast<std::size_t>(r.width()) * 3);
  }
}

void ColourTintArea(Picture& dst, const PixelRect& rect, SkinColour colour, int alpha,
                    const Picture* mask) {
  if (alpha < 0 || alpha > 255) alpha = 100;
  const bool useMask = mask && mask->width >= dst.width && mask->height >= dst.height;
  const PixelRect r = ClipToPicture(rect, dst);
  const int ch[3] = {static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                     static_cast<int>((colour >> 16) & 0xFF)};
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      std::uint8_t* px = At(dst, x, y);
      const std::uint8_t* probe = useMask ? At(*mask, x, y) : px;
      const int limit = useMask ? 10 : 50;
      if (probe[0] > limit || probe[1] > limit || probe[2] > limit) continue;
      for (int i = 0; i < 3; ++i)
        px[i] = static_cast<std::uint8_t>((alpha * ch[i] + (255 - alpha) * px[i]) / 256);
    }
  }
}

void DrawKeyed(Picture& dst, const PixelRect& dstRect, const Picture& src, SkinColour key) {
  const PixelRect r = ClipToPicture(dstRect, dst);
  key &= 0x00FFFFFFu;
  for (int y = r.top; y < r.bottom; ++y) {
    const int sy = y - dstRect.top;
    if (sy < 0 || sy >= src.height) continue;
    for (int x = r.left; x < r.right; ++x) {
      const int sx = x - dstRect.left;
      if (sx < 0 || sx >= src.width) continue;
      const std::uint8_t* s = At(src, sx, sy);
      if (Get(s) == key) continue;
      std::memcpy(At(dst, x, y), s, 3);
    }
  }
}

}  // namespace velkor
