// The keyboard pages as data: for each element a page layout names, what it
// drives or shows. The page code (keyboard_pages.h) acts on the action and
// its index, never on the name, so a board whose skin says the same thing
// under other names needs only another table.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/skins/skin_contract_models.h"

namespace velkor {

enum class KeyboardPageAction : std::uint8_t {
  Decoration,  // a fixed text or picture, or a marker; nothing to drive
  // Performance page.
  KeyMode,             // radio, index 0 standard, 1 game mode
  RepeatDelay,         // slider 0..3, drawn reversed
  RepeatSpeed,         // slider 0..31
  RepeatDelayCaption,  // "Repeat Delay" and the value
  RepeatSpeedCaption,  // "Repeat Speed" and the value
  RepeatTest,          // an edit to try the key repeat in
  // Lighting page.
  Slot,                  // radio, index = lighting slot 0..3
  EffectMenu,            // the current effect's name; opens the effect menu
  Brightness,            // slider 1..4
  Speed,                 // slider 0..3, drawn reversed
  SpeedPart,             // the speed's captions: dark when the effect has no speed
  BasicColour,           // swatch, index = colour 0..6 of the current list
  ColourPart,            // the colour block's captions: dark without a colour
  TwoColour,             // swatch, index = colour 0..1 of the two-colour effect
  TwoColourCaption,      // text 168 and index + 1
  ColourChange,          // which of the two colours is edited
  ColourChannel,         // slider 0..255, index = red, green, blue
  ColourChannelCaption,  // "R", "G", "B" by index
  ColourEdit,            // the number edit of a channel
  ColourPanel,           // where the colour picker goes
  PicturePos,            // where the keyboard picture goes
  // Assignment page.
  MacroButton,  // index = programmable key
  MacroLabel,   // the key's function text
  GameMode,     // radio, index 0 on, 1 off
  GameOption,   // check; its bit comes from the board's option list
  // Keyboard picture.
  Key,        // index = key position
  Indicator,  // index = indicator (preview order)
};

struct KeyboardPageBinding {
  std::string_view element;
  KeyboardPageAction action;
  int index = 0;
};

// Every element of a keyboard layout (performance, backlight, both
// assignment pages, the picture) in the layout's order; empty for other
// layouts.
std::span<const KeyboardPageBinding> KeyboardPageBindings(ModelSkinLayout layout);
// The binding of one element of a layout.
std::optional<KeyboardPageBinding> FindKeyboardBinding(ModelSkinLayout layout,
                                                       std::string_view element);

}  // namespace velkor
