// The contract's part for the dialogs beside the main window's own: light
// synchronisation, the function setup pages (hot key, repeat keys, macro
// manager, macro chooser, the macro insert pages) and the update window,
// with the pictures these windows load by fixed name.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "core/skins/skin_contract.h"

namespace velkor {

// Their entries, in a fixed order.
std::span<const SkinFileSpec> DialogSkinContract();

inline constexpr std::string_view kSkinSynchronizeFile = "skin_synchronize.ini";
inline constexpr std::string_view kSkinShortcutFile = "skin_shortcut.ini";
inline constexpr std::string_view kSkinFireButtonFile = "skin_fire_button.ini";
inline constexpr std::string_view kSkinFireKeyboardFile = "skin_fire_keyboard.ini";
inline constexpr std::string_view kSkinMacroManagerFile = "skin_macro_manager.ini";
inline constexpr std::string_view kSkinSelectMacroFile = "skin_select_macro.ini";
inline constexpr std::string_view kSkinMacroInsertFile = "skin_macro_insert.ini";
inline constexpr std::string_view kSkinMacroInsertDelayFile = "skin_macro_insert_delay.ini";
inline constexpr std::string_view kSkinUpdateHintFile = "skin_update_hint.ini";
inline constexpr std::string_view kSkinUpdateExeFile = "skin_update_exe.ini";

// Backgrounds of the macro manager's two number fields, each the size of
// its element ("Edit_Times", "Edit_Fixed_Delay").
inline constexpr std::string_view kMacroRepeatEditPicture = "Macro_RepeatEdit.bmp";
inline constexpr std::string_view kMacroDelayEditPicture = "Macro_DelayEdit.bmp";

// The pictures of the action list's device and action columns, drawn on
// the list's background colour.
enum class MacroListPicture {
  DeviceKeyboard,
  DeviceDelay,
  DeviceMouse,
  ActionDelay,
  ActionDown,
  ActionUp
};
inline constexpr std::array<std::string_view, 6> kMacroListPictureFiles = {
    "Macro_DeviceKeyboard.bmp", "Macro_DeviceDelay.bmp", "Macro_DeviceMouse.bmp",
    "Macro_ActionDelay.bmp",    "Macro_ActionDown.bmp",  "Macro_ActionUp.bmp"};
// Their size: they show when a column is at least this wide and a row at
// least this high.
inline constexpr int kMacroListPictureSize = 20;

}  // namespace velkor
