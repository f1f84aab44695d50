#include "core/keyboard/keyboard_layout.h"

#include <algorithm>

#include "core/util/text.h"

namespace velkor {

namespace {

using enum EffectColours;

// The 21 lighting effects of the RGB boards, placed as in the Q420
// settings block. Ten of them keep a list of seven colours in the block,
// one after the other from byte 56; the two-colour backlight keeps its
// pair after the last list.
// clang-format off
constexpr std::array<KeyboardEffect, 21> kQ420Effects = {{
    {0, 125, SettingsBlock, 56, 7, true, true},     // Light trails
    {1, 126, SettingsBlock, 77, 7, true, true},     // Ripple
    {2, 127, SettingsBlock, 98, 7, true, false},    // All light
    {3, 128, SettingsBlock, 119, 7, true, true},    // Breathe
    {4, 129, None, 0, 0, false, true},              // Colorful cycle
    {5, 130, None, 0, 0, false, true},              // Wave
    {6, 131, SettingsBlock, 140, 7, true, true},    // Cross
    {7, 132, SettingsBlock, 266, 2, true, false},   // Two-color backlight
    {8, 133, Customize, 0, 7, true, false},         // Customize
    {9, 262, None, 0, 0, false, true},              // Rainbow Wave
    {10, 135, SettingsBlock, 161, 7, true, true},   // Radar
    {11, 251, SettingsBlock, 182, 7, true, true},   // Fireworks
    {12, 256, SettingsBlock, 203, 7, true, true},   // Trace Highlight
    {13, 246, None, 0, 0, false, true},             // Breathe (Color)
    {14, 257, SettingsBlock, 224, 7, true, true},   // Radar Wave
    {15, 258, SettingsBlock, 245, 7, true, true},   // Raindrop
    {16, 259, None, 0, 0, false, true},             // Starry Night
    {17, 260, None, 0, 0, false, true},             // Neonlight
    {18, 261, None, 0, 0, false, true},             // Rainbow Radiation
    {19, 264, None, 0, 0, false, true},             // Radar(Color)
    {20, 263, None, 0, 0, false, true},             // Regional colorful cycle
}};

// The LED keyboard lights every key in one colour, so its effects are the
// ones that make sense without colours, and its "Customize" layers hold a
// brightness per key. Codes 0..7 are its own; each has one parameter
// byte, its speed.
constexpr std::array<KeyboardEffect, 8> kLedEffects = {{
    {0, 125, None, 0, 0, false, true},   // Light trails
    {1, 126, None, 0, 0, false, true},   // Ripple
    {2, 127, None, 0, 0, false, false},  // All light
    {3, 128, None, 0, 0, false, true},   // Breathe
    {4, 130, None, 0, 0, false, true},   // Wave
    {5, 131, None, 0, 0, false, true},   // Cross
    {6, 258, None, 0, 0, false, true},   // Raindrop
    {7, 133, None, 0, 0, false, false},  // Customize
}};
// clang-format on

// The 270-byte boards keep no zero bytes before the rollover byte, so
// everything after it sits four bytes earlier than on the Q420.
constexpr std::array<KeyboardEffect, 21> Moved(std::array<KeyboardEffect, 21> effects, int by) {
  for (KeyboardEffect& e : effects) {
    if (e.source == SettingsBlock) e.listOffset = static_cast<std::uint16_t>(e.listOffset + by);
  }
  return effects;
}
constexpr std::array<KeyboardEffect, 21> kRgb270Effects = Moved(kQ420Effects, -4);

constexpr Rgb kBlue{0, 0, 255}, kMagenta{255, 0, 255}, kRed{255, 0, 0}, kYellow{255, 255, 0},
    kGreen{0, 255, 0}, kCyan{0, 255, 255}, kWhite{255, 255, 255}, kOrange{255, 127, 0};

// W, A, S and D on the LED matrix.
constexpr std::array<std::uint8_t, 4> kWasdLeds = {0x12, 0x0B, 0x13, 0x1B};

constexpr KeyboardLighting::Defaults kRgbLightingDefaults{
    .brightness = 4,
    .currentSlot = 3,
    .slotEffects = {0, 8, 2, 5},  // Light trails, Customize, All light, Wave
    .params = {0, 3},
    .customizeParams = {4, 3},
    .colours = {kBlue, kMagenta, kRed, kYellow, kGreen, kCyan, kWhite},
    .twoColours = {kRed, kOrange},
    .litLeds = kWasdLeds,
    .litColour = kBlue,
};

constexpr KeyboardLighting RgbLighting(std::size_t zeroBytes, std::uint8_t rows,
                                       std::span<const KeyboardEffect> effects) {
  return {
      .brightness = 2,
      .lightingOn = 3,
      .currentSlot = 4,
      .slotEffects = 5,
      .effectParams = 10 + zeroBytes,
      .paramSize = 2,
      .zeroFrom = 9,
      .zeroSize = zeroBytes,
      .customizeLists = true,
      .customizeColours = kHostRepeatSize,  // after the two repeat values
      .customizePairs = kHostRepeatSize + kLightingSlots * kCustomizeListSize,
      .layerKind = LayerKind::Rgb,
      .layerRows = rows,
      .layerColumns = 18,
      .customizeEffect = 8,
      .effects = effects,
      .lightSyncEffects = {2, 3, 4, 0},
      .defaults = kRgbLightingDefaults,
  };
}

// Q420: four zero bytes before the rollover byte; Q310, Q640, Q750 none;
// Q530 and Q642 also none, and one LED row less (108 LEDs).
const KeyboardLighting kQ420Lighting = RgbLighting(4, 7, kQ420Effects);
const KeyboardLighting kRgb270Lighting = RgbLighting(0, 7, kRgb270Effects);
const KeyboardLighting kRgb270ShortLighting = RgbLighting(0, 6, kRgb270Effects);

const KeyboardLighting kLedLighting{
    .brightness = 2,
    .lightingOn = 3,
    .currentSlot = 4,
    .slotEffects = 5,
    .effectParams = 10,
    .paramSize = 1,
    .zeroFrom = 9,
    .zeroSize = 0,
    .customizeLists = false,
    .customizeColours = 0,
    .customizePairs = 0,
    .layerKind = LayerKind::Brightness,
    .layerRows = 7,
    .layerColumns = 18,
    .customizeEffect = 7,
    .effects = kLedEffects,
    // Its nearest to the colour cycle is the wave.
    .lightSyncEffects = {2, 3, 4, 0},
    .defaults =
        {
            .brightness = 4,
            .currentSlot = 3,
            .slotEffects = {0, 7, 2, 4},  // Light trails, Customize, All light, Wave
            .params = {0, 3},
            .customizeParams = {0, 3},
            .colours = {},
            .twoColours = {},
            .litLeds = kWasdLeds,
            .litColour = {kFullLevel, kFullLevel, kFullLevel},
        },
};

// The lit boards block the Windows keys in game mode whatever the user
// picks; the check element only says so.
constexpr std::array<GameOptionElement, 6> kLitOptions = {{
    {"G Mode Option Dis Alt_Tab", kBlockAltTab, 0},
    {"G Mode Option Dis Alt_F4", kBlockAltF4, 0},
    {"G Mode Option Dis Shift_Tab", kBlockShiftTab, 0},
    {"G Mode Option Swap Macro", kSwapKeysWithF1F4, 0},
    {"G Mode Option Swap WASD", kSwapWasdArrows, 0},
    {"G Mode Option Dis win", 0, 0},
}};

// "Exchange keys(P1 ~ P8 & F1 ~ F8)": the boards without lighting have eight keys.
constexpr int kSwapEightKeysText = 239;
constexpr std::array<GameOptionElement, 7> kPlainOptions = {{
    {"G Mode Option Dis Alt_Tab", kBlockAltTab, 0},
    {"G Mode Option Dis Alt_F4", kBlockAltF4, 0},
    {"G Mode Option Dis Shift_Tab", kBlockShiftTab, 0},
    {"G Mode Option Dis win", kBlockWin, 0},
    {"G Mode Option Swap Macro", kSwapKeysWithF1F4, kSwapEightKeysText},
    {"G Mode Option Swap WASD", kSwapWasdArrows, 0},
    {"G Mode Option Swap LWin Alt", kSwapLWinAlt, 0},
}};

constexpr std::array<AssignItem, 4> kFourKeys = {AssignItem::ACHome, AssignItem::Email,
                                                 AssignItem::MyComputer, AssignItem::Calculator};
constexpr std::array<AssignItem, 8> kEightKeys = {AssignItem::ACHome,     AssignItem::Email,
                                                  AssignItem::MyComputer, AssignItem::Calculator,
                                                  AssignItem::PlayPause,  AssignItem::PreviousTrack,
                                                  AssignItem::NextTrack,  AssignItem::Mute};

constexpr KeyboardLayout LitLayout(std::size_t rollover, const KeyboardLighting* lighting) {
  return {
      .gameMode = 0,
      .gameOptions = 1,
      .rollover = rollover,
      .options = kLitOptions,
      .lighting = lighting,
      .defaults = {.gameOptions = 0, .rollover = 1, .keys = kFourKeys},
  };
}

}  // namespace

namespace keyboard_tables {

const KeyboardLayout kQ420 = LitLayout(13, &kQ420Lighting);
const KeyboardLayout kRgb270 = LitLayout(9, &kRgb270Lighting);
const KeyboardLayout kRgb270Short = LitLayout(9, &kRgb270ShortLighting);
const KeyboardLayout kLed = LitLayout(9, &kLedLighting);
const KeyboardLayout kPlain{
    .gameMode = 0,
    .gameOptions = 1,
    .rollover = 2,
    .options = kPlainOptions,
    .lighting = nullptr,
    .defaults = {.gameOptions = kBlockWin, .rollover = 1, .keys = kEightKeys},
};

}  // namespace keyboard_tables

namespace {

// ---- Reference fields ----

std::string Hex(unsigned value) { return FormatText("0x%02X", value); }

std::string Colours(std::span<const Rgb> colours) {
  std::string out;
  for (const Rgb& c : colours) {
    if (!out.empty()) out += ", ";
    out += FormatText("%02X%02X%02X", c.r, c.g, c.b);
  }
  return out;
}

std::string Numbers(std::span<const std::uint8_t> values) {
  std::string out;
  for (const std::uint8_t v : values) {
    if (!out.empty()) out += ", ";
    out += std::to_string(v);
  }
  return out;
}

std::string OptionBits(const KeyboardLayout& k) {
  std::string out = "Game-mode option bits:";
  for (const GameOptionElement& o : k.options) {
    if (o.bit == 0) continue;
    out += ' ';
    out += Hex(o.bit);
  }
  return out;
}

void AddLightingFields(const KeyboardLighting& l, std::vector<LayoutField>& f) {
  const auto& d = l.defaults;
  f.push_back({l.brightness, 1, "Brightness 1..4", std::to_string(d.brightness)});
  f.push_back({l.lightingOn, 1, "Lighting on", "1"});
  f.push_back({l.currentSlot, 1, "Current lighting slot 0..3", std::to_string(d.currentSlot)});
  f.push_back({l.slotEffects, kLightingSlots, "Effect code of slots 0..3", Numbers(d.slotEffects)});
  if (l.zeroSize) f.push_back({l.zeroFrom, l.zeroSize, "Zero", "0"});
  const int last = static_cast<int>(l.effects.size()) - 1;
  if (l.paramSize == 2) {
    f.push_back({l.effectParams, 2 * l.effects.size(),
                 FormatText("(Colour index, speed) of effects 0..%d", last),
                 FormatText("(%d, %d); effect %d: (%d, %d)", d.params[0], d.params[1],
                            l.customizeEffect, d.customizeParams[0], d.customizeParams[1])});
  } else {
    f.push_back({l.effectParams, l.effects.size(), FormatText("Speed of effects 0..%d", last),
                 std::to_string(d.params[1])});
  }
  for (const KeyboardEffect& e : l.effects) {
    if (e.source != EffectColours::SettingsBlock) continue;
    const std::span<const Rgb> colours =
        e.colours == 2 ? std::span<const Rgb>(d.twoColours) : std::span<const Rgb>(d.colours);
    f.push_back({e.listOffset, 3u * e.colours,
                 FormatText("%d colours (R, G, B) of effect %d", e.colours, e.code),
                 Colours(colours.first(e.colours))});
  }
}

}  // namespace

const KeyboardEffect* KeyboardLighting::Effect(int code) const {
  const auto it = std::find_if(effects.begin(), effects.end(),
                               [code](const KeyboardEffect& e) { return e.code == code; });
  return it == effects.end() ? nullptr : &*it;
}

std::uint8_t KeyboardLayout::OptionMask() const {
  std::uint8_t mask = 0;
  for (const GameOptionElement& o : options) mask |= o.bit;
  return mask;
}

std::vector<LayoutField> SettingsBlockFields(const ModelInfo& model, const KeyboardLayout& k) {
  std::vector<LayoutField> f;
  f.push_back({k.gameMode, 1, "Game mode on (1) / off (0)", "0"});
  f.push_back({k.gameOptions, 1, OptionBits(k), Hex(k.defaults.gameOptions)});
  f.push_back(
      {k.rollover, 1, "Key rollover: 0 six keys, 1 all keys", std::to_string(k.defaults.rollover)});
  if (k.lighting) AddLightingFields(*k.lighting, f);
  if (model.settingsBlock.length >= 2) {
    f.push_back({model.settingsBlock.length - 2u, 2,
                 FormatText("Checksum (16-bit sum from 0x%04X)", unsigned{model.blockSeed}), ""});
  }
  std::stable_sort(f.begin(), f.end(),
                   [](const LayoutField& a, const LayoutField& b) { return a.offset < b.offset; });
  return f;
}

std::vector<LayoutField> HostAreaFields(const KeyboardLayout& k) {
  std::vector<LayoutField> f;
  f.push_back({kHostRepeatDelay, 4, "Windows keyboard repeat delay (i32, 0..3)",
               std::to_string(kDefaultRepeatDelay)});
  f.push_back({kHostRepeatSpeed, 4, "Windows keyboard repeat speed (i32, 0..31)",
               std::to_string(kDefaultRepeatSpeed)});
  if (k.lighting && k.lighting->customizeLists) {
    const KeyboardLighting& l = *k.lighting;
    f.push_back({l.customizeColours, kLightingSlots * kCustomizeListSize,
                 "Colour list (7 x R, G, B) of \"Customize\", slots 0..3",
                 Colours(l.defaults.colours)});
    f.push_back({l.customizePairs, 2 * kLightingSlots,
                 "(Colour index, 0) of \"Customize\", slots 0..3",
                 FormatText("(%d, 0)", l.defaults.customizeParams[0])});
  }
  return f;
}

std::optional<LedPosition> DecodeLedCode(std::uint8_t code) {
  if (code >= 254) return std::nullopt;
  return LedPosition{code & 7, code >> 3};
}

std::optional<std::size_t> LayerEntry(const KeyboardLighting& l, LedPosition led) {
  if (led.row < 0 || led.column < 0 || led.row >= l.layerRows || led.column >= l.layerColumns) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(led.row) * l.layerColumns + static_cast<std::size_t>(led.column);
}

Rgb LayerLed(const KeyboardLighting& l, ByteView layer, std::size_t entry) {
  const std::size_t leds = l.LayerLeds();
  if (l.layerKind == LayerKind::Brightness) {
    const std::uint8_t level = entry < leds ? readU8(layer, entry).value_or(0) : 0;
    return {level, level, level};
  }
  if (entry >= leds) return {};
  return {readU8(layer, entry).value_or(0), readU8(layer, leds + entry).value_or(0),
          readU8(layer, 2 * leds + entry).value_or(0)};
}

void SetLayerLed(const KeyboardLighting& l, MutableByteView layer, std::size_t entry, Rgb colour) {
  const std::size_t leds = l.LayerLeds();
  if (entry >= leds) return;
  if (l.layerKind == LayerKind::Brightness) {
    writeU8(layer, entry, std::max({colour.r, colour.g, colour.b}));
    return;
  }
  writeU8(layer, entry, colour.r);
  writeU8(layer, leds + entry, colour.g);
  writeU8(layer, 2 * leds + entry, colour.b);
}

}  // namespace velkor
