// The keyboard picture of the lit keyboards as data: its key elements in
// key-position order (the order of the keyboard's LED map, feature::kLedMap),
// the four lock indicators, and what the LED preview gives each of them.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "core/keyboard/keyboard_layout.h"

namespace velkor {

inline constexpr int kKeyPositions = 111;
inline constexpr int kIndicators = 4;

// Element name of each key position ("KEY_ESC" .. "KEY_BACK_NONUS_PRIME").
std::span<const std::string_view> KeyPositionNames();
// The position of an element name; nullopt for other names.
std::optional<int> KeyPositionOf(std::string_view elementName);
// Indicator elements in the order feature::kLedColours reports their colours:
// Num Lock, Caps Lock, Scroll Lock, Win Lock.
std::span<const std::string_view> IndicatorNames();

// Opacity of the preview tint from the settings' brightness byte: 1..4
// give 60, 80, 100, 120 (0 as 1, above 4 as 4); the indicators show 80
// where the keys show 60.
int PreviewOpacity(int brightness, bool indicator);

// What the picture shows: a colour for each key position with an LED, the
// indicators' colours, and the opacity of both. Not valid (no colours at
// all) while the keyboard's geometry is unknown or no colours were read.
struct KeyboardPreview {
  bool valid = false;
  std::array<std::optional<Rgb>, kKeyPositions> keys{};
  std::array<Rgb, kIndicators> indicators{};
  int keyOpacity = 0;
  int indicatorOpacity = 0;
};

}  // namespace velkor
