#include "sim/led_state.h"

#include <algorithm>
#include <optional>

#include "core/devices/mouse_layout.h"

namespace velkor::sim {

namespace {

constexpr std::uint8_t kColumns = 18;

// Keys of the keyboard picture per physical row, in key-position order
// (Esc row, number row, Tab row, Caps row, Shift row, Ctrl row). The six
// positions after them are keys the simulated boards do not light.
constexpr std::array<int, 6> kKeysPerRow = {16, 21, 21, 16, 17, 14};
constexpr int kKeyPositions = 111;

// The Q420-style settings block: lighting on, current slot, effect per
// slot, parameter pairs and the colour lists of the effects that have one.
constexpr std::size_t kLightingOn = 3;
constexpr std::size_t kCurrentSlot = 4;
constexpr std::size_t kSlotEffects = 5;
constexpr std::size_t kEffectPairs = 14;
constexpr std::uint8_t kCustomizeEffect = 8;
constexpr std::uint8_t kTwoColourEffect = 7;

std::optional<std::size_t> ColourListOffset(std::uint8_t effect) {
  switch (effect) {
    case 0:
      return 56;
    case 1:
      return 77;
    case 2:
      return 98;
    case 3:
      return 119;
    case 6:
      return 140;
    case 7:
      return 266;
    case 10:
      return 161;
    case 11:
      return 182;
    case 12:
      return 203;
    case 14:
      return 224;
    case 15:
      return 245;
    default:
      return std::nullopt;
  }
}

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};

// Colourful effects are shown as a still rainbow across the columns.
Rgb RainbowAt(int column) {
  static constexpr std::array<Rgb, 6> kHues = {Rgb{255, 0, 0}, Rgb{255, 255, 0},
                                               Rgb{0, 255, 0}, Rgb{0, 255, 255},
                                               Rgb{0, 0, 255}, Rgb{255, 0, 255}};
  return kHues[static_cast<std::size_t>(column) % kHues.size()];
}

std::uint8_t ReadOr(ByteView data, std::size_t offset, std::uint8_t fallback) {
  return readU8(data, offset).value_or(fallback);
}

}  // namespace

LedGeometry KeyboardLedGeometry(const ModelInfo& model) {
  if (model.colourBlock.length == 0 || model.colourLayer == 0) return {};
  const std::size_t perLed = model.family == DeviceFamily::LedKeyboard ? 1 : 3;
  const std::size_t leds = model.colourLayer / perLed;
  const auto rows =
      static_cast<std::uint8_t>(std::min<std::size_t>(8, (leds + kColumns - 1) / kColumns));
  return LedGeometry{rows, kColumns, rows, kColumns};
}

Bytes KeyboardLedMap(const LedGeometry& geometry) {
  Bytes map(kLedMapLength, 0);
  const auto code = [](std::size_t row, std::size_t column) {
    return static_cast<std::uint8_t>(column * 8 + row + 1);
  };
  // Keys beyond a row's columns (the number block of the wide rows) are
  // wired to the spare LED row below the key rows, when the board has one.
  std::size_t spare_row = kKeysPerRow.size(), spare_column = 0;
  int position = 0;
  for (std::size_t row = 0; row < kKeysPerRow.size(); ++row) {
    for (int column = 0; column < kKeysPerRow[row]; ++column, ++position) {
      const auto c = static_cast<std::size_t>(column);
      std::uint8_t& entry = map[static_cast<std::size_t>(position)];
      if (row >= geometry.rows) continue;
      if (c < geometry.columns) {
        entry = code(row, c);
      } else if (spare_row < geometry.rows && spare_column < geometry.columns) {
        entry = code(spare_row, spare_column++);
      }
    }
  }
  static_assert(kKeyPositions <= static_cast<int>(kLedMapLength));
  return map;
}

Bytes KeyboardSecondMap(const LedGeometry& geometry) {
  Bytes map(std::size_t{geometry.mapRows} * geometry.mapColumns, 0);
  for (std::size_t r = 0; r < geometry.mapRows; ++r) {
    for (std::size_t c = 0; c < geometry.mapColumns; ++c) {
      map[r * geometry.mapColumns + c] = static_cast<std::uint8_t>(c * 8 + r + 1);
    }
  }
  return map;
}

Bytes KeyboardLedColours(const ModelInfo& model, const LedGeometry& geometry, ByteView settings,
                         const std::array<ByteView, 4>& layers,
                         const IndicatorColours& indicators) {
  const std::size_t leds = geometry.Leds();
  Bytes out(leds * 3 + kIndicatorBytes, 0);
  std::copy(indicators.begin(), indicators.end(),
            out.begin() + static_cast<std::ptrdiff_t>(leds * 3));
  const auto put = [&](std::size_t led, Rgb c) {
    out[led] = c.r;
    out[leds + led] = c.g;
    out[2 * leds + led] = c.b;
  };

  if (ReadOr(settings, kLightingOn, 1) == 0) return out;
  const std::size_t slot = ReadOr(settings, kCurrentSlot, 0) & 3u;
  const ByteView layer = layers[slot];

  if (model.family == DeviceFamily::LedKeyboard) {
    for (std::size_t led = 0; led < leds; ++led) {
      const std::uint8_t level = ReadOr(layer, led, 0);
      put(led, Rgb{level, level, level});
    }
    return out;
  }

  const std::uint8_t effect = ReadOr(settings, kSlotEffects + slot, 0);
  if (effect == kCustomizeEffect) {
    for (std::size_t led = 0; led < leds; ++led) {
      put(led, Rgb{ReadOr(layer, led, 0), ReadOr(layer, leds + led, 0),
                   ReadOr(layer, 2 * leds + led, 0)});
    }
    return out;
  }
  const std::optional<std::size_t> list = ColourListOffset(effect);
  if (!list) {
    for (std::size_t led = 0; led < leds; ++led)
      put(led, RainbowAt(static_cast<int>(led % geometry.columns)));
    return out;
  }
  const std::uint8_t colours = effect == kTwoColourEffect ? 2 : 7;
  const std::size_t index =
      std::min<std::uint8_t>(ReadOr(settings, kEffectPairs + 2u * effect, 0), colours - 1);
  const std::size_t at = *list + 3 * index;
  const Rgb colour{ReadOr(settings, at, 255), ReadOr(settings, at + 1, 255),
                   ReadOr(settings, at + 2, 255)};
  for (std::size_t led = 0; led < leds; ++led) put(led, colour);
  return out;
}

Bytes MouseLedColours(const ModelInfo& model, ByteView settings) {
  Bytes out(kMouseLedZones * 3, 0);
  const auto put = [&out](std::size_t zone, Rgb c) {
    out[zone * 3] = c.r;
    out[zone * 3 + 1] = c.g;
    out[zone * 3 + 2] = c.b;
  };
  const MouseTables* tables = MouseTablesOf(model);
  if (!tables) {
    // A mouse without a known layout: lighting on at byte 2 and its colour
    // at bytes 6..8 on every zone.
    if (ReadOr(settings, 2, 1) == 0) return out;
    for (std::size_t zone = 0; zone < kMouseLedZones; ++zone) {
      put(zone, Rgb{ReadOr(settings, 6, 0), ReadOr(settings, 7, 0), ReadOr(settings, 8, 0)});
    }
    return out;
  }

  const MouseSettingsLayout& s = tables->settings;
  if (ReadOr(settings, s.lightingOn, 1) == 0) return out;
  const std::uint8_t code = ReadOr(settings, s.effect, 0) & 0x7F;
  const auto effect = std::find_if(tables->effects.begin(), tables->effects.end(),
                                   [code](const LightingEffect& e) { return e.code == code; });
  const EffectColour source = effect == tables->effects.end() ? EffectColour::Chosen : effect->colour;
  for (std::size_t zone = 0; zone < kMouseLedZones; ++zone) {
    switch (source) {
      case EffectColour::Chosen:
        put(zone, Rgb{ReadOr(settings, s.colour, 0), ReadOr(settings, s.colour + 1, 0),
                      ReadOr(settings, s.colour + 2, 0)});
        break;
      case EffectColour::Cycle:
        // A still moment of the cycle, a different hue on each zone.
        put(zone, RainbowAt(static_cast<int>(zone) * 2));
        break;
      case EffectColour::DpiLevel: {
        const std::size_t level = ReadOr(settings, s.dpiLevel, 0);
        const std::size_t at = s.dpiRecords + level * s.dpiRecordSize + 3;
        put(zone, Rgb{ReadOr(settings, at, 0), ReadOr(settings, at + 1, 0),
                      ReadOr(settings, at + 2, 0)});
        break;
      }
    }
  }
  return out;
}

}  // namespace velkor::sim
