#include "core/devices/keyboard_layout.h"

#include <algorithm>

namespace velkor {

namespace {

using enum EffectColours;

// The 21 lighting effects of the Q420 settings block. Ten of them keep a
// list of seven colours in the block, one after the other from byte 56;
// the two-colour backlight keeps its pair after the last list.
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
// clang-format on

constexpr Rgb kBlue{0, 0, 255}, kMagenta{255, 0, 255}, kRed{255, 0, 0}, kYellow{255, 255, 0},
    kGreen{0, 255, 0}, kCyan{0, 255, 255}, kWhite{255, 255, 255}, kOrange{255, 127, 0};

const KeyboardLayout kQ420{
    .gameMode = 0,
    .gameOptions = 1,
    .brightness = 2,
    .lightingOn = 3,
    .currentSlot = 4,
    .slotEffects = 5,
    .rollover = 13,
    .effectPairs = 14,
    .customizeColours = 8,                     // after the two repeat values
    .customizePairs = 8 + kLightingSlots * 21,  // after the four lists
    .layerColumns = 18,
    .effects = kQ420Effects,
    .lightSyncEffects = {2, 3, 4, 0},
    .defaults =
        {
            .brightness = 4,
            .currentSlot = 3,
            .slotEffects = {0, 8, 2, 5},
            .rollover = 1,
            .pair = {0, 3},
            .customizePair = {4, 3},
            .colours = {kBlue, kMagenta, kRed, kYellow, kGreen, kCyan, kWhite},
            .twoColours = {kRed, kOrange},
            // W, A, S and D.
            .blueLeds = {0x12, 0x0B, 0x13, 0x1B},
            .keys = {AssignItem::ACHome, AssignItem::Email, AssignItem::MyComputer,
                     AssignItem::Calculator},
        },
};

}  // namespace

const KeyboardEffect* KeyboardLayout::Effect(int code) const {
  const auto it = std::find_if(effects.begin(), effects.end(),
                               [code](const KeyboardEffect& e) { return e.code == code; });
  return it == effects.end() ? nullptr : &*it;
}

const KeyboardLayout* KeyboardLayoutOf(const ModelInfo& model) {
  if (model.code == "Q420") return &kQ420;
  return nullptr;
}

std::optional<LedPosition> DecodeLedCode(std::uint8_t code) {
  if (code >= 254) return std::nullopt;
  return LedPosition{code & 7, code >> 3};
}

}  // namespace velkor
