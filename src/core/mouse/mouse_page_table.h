// The mouse pages as data: for each element a mouse layout names, what it
// drives or shows. The page code (mouse_page_view.h) acts on the action and
// its index, never on the name, so a mouse whose skin says the same thing
// under other names needs only another table.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/mouse/mouse_layout.h"
#include "core/skins/skin_contract_models.h"

namespace velkor {

enum class MousePageAction : std::uint8_t {
  Decoration,  // a fixed text, or a caption the window numbers itself
  // Performance page.
  DpiLevel,       // radio, index = DPI level
  DpiEdit,        // the edit over a DPI level, index = level
  LevelCount,     // "DPI Level Select": the level count; opens its menu
  Click,          // double-click slider 0..10, reversed
  CursorSpeed,    // pointer speed slider -5..5
  Acceleration,   // check
  ReportRate,     // slider 0..3, reversed
  Calibration,    // opens the calibration window
  LiftOff,        // radio, index = 0 Auto, 1 Low, 2 High
  AngleSnapping,  // slider 0..4
  SnappingStep,   // the caption of a snapping step, index = step 1..4
  SleepMode,      // radio, index = 0 Normal, 1 Extend
  WakeUpMode,     // radio, index = 0 Move, 1 Move & Click
  // Lighting page.
  LightingOn,            // check
  EffectMenu,            // the current effect's name; opens the effect menu
  Speed,                 // effect speed slider 0..3, reversed
  SpeedPart,             // the speed's captions: dark without speed
  Brightness,            // slider 0..3
  BrightnessPart,        // the brightness's captions
  BasicColour,           // swatch, index = basic colour 0..6
  ColourPart,            // the colour block's captions: dark without colour
  ColourChannelCaption,  // "R", "G", "B" by index
  ColourEdit,            // the number edit of a channel, index = channel
  ColourPanel,           // where the colour picker goes
  LedZone,               // the LED preview, index = zone
  LayerPart,             // the foreground/background block's captions
  Foreground,            // swatch
  Background,            // swatch
  UserColour,            // swatch, index = set * 16 + colour
  Direction,             // radio, index = direction 0/1
  // Assignment page.
  FnLayer,   // "Key Caption": the check that shows the FN layer
  Button,    // "Btn1".."Btn8", index = button 0..7
  ComboKey,  // check: the device's key combinations
};

struct MousePageBinding {
  std::string_view element;
  MousePageAction action;
  int index = 0;
};

// Every element of a mouse layout (the performance, lighting and
// assignment pages of the mice and the wheel device) in the layout's
// order; empty for other layouts.
std::span<const MousePageBinding> MousePageBindings(ModelSkinLayout layout);
// The binding of one element of a layout.
std::optional<MousePageBinding> FindMouseBinding(ModelSkinLayout layout, std::string_view element);

}  // namespace velkor
