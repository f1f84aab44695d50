// The colour picker's arithmetic, without Qt: hue, saturation and value
// of a colour and back, where a colour lies on the panel (saturation from
// left to right, value from top to bottom, at the bar's hue) and on the
// hue bar, and how the red, green and blue number fields read what was
// typed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "skin/skin_types.h"

namespace velkor {

inline constexpr int kHueSteps = 360;  // hues 0..359
inline constexpr int kChannelMax = 255;

struct Hsv {
  int hue = 0;         // 0..359
  int saturation = 0;  // 0..255
  int value = 0;       // 0..255
  friend bool operator==(const Hsv&, const Hsv&) = default;
};

SkinColour ColourFromHsv(const Hsv& hsv);
// Grey colours have hue 0; black has saturation 0.
Hsv HsvFromColour(SkinColour colour);

// The panel, `width` x `height` pixels: saturation 0 at the left to 255 at
// the right edge, value 255 at the top to 0 at the bottom. Points outside
// count as the nearest edge.
SkinColour PanelColourAt(int hue, PixelPoint p, int width, int height);
PixelPoint PanelPointOf(const Hsv& hsv, int width, int height);
// The hue bar, `length` pixels along: hue 0 at the start, 359 at the end.
int HueAt(int coord, int length);
int HueCoord(int hue, int length);

// A number field's text as the picker reads it: the number when the text
// is one (an optional sign and digits), -1 otherwise; then kept within
// 0..255. `rewrite` holds the text to put back when the value had to be
// kept in range ("0" or "255"). An empty text reads as 0 and stays empty.
struct ChannelEntry {
  int value = 0;
  std::optional<std::u16string> rewrite;
};
ChannelEntry ReadChannelText(std::u16string_view text);

// The number fields take digits and control characters only.
bool NumberFieldAccepts(char16_t c);

}  // namespace velkor
