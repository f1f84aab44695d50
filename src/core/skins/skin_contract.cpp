/*
 * Lays out the skin elements of the program's own six window files as constant tables, then joins
 * them with the dialog and model tables into one list. SkinContract builds that list on its first
 * call and keeps it; FindSkinFileSpec and FindSkinElementSpec search it by exact name. The braces
 * of each spec fill name, kind, text id, point size, bold, omitted and wrap, in that order. So a
 * sixth field of true marks an element omitted, and a seventh marks a wrapping caption.
 */
#include "core/skins/skin_contract.h"

#include <array>
#include <vector>

#include "core/skins/skin_contract_dialogs.h"
#include "core/skins/skin_contract_models.h"

namespace velkor {
namespace {

using K = SkinElementKind;

// Fixed caption texts the windows use.
constexpr int kTextLanguageName = 1;
// kTextOk, kTextCancel and kTextSave have the same values in skin_contract_dialogs.cpp, and
// kTextCancel also in skin_contract_models.cpp. Each file keeps its own copy, so a changed id must
// be changed in every one.
constexpr int kTextOk = 80;
constexpr int kTextApply = 81;
constexpr int kTextSave = 83;
constexpr int kTextCancel = 82;
constexpr int kTextReset = 84;
// Gives all five profile manager buttons, "Profile1_1" to "Profile5_1", one and the same text.
constexpr int kTextProfile = 86;
constexpr int kTextResetDefault = 90;
// Import and Export captions appear on the main window at 12 points. The profile manager's own
// Import and Export buttons carry no fixed text.
constexpr int kTextImport = 166;
constexpr int kTextExport = 167;
constexpr int kTextLightSync = 182;
// Used twice: on the main window's 10-point management button and as the 16-point title of the
// profile manager.
constexpr int kTextProfileManager = 198;
constexpr int kTextProfileList = 199;
constexpr int kTextProfileItem = 200;
constexpr int kTextProfileName = 201;
constexpr int kTextLinkProgram = 202;
// Goes on the main window's only wrapping caption, so at 14 points bold its text must fit the
// element's height at the element's width.
constexpr int kTextUnsupportedFirmware = 265;
constexpr int kTextLinkedProfile = 286;
// Text of "Update Button"; the "Update Tool" button beside it has no fixed text.
constexpr int kTextFirmwareUpdate = 287;

// The main window's frame around the model pages. The device name shows
// on "Device Select Popup" and the versions on "SW/FW Version", so the
// duplicate captions are left out.
constexpr SkinElementSpec kMain[] = {
    {"Min", K::Button},
    {"Exit", K::Button},
    {"Help", K::Button},
    {"Language", K::Button, kTextLanguageName, 10, true},
    {"Page Caption", K::Caption},
    {"Prev Device Page", K::Button},
    {"Device Select Popup", K::Button},
    {"Next Device Page", K::Button},
    {"Not Support Caption", K::Caption, kTextUnsupportedFirmware, 14, true, false, true},
    {"Update Tool", K::Button},
    {"Update Button", K::Button, kTextFirmwareUpdate, 14, true},
    {"Page1", K::RadioButton},
    {"Page2", K::RadioButton},
    {"Page3", K::RadioButton},
    {"Page4", K::RadioButton},
    {"Page Pos", K::Position},
    {"Device Image", K::PictureBox},
    {"Profile Select", K::Button},
    {"Profile Management", K::Button, kTextProfileManager, 10, true},
    {"Profile Management Enable", K::CheckBox, kTextLinkedProfile, 10, true},
    {"Import", K::Button, kTextImport, 12, true},
    {"Export", K::Button, kTextExport, 12, true},
    {"Light Sync", K::Button, kTextLightSync, 14, true},
    {"RESET DEFAULT", K::Button, kTextResetDefault, 12, true},
    {"SW/FW Version", K::Caption},
    {"Web", K::Button},
    {"Reset", K::Button, kTextReset, 12, true},
    {"Ok", K::Button, kTextOk, 12, true},
    {"Apply", K::Button, kTextSave, 12, true},
    {"Cancel", K::Button, kTextCancel, 12, true},
    {"Device Caption1", K::Caption, -1, 0, false, true},
    {"Device Caption", K::Caption, -1, 0, false, true},
    {"SW Version", K::Caption, -1, 0, false, true},
    {"HW Version", K::Caption, -1, 0, false, true},
};

// The confirmation box has both Ok and Cancel. kMessageHint below is the same except that its
// Cancel is marked omitted.
constexpr SkinElementSpec kMessage[] = {
    {"Caption Title", K::Caption},        {"Exit", K::Button},
    {"Caption Message", K::Caption},      {"Caption Message1", K::Caption},
    {"Ok", K::Button, kTextOk, 10, true}, {"Cancel", K::Button, kTextCancel, 10, true},
};

// A notice offers only the buttons it needs.
constexpr SkinElementSpec kMessageHint[] = {
    {"Caption Title", K::Caption},        {"Exit", K::Button},
    {"Caption Message", K::Caption},      {"Caption Message1", K::Caption},
    {"Ok", K::Button, kTextOk, 10, true}, {"Cancel", K::Button, kTextCancel, 10, true, true},
};

// The launch-program and send-text editors share one layout. Their
// callers give no name, so the name field is left out.
constexpr SkinElementSpec kTextEditor[] = {
    {"Caption Title", K::Caption},
    {"Exit", K::Button},
    {"Hint Caption", K::Caption},
    {"Gaming path to executeable", K::EditPlace},
    {"browser", K::Button},
    {"Hint1 Caption", K::Caption},
    {"Ok", K::Button, kTextOk, 10, true},
    {"Cancel", K::Button, kTextCancel, 10, true},
    {"Profile name", K::EditPlace, -1, 0, false, true},
};

// The profile manager: a two-column list of the five profiles and the
// fields of the selected one. "Hint Caption" and "Caption Hint Profile
// Name" repeat the texts of "Caption Profile Path" and "Caption Profile
// Name" and are left out.
constexpr SkinElementSpec kProfileManager[] = {
    {"Caption Title", K::Caption, kTextProfileManager, 16, true},
    {"Exit", K::Button},
    {"Caption Profile List", K::Caption, kTextProfileList, 10, true},
    {"Caption Profile Item", K::Caption, kTextProfileItem, 10, true},
    {"Caption Profile Name", K::Caption, kTextProfileName, 10, true},
    {"Profile1_1", K::Button, kTextProfile, 12, true},
    {"Profile2_1", K::Button, kTextProfile, 12, true},
    {"Profile3_1", K::Button, kTextProfile, 12, true},
    {"Profile4_1", K::Button, kTextProfile, 12, true},
    {"Profile5_1", K::Button, kTextProfile, 12, true},
    {"Profile1", K::RadioButton},
    {"Profile2", K::RadioButton},
    {"Profile3", K::RadioButton},
    {"Profile4", K::RadioButton},
    {"Profile5", K::RadioButton},
    {"Hint Profile Name Caption", K::Caption},
    {"Profile name", K::EditPlace},
    {"Caption Profile Path", K::Caption, kTextLinkProgram, 10, true},
    {"Gaming path to executeable", K::EditPlace},
    {"browser", K::Button},
    {"Hint1 Caption", K::Caption},
    {"Import", K::Button},
    {"Export", K::Button},
    {"Profile Apply", K::Button, kTextApply, 10, true},
    {"Ok", K::Button, kTextOk, 10, true},
    {"Cancel", K::Button, kTextCancel, 10, true},
    {"Hint Caption", K::Caption, -1, 0, false, true},
    {"Caption Hint Profile Name", K::Caption, -1, 0, false, true},
};

// Six files but five tables: the launch-program and send-text files both point at kTextEditor, so
// any change to it shows in both files.
constexpr std::array<SkinFileSpec, 6> kFiles = {{
    {kSkinMainFile, kMain},
    {kSkinMessageFile, kMessage},
    {kSkinMessageHintFile, kMessageHint},
    {kSkinLaunchProgramFile, kTextEditor},
    {kSkinSendStringFile, kTextEditor},
    {kSkinProfileManagerFile, kProfileManager},
}};

}  // namespace

// The list is built once, on the first call, in this order: the six own files, the dialog files,
// then the model files. It lives in a function-local static, so the span returned stays valid for
// the program's life.
std::span<const SkinFileSpec> SkinContract() {
  static const std::vector<SkinFileSpec> all = [] {
    std::vector<SkinFileSpec> files(kFiles.begin(), kFiles.end());
    const std::span<const SkinFileSpec> dialogs = DialogSkinContract();
    files.insert(files.end(), dialogs.begin(), dialogs.end());
    for (const SkinFileSpec& f : ModelSkinContract()) files.push_back(f);
    return files;
  }();
  return all;
}

// Walks the whole list and returns the first entry whose relative name matches exactly. If a name
// were listed twice, the later entry would never be found. Returns nullptr for any file outside
// the contract.
const SkinFileSpec* FindSkinFileSpec(std::string_view file) {
  for (const SkinFileSpec& f : SkinContract()) {
    if (f.file == file) return &f;
  }
  return nullptr;
}

// Compares names exactly, case included, and returns the first match. An element marked omitted is
// still found, so callers read its omitted flag.
const SkinElementSpec* FindSkinElementSpec(const SkinFileSpec& file, std::string_view name) {
  for (const SkinElementSpec& e : file.elements) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

}  // namespace velkor
