// Where a keyboard keeps its settings: the settings block the device stores
// at address 0 (game mode, rollover and, on lit boards, the lighting slots,
// effects and their colour lists), the layers of the "Customize" effect,
// and the host area of its profile image (keyboard repeat, the "Customize"
// colour lists). Every keyboard has one such description; the settings
// code, the defaults and the simulator read every offset from it, so a
// board with other block sizes only needs its own table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/assign/assignment_menu.h"
#include "core/models/model_info.h"
#include "core/util/bytes.h"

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
  None,           // the effect makes its own colours (or the board has one colour)
  SettingsBlock,  // a list inside the settings block
  Customize,      // the current slot's list in the profile's host area
};

struct KeyboardEffect {
  std::uint8_t code;
  int textId;  // its name in the effect menu
  EffectColours source;
  std::uint16_t listOffset;  // in the settings block, for SettingsBlock
  std::uint8_t colours;      // entries of its list (7, or 2 for the two-colour backlight)
  bool colourIndex;          // its parameter bytes select one of them
  bool speed;                // its parameter bytes hold its speed
};

// Game-mode option bits (settings byte 1).
enum GameOption : std::uint8_t {
  kBlockShiftTab = 0x01,
  kBlockAltTab = 0x02,
  kBlockAltF4 = 0x04,
  kBlockWin = 0x08,  // an option of the boards without lighting; lit boards always block it
  kSwapLWinAlt = 0x20,
  kSwapWasdArrows = 0x40,
  kSwapKeysWithF1F4 = 0x80,  // the programmable keys with F1.. (F4 or F8)
};

// A check element of the assignment page's game-mode options.
struct GameOptionElement {
  std::string_view element;
  std::uint8_t bit;   // 0: always shown checked, changes nothing
  int captionTextId;  // 0: the skin's own caption
};

inline constexpr int kLightingSlots = 4;
inline constexpr int kEffectListColours = 7;
inline constexpr std::size_t kCustomizeListSize = kEffectListColours * 3;
inline constexpr int kMinBrightness = 1, kMaxBrightness = 4;
inline constexpr int kMaxEffectSpeed = 3;
inline constexpr std::uint8_t kFullLevel = 255;

// The profile host area every keyboard starts with (offsets from its start).
inline constexpr std::size_t kHostRepeatDelay = 0;  // i32, 0..3
inline constexpr std::size_t kHostRepeatSpeed = 4;  // i32, 0..31
inline constexpr std::size_t kHostRepeatSize = 8;
inline constexpr std::int32_t kDefaultRepeatDelay = 1, kDefaultRepeatSpeed = 31;

// How a colour layer holds its LEDs: three planes (all red bytes, then
// green, then blue) or one brightness byte per LED. LED (row, column) is
// entry row x columns + column of each plane.
enum class LayerKind : std::uint8_t { Rgb, Brightness };

struct KeyboardLighting {
  // Settings block.
  std::size_t brightness;
  std::size_t lightingOn;
  std::size_t currentSlot;
  std::size_t slotEffects;   // one byte per slot
  std::size_t effectParams;  // paramSize bytes per effect code
  // 2: (selected colour index, speed); 1: speed only.
  std::size_t paramSize;
  std::size_t zeroFrom, zeroSize;  // bytes the board keeps at 0

  // Host area of the profile image (offsets from its start): the
  // "Customize" colour list and its (selected index, unused) pair per slot.
  // Boards whose layers hold brightness levels have neither.
  bool customizeLists;
  std::size_t customizeColours;
  std::size_t customizePairs;

  // Colour layers of the "Customize" effect, one per slot.
  LayerKind layerKind;
  std::uint8_t layerRows;
  std::uint8_t layerColumns;
  std::uint8_t customizeEffect;

  std::span<const KeyboardEffect> effects;
  // Light-sync effects 0..3 ("All light", "Breathe", "Colorful cycle",
  // "Light trails") as this keyboard's effect codes.
  std::array<std::uint8_t, 4> lightSyncEffects;

  struct Defaults {
    std::uint8_t brightness;
    std::uint8_t currentSlot;
    std::array<std::uint8_t, kLightingSlots> slotEffects;
    std::array<std::uint8_t, 2> params;           // every effect ...
    std::array<std::uint8_t, 2> customizeParams;  // ... but "Customize"
    std::array<Rgb, kEffectListColours> colours;
    std::array<Rgb, 2> twoColours;
    std::array<std::uint8_t, 4> litLeds;  // LED codes lit in every layer
    Rgb litColour;                        // their colour (brightness: its level)
  } defaults;

  const KeyboardEffect* Effect(int code) const;
  std::size_t LedBytes() const { return layerKind == LayerKind::Rgb ? 3 : 1; }
  std::size_t LayerLeds() const { return std::size_t{layerRows} * layerColumns; }
  std::size_t LayerBytes() const { return LayerLeds() * LedBytes(); }
  // Where an effect's parameter bytes start in the settings block; its
  // speed is the last of them.
  std::size_t ParamsOf(int code) const {
    return effectParams + paramSize * static_cast<std::size_t>(code);
  }
  std::size_t SpeedOf(int code) const { return ParamsOf(code) + paramSize - 1; }
};

struct KeyboardLayout {
  // Settings block (device address 0).
  std::size_t gameMode;
  std::size_t gameOptions;
  std::size_t rollover;  // 0 six keys, 1 all keys
  std::span<const GameOptionElement> options;
  const KeyboardLighting* lighting;  // nullptr: a board without lighting

  struct Defaults {
    std::uint8_t gameOptions;
    std::uint8_t rollover;
    std::span<const AssignItem> keys;  // programmable keys 1..n
  } defaults;

  // The option bits the page offers (elements with a bit of their own).
  std::uint8_t OptionMask() const;
};

// The descriptions the model table's rows point at; boards that keep their
// settings alike share one. A model's own is `ModelInfo::keyboardLayout()`.
namespace keyboard_tables {
extern const KeyboardLayout kQ420;         // 274-byte block: four zero bytes before the rollover
extern const KeyboardLayout kRgb270;       // 270-byte block, layers of seven LED rows
extern const KeyboardLayout kRgb270Short;  // 270-byte block, layers of six LED rows
extern const KeyboardLayout kLed;          // layers of one brightness byte per LED
extern const KeyboardLayout kPlain;        // five-byte block, no lighting
}  // namespace keyboard_tables

// One named range of a settings block or host area, with its factory value
// as text: what the reference tables list and what must add up to the
// model's block and image sizes.
struct LayoutField {
  std::size_t offset;
  std::size_t size;
  std::string content;
  std::string defaults;
};
// Every byte of the settings block in offset order, its checksum last.
std::vector<LayoutField> SettingsBlockFields(const ModelInfo& model, const KeyboardLayout& k);
// The keyboard's part of the profile host area in offset order.
std::vector<LayoutField> HostAreaFields(const KeyboardLayout& k);

// An LED code: column x 8 + row. 254 and 255 mark "no LED".
struct LedPosition {
  int row = 0, column = 0;
};
std::optional<LedPosition> DecodeLedCode(std::uint8_t code);

// The LEDs of a colour layer. An LED outside the layer's rows and columns
// has no entry. Writing a colour to a brightness layer stores its
// brightest component; reading one gives that level as grey.
std::optional<std::size_t> LayerEntry(const KeyboardLighting& lighting, LedPosition led);
Rgb LayerLed(const KeyboardLighting& lighting, ByteView layer, std::size_t entry);
void SetLayerLed(const KeyboardLighting& lighting, MutableByteView layer, std::size_t entry,
                 Rgb colour);

}  // namespace velkor
