// Where a mouse keeps what it knows: the settings block it shares with the
// device, the bytes of its status event, the host area of its profile
// image, its DPI entry rule, its lighting effects and its factory values.
// The family code reads and writes only through these tables, so another
// mouse joins the family by adding its own table, not its own code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/assign/assignment_menu.h"
#include "core/devices/model_info.h"

namespace velkor {

struct RgbColour {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const RgbColour&) const = default;
};

// Offsets inside the settings block (the block's last two bytes are its
// checksum).
struct MouseSettingsLayout {
  std::size_t reportRate;  // code 1, 2, 4 or 8 (1000, 500, 250, 125 reports/s)
  std::size_t dpiLevel;    // current level
  std::size_t lightingOn;
  std::size_t effect;       // effect code in bits 0..6; bit 7 is the device's
  std::size_t effectSpeed;  // 0..3
  std::size_t brightness;   // 0..3
  std::size_t colour;       // red, green, blue
  // DPI level records: enabled byte, DPI (u16 LE, stored as DPI / dpiUnit),
  // then the level's red, green and blue.
  std::size_t dpiRecords;
  std::size_t dpiRecordSize;
  int dpiLevels;
  int dpiUnit;
  std::size_t fnMask;  // bit k: button k+1's normal function is "Mouse FN"
  std::size_t angleSnapping;
  std::size_t liftOff;
  std::size_t sleepMode;
  std::size_t wakeUpMode;
  std::size_t comboKey;  // the device's own key combinations on
};

// A byte of the status event (byte 0 is the event code) and the settings
// byte it reports. The report rate and the DPI level have validity rules of
// their own and are not listed here.
struct StatusField {
  std::size_t eventByte;
  std::size_t offset;
  bool flag;  // any non-zero value is stored as 1
};

// Offsets inside the profile image's host area: values the desktop gets,
// never the device.
struct MouseHostLayout {
  std::size_t pointerSpeed;  // i32, 1..20
  std::size_t acceleration;  // byte, 0/1
  std::size_t doubleClick;   // i32, milliseconds 200..900
  std::size_t reserved;      // five bytes kept as they are
  std::size_t basicColours;  // i32 each: red in the low byte, then green, blue
  int basicColourCount;
  std::size_t basicColourIndex;  // i32
};

// How a typed DPI value is taken: clamped to min..max, then to a multiple
// of step, either the nearest one or the next one up.
struct DpiEntryRule {
  int min;
  int max;
  int step;
  bool roundUp;
};

// Where an effect takes its colours from: the lighting colour the user
// chose (the colour controls apply), a cycle of its own, or the colour of
// the current DPI level.
enum class EffectColour : std::uint8_t { Chosen, Cycle, DpiLevel };

struct LightingEffect {
  std::uint8_t code;
  int textId;
  EffectColour colour;
  bool hasSpeed;  // the speed control applies

  bool usesColour() const { return colour == EffectColour::Chosen; }
};

struct DpiLevelDefault {
  bool enabled;
  int dpi;
  RgbColour colour;
};

struct MouseDefaults {
  // Settings block.
  std::uint8_t reportRate, dpiLevel, lightingOn, effect, effectSpeed, brightness;
  RgbColour colour;
  std::span<const DpiLevelDefault> dpi;
  std::uint8_t angleSnapping, liftOff, sleepMode, wakeUpMode, comboKey;
  // Host area.
  int pointerSpeed;
  bool acceleration;
  int doubleClick;
  std::array<std::uint8_t, 5> reserved;
  std::span<const RgbColour> basicColours;
  int basicColourIndex;
  // The functions of buttons 1..8; the FN layer starts out equal.
  std::array<AssignItem, 8> functions;
};

struct MouseTables {
  MouseSettingsLayout settings;
  std::span<const StatusField> status;
  MouseHostLayout host;
  DpiEntryRule dpiEntry;
  std::span<const LightingEffect> effects;
  // The device's effect code for each light-sync effect (0 "All light",
  // 1 "Breathe", 2 "Colorful cycle", 3 "Light trails").
  std::array<std::uint8_t, 4> lightSyncEffects;
  int ledZones;  // colours the LED report carries (3 bytes each)
  MouseDefaults defaults;
};

// The tables of a mouse, or nullptr for a model whose layout the family
// code does not know.
const MouseTables* MouseTablesOf(const ModelInfo& model);

// Text ids the mouse pages and rules use.
inline constexpr int kTextLeftClick = 13;
inline constexpr int kTextMouseFn = 56;
inline constexpr int kTextNeedsLeftClick = 240;

}  // namespace velkor
