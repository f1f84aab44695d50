// Where a mouse keeps what it knows: the settings block it shares with the
// device, the bytes of its status event, the host area of its profile
// image, its DPI entry rule and stored DPI form, its lighting effects and
// its factory values. The family code reads and writes only through these
// tables, so a mouse differs from the others by its table, not by code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/assign/assignment_menu.h"
#include "core/models/model_info.h"

namespace velkor {

struct RgbColour {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const RgbColour&) const = default;
};

// The offset of a value a model does not have.
inline constexpr std::size_t kNoField = static_cast<std::size_t>(-1);

// How a level record holds its DPI value.
enum class DpiForm : std::uint8_t {
  Word,        // u16 LE: DPI / unit
  Byte,        // one byte: DPI / unit - 1
  SensorCode,  // one byte: the sensor's code for DPI 200 + 100 j
};

// A range of bytes the layout keeps as it finds it (zero in new profiles).
struct ByteRange {
  std::size_t offset;
  std::size_t size;
};

// Offsets inside the settings block (kNoField: the model has no such
// value). The block's last two bytes are its checksum.
struct MouseSettingsLayout {
  std::size_t reportRate;  // code 1, 2, 4 or 8 (1000, 500, 250, 125 reports/s)
  std::size_t dpiLevel;    // current level
  std::size_t lightingOn;
  std::size_t effect;       // effect code in bits 0..6; bit 7 is the device's
  std::size_t effectSpeed;  // 0..3
  std::size_t brightness;   // 0..3
  std::size_t colour;       // red, green, blue
  // DPI level records: [enabled byte] DPI value [red, green, blue] [zero
  // padding up to the record size].
  std::size_t dpiRecords;
  std::size_t dpiRecordSize;
  int dpiLevels;
  DpiForm dpiForm;
  int dpiUnit;         // Word and Byte forms
  bool dpiEnableByte;  // without one every level is in use
  bool dpiColour;
  std::size_t fnMask;  // bit k: button k+1's normal function is "Mouse FN"
  std::size_t angleSnapping;
  std::size_t liftOff;
  std::size_t sleepMode;
  std::size_t wakeUpMode;
  std::size_t comboKey;  // the device's own key combinations on
  // Effect colours of their own (V430): two layers, a direction, and user
  // colour sets (kUserColourSets x kUserColoursPerSet, red, green, blue).
  std::size_t foreground;
  std::size_t background;
  std::size_t direction;  // 0/1
  std::size_t userColours;
  std::span<const ByteRange> reserved;

  std::size_t dpiValueAt() const { return dpiEnableByte ? 1 : 0; }
  std::size_t dpiValueSize() const { return dpiForm == DpiForm::Word ? 2 : 1; }
  std::size_t dpiColourAt() const { return dpiValueAt() + dpiValueSize(); }
};

inline constexpr int kUserColourSets = 4;
inline constexpr int kUserColoursPerSet = 16;

// Bytes of the settings block the status event can carry.
enum class MouseByte : std::uint8_t {
  ReportRate,  // taken only when 1, 2, 4 or 8
  DpiLevel,    // taken only for an existing level, which is then in use
  LightingOn,  // any non-zero value is stored as 1
  Effect,      // the whole byte, bit 7 included
  EffectSpeed,
  Brightness,
  LiftOff,
  SleepMode,
};

std::size_t OffsetOf(const MouseSettingsLayout& layout, MouseByte value);

// A byte of the status event (byte 0 is the event code) and the settings
// byte it reports; values the model does not have are skipped.
struct StatusField {
  std::size_t eventByte;
  MouseByte value;
};

// Offsets inside the profile image's host area: values the desktop gets,
// never the device. A model without desktop settings has kNoField there.
struct MouseHostLayout {
  std::size_t size;          // bytes of the host area, zero where unnamed
  std::size_t pointerSpeed;  // i32, 1..20
  std::size_t acceleration;  // byte, 0/1
  std::size_t doubleClick;   // i32, milliseconds 200..900
  std::size_t reserved;      // five bytes kept as they are
  std::size_t basicColours;  // i32 each: red in the low byte, then green, blue
  int basicColourCount;
  std::size_t basicColourIndex;  // i32

  bool hasDesktopSettings() const { return pointerSpeed != kNoField; }
};

// How a typed DPI value is taken: clamped to min..max, then to a multiple
// of step, either the nearest one or the next one up.
struct DpiEntryRule {
  int min;
  int max;
  int step;
  bool roundUp;
};

// Where an effect takes its colours from: none (dark), the lighting colour
// the user chose (the colour controls apply), a cycle of its own, the
// colour of the current DPI level, the foreground and background colours,
// or one of the user colour sets.
enum class EffectColour : std::uint8_t { None, Chosen, Cycle, DpiLevel, Layers, UserSet };

struct LightingEffect {
  std::uint8_t code;
  int textId;
  EffectColour colour;
  bool hasSpeed;  // the speed control applies
  bool hasDirection = false;
  int userSet = -1;  // EffectColour::UserSet: which set

  bool usesColour() const { return colour == EffectColour::Chosen; }
};

struct DpiLevelDefault {
  bool enabled;
  int dpi;
  RgbColour colour;
};

inline constexpr int kMouseSlots = 16;  // eight buttons, normal and FN layer

struct MouseDefaults {
  // Settings block.
  std::uint8_t reportRate, dpiLevel, lightingOn, effect, effectSpeed, brightness;
  RgbColour colour;
  std::span<const DpiLevelDefault> dpi;
  std::uint8_t angleSnapping, liftOff, sleepMode, wakeUpMode, comboKey;
  RgbColour foreground, background;
  std::uint8_t direction;
  std::span<const RgbColour> userColours;  // every set starts out with these
  // Host area.
  int pointerSpeed;
  bool acceleration;
  int doubleClick;
  std::array<std::uint8_t, 5> reserved;
  std::span<const RgbColour> basicColours;
  int basicColourIndex;
  // Every slot's function (slot 2b: button b+1, slot 2b+1: its FN layer).
  std::array<AssignItem, kMouseSlots> functions;
};

// The device's effect code for a light-sync effect that the model has no
// counterpart of: the effect byte stays as it is.
inline constexpr std::uint8_t kNoEffect = 0xFF;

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

// The tables the model table's rows point at (a model's own is
// `ModelInfo::mouseTables()`). V320 is V210 over another transport and
// shares its tables.
namespace mouse_tables {
extern const MouseTables kV100, kV210, kV321, kV322, kV323, kV430, kV540;
extern const MouseTables kV650;  // the wheel device
}  // namespace mouse_tables

// The layouts as named byte ranges in offset order, for checking that they
// fill their block exactly and for describing them: the settings block
// (reserved ranges and the checksum included) and the host area (unnamed
// bytes as one "unused" range).
struct LayoutEntry {
  std::string_view name;
  std::size_t offset;
  std::size_t size;
};
std::vector<LayoutEntry> SettingsMap(const ModelInfo& model, const MouseTables& tables);
std::vector<LayoutEntry> HostMap(const MouseTables& tables);

// Text ids the mouse pages and rules use.
inline constexpr int kTextLeftClick = 13;
inline constexpr int kTextMouseFn = 56;
inline constexpr int kTextNeedsLeftClick = 240;

}  // namespace velkor
