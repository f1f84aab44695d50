// Where an RGB keyboard keeps its settings: the settings block the device
// stores at address 0 (game mode, lighting slots, effects and their colour
// lists), the colour layers of the "Customize" effect, and the host area of
// its profile image (keyboard repeat, the "Customize" colour lists). Each
// RGB keyboard has one such description; the settings code and the
// defaults read every offset from it, so a board with other block sizes
// only needs its own row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/assign/assignment_menu.h"
#include "core/devices/model_info.h"

namespace velkor {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;

  bool lit() const { return r != 0 || g != 0 || b != 0; }
  // From and to the 0x00BBGGRR form of light-sync records and pickers.
  static Rgb FromColorRef(std::uint32_t c) {
    return {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
            static_cast<std::uint8_t>(c >> 16)};
  }
  std::uint32_t ToColorRef() const {
    return r | (std::uint32_t{g} << 8) | (std::uint32_t{b} << 16);
  }
  bool operator==(const Rgb&) const = default;
};

// Where an effect's colours live.
enum class EffectColours : std::uint8_t {
  None,           // the effect makes its own colours
  SettingsBlock,  // a list inside the settings block
  Customize,      // the current slot's list in the profile's host area
};

struct KeyboardEffect {
  std::uint8_t code;
  int textId;  // its name in the effect menu
  EffectColours source;
  std::uint16_t listOffset;  // in the settings block, for SettingsBlock
  std::uint8_t colours;      // entries of its list (7, or 2 for the two-colour backlight)
  bool colourIndex;          // the pair's first byte selects one of them
  bool speed;                // the pair's second byte is its speed
};

// Game-mode option bits (settings byte 1).
enum GameOption : std::uint8_t {
  kBlockShiftTab = 0x01,
  kBlockAltTab = 0x02,
  kBlockAltF4 = 0x04,
  kSwapWasdArrows = 0x40,
  kSwapKeysWithF1F4 = 0x80,
};

inline constexpr int kLightingSlots = 4;
inline constexpr int kEffectListColours = 7;
inline constexpr std::uint8_t kCustomizeEffect = 8;
inline constexpr std::uint8_t kTwoColourEffect = 7;
inline constexpr int kMinBrightness = 1, kMaxBrightness = 4;
inline constexpr int kMaxEffectSpeed = 3;

// The profile host area every keyboard starts with (offsets from its start).
inline constexpr std::size_t kHostRepeatDelay = 0;  // i32, 0..3
inline constexpr std::size_t kHostRepeatSpeed = 4;  // i32, 0..31
inline constexpr std::int32_t kDefaultRepeatDelay = 1, kDefaultRepeatSpeed = 31;

struct KeyboardLayout {
  // Settings block (device address 0).
  std::size_t gameMode;
  std::size_t gameOptions;
  std::size_t brightness;
  std::size_t lightingOn;
  std::size_t currentSlot;
  std::size_t slotEffects;  // one byte per slot
  std::size_t rollover;     // 0 six keys, 1 all keys
  std::size_t effectPairs;  // (colour index, speed) per effect code

  // Host area of the profile image (offsets from its start).
  std::size_t customizeColours;  // 7 colours per slot
  std::size_t customizePairs;    // (colour index, unused) per slot

  // Colour layers: planar red, green and blue planes; LED (row, column)
  // is entry row x layerColumns + column of each plane.
  std::uint8_t layerColumns;

  std::span<const KeyboardEffect> effects;
  // Light-sync effects 0..3 ("All light", "Breathe", "Colorful cycle",
  // "Light trails") as this keyboard's effect codes.
  std::array<std::uint8_t, 4> lightSyncEffects;

  // Factory settings.
  struct Defaults {
    std::uint8_t brightness;
    std::uint8_t currentSlot;
    std::array<std::uint8_t, kLightingSlots> slotEffects;
    std::uint8_t rollover;
    std::array<std::uint8_t, 2> pair;           // every effect ...
    std::array<std::uint8_t, 2> customizePair;  // ... but "Customize"
    std::array<Rgb, kEffectListColours> colours;
    std::array<Rgb, 2> twoColours;
    std::array<std::uint8_t, 4> blueLeds;  // lit in every layer
    std::array<AssignItem, 4> keys;        // programmable keys 1..4
  } defaults;

  const KeyboardEffect* Effect(int code) const;
};

// The description of a keyboard model; nullptr for models without one
// (plain keyboards, and RGB boards whose blocks are not described yet).
const KeyboardLayout* KeyboardLayoutOf(const ModelInfo& model);

// An LED code: column x 8 + row. 254 and 255 mark "no LED".
struct LedPosition {
  int row = 0, column = 0;
};
std::optional<LedPosition> DecodeLedCode(std::uint8_t code);

}  // namespace velkor
