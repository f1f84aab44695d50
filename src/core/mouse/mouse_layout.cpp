// The tables of the eight mice and the wheel device. docs/models.md shows
// the same layouts byte by byte; mouse tests check that each one fills its
// settings block, host area and profile image exactly.
#include "core/mouse/mouse_layout.h"

#include <algorithm>

namespace velkor {

namespace {

// clang-format off
constexpr RgbColour kRed{255, 0, 0}, kOrange{255, 127, 0}, kYellow{255, 255, 0},
    kGreen{0, 255, 0}, kCyan{0, 255, 255}, kBlue{0, 0, 255}, kMagenta{255, 0, 255},
    kWhite{255, 255, 255};

// Seven colours for the host area's seven basic-colour words. At four bytes each from offset 14
// they end at byte 42, where the basic colour index begins. The index's four bytes then end
// exactly at the host size of 46.
constexpr RgbColour kBasicColours[] = {kRed, kOrange, kYellow, kGreen, kCyan, kBlue, kMagenta};

// ---- Status events ----

using B = MouseByte;
// V323 reports on its own positions; every other mouse puts the report
// rate and the DPI level right after the event code, then its lighting and
// sensor values (those it has).
constexpr StatusField kStatusB[] = {
    {2, B::ReportRate}, {3, B::DpiLevel},   {4, B::SleepMode},   {5, B::LightingOn},
    {6, B::Effect},     {7, B::Brightness}, {8, B::EffectSpeed}, {9, B::LiftOff},
};
// Each entry pairs an event byte with a MouseByte. OffsetOf gives that value's settings-block
// offset for the model; for the sensor-code layout, LiftOff and SleepMode come back as kNoField.
constexpr StatusField kStatusA[] = {
    {1, B::ReportRate}, {2, B::DpiLevel},    {3, B::LightingOn}, {4, B::Effect},
    {5, B::Brightness}, {6, B::EffectSpeed}, {7, B::LiftOff},    {8, B::SleepMode},
};

// ---- Host areas ----

constexpr MouseHostLayout kDesktopHost{
    .size = 46, .pointerSpeed = 0, .acceleration = 4, .doubleClick = 5, .reserved = 9,
    .basicColours = 14, .basicColourCount = 7, .basicColourIndex = 42};
// V430's host area is longer; what it does not name stays zero.
constexpr MouseHostLayout kV430Host = [] {
  // This copies every desktop offset and only lengthens the area. HostMap therefore lists bytes 46
  // to 329 as a single unused entry of 284 bytes.
  MouseHostLayout h = kDesktopHost;
  h.size = 330;
  return h;
}();
// The wheel device has no performance page: nothing for the desktop.
constexpr MouseHostLayout kNoHost{
    .size = 62, .pointerSpeed = kNoField, .acceleration = kNoField, .doubleClick = kNoField,
    .reserved = kNoField, .basicColours = kNoField, .basicColourCount = 0,
    .basicColourIndex = kNoField};

// ---- Lighting effects ----

constexpr EffectColour kNone = EffectColour::None, kChosen = EffectColour::Chosen,
                       kCycle = EffectColour::Cycle, kDpi = EffectColour::DpiLevel,
                       kLayers = EffectColour::Layers, kUser = EffectColour::UserSet;

// V323's eight effects, shared by the mice of its line.
constexpr LightingEffect kStandardEffects[] = {
    {0, 127, kChosen, false},  // All light
    {1, 128, kChosen, true},   // Breathe
    {2, 246, kCycle, true},    // Breathe (Color)
    {3, 129, kCycle, true},    // Colorful cycle
    {4, 125, kChosen, true},   // Light trails
    {5, 247, kCycle, true},    // Light trails (Color)
    {6, 248, kDpi, false},     // DPI
    {7, 249, kDpi, true},      // DPI (Breathe)
};
// These codes pick All light, Breathe, Colorful cycle and Light trails, in that order. kV100Sync
// and kV430Sync name the same four effects in the same order with their own codes.
constexpr std::array<std::uint8_t, 4> kStandardSync = {0, 1, 3, 4};

// A subset of the standard effects, renumbered 0 to 3. Each effect keeps the same second value and
// colour kind it has in kStandardEffects.
constexpr LightingEffect kV100Effects[] = {
    {0, 127, kChosen, false},  // All light
    {1, 128, kChosen, true},   // Breathe
    {2, 129, kCycle, true},    // Colorful cycle
    {3, 125, kChosen, true},   // Light trails
};
// With V100's renumbering, the same four effects are simply codes 0 to 3.
constexpr std::array<std::uint8_t, 4> kV100Sync = {0, 1, 2, 3};

// V430, in menu order; the code is the place in the menu.
constexpr LightingEffect kV430Effects[] = {
    {0, 118, kNone, false},                 // OFF
    {1, 301, kCycle, true, true},           // Rainbow Wave
    {2, 303, kCycle, true},                 // Colorful cycle
    {3, 302, kLayers, true, true},          // Meteor
    {4, 128, kChosen, true},                // Breathe
    {5, 127, kChosen, false},               // All light
    {6, 125, kChosen, true, true},          // Light trails
    {7, 249, kDpi, true},                   // DPI (Breathe)
    {8, 309, kCycle, false},                // Rainbow
    {9, 308, kLayers, true},                // Pulse
    {10, 304, kUser, false, false, 0},      // Custom Static
    {11, 305, kUser, true, false, 1},       // Custom Breathing
    {12, 306, kUser, true, true, 2},        // 2-Layer Wave
    {13, 307, kUser, true, true, 3},        // Condensed Wave
};
// V430's codes are menu places: 5 is All light, 4 Breathe, 2 Colorful cycle, 6 Light trails.
constexpr std::array<std::uint8_t, 4> kV430Sync = {5, 4, 2, 6};

// A colour wheel from red: what the user colour sets start with.
constexpr RgbColour kUserColourWheel[kUserColoursPerSet] = {
    {255, 0, 0},   {255, 96, 0},  {255, 192, 0}, {224, 255, 0}, {128, 255, 0}, {32, 255, 0},
    {0, 255, 64},  {0, 255, 160}, {0, 255, 255}, {0, 160, 255}, {0, 64, 255},  {32, 0, 255},
    {128, 0, 255}, {224, 0, 255}, {255, 0, 192}, {255, 0, 96},
};

// ---- DPI levels ----

constexpr DpiLevelDefault kDpi5000[] = {
    {true, 800, kRed},      {true, 1600, kBlue},   {true, 3000, kGreen},
    {true, 4000, kMagenta}, {true, 5000, kYellow}, {false, 5000, kWhite},
};
// The first five levels match kDpi5000 and kDpi10000; only the sixth, disabled level differs. Its
// DPI is 5000, 6000 or 10000 in the three tables.
constexpr DpiLevelDefault kDpi6000[] = {
    {true, 800, kRed},      {true, 1600, kBlue},   {true, 3000, kGreen},
    {true, 4000, kMagenta}, {true, 5000, kYellow}, {false, 6000, kWhite},
};
// This is the shared default in kMouseDefaults, so V321, V322 and V323 start with it.
constexpr DpiLevelDefault kDpi10000[] = {
    {true, 800, kRed},      {true, 1600, kBlue},   {true, 3000, kGreen},
    {true, 4000, kMagenta}, {true, 5000, kYellow}, {false, 10000, kWhite},
};
// V100's three levels leave the colour empty. Its layout has no level colour, so FillSettingsBlock
// never writes it.
constexpr DpiLevelDefault kV100Dpi[] = {{true, 800, {}}, {true, 1600, {}}, {true, 3200, {}}};

// ---- Buttons ----

using A = AssignItem;
// Button b's item goes into slot 2b and slot 2b + 1, the normal and FN records side by side. The
// FN layer therefore starts as a copy of the normal one. For example, button 5 fills slots 10 and
// 11.
constexpr std::array<AssignItem, kMouseSlots> BothLayers(std::array<AssignItem, 8> buttons) {
  std::array<AssignItem, kMouseSlots> slots{};
  for (std::size_t b = 0; b < buttons.size(); ++b) slots[2 * b] = slots[2 * b + 1] = buttons[b];
  return slots;
}
constexpr auto kStandardButtons = BothLayers({A::MouseBtnLeft, A::MouseBtnRight, A::MouseBtnMid,
                                              A::MouseBtn4B, A::MouseBtn5F, A::DpiInc, A::DpiDec,
                                              A::KeyDisabled});
// V100 has one DPI cycle button where the others have up and down, so its last two buttons are
// disabled.
constexpr auto kV100Buttons = BothLayers({A::MouseBtnLeft, A::MouseBtnRight, A::MouseBtnMid,
                                          A::MouseBtn4B, A::MouseBtn5F, A::DpiCycle,
                                          A::KeyDisabled, A::KeyDisabled});
// Written slot by slot instead of through BothLayers, because the layers differ. Even slots are
// the normal layer and odd slots the FN layer. Only the first two buttons have FN functions, Copy
// and Paste; the rest are disabled there.
constexpr std::array<AssignItem, kMouseSlots> kWheelButtons = {
    A::WheelMode, A::Copy,        A::WindowsKey, A::Paste,       A::Desktop, A::KeyDisabled,
    A::Delete,    A::KeyDisabled, A::Cancel,     A::KeyDisabled, A::ScreenShot, A::KeyDisabled,
    A::LockPC,    A::KeyDisabled, A::Cut,        A::KeyDisabled};

// What every mouse with lighting and desktop settings starts with; each
// table overrides what differs.
constexpr MouseDefaults kMouseDefaults{
    .reportRate = 1, .dpiLevel = 1, .lightingOn = 1, .effect = 2, .effectSpeed = 3,
    .brightness = 3, .colour = kRed, .dpi = kDpi10000,
    .angleSnapping = 0, .liftOff = 1, .sleepMode = 0, .wakeUpMode = 0, .comboKey = 1,
    .foreground = {}, .background = {}, .direction = 0, .userColours = {},
    .pointerSpeed = 10, .acceleration = false, .doubleClick = 550,
    .reserved = {3, 0, 0, 0, 0}, .basicColours = kBasicColours, .basicColourIndex = 0,
    .functions = kStandardButtons};

// Starts from a copy of kMouseDefaults, so each table's lambda names only what differs, and the
// shared defaults stay unchanged.
template <typename F>
constexpr MouseDefaults DefaultsWith(F change) {
  MouseDefaults d = kMouseDefaults;
  change(d);
  return d;
}

// ---- Settings blocks ----

constexpr ByteRange kV100Reserved[] = {{16, 17}};
// Each range is an offset and a length that SettingsMap lists as reserved. Here bytes 41 to 44
// follow angle snapping at 40. V100's range of 17 bytes from 16 begins right after its FN mask at
// 15, since its three two-byte levels from 9 end at 14.
constexpr ByteRange kV210Reserved[] = {{41, 4}};
// V321's five reserved bytes start right after lift-off at 41.
constexpr ByteRange kV321Reserved[] = {{42, 5}};
// V322 and V540 reserve the bytes after the key-combination byte at 50: two of them and four of
// them.
constexpr ByteRange kV322Reserved[] = {{51, 2}};
constexpr ByteRange kV540Reserved[] = {{51, 4}};
// Bytes 62 and 63 fill the gap between the key-combination byte at 61 and the user colours at 64.
// The second range lies beyond the user colour sets.
constexpr ByteRange kV430Reserved[] = {{62, 2}, {256, 43}};
// Bytes 2 to 5 are where other mice keep lighting, and this device has none before its level
// records start at 6. The second range follows the FN mask at 48.
constexpr ByteRange kV650Reserved[] = {{2, 4}, {49, 18}};

}  // namespace

namespace mouse_tables {

// V100: three DPI levels (L, M, H) as plain words, no level colours.
const MouseTables kV100{
    .settings = {.reportRate = 0, .dpiLevel = 1, .lightingOn = 2, .effect = 3,
                 .effectSpeed = 4, .brightness = 5, .colour = 6,
                 .dpiRecords = 9, .dpiRecordSize = 2, .dpiLevels = 3, .dpiForm = DpiForm::Word,
                 .dpiUnit = 1, .dpiEnableByte = false, .dpiColour = false,
                 .fnMask = 15, .angleSnapping = kNoField, .liftOff = kNoField,
                 .sleepMode = kNoField, .wakeUpMode = kNoField, .comboKey = kNoField,
                 .foreground = kNoField, .background = kNoField, .direction = kNoField,
                 .userColours = kNoField, .reserved = kV100Reserved},
    .status = kStatusA,
    .host = kDesktopHost,
    .dpiEntry = {.min = 200, .max = 4000, .step = 1, .roundUp = false},
    .effects = kV100Effects,
    .lightSyncEffects = kV100Sync,
    .ledZones = 2,
    .defaults = DefaultsWith([](MouseDefaults& d) {
      // Three defaults for a three-level layout. The highest is 3200, within this model's entry
      // maximum of 4000.
      d.dpi = kV100Dpi;
      d.functions = kV100Buttons;
    }),
};

// V210 and V320: six levels of five bytes, the DPI as a sensor code.
constexpr MouseSettingsLayout kSensorCodeLayout{
    .reportRate = 0, .dpiLevel = 1, .lightingOn = 2, .effect = 3, .effectSpeed = 4,
    .brightness = 35, .colour = 36,
    .dpiRecords = 5, .dpiRecordSize = 5, .dpiLevels = 6, .dpiForm = DpiForm::SensorCode,
    .dpiUnit = 100, .dpiEnableByte = true, .dpiColour = true,
    .fnMask = 39, .angleSnapping = 40, .liftOff = kNoField, .sleepMode = kNoField,
    .wakeUpMode = kNoField, .comboKey = kNoField,
    .foreground = kNoField, .background = kNoField, .direction = kNoField,
    .userColours = kNoField, .reserved = kV210Reserved};

// kDpi5000 keeps every default within this model's entry maximum of 5000; kDpi10000's sixth level
// would go past it.
const MouseTables kV210{
    .settings = kSensorCodeLayout,
    .status = kStatusA,
    .host = kDesktopHost,
    .dpiEntry = {.min = 200, .max = 5000, .step = 100, .roundUp = false},
    .effects = kStandardEffects,
    .lightSyncEffects = kStandardSync,
    .ledZones = 2,
    .defaults = DefaultsWith([](MouseDefaults& d) { d.dpi = kDpi5000; }),
};

// V321: five-byte levels, the DPI in hundreds less one.
const MouseTables kV321{
    .settings = {.reportRate = 0, .dpiLevel = 1, .lightingOn = 2, .effect = 3,
                 .effectSpeed = 4, .brightness = 35, .colour = 36,
                 .dpiRecords = 5, .dpiRecordSize = 5, .dpiLevels = 6, .dpiForm = DpiForm::Byte,
                 .dpiUnit = 100, .dpiEnableByte = true, .dpiColour = true,
                 .fnMask = 39, .angleSnapping = 40, .liftOff = 41, .sleepMode = kNoField,
                 .wakeUpMode = kNoField, .comboKey = kNoField,
                 .foreground = kNoField, .background = kNoField, .direction = kNoField,
                 .userColours = kNoField, .reserved = kV321Reserved},
    .status = kStatusA,
    .host = kDesktopHost,
    .dpiEntry = {.min = 100, .max = 12000, .step = 100, .roundUp = false},
    .effects = kStandardEffects,
    .lightSyncEffects = kStandardSync,
    .ledZones = 2,
    .defaults = kMouseDefaults,
};

// V322: six-byte levels from byte 5, the DPI in units of 50.
const MouseTables kV322{
    .settings = {.reportRate = 0, .dpiLevel = 1, .lightingOn = 2, .effect = 3,
                 .effectSpeed = 4, .brightness = 41, .colour = 42,
                 .dpiRecords = 5, .dpiRecordSize = 6, .dpiLevels = 6, .dpiForm = DpiForm::Word,
                 .dpiUnit = 50, .dpiEnableByte = true, .dpiColour = true,
                 .fnMask = 45, .angleSnapping = 46, .liftOff = 47, .sleepMode = 48,
                 .wakeUpMode = 49, .comboKey = 50,
                 .foreground = kNoField, .background = kNoField, .direction = kNoField,
                 .userColours = kNoField, .reserved = kV322Reserved},
    .status = kStatusA,
    .host = kDesktopHost,
    .dpiEntry = {.min = 50, .max = 16000, .step = 50, .roundUp = false},
    .effects = kStandardEffects,
    .lightSyncEffects = kStandardSync,
    .ledZones = 2,
    .defaults = kMouseDefaults,
};

// Six six-byte records from byte 9 end at byte 44, so the FN mask at 45 follows directly. This is
// the only table that lists no reserved bytes.
const MouseTables kV323{
    .settings = {.reportRate = 0, .dpiLevel = 1, .lightingOn = 2, .effect = 3,
                 .effectSpeed = 4, .brightness = 5, .colour = 6,
                 .dpiRecords = 9, .dpiRecordSize = 6, .dpiLevels = 6, .dpiForm = DpiForm::Word,
                 .dpiUnit = 1, .dpiEnableByte = true, .dpiColour = true,
                 .fnMask = 45, .angleSnapping = 46, .liftOff = 47, .sleepMode = 48,
                 .wakeUpMode = 49, .comboKey = 50,
                 .foreground = kNoField, .background = kNoField, .direction = kNoField,
                 .userColours = kNoField, .reserved = {}},
    .status = kStatusB,
    .host = kDesktopHost,
    .dpiEntry = {.min = 50, .max = 19000, .step = 50, .roundUp = false},
    .effects = kStandardEffects,
    .lightSyncEffects = kStandardSync,
    .ledZones = 2,
    .defaults = kMouseDefaults,
};

// V430: seven-byte levels from byte 6, its own lighting with two layer
// colours, a direction and four user colour sets.
const MouseTables kV430{
    .settings = {.reportRate = 0, .dpiLevel = 1, .lightingOn = 2, .effect = 3,
                 .effectSpeed = 4, .brightness = 5, .colour = 48,
                 .dpiRecords = 6, .dpiRecordSize = 7, .dpiLevels = 6, .dpiForm = DpiForm::Word,
                 .dpiUnit = 50, .dpiEnableByte = true, .dpiColour = true,
                 .fnMask = 58, .angleSnapping = 59, .liftOff = 60, .sleepMode = kNoField,
                 .wakeUpMode = kNoField, .comboKey = 61,
                 .foreground = 51, .background = 54, .direction = 57,
                 .userColours = 64, .reserved = kV430Reserved},
    .status = kStatusA,
    .host = kV430Host,
    .dpiEntry = {.min = 50, .max = 16000, .step = 50, .roundUp = true},
    .effects = kV430Effects,
    .lightSyncEffects = kV430Sync,
    .ledZones = 2,
    .defaults = DefaultsWith([](MouseDefaults& d) {
      d.effect = 1;  // Rainbow Wave
      // The shared foreground and background are all-zero, so V430 sets its own.
      d.foreground = kRed;
      d.background = kBlue;
      // The wheel supplies one set's worth of colours, and FillSettingsBlock repeats it for each
      // user colour set.
      d.userColours = kUserColourWheel;
    }),
};

// V540: the lighting head first, then six-byte levels from byte 7.
const MouseTables kV540{
    .settings = {.reportRate = 0, .dpiLevel = 1, .lightingOn = 2, .effect = 3,
                 .effectSpeed = 4, .brightness = 5, .colour = 43,
                 .dpiRecords = 7, .dpiRecordSize = 6, .dpiLevels = 6, .dpiForm = DpiForm::Word,
                 .dpiUnit = 50, .dpiEnableByte = true, .dpiColour = true,
                 .fnMask = 6, .angleSnapping = 46, .liftOff = 47, .sleepMode = 48,
                 .wakeUpMode = 49, .comboKey = 50,
                 .foreground = kNoField, .background = kNoField, .direction = kNoField,
                 .userColours = kNoField, .reserved = kV540Reserved},
    .status = kStatusA,
    .host = kDesktopHost,
    .dpiEntry = {.min = 50, .max = 16000, .step = 50, .roundUp = false},
    .effects = kStandardEffects,
    .lightSyncEffects = kStandardSync,
    .ledZones = 2,
    .defaults = DefaultsWith([](MouseDefaults& d) { d.dpi = kDpi6000; }),
};

// V650, the wheel device: report rate, DPI levels and the FN mask; no
// lighting, no sensor options, nothing for the desktop.
const MouseTables kV650{
    .settings = {.reportRate = 0, .dpiLevel = 1, .lightingOn = kNoField, .effect = kNoField,
                 .effectSpeed = kNoField, .brightness = kNoField, .colour = kNoField,
                 .dpiRecords = 6, .dpiRecordSize = 7, .dpiLevels = 6, .dpiForm = DpiForm::Word,
                 .dpiUnit = 50, .dpiEnableByte = true, .dpiColour = true,
                 .fnMask = 48, .angleSnapping = kNoField, .liftOff = kNoField,
                 .sleepMode = kNoField, .wakeUpMode = kNoField, .comboKey = kNoField,
                 .foreground = kNoField, .background = kNoField, .direction = kNoField,
                 .userColours = kNoField, .reserved = kV650Reserved},
    .status = kStatusA,
    .host = kNoHost,
    .dpiEntry = {.min = 50, .max = 16000, .step = 50, .roundUp = true},
    .effects = {},
    .lightSyncEffects = {kNoEffect, kNoEffect, kNoEffect, kNoEffect},
    .ledZones = 0,
    .defaults = DefaultsWith([](MouseDefaults& d) { d.functions = kWheelButtons; }),
};

// clang-format on

}  // namespace mouse_tables

// Only the values the status tables use have a case. A field the model lacks still returns its
// kNoField marker, which callers must check for.
std::size_t OffsetOf(const MouseSettingsLayout& s, MouseByte value) {
  switch (value) {
    case MouseByte::ReportRate:
      return s.reportRate;
    case MouseByte::DpiLevel:
      return s.dpiLevel;
    case MouseByte::LightingOn:
      return s.lightingOn;
    case MouseByte::Effect:
      return s.effect;
    case MouseByte::EffectSpeed:
      return s.effectSpeed;
    case MouseByte::Brightness:
      return s.brightness;
    case MouseByte::LiftOff:
      return s.liftOff;
    case MouseByte::SleepMode:
      return s.sleepMode;
  }
  return kNoField;
}

// Builds a name, offset and length entry for each field the model has, skipping kNoField.
// Multi-byte fields get their full length.
std::vector<LayoutEntry> SettingsMap(const ModelInfo& model, const MouseTables& tables) {
  const MouseSettingsLayout& s = tables.settings;
  std::vector<LayoutEntry> map;
  const auto add = [&map](std::string_view name, std::size_t offset, std::size_t size) {
    if (offset != kNoField) map.push_back({name, offset, size});
  };
  add("report rate code", s.reportRate, 1);
  add("current DPI level", s.dpiLevel, 1);
  add("lighting on", s.lightingOn, 1);
  add("lighting effect", s.effect, 1);
  add("effect speed", s.effectSpeed, 1);
  add("brightness", s.brightness, 1);
  add("lighting colour", s.colour, 3);
  // All level records form one entry. For V323 that is 36 bytes from byte 9.
  add("DPI level records", s.dpiRecords, s.dpiRecordSize * static_cast<std::size_t>(s.dpiLevels));
  add("FN-button mask", s.fnMask, 1);
  add("angle snapping", s.angleSnapping, 1);
  add("lift-off distance", s.liftOff, 1);
  add("sleep mode", s.sleepMode, 1);
  add("wake-up mode", s.wakeUpMode, 1);
  add("key combinations on", s.comboKey, 1);
  add("foreground colour", s.foreground, 3);
  add("background colour", s.background, 3);
  add("direction", s.direction, 1);
  // Three bytes per colour, for every colour of every set.
  add("user colour sets", s.userColours, std::size_t{3} * kUserColourSets * kUserColoursPerSet);
  for (const ByteRange& r : s.reserved) add("reserved", r.offset, r.size);
  // The last two bytes of the block are the checksum; for a 48-byte block they are bytes 46 and
  // 47. A block shorter than two bytes gets no checksum entry.
  if (model.settingsBlock.length >= 2) add("checksum", model.settingsBlock.length - 2u, 2);
  // Fields are added in declaration order, not byte order. V540's FN mask at 6 is added after its
  // level records at 7, so the map must be sorted.
  std::sort(map.begin(), map.end(),
            [](const LayoutEntry& a, const LayoutEntry& b) { return a.offset < b.offset; });
  return map;
}

std::vector<LayoutEntry> HostMap(const MouseTables& tables) {
  const MouseHostLayout& h = tables.host;
  std::vector<LayoutEntry> map;
  const auto add = [&map](std::string_view name, std::size_t offset, std::size_t size) {
    if (offset != kNoField) map.push_back({name, offset, size});
  };
  // The pointer speed takes bytes 0 to 3, acceleration byte 4, and the double-click time bytes 5
  // to 8. The five reserved bytes then run from 9 to 13.
  add("pointer speed", h.pointerSpeed, 4);
  add("acceleration on", h.acceleration, 1);
  add("double-click time", h.doubleClick, 4);
  add("reserved", h.reserved, 5);
  add("basic colours", h.basicColours, 4 * static_cast<std::size_t>(h.basicColourCount));
  add("basic colour index", h.basicColourIndex, 4);
  std::sort(map.begin(), map.end(),
            [](const LayoutEntry& a, const LayoutEntry& b) { return a.offset < b.offset; });
  // Whatever lies past the last named field is reported as unused. kDesktopHost ends exactly at 46
  // and gets no such entry. kNoHost names nothing, so its whole 62 bytes become one unused entry.
  const std::size_t end = map.empty() ? 0 : map.back().offset + map.back().size;
  if (end < h.size) map.push_back({"unused", end, h.size - end});
  return map;
}

}  // namespace velkor
