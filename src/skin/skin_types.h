// Small value types shared by the skin engine: rectangles in picture
// pixels, caption fonts and the colour conventions.
//
// Colours are 0x00BBGGRR (red in the low byte), as in the pictures;
// kNoColour in a colour argument means "no colour".
#pragma once

#include <algorithm>
#include <cstdint>

namespace velkor {

using SkinColour = std::uint32_t;
inline constexpr SkinColour kNoColour = 0x80000000u;

inline constexpr SkinColour ComplementColour(SkinColour c) { return ~c & 0x00FFFFFFu; }

// A pixel position computed wide, brought back into the int range: a skin
// file may give any coordinate.
inline int ClampedCoordinate(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// Left, top, right, bottom; right and bottom exclusive. A rectangle whose
// right is not beyond its left (or bottom not below its top) is empty.
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  // Saturating, so that rectangles built from outside numbers never
  // overflow.
  int width() const { return Span(left, right); }
  int height() const { return Span(top, bottom); }
  bool empty() const { return right <= left || bottom <= top; }
  bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  PixelRect translated(int dx, int dy) const {
    return {ClampedCoordinate(std::int64_t{left} + dx), ClampedCoordinate(std::int64_t{top} + dy),
            ClampedCoordinate(std::int64_t{right} + dx),
            ClampedCoordinate(std::int64_t{bottom} + dy)};
  }
  PixelRect intersected(const PixelRect& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom)};
  }
  // Union of two rectangles; an empty one does not count.
  PixelRect united(const PixelRect& o) const {
    if (o.empty()) return *this;
    if (empty()) return o;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom)};
  }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;

 private:
  static int Span(int a, int b) { return ClampedCoordinate(std::int64_t{b} - a); }
};

struct PixelPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

enum SkinFontStyle : std::uint8_t {
  kFontBold = 1,
  kFontItalic = 2,
  kFontUnderline = 4,
  kFontStrikeOut = 8,
};

// Caption font of one element state.
struct TSkinFont {
  int Size = 8;            // points
  std::uint8_t Style = 0;  // SkinFontStyle bits
  SkinColour Color = 0;
  friend bool operator==(const TSkinFont&, const TSkinFont&) = default;
};

// The window's state pictures, in the order the per-element picture sets
// name them.
enum class SkinState : std::uint8_t { Normal = 0, Over = 1, Down = 2, Disable = 3, Hide = 4 };

}  // namespace velkor
