/*
 * Does the picker's arithmetic in integers. It converts a packed colour to hue, saturation and
 * value and back, maps panel pixels and hue bar positions to values and back, and reads field
 * text. Functions that place a marker round to nearest, while those that read a position truncate.
 * A round trip can therefore differ by a step.
 */
#include "skin/colour_rules.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace velkor {

namespace {

int Channel(SkinColour c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

// Red goes in the low byte, green in the next, blue in bits 16..23.
SkinColour Compose(int r, int g, int b) {
  return static_cast<SkinColour>(r) | (static_cast<SkinColour>(g) << 8) |
         (static_cast<SkinColour>(b) << 16);
}

// -1 unless the whole text is an optionally signed decimal number that
// fits an int.
int ParseNumber(std::u16string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  // Empty text or a lone sign is no number.
  if (i == text.size()) return -1;
  std::int64_t n = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') return -1;
    n = n * 10 + (text[i] - u'0');
    // Checked after each digit, so the 64-bit total never overflows. It also rejects
    // "-2147483648".
    if (n > INT32_MAX) return -1;
  }
  return static_cast<int>(negative ? -n : n);
}

}  // namespace

SkinColour ColourFromHsv(const Hsv& hsv) {
  // Wraps any hue into 0..359, negatives included: -30 becomes 330.
  const int h = ((hsv.hue % kHueSteps) + kHueSteps) % kHueSteps;
  const int s = std::clamp(hsv.saturation, 0, kChannelMax);
  const int v = std::clamp(hsv.value, 0, kChannelMax);
  // Six sectors of 60 degrees; within one, one channel ramps.
  const int sector = h / 60;
  // f is the position within the sector on a 0..255 scale. For hue 90: sector 1, f = 30 * 255 / 60
  // = 127.
  const int f = (h % 60) * 255 / 60;
  const int p = v * (255 - s) / 255;
  // Across a sector q falls from v towards p while t rises from p towards v, scaled by 255 * 255
  // to keep integer precision.
  const int q = v * (255 * 255 - s * f) / (255 * 255);
  const int t = v * (255 * 255 - s * (255 - f)) / (255 * 255);
  switch (sector) {
    case 0:
      return Compose(v, t, p);
    case 1:
      return Compose(q, v, p);
    case 2:
      return Compose(p, v, t);
    case 3:
      return Compose(p, q, v);
    case 4:
      return Compose(t, p, v);
    default:
      return Compose(v, p, q);
  }
}

Hsv HsvFromColour(SkinColour colour) {
  const int r = Channel(colour, 0), g = Channel(colour, 8), b = Channel(colour, 16);
  const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
  Hsv out;
  out.value = hi;
  out.saturation = hi == 0 ? 0 : (hi - lo) * 255 / hi;
  const int d = hi - lo;
  if (d == 0) return out;
  int h = 0;
  if (hi == r) {
    h = 60 * (g - b) / d;
  } else if (hi == g) {
    h = 120 + 60 * (b - r) / d;
  } else {
    h = 240 + 60 * (r - g) / d;
  }
  // The first branch goes negative when blue exceeds green. For r=255, g=0, b=128: h = 60 * -128 /
  // 255 = -30, stored as 330.
  out.hue = (h + kHueSteps) % kHueSteps;
  return out;
}

SkinColour PanelColourAt(int hue, PixelPoint p, int width, int height) {
  const int x = std::clamp(p.x, 0, std::max(width - 1, 0));
  const int y = std::clamp(p.y, 0, std::max(height - 1, 0));
  // A panel one pixel wide shows full saturation; one pixel high shows full value.
  const int s = width > 1 ? x * kChannelMax / (width - 1) : kChannelMax;
  const int v = height > 1 ? kChannelMax - y * kChannelMax / (height - 1) : kChannelMax;
  return ColourFromHsv({hue, s, v});
}

PixelPoint PanelPointOf(const Hsv& hsv, int width, int height) {
  // Adding half of kChannelMax rounds to the nearest pixel instead of truncating.
  const int x = width > 1 ? (hsv.saturation * (width - 1) + kChannelMax / 2) / kChannelMax : 0;
  const int y =
      height > 1 ? ((kChannelMax - hsv.value) * (height - 1) + kChannelMax / 2) / kChannelMax : 0;
  return {x, y};
}

int HueAt(int coord, int length) {
  if (length <= 1) return 0;
  // With length 100, coordinate 99 gives 359 and coordinate 50 gives 50 * 359 / 99 = 181.
  return std::clamp(coord, 0, length - 1) * (kHueSteps - 1) / (length - 1);
}

int HueCoord(int hue, int length) {
  if (length <= 1) return 0;
  return (std::clamp(hue, 0, kHueSteps - 1) * (length - 1) + (kHueSteps - 1) / 2) / (kHueSteps - 1);
}

ChannelEntry ReadChannelText(std::u16string_view text) {
  ChannelEntry e;
  // An emptied field is someone typing a new value: it counts as 0 but is
  // left empty, or the next digit would land beside a "0".
  if (text.empty()) return e;
  const int n = ParseNumber(text);
  e.value = std::clamp(n, 0, kChannelMax);
  // Text that is no number reads -1, so it is clamped to 0 and rewritten as "0". "300" is
  // rewritten as "255", while "7" needs no rewrite.
  if (e.value != n) e.rewrite = e.value == 0 ? u"0" : u"255";
  return e;
}

// Characters below 0x20 and 0x7F pass, so Backspace and the copy and paste shortcuts still reach
// the edit.
bool NumberFieldAccepts(char16_t c) { return (c >= u'0' && c <= u'9') || c < 0x20 || c == 0x7F; }

}  // namespace velkor
