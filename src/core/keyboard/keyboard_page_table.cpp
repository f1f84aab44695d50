/*
 * Maps each element name of a keyboard skin layout to a page action and an index, so the page code
 * can act on elements without knowing their names. For the picture layout the candidate bindings
 * come from the key-position and indicator name lists. Every other layout draws on the one fixed
 * table of page elements. Each layout's list is then filtered through the elements its file
 * declares, keeping that file's order. KeyboardPageBindings builds the lists for all keyboard
 * layouts once, on its first call, and FindKeyboardBinding searches the list of one layout.
 */
#include "core/keyboard/keyboard_page_table.h"

#include <array>
#include <map>
#include <vector>

#include "core/keyboard/keyboard_picture.h"

namespace velkor {

namespace {

using A = KeyboardPageAction;

// The keyboards' element names; the layouts pick what their files have.
constexpr KeyboardPageBinding kPageElements[] = {
    // Performance.
    {"Key Mode Caption", A::Decoration},
    {"Key Std Mode", A::KeyMode, 0},
    {"Key Std Mode Caption", A::Decoration},
    {"Key Game Mode", A::KeyMode, 1},
    {"Key Game Mode Caption", A::Decoration},
    {"Repeat Delay Caption", A::RepeatDelayCaption},
    {"Repeat Delay", A::RepeatDelay},
    {"Slow Caption", A::Decoration},
    {"Fast Caption", A::Decoration},
    {"Repeat Speed Caption", A::RepeatSpeedCaption},
    {"Repeat Speed", A::RepeatSpeed},
    {"Repeat Speed Slow Caption", A::Decoration},
    {"Repeat Speed Fast Caption", A::Decoration},
    {"Test Repeat Caption", A::Decoration},
    {"Repeat Delay Test", A::RepeatTest},
    // Lighting.
    {"LightEffect1", A::Slot, 0},
    {"LightEffect2", A::Slot, 1},
    {"LightEffect3", A::Slot, 2},
    {"LightEffect4", A::Slot, 3},
    {"Backlight Effect Caption", A::Decoration},
    {"Backlight Effect", A::EffectMenu},
    {"Brightness Caption", A::Decoration},
    {"Brightness", A::Brightness},
    {"Brightness Dark Caption", A::Decoration},
    {"Brightness Light Caption", A::Decoration},
    {"Speed Caption", A::SpeedPart},
    {"Speed", A::Speed},
    {"Speed Slow Caption", A::SpeedPart},
    {"Speed Fast Caption", A::SpeedPart},
    {"Basic Color Caption", A::ColourPart},
    {"Basic Color1", A::BasicColour, 0},
    {"Basic Color2", A::BasicColour, 1},
    {"Basic Color3", A::BasicColour, 2},
    {"Basic Color4", A::BasicColour, 3},
    {"Basic Color5", A::BasicColour, 4},
    {"Basic Color6", A::BasicColour, 5},
    {"Basic Color7", A::BasicColour, 6},
    {"Color Preview Caption", A::ColourPart},
    {"Color Preview R Caption", A::ColourChannelCaption, 0},
    {"Color Preview R", A::ColourChannel, 0},
    {"Color Preview Edit R", A::ColourEdit, 0},
    {"Color Preview G Caption", A::ColourChannelCaption, 1},
    {"Color Preview G", A::ColourChannel, 1},
    {"Color Preview Edit G", A::ColourEdit, 1},
    {"Color Preview B Caption", A::ColourChannelCaption, 2},
    {"Color Preview B", A::ColourChannel, 2},
    {"Color Preview Edit B", A::ColourEdit, 2},
    {"Color Select Panel", A::ColourPanel, 0},
    {"Color Select Panel1", A::ColourPanel, 1},
    {"Basic Color A1", A::TwoColour, 0},
    {"Basic Color A2", A::TwoColour, 1},
    {"Basic Color A1 Caption", A::TwoColourCaption, 0},
    {"Basic Color A2 Caption", A::TwoColourCaption, 1},
    {"Color Change", A::ColourChange},
    {"Keyboard Pos", A::PicturePos},
    // Assignment.
    {"Macro Button Caption", A::Decoration},
    {"Macro Button1", A::MacroButton, 0},
    {"Macro Button2", A::MacroButton, 1},
    {"Macro Button3", A::MacroButton, 2},
    {"Macro Button4", A::MacroButton, 3},
    {"Macro Button5", A::MacroButton, 4},
    {"Macro Button6", A::MacroButton, 5},
    {"Macro Button7", A::MacroButton, 6},
    {"Macro Button8", A::MacroButton, 7},
    {"MacroLabel1", A::MacroLabel, 0},
    {"MacroLabel2", A::MacroLabel, 1},
    {"MacroLabel3", A::MacroLabel, 2},
    {"MacroLabel4", A::MacroLabel, 3},
    {"MacroLabel5", A::MacroLabel, 4},
    {"MacroLabel6", A::MacroLabel, 5},
    {"MacroLabel7", A::MacroLabel, 6},
    {"MacroLabel8", A::MacroLabel, 7},
    {"G Mode Function Caption", A::Decoration},
    {"G Mode On", A::GameMode, 0},
    {"G Mode On Caption", A::Decoration},
    {"G Mode Off", A::GameMode, 1},
    {"G Mode Off Caption", A::Decoration},
    {"G Mode Option Dis Alt_Tab", A::GameOption},
    {"G Mode Option Dis Alt_F4", A::GameOption},
    {"G Mode Option Dis Shift_Tab", A::GameOption},
    {"G Mode Option Dis win", A::GameOption},
    {"G Mode Option Swap Macro", A::GameOption},
    {"G Mode Option Swap WASD", A::GameOption},
    {"G Mode Option Swap LWin Alt", A::GameOption},
};

// Only these layouts get a table. A layout's position here is also the slot of its cached list in
// KeyboardPageBindings, so the two must stay in step.
constexpr ModelSkinLayout kKeyboardLayouts[] = {
    ModelSkinLayout::KeyboardPerformance, ModelSkinLayout::KeyboardBacklight,
    ModelSkinLayout::KeyboardAssignment4, ModelSkinLayout::KeyboardAssignment8,
    ModelSkinLayout::KeyboardPicture};

// Builds one layout's bindings. The candidates go into a map by name, and the layout's own element
// list then picks from it in the layout's order.
std::vector<KeyboardPageBinding> BindingsOf(ModelSkinLayout layout) {
  // Keyed by element name, so a later insert under the same name replaces the earlier binding.
  std::map<std::string_view, KeyboardPageBinding> known;
  if (layout == ModelSkinLayout::KeyboardPicture) {
    const auto keys = KeyPositionNames();
    // A key's index is its place in KeyPositionNames, which is the key-position order the preview
    // arrays use.
    for (std::size_t i = 0; i < keys.size(); ++i)
      known[keys[i]] = {keys[i], A::Key, static_cast<int>(i)};
    // The Enter key's second half counts as the Enter key.
    const std::optional<int> enter = KeyPositionOf("KEY_ENTER");
    // The partner element shares Enter's position, so it follows Enter's selection and colour. If
    // "KEY_ENTER" were ever missing from the names, it would fall back to position 0.
    known[kKeyEnterPartner] = {kKeyEnterPartner, A::Key, enter.value_or(0)};
    // Indicators are inserted after the keys, so an indicator name equal to a key name would
    // replace that key's binding.
    const auto leds = IndicatorNames();
    for (std::size_t i = 0; i < leds.size(); ++i)
      known[leds[i]] = {leds[i], A::Indicator, static_cast<int>(i)};
  } else {
    // All non-picture layouts draw on the same table; each one keeps only the names its own file
    // declares.
    for (const KeyboardPageBinding& b : kPageElements) known[b.element] = b;
  }
  std::vector<KeyboardPageBinding> out;
  // The output follows the layout's element order. Names with no binding are skipped, and a name
  // listed twice in the layout yields two bindings.
  for (const SkinElementSpec& e : ModelLayoutElements(layout)) {
    if (auto it = known.find(e.name); it != known.end()) out.push_back(it->second);
  }
  return out;
}

}  // namespace

// The static local is built once, on the first call, and C++ makes that initialisation
// thread-safe. The returned span points into these static vectors and stays valid for the
// program's lifetime.
std::span<const KeyboardPageBinding> KeyboardPageBindings(ModelSkinLayout layout) {
  static const auto tables = [] {
    std::array<std::vector<KeyboardPageBinding>, std::size(kKeyboardLayouts)> t;
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = BindingsOf(kKeyboardLayouts[i]);
    return t;
  }();
  for (std::size_t i = 0; i < std::size(kKeyboardLayouts); ++i) {
    if (kKeyboardLayouts[i] == layout) return tables[i];
  }
  // Any layout not in kKeyboardLayouts gets an empty span.
  return {};
}

// A linear scan of the layout's cached bindings that returns the first one with this exact name.
// The result is nullopt for unknown names and for non-keyboard layouts.
std::optional<KeyboardPageBinding> FindKeyboardBinding(ModelSkinLayout layout,
                                                       std::string_view element) {
  for (const KeyboardPageBinding& b : KeyboardPageBindings(layout)) {
    if (b.element == element) return b;
  }
  return std::nullopt;
}

}  // namespace velkor
