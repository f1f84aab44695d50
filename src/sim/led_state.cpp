/*
 * Works out what a simulated keyboard or mouse reports about its lighting, from the model's tables
 * and the current settings bytes. KeyboardLedGeometry sizes the LED matrix. KeyboardLedMap and
 * KeyboardSecondMap turn that matrix into LED codes, and KeyboardLedColours turns it into planar
 * colours with the indicator bytes appended. MouseLedColours produces per-zone colours for mice.
 * Settings bytes past the end of the given data take a fallback value through ReadOr instead of
 * being read.
 */
#include "sim/led_state.h"

#include <algorithm>
#include <optional>

#include "core/keyboard/keyboard_layout.h"
#include "core/mouse/mouse_layout.h"

namespace velkor::sim {

namespace {

constexpr std::uint8_t kColumns = 18;
constexpr std::size_t kLayerCount = 4;

// Keys of the keyboard picture per physical row, in key-position order
// (Esc row, number row, Tab row, Caps row, Shift row, Ctrl row). The six
// positions after them are keys the simulated boards do not light.
constexpr std::array<int, 6> kKeysPerRow = {16, 21, 21, 16, 17, 14};
// The picture's key positions: the 105 counted in kKeysPerRow plus the six unlit ones.
constexpr int kKeyPositions = 111;

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};

// Colourful effects are shown as a still rainbow across the columns.
Rgb RainbowAt(int column) {
  static constexpr std::array<Rgb, 6> kHues = {Rgb{255, 0, 0}, Rgb{255, 255, 0},
                                               Rgb{0, 255, 0}, Rgb{0, 255, 255},
                                               Rgb{0, 0, 255}, Rgb{255, 0, 255}};
  // Hues repeat every six columns, so column 7 takes entry 1, yellow.
  return kHues[static_cast<std::size_t>(column) % kHues.size()];
}

std::uint8_t ReadOr(ByteView data, std::size_t offset, std::uint8_t fallback) {
  return readU8(data, offset).value_or(fallback);
}

}  // namespace

LedGeometry KeyboardLedGeometry(const ModelInfo& model) {
  if (model.colourBlock.length == 0 || model.colourLayer == 0) return {};
  // The matrix the board's layers are laid out for.
  const KeyboardLayout* layout = model.keyboardLayout();
  if (layout && layout->lighting) {
    const KeyboardLighting& l = *layout->lighting;
    return LedGeometry{l.layerRows, l.layerColumns, l.layerRows, l.layerColumns};
  }
  // RGB layers spend three bytes per LED and the LED keyboard's brightness layer one. Rows are the
  // LEDs divided by 18, rounded up and capped at 8, so a 324-byte RGB layer gives 108 LEDs and 6
  // rows.
  const std::size_t perLed = model.family == DeviceFamily::LedKeyboard ? 1 : 3;
  const std::size_t leds = model.colourLayer / perLed;
  const auto rows =
      static_cast<std::uint8_t>(std::min<std::size_t>(8, (leds + kColumns - 1) / kColumns));
  return LedGeometry{rows, kColumns, rows, kColumns};
}

Bytes KeyboardLedMap(const LedGeometry& geometry) {
  Bytes map(feature::kLedMapLength, 0);
  // Row 2, column 5 gives 5 * 8 + 2 + 1 = 43. The value 0 is left for keys without an LED.
  const auto code = [](std::size_t row, std::size_t column) {
    return static_cast<std::uint8_t>(column * 8 + row + 1);
  };
  // Keys beyond a row's columns (the number block of the wide rows) are
  // wired to the spare LED row below the key rows, when the board has one.
  std::size_t spare_row = kKeysPerRow.size(), spare_column = 0;
  // The spare row is index 6, just past the six key rows, so only geometries with seven or eight
  // rows have one.
  int position = 0;
  for (std::size_t row = 0; row < kKeysPerRow.size(); ++row) {
    // position still advances when a key is skipped by continue, so each entry stays at its key's
    // picture position.
    for (int column = 0; column < kKeysPerRow[row]; ++column, ++position) {
      const auto c = static_cast<std::size_t>(column);
      std::uint8_t& entry = map[static_cast<std::size_t>(position)];
      if (row >= geometry.rows) continue;
      if (c < geometry.columns) {
        entry = code(row, c);
      } else if (spare_row < geometry.rows && spare_column < geometry.columns) {
        // With 18 columns, the keys at columns 18 to 20 of the number row take spare-row columns
        // 0, 1 and 2 in turn.
        entry = code(spare_row, spare_column++);
      }
    }
  }
  // Positions past the 105 walked here stay 0, meaning no LED.
  static_assert(kKeyPositions <= static_cast<int>(feature::kLedMapLength));
  return map;
}

Bytes KeyboardSecondMap(const LedGeometry& geometry) {
  Bytes map(std::size_t{geometry.mapRows} * geometry.mapColumns, 0);
  for (std::size_t r = 0; r < geometry.mapRows; ++r) {
    for (std::size_t c = 0; c < geometry.mapColumns; ++c) {
      // Uses the same code as KeyboardLedMap, laid out row by row over the map's cells.
      map[r * geometry.mapColumns + c] = static_cast<std::uint8_t>(c * 8 + r + 1);
    }
  }
  return map;
}

Bytes KeyboardLedColours(const ModelInfo& model, const LedGeometry& geometry, ByteView settings,
                         const std::array<ByteView, 4>& layers,
                         const IndicatorColours& indicators) {
  const std::size_t leds = geometry.Leds();
  // The output is three planes of `leds` bytes each, with the indicators after them. LEDs stay
  // black when there is no lighting table or lighting is off.
  Bytes out(leds * 3 + feature::kIndicatorColourBytes, 0);
  std::copy(indicators.begin(), indicators.end(),
            out.begin() + static_cast<std::ptrdiff_t>(leds * 3));
  const auto put = [&](std::size_t led, Rgb c) {
    out[led] = c.r;
    out[leds + led] = c.g;
    out[2 * leds + led] = c.b;
  };

  const KeyboardLayout* layout = model.keyboardLayout();
  if (!layout || !layout->lighting) return out;
  const KeyboardLighting& l = *layout->lighting;
  // A missing on/off byte counts as on. The slot wraps modulo four, so a stored 5 shows layer 1.
  if (ReadOr(settings, l.lightingOn, 1) == 0) return out;
  const std::size_t slot = ReadOr(settings, l.currentSlot, 0) % kLayerCount;
  const std::uint8_t code = ReadOr(settings, l.slotEffects + slot, 0);

  // The custom effect takes each LED's colour from the current slot's layer. Cells with no layer
  // entry stay black.
  if (code == l.customizeEffect) {
    // The layer's own matrix may be narrower than what the board reports.
    for (std::size_t row = 0; row < geometry.rows; ++row) {
      for (std::size_t column = 0; column < geometry.columns; ++column) {
        const std::optional<std::size_t> entry =
            LayerEntry(l, LedPosition{static_cast<int>(row), static_cast<int>(column)});
        if (!entry) continue;
        const velkor::Rgb c = LayerLed(l, layers[slot], *entry);
        put(row * geometry.columns + column, Rgb{c.r, c.g, c.b});
      }
    }
    return out;
  }
  const KeyboardEffect* effect = l.Effect(code);
  if (l.layerKind == LayerKind::Brightness) {
    // One colour: every effect but "Customize" is shown at full level.
    for (std::size_t led = 0; led < leds; ++led) put(led, Rgb{kFullLevel, kFullLevel, kFullLevel});
    return out;
  }
  // Effects with no table entry, or whose colours are not kept in the settings block, are shown as
  // the rainbow.
  if (!effect || effect->source != EffectColours::SettingsBlock) {
    for (std::size_t led = 0; led < leds; ++led)
      put(led, RainbowAt(static_cast<int>(led % geometry.columns)));
    return out;
  }
  // The stored colour index is clamped to the effect's last colour. List entries are three bytes
  // each, and missing bytes read as 255.
  const std::size_t index =
      std::min<std::size_t>(ReadOr(settings, l.ParamsOf(code), 0), effect->colours - 1u);
  const std::size_t at = effect->listOffset + 3 * index;
  const Rgb colour{ReadOr(settings, at, 255), ReadOr(settings, at + 1, 255),
                   ReadOr(settings, at + 2, 255)};
  for (std::size_t led = 0; led < leds; ++led) put(led, colour);
  return out;
}

Bytes MouseLedColours(const ModelInfo& model, ByteView settings) {
  // Unlike the keyboard's planes, mouse colours are interleaved R, G, B per zone.
  Bytes out(kMouseLedZones * 3, 0);
  const auto put = [&out](std::size_t zone, Rgb c) {
    out[zone * 3] = c.r;
    out[zone * 3 + 1] = c.g;
    out[zone * 3 + 2] = c.b;
  };
  const MouseTables* tables = model.mouseTables();
  if (!tables || !model.lighting) return out;

  const MouseSettingsLayout& s = tables->settings;
  const auto colourAt = [&settings](std::size_t offset) {
    if (offset == kNoField) return Rgb{};
    return Rgb{ReadOr(settings, offset, 0), ReadOr(settings, offset + 1, 0),
               ReadOr(settings, offset + 2, 0)};
  };
  if (ReadOr(settings, s.lightingOn, 1) == 0) return out;
  // The top bit is masked off before matching. A code missing from the effect table is shown as
  // the chosen colour.
  const std::uint8_t code = ReadOr(settings, s.effect, 0) & 0x7F;
  const auto effect = std::find_if(tables->effects.begin(), tables->effects.end(),
                                   [code](const LightingEffect& e) { return e.code == code; });
  const bool known = effect != tables->effects.end();
  const EffectColour source = known ? effect->colour : EffectColour::Chosen;
  for (std::size_t zone = 0; zone < kMouseLedZones; ++zone) {
    switch (source) {
      case EffectColour::None:
        break;
      case EffectColour::Chosen:
        put(zone, colourAt(s.colour));
        break;
      case EffectColour::Cycle:
        // A still moment of the cycle, a different hue on each zone.
        put(zone, RainbowAt(static_cast<int>(zone) * 2));
        break;
      case EffectColour::DpiLevel: {
        if (!s.dpiColour) break;
        const std::size_t level = ReadOr(settings, s.dpiLevel, 0);
        // This is the current DPI level's record: records start at dpiRecords and are
        // dpiRecordSize bytes each.
        put(zone, colourAt(s.dpiRecords + level * s.dpiRecordSize + s.dpiColourAt()));
        break;
      }
      case EffectColour::Layers:
        // The foreground passes over the background: one zone each.
        put(zone, colourAt(zone == 0 ? s.foreground : s.background));
        break;
      case EffectColour::UserSet: {
        if (s.userColours == kNoField) break;
        // The zones sit evenly along the set's LEDs.
        const std::size_t led = zone * kUserColoursPerSet / kMouseLedZones;
        // With this even spacing, zone 0 takes the set's first colour and zone 1 the one halfway
        // along. effect is dereferenced here only because UserSet arises only from a found effect.
        // A negative set number is treated as set 0.
        const std::size_t set = static_cast<std::size_t>(std::max(effect->userSet, 0));
        put(zone, colourAt(s.userColours + 3 * (set * kUserColoursPerSet + led)));
        break;
      }
    }
  }
  return out;
}

}  // namespace velkor::sim
