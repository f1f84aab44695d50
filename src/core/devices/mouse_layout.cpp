#include "core/devices/mouse_layout.h"

namespace velkor {

namespace {

// clang-format off
constexpr RgbColour kRed{255, 0, 0}, kOrange{255, 127, 0}, kYellow{255, 255, 0},
    kGreen{0, 255, 0}, kCyan{0, 255, 255}, kBlue{0, 0, 255}, kMagenta{255, 0, 255},
    kWhite{255, 255, 255};

// ---- V323 ----

constexpr StatusField kV323Status[] = {
    {.eventByte = 4, .offset = 48, .flag = false},  // sleep mode
    {.eventByte = 5, .offset = 2, .flag = true},    // lighting on
    {.eventByte = 6, .offset = 3, .flag = false},   // effect byte, bit 7 included
    {.eventByte = 7, .offset = 5, .flag = false},   // brightness
    {.eventByte = 8, .offset = 4, .flag = false},   // effect speed
    {.eventByte = 9, .offset = 47, .flag = false},  // lift-off distance
};

constexpr EffectColour kChosen = EffectColour::Chosen, kCycle = EffectColour::Cycle,
                       kDpi = EffectColour::DpiLevel;
constexpr LightingEffect kV323Effects[] = {
    {0, 127, kChosen, false},  // All light
    {1, 128, kChosen, true},   // Breathe
    {2, 246, kCycle, true},    // Breathe (Color)
    {3, 129, kCycle, true},    // Colorful cycle
    {4, 125, kChosen, true},   // Light trails
    {5, 247, kCycle, true},    // Light trails (Color)
    {6, 248, kDpi, false},     // DPI
    {7, 249, kDpi, true},      // DPI (Breathe)
};

constexpr DpiLevelDefault kV323Dpi[] = {
    {true, 800, kRed},     {true, 1600, kBlue},    {true, 3000, kGreen},
    {true, 4000, kMagenta}, {true, 5000, kYellow}, {false, 10000, kWhite},
};

constexpr RgbColour kBasicColours[] = {kRed, kOrange, kYellow, kGreen, kCyan, kBlue, kMagenta};

const MouseTables kV323{
    .settings = {.reportRate = 0, .dpiLevel = 1, .lightingOn = 2, .effect = 3,
                 .effectSpeed = 4, .brightness = 5, .colour = 6,
                 .dpiRecords = 9, .dpiRecordSize = 6, .dpiLevels = 6, .dpiUnit = 1,
                 .fnMask = 45, .angleSnapping = 46, .liftOff = 47, .sleepMode = 48,
                 .wakeUpMode = 49, .comboKey = 50},
    .status = kV323Status,
    .host = {.pointerSpeed = 0, .acceleration = 4, .doubleClick = 5, .reserved = 9,
             .basicColours = 14, .basicColourCount = 7, .basicColourIndex = 42},
    .dpiEntry = {.min = 50, .max = 19000, .step = 50, .roundUp = false},
    .effects = kV323Effects,
    .lightSyncEffects = {0, 1, 3, 4},
    .ledZones = 2,
    .defaults = {.reportRate = 1, .dpiLevel = 1, .lightingOn = 1, .effect = 2,
                 .effectSpeed = 3, .brightness = 3, .colour = kRed, .dpi = kV323Dpi,
                 .angleSnapping = 0, .liftOff = 1, .sleepMode = 0, .wakeUpMode = 0,
                 .comboKey = 1,
                 .pointerSpeed = 10, .acceleration = false, .doubleClick = 550,
                 .reserved = {3, 0, 0, 0, 0}, .basicColours = kBasicColours,
                 .basicColourIndex = 0,
                 .functions = {AssignItem::MouseBtnLeft, AssignItem::MouseBtnRight,
                               AssignItem::MouseBtnMid, AssignItem::MouseBtn4B,
                               AssignItem::MouseBtn5F, AssignItem::DpiInc, AssignItem::DpiDec,
                               AssignItem::KeyDisabled}},
};

// clang-format on

}  // namespace

const MouseTables* MouseTablesOf(const ModelInfo& model) {
  if (model.code == "V323") return &kV323;
  return nullptr;
}

}  // namespace velkor
