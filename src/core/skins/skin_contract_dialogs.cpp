/*
 * Holds constant element tables for ten dialog skin files, listed in kDialogFiles and handed out
 * by DialogSkinContract. skin_contract.cpp appends them after the main window's files. The text
 * ids are named once at the top and shared among the tables, while captions filled at run time
 * carry -1. Some element names recur in several files with a different kind or text. This holds up
 * because each file's elements are looked up only within that file.
 */
#include "core/skins/skin_contract_dialogs.h"

namespace velkor {
namespace {

using K = SkinElementKind;

// Titles the keyboard repeat page, and kTextMouseClick titles the mouse one; the two repeat pages
// differ in no other text.
constexpr int kTextKeyboardKeys = 17;
constexpr int kTextMouseClick = 18;
// Title of the hot-key page.
constexpr int kTextComboKey = 19;
// Titles of the macro manager and of the macro chooser.
constexpr int kTextMacroManager = 54;
constexpr int kTextSelectMacro = 55;
// kTextOk, kTextCancel and kTextSave have the same values in skin_contract.cpp. kTextCancel,
// kTextSlow and kTextFast match skin_contract_models.cpp. Each file keeps its own copy, so a
// changed id must change everywhere.
constexpr int kTextOk = 80;
constexpr int kTextCancel = 82;
// The light-sync page, the macro manager and both insert pages put the save text on their Ok
// button. The hot-key, repeat and chooser pages use kTextOk instead.
constexpr int kTextSave = 83;
// End labels of the light-sync speed slider, at 10 points and not bold.
constexpr int kTextSlow = 98;
constexpr int kTextFast = 99;
constexpr int kTextBasicColour = 109;
constexpr int kTextEffect = 110;
constexpr int kTextBrightness = 111;
constexpr int kTextDim = 112;
constexpr int kTextBright = 113;
constexpr int kTextSpeed = 114;
constexpr int kTextPreview = 115;
// Captions of the macro manager's two record-mode radio buttons.
constexpr int kTextStartRecordBefore = 142;
constexpr int kTextStartRecordAfter = 143;
// The insert-delay page's one fixed text, on its "Insert_Delay" caption. In the macro manager, an
// element of the same name is a button with no text.
constexpr int kTextInsertDelay = 144;
// Label of the macro manager's macro-name field.
constexpr int kTextAssignMacro = 158;
// Label above the action list and its record toggle.
constexpr int kTextKeyCombination = 159;
// Captions of the three delay radio buttons, used the same way by the macro manager and the insert
// page.
constexpr int kTextRecordDelay = 160;
constexpr int kTextWithoutDelay = 161;
constexpr int kTextDelay = 162;
// Shared by the macro manager's playback options and the chooser's repeat options, although the
// two use different element names for them.
constexpr int kTextRepeat = 163;
constexpr int kTextRepeatUntilPress = 164;
constexpr int kTextRepeatUntilRelease = 165;
// kTextButton to kTextTimesHint are shared word for word by the mouse and keyboard repeat pages.
// The two hint texts are 9-point, not bold, and wrap.
constexpr int kTextButton = 171;
constexpr int kTextRepeatSpeed = 172;
constexpr int kTextFrequency = 173;
constexpr int kTextSpeedHint = 174;
constexpr int kTextTimesHint = 175;
// Label of the hot-key page's single-key field. kTextNone goes on its None box, while the Ctrl,
// Shift, Alt and Win+ boxes have no text id.
constexpr int kTextSingleKey = 177;
constexpr int kTextNone = 181;
// Also used by the main window's Light Sync button in skin_contract.cpp, there at 14 points. The
// page it titles has 29 grid radio buttons named "[row][column]": rows 0 to 2 hold eight each and
// row 3 holds five.
constexpr int kTextLightSync = 182;
// Labels of the macro manager's option groups: playback, macro list, delay time and record mode.
constexpr int kTextPlaybackOption = 184;
constexpr int kTextMacroSelect = 185;
constexpr int kTextDelayTime = 186;
constexpr int kTextRecordMode = 187;
// Headers of the action list's four columns, at 9 points bold. Each column is placed by a hidden
// Position marker, from which only the left edge and width are read.
constexpr int kTextColumnNo = 188;
constexpr int kTextColumnDevice = 189;
constexpr int kTextColumnAction = 190;
constexpr int kTextColumnKey = 191;
// The chooser's "Caption Macro Select" takes this text, while the manager's caption of the same
// name takes kTextMacroSelect.
constexpr int kTextSelectFromList = 193;
// Text of "BUTTON_Start_Record" on both the macro manager and the insert page.
constexpr int kTextStart = 194;
// Title of both update pages.
constexpr int kTextUpdateTitle = 209;
// Texts of the update progress page: path label, close button and the wrapping warning caption.
// kTextUpdate is the list page's Update button.
constexpr int kTextLocalPath = 212;
constexpr int kTextClose = 213;
constexpr int kTextUpdate = 216;
constexpr int kTextUpdateWarning = 254;

// Captions the window fills at run time (a name, a number, "R:") carry -1;
// so do the three light-sync captions whose text is "[???]": those are
// left out of the set.
constexpr SkinElementSpec kSynchronize[] = {
    {"Caption Title", K::Caption, kTextLightSync, 16, true},
    {"Exit", K::Button},
    {"Ok", K::Button, kTextSave, 10, true},
    {"Cancel", K::Button, kTextCancel, 10, true},
    {"Device Icon Keyboard", K::CheckBox},
    {"Device Icon Mouse", K::CheckBox},
    {"Device Icon MousePad", K::CheckBox},
    {"Device Icon Headset", K::CheckBox},
    {"Device Icon Speaker", K::CheckBox},
    {"Device Icon Chassis", K::CheckBox},
    {"Device Icon Fan", K::CheckBox},
    {"Device Icon Hub", K::CheckBox},
    {"Light Effect Caption", K::Caption, kTextEffect, 12},
    {"Light Effect Select", K::Button},
    {"Led RGB Mode", K::RadioButton},
    {"Led Single Mode", K::RadioButton},
    {"Light Speed Caption", K::Caption, kTextSpeed, 12},
    {"Light Speed Slow Caption", K::Caption, kTextSlow, 10},
    {"Light Speed TrackBar", K::Slider},
    {"Light Speed Fast Caption", K::Caption, kTextFast, 10},
    {"Light Bright Caption", K::Caption, kTextBrightness, 12},
    {"Light Bright Off Caption", K::Caption, kTextDim, 10},
    {"Light Bright TrackBar", K::Slider},
    {"Light Bright Bright Caption", K::Caption, kTextBright, 10},
    {"standard color", K::RadioButton},
    {"custom color", K::RadioButton},
    {"color_select", K::Position},
    {"color_select_bar", K::Position},
    {"Color Preview R Caption", K::Caption},
    {"red", K::Slider},
    {"red_caption", K::Spin},
    {"red_edit", K::EditPlace},
    {"Color Preview G Caption", K::Caption},
    {"green", K::Slider},
    {"green_caption", K::Spin},
    {"green_edit", K::EditPlace},
    {"Color Preview B Caption", K::Caption},
    {"blue", K::Slider},
    {"blue_caption", K::Spin},
    {"blue_edit", K::EditPlace},
    {"Caption current color", K::Caption, kTextPreview, 10},
    {"current color", K::Swatch},
    {"rgb_edit", K::Caption},
    {"Caption UserDef", K::Caption, kTextBasicColour, 12},
    {"UserDef1", K::Swatch},
    {"UserDef2", K::Swatch},
    {"UserDef3", K::Swatch},
    {"UserDef4", K::Swatch},
    {"UserDef5", K::Swatch},
    {"UserDef6", K::Swatch},
    {"UserDef7", K::Swatch},
    {"UserDef8", K::Swatch},
    {"UserDef9", K::Swatch},
    {"AppendToUser", K::Button},
    {"[0][0]", K::RadioButton},
    {"[0][1]", K::RadioButton},
    {"[0][2]", K::RadioButton},
    {"[0][3]", K::RadioButton},
    {"[0][4]", K::RadioButton},
    {"[0][5]", K::RadioButton},
    {"[0][6]", K::RadioButton},
    {"[0][7]", K::RadioButton},
    {"[1][0]", K::RadioButton},
    {"[1][1]", K::RadioButton},
    {"[1][2]", K::RadioButton},
    {"[1][3]", K::RadioButton},
    {"[1][4]", K::RadioButton},
    {"[1][5]", K::RadioButton},
    {"[1][6]", K::RadioButton},
    {"[1][7]", K::RadioButton},
    {"[2][0]", K::RadioButton},
    {"[2][1]", K::RadioButton},
    {"[2][2]", K::RadioButton},
    {"[2][3]", K::RadioButton},
    {"[2][4]", K::RadioButton},
    {"[2][5]", K::RadioButton},
    {"[2][6]", K::RadioButton},
    {"[2][7]", K::RadioButton},
    {"[3][0]", K::RadioButton},
    {"[3][1]", K::RadioButton},
    {"[3][2]", K::RadioButton},
    {"[3][3]", K::RadioButton},
    {"[3][4]", K::RadioButton},
    {"Led Setup Caption", K::Caption, -1, 12, false, true},
    {"Led RGB Mode Caption", K::Caption, -1, 12, false, true},
    {"Led Single Mode Caption", K::Caption, -1, 12, false, true},
};

// The hot-key page: a box per modifier (their captions are the key names
// themselves, the same in every language) and the key field.
constexpr SkinElementSpec kShortcut[] = {
    {"Caption Title", K::Caption, kTextComboKey, 16, true},
    {"Exit", K::Button},
    {"None", K::CheckBox, kTextNone, 10, true},
    {"Ctrl", K::CheckBox},
    {"Shift", K::CheckBox},
    {"Alt", K::CheckBox},
    {"Win+", K::CheckBox},
    {"Caption Single Key", K::Caption, kTextSingleKey, 10, true},
    {"Single Key", K::EditPlace},
    {"Ok", K::Button, kTextOk, 10, true},
    {"Cancel", K::Button, kTextCancel, 10, true},
};

// The repeat pages: the mouse one chooses its button from a menu, the
// keyboard one captures a key in a field at the same place.
constexpr SkinElementSpec kFireButton[] = {
    {"Caption Title", K::Caption, kTextMouseClick, 16, true},
    {"Exit", K::Button},
    {"Button Caption", K::Caption, kTextButton, 10, true},
    {"btn", K::Button},
    {"Speed Caption", K::Caption, kTextRepeatSpeed, 10, true},
    {"speed", K::EditPlace},
    {"Speed Hint Caption", K::Caption, kTextSpeedHint, 9, false, false, true},
    {"Times Caption", K::Caption, kTextFrequency, 10, true},
    {"times", K::EditPlace},
    {"Times Hint Caption", K::Caption, kTextTimesHint, 9, false, false, true},
    {"Ok", K::Button, kTextOk, 10, true},
    {"Cancel", K::Button, kTextCancel, 10, true},
};

// Same as kFireButton except for the title text and "btn". Here "btn" is an edit place that
// captures a key rather than a button opening a menu.
constexpr SkinElementSpec kFireKeyboard[] = {
    {"Caption Title", K::Caption, kTextKeyboardKeys, 16, true},
    {"Exit", K::Button},
    {"Button Caption", K::Caption, kTextButton, 10, true},
    {"btn", K::EditPlace},
    {"Speed Caption", K::Caption, kTextRepeatSpeed, 10, true},
    {"speed", K::EditPlace},
    {"Speed Hint Caption", K::Caption, kTextSpeedHint, 9, false, false, true},
    {"Times Caption", K::Caption, kTextFrequency, 10, true},
    {"times", K::EditPlace},
    {"Times Hint Caption", K::Caption, kTextTimesHint, 9, false, false, true},
    {"Ok", K::Button, kTextOk, 10, true},
    {"Cancel", K::Button, kTextCancel, 10, true},
};

// The macro manager. One record toggle ("BUTTON_Start_Record", START and
// STOP) stands for the separate start and stop buttons, and the delay
// radio group for the record-delays box, so those are left out. The list
// columns and the item height are hidden markers outside the lists: only
// their left edges, widths and heights are read. The insert page is laid
// at the top-left corner of "Page Insert Option", over the playback
// options, and has the options frame's size.
constexpr SkinElementSpec kMacroManager[] = {
    {"Caption Title", K::Caption, kTextMacroManager, 16, true},
    {"Exit", K::Button},
    {"Caption Macro Select", K::Caption, kTextMacroSelect, 10, true},
    {"Macro_Select", K::Button},
    {"BUTTON_List_MacroName", K::EditPlace},
    {"BUTTON_List_MacroName ItemHeight", K::Position},
    {"Caption Macro Name", K::Caption, kTextAssignMacro, 10, true},
    {"Edit_Macro_Name", K::EditPlace},
    {"BUTTON_New", K::Button},
    {"BUTTON_Copy", K::Button},
    {"BUTTON_Delete", K::Button},
    {"BUTTON_ImportMacro", K::Button},
    {"BUTTON_ExportMacro", K::Button},
    {"Caption Macro Data", K::Caption, kTextKeyCombination, 10, true},
    {"BUTTON_Start_Record", K::CheckBox, kTextStart, 10, true},
    {"Caption Key SeqEx NO", K::Caption, kTextColumnNo, 9, true},
    {"Caption Key SeqEx Device", K::Caption, kTextColumnDevice, 9, true},
    {"Caption Key SeqEx Action", K::Caption, kTextColumnAction, 9, true},
    {"Caption Key SeqEx Key", K::Caption, kTextColumnKey, 9, true},
    {"BUTTON_List_key_sequence_ex", K::EditPlace},
    {"BUTTON_List_key_sequence_ex_No", K::Position},
    {"BUTTON_List_key_sequence_ex_Device", K::Position},
    {"BUTTON_List_key_sequence_ex_Action", K::Position},
    {"BUTTON_List_key_sequence_ex_Key", K::Position},
    {"Insert_Delay", K::Button},
    {"Macro_Item_Insert", K::CheckBox},
    {"Macro_Item_Up", K::Button},
    {"Macro_Item_Down", K::Button},
    {"Macro_Item_Delete", K::Button},
    {"Macro_Item_Delete_All", K::Button},
    {"Caption Insert Option", K::Caption, kTextPlaybackOption, 10, true},
    {"Page Insert Option", K::Position},
    {"BUTTON_LoopTimes", K::RadioButton},
    {"Caption Edit Times", K::Caption, kTextRepeat, 10},
    {"Edit_Times", K::EditPlace},
    {"BUTTON_LoopTimes_Until_Press", K::RadioButton},
    {"Caption BUTTON_LoopTimes_Until_Press", K::Caption, kTextRepeatUntilPress, 10},
    {"BUTTON_LoopTimes_Until_Release", K::RadioButton},
    {"Caption BUTTON_LoopTimes_Until_Release", K::Caption, kTextRepeatUntilRelease, 10},
    {"Caption Delay Time", K::Caption, kTextDelayTime, 10, true},
    {"BUTTON_Delay_ON", K::RadioButton},
    {"Caption Delay On", K::Caption, kTextRecordDelay, 10},
    {"BUTTON_Delay_OFF", K::RadioButton},
    {"Caption Delay Off", K::Caption, kTextWithoutDelay, 10},
    {"BUTTON_Delay_ON_FIXED", K::RadioButton},
    {"Caption Delay Fixed", K::Caption, kTextDelay, 10},
    {"Edit_Fixed_Delay", K::EditPlace},
    {"Caption Edit Delay", K::Caption},
    {"Caption Record Mode", K::Caption, kTextRecordMode, 10, true},
    {"Record Before", K::RadioButton},
    {"Caption Record Before", K::Caption, kTextStartRecordBefore, 10},
    {"Record After", K::RadioButton},
    {"Caption Record After", K::Caption, kTextStartRecordAfter, 10},
    {"Ok", K::Button, kTextSave, 10, true},
    {"Cancel", K::Button, kTextCancel, 10, true},
    {"Macro Select", K::Button, -1, 0, false, true},
    {"BUTTON_Record_Start", K::Button, -1, 0, false, true},
    {"BUTTON_Record_Stop", K::Button, -1, 0, false, true},
    {"BUTTON_Delay_ON_OFF", K::CheckBox, -1, 0, false, true},
};

// The macro chooser: the manager's lists, fields and options stay hidden
// there, so the page leaves them out.
constexpr SkinElementSpec kSelectMacro[] = {
    {"Caption Title", K::Caption, kTextSelectMacro, 16, true},
    {"Exit", K::Button},
    {"Caption Macro Select", K::Caption, kTextSelectFromList, 10, true},
    {"Macro Select", K::Button},
    {"Repeat Times", K::RadioButton},
    {"Caption Repeat Times", K::Caption, kTextRepeat, 10},
    {"Repeat Always", K::RadioButton},
    {"Caption Repeat Always", K::Caption, kTextRepeatUntilPress, 10},
    {"Repeat Break", K::RadioButton},
    {"Caption Repeat Break", K::Caption, kTextRepeatUntilRelease, 10},
    {"Ok", K::Button, kTextOk, 10, true},
    {"Cancel", K::Button, kTextCancel, 10, true},
    {"Macro_Select", K::Button, -1, 0, false, true},
    {"BUTTON_List_MacroName", K::EditPlace, -1, 0, false, true},
    {"BUTTON_List_key_sequence_ex", K::EditPlace, -1, 0, false, true},
    {"Edit_Macro_Name", K::EditPlace, -1, 0, false, true},
    {"Edit_Times", K::EditPlace, -1, 0, false, true},
    {"Edit_Fixed_Delay", K::EditPlace, -1, 0, false, true},
};

// The insert pages sit inside the manager's options frame: no title and
// no close button of their own. The mode button shows the chosen insert
// mode's name.
constexpr SkinElementSpec kMacroInsert[] = {
    {"Insert Mode Select", K::Button},
    {"BUTTON_Start_Record", K::CheckBox, kTextStart, 10, true},
    {"BUTTON_Delay_ON", K::RadioButton},
    {"Caption Delay On", K::Caption, kTextRecordDelay, 10},
    {"BUTTON_Delay_OFF", K::RadioButton},
    {"Caption Delay Off", K::Caption, kTextWithoutDelay, 10},
    {"BUTTON_Delay_ON_FIXED", K::RadioButton},
    {"Caption Delay Fixed", K::Caption, kTextDelay, 10},
    {"Edit_Fixed_Delay", K::EditPlace},
    {"Caption Edit Delay", K::Caption},
    {"Ok", K::Button, kTextSave, 10, true},
    {"Cancel", K::Button, kTextCancel, 10, true},
};

// The delay-only insert page: the mode button, a fixed-delay field with its caption, and Save and
// Cancel. Like the other insert page, it has no title and no Exit.
constexpr SkinElementSpec kMacroInsertDelay[] = {
    {"Insert Mode Select", K::Button},      {"Insert_Delay", K::Caption, kTextInsertDelay, 10},
    {"Edit_Fixed_Delay", K::EditPlace},     {"Caption Edit Delay", K::Caption},
    {"Ok", K::Button, kTextSave, 10, true}, {"Cancel", K::Button, kTextCancel, 10, true},
};

// The update window's list page. No online source is part of the system,
// so the "Download" button is left out.
constexpr SkinElementSpec kUpdateHint[] = {
    {"Caption Title", K::Caption, kTextUpdateTitle, 16, true},
    {"Exit", K::Button},
    {"DeviceSel1", K::CheckBox},
    {"DeviceSel2", K::CheckBox},
    {"DeviceSel3", K::CheckBox},
    {"DeviceSel4", K::CheckBox},
    {"DeviceSel5", K::CheckBox},
    {"DeviceSel6", K::CheckBox},
    {"DeviceSel7", K::CheckBox},
    {"DeviceSel8", K::CheckBox},
    {"DeviceSel9", K::CheckBox},
    {"DeviceSel10", K::CheckBox},
    {"Update", K::Button, kTextUpdate, 10, true},
    {"Cancel", K::Button, kTextCancel, 10, true},
    {"Download", K::Button, -1, 0, false, true},
};

// The update window's progress page.
constexpr SkinElementSpec kUpdateExe[] = {
    {"Caption Title", K::Caption, kTextUpdateTitle, 16, true},
    {"Exit", K::Button},
    {"Caption Path", K::Caption, kTextLocalPath, 10, true},
    {"local file name", K::EditPlace},
    {"Borwse", K::Button},
    {"Caption Download FileName", K::Caption},
    {"ProgressBar", K::ProgressBar},
    {"Caption State", K::Caption},
    {"Caption Hint", K::Caption, kTextUpdateWarning, 10, true, false, true},
    {"Close", K::Button, kTextClose, 10, true},
};

// Ten files, each with its own table. SkinContract gives them in this order, after the main
// window's six.
constexpr SkinFileSpec kDialogFiles[] = {
    {kSkinSynchronizeFile, kSynchronize},   {kSkinShortcutFile, kShortcut},
    {kSkinFireButtonFile, kFireButton},     {kSkinFireKeyboardFile, kFireKeyboard},
    {kSkinMacroManagerFile, kMacroManager}, {kSkinSelectMacroFile, kSelectMacro},
    {kSkinMacroInsertFile, kMacroInsert},   {kSkinMacroInsertDelayFile, kMacroInsertDelay},
    {kSkinUpdateHintFile, kUpdateHint},     {kSkinUpdateExeFile, kUpdateExe},
};

}  // namespace

// The span views a static array, so it stays valid for the program's life.
std::span<const SkinFileSpec> DialogSkinContract() { return kDialogFiles; }

}  // namespace velkor
