// What a simulated device's LEDs show, and the geometry a keyboard reports
// for them. The keyboards' LED matrix is as wide as the keyboard's rows of
// keys (18 columns); a colour layer is one entry per LED, planar for RGB
// (all red bytes, then green, then blue), one brightness byte for the LED
// keyboard. An LED code is column x 8 + row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/models/model_info.h"
#include "core/util/bytes.h"

namespace velkor::sim {

struct LedGeometry {
  std::uint8_t rows = 0;
  std::uint8_t columns = 0;
  // Size of the keyboard's second map (feature::kSecondMap).
  std::uint8_t mapRows = 0;
  std::uint8_t mapColumns = 0;

  std::size_t Leds() const { return std::size_t{rows} * columns; }
};

inline constexpr std::size_t kMouseLedZones = 2;
// Num, Caps, Scroll, Win lock.
using IndicatorColours = std::array<std::uint8_t, feature::kIndicatorColourBytes>;

// Zero for models without per-key LEDs.
LedGeometry KeyboardLedGeometry(const ModelInfo& model);
// feature::kLedMap: for each key position of the keyboard picture its LED code
// + 1, 0 where the key has no LED.
Bytes KeyboardLedMap(const LedGeometry& geometry);
// feature::kSecondMap: the second map, one byte per cell.
Bytes KeyboardSecondMap(const LedGeometry& geometry);
// feature::kLedColours of a keyboard: red, green and blue planes, then indicators.
// `layers` are the four colour layers as the device shows them.
Bytes KeyboardLedColours(const ModelInfo& model, const LedGeometry& geometry, ByteView settings,
                         const std::array<ByteView, 4>& layers, const IndicatorColours& indicators);
// feature::kLedColours of a mouse: R, G, B per zone, following its lighting
// settings (effect, colour, the current DPI level's colour).
Bytes MouseLedColours(const ModelInfo& model, ByteView settings);

}  // namespace velkor::sim
