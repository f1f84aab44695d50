// skin_render: draws one skin file of a skin folder with the engine, its
// captions styled as the windows style them, and saves the window as PNG.
// For looking at the generated set.
//
//   skin_render FOLDER FILE OUT.png [--lang N] [--hover NAME] [--press NAME]
#include <QApplication>
#include <QImage>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "core/skins/skin_contract.h"
#include "core/skins/skin_contract_dialogs.h"
#include "core/texts/text_tables.h"
#include "skin/qt_text_renderer.h"
#include "skin/skin.h"

namespace {

using velkor::SkinColour;

// Caption look handed to SetCaptionStyle for one element. A default Style is what every caption
// gets that no rule matches. The four colours are passed as one group, and disabled is passed
// twice.
struct Style {
  int alignment = 0;
  int size = 10;
  bool bold = true;
  SkinColour colours[4] = {0x808080, 0xC0C0C0, 0x000000, 0x4B4B4B};
  bool wrap = false;
  bool disabled = false;
};

// Builds a style whose four colours are all the same, so the entry the engine picks never changes
// the look; disabled is always set. Example: Fixed(0, 16, 0x000000) gives a 16-point bold black
// caption with alignment 0 and no wrap.
Style Fixed(int alignment, int size, SkinColour colour, bool bold = true, bool wrap = false) {
  Style s;
  s.alignment = alignment;
  s.size = size;
  s.bold = bold;
  for (SkinColour& c : s.colours) c = colour;
  s.wrap = wrap;
  s.disabled = true;
  return s;
}

// The styles the windows give their captions (colours 0x00BBGGRR).
Style StyleOf(const std::string& file, const std::string& name) {
  // main is only looked at after the dialog branch, so the named captions just below match in any
  // file.
  const bool main = file == velkor::kSkinMainFile;
  if (name == "Caption Title") return Fixed(0, 16, 0x000000);
  if (name == "Caption Message" || name == "Hint Caption" || name == "Hint Profile Name Caption")
    return Fixed(-1, 12, 0xFFFFFF, true, true);
  if (name == "Caption Message1") return Fixed(0, 8, 0xFFFFFF, false, true);
  if (name == "Hint1 Caption") return Fixed(-1, 8, 0xFFFFFF, false, true);
  if (name == "Caption Profile List" || name == "Caption Profile Path")
    return Fixed(-1, 10, 0xFFFFFF);
  if (name == "Caption Profile Item" || name == "Caption Profile Name")
    return Fixed(0, 10, 0xFFFFFF);
  Style s;
  const velkor::SkinFileSpec* spec = nullptr;
  // No break here, so if the dialog contract lists the same file twice, the last match wins. A
  // file outside the dialog contract leaves spec null and falls through to the window rules below.
  for (const velkor::SkinFileSpec& f : velkor::DialogSkinContract()) {
    if (f.file == file) spec = &f;
  }
  if (spec) {
    // The dialogs: captions white on the left at the contract's size,
    // the small end captions of scales grey and centred.
    const velkor::SkinElementSpec* e = velkor::FindSkinElementSpec(*spec, name);
    // In a dialog file only Caption and CheckBox elements get a special style; every other kind
    // keeps the default Style.
    if (e && e->kind == velkor::SkinElementKind::Caption) {
      // The scale ends are found by substring, so any caption whose name contains Slow, Fast, Off
      // Caption or Bright Caption counts. "Light Bright Caption" is excluded and reaches the
      // generic white rule below.
      const bool scaleEnd = name.find("Slow") != std::string::npos ||
                            name.find("Fast") != std::string::npos ||
                            name.find("Off Caption") != std::string::npos ||
                            name.find("Bright Caption") != std::string::npos;
      if (scaleEnd && name != "Light Bright Caption") return Fixed(0, 10, 0x808080, false);
      // rfind(prefix, 0) == 0 is a prefix test: it only matches names that start with "Color
      // Preview".
      if (name.rfind("Color Preview", 0) == 0) return Fixed(1, 10, 0x808080, false);
      if (name == "rgb_edit") return Fixed(0, 10, 0xFFFFFF);
      // A pointSize of 0 means the contract gives no size. The caption then takes size 10 and is
      // forced bold. Example: pointSize 0 with bold false gives 10-point bold.
      return Fixed(-1, e->pointSize > 0 ? e->pointSize : 10, 0xFFFFFF, e->bold || e->pointSize == 0,
                   e->wrap);
    }
    // A check row's box takes the state, its caption stays light.
    if (e && e->kind == velkor::SkinElementKind::CheckBox) {
      s.alignment = -1;
      s.colours[0] = s.colours[1] = s.colours[2] = 0xFFFFFF;
      return s;
    }
    return s;
  }
  // Outside the dialogs and the main window, names starting with "Profile" get size 12 with
  // colours[2] red (0x0000FF in 0x00BBGGRR), except "Profile Apply".
  if (name.rfind("Profile", 0) == 0 && name != "Profile Apply" && !main) {
    s.size = 12;
    s.colours[2] = 0x0000FF;
    return s;
  }
  // Any other name in a non-main file keeps the default style.
  if (!main) return s;
  if (name == "Page Caption") return Fixed(-1, 10, 0x808080);
  if (name == "SW/FW Version") return Fixed(-1, 10, 0xFFFFFF, true, true);
  if (name == "Not Support Caption") return Fixed(0, 14, 0x80FFFF);
  if (name == "Device Select Popup") {
    s.size = 14;
    s.colours[0] = s.colours[3] = 0xFFFFFF;
    s.colours[2] = 0x0000FF;
    return s;
  }
  if (name == "Update Button") {
    s.size = 14;
    s.colours[0] = 0x0000FF;
    s.colours[1] = 0xFFFFFF;
    return s;
  }
  if (name == "Web") {
    s.alignment = -1;
    s.size = 14;
    s.colours[2] = 0x0000FF;
    return s;
  }
  if (name == "Profile Management" || name == "Profile Management Enable") {
    s.alignment = -1;
    if (name == "Profile Management")
      s.colours[2] = 0x0000FF;
    else
      s.colours[2] = 0xFFFFFF;
    return s;
  }
  if (name == "Language") {
    s.colours[2] = 0x0000FF;
    s.colours[3] = 0x808080;
    return s;
  }
  // These rules do not return, so they add up. "Profile Select" gets both size 14 and a red
  // colours[2]. "Page Caption" has already returned above, so this prefix test catches the other
  // names starting with "Page".
  if (name.rfind("Page", 0) == 0 || name == "Light Sync" || name == "Profile Select") s.size = 14;
  if (name == "Profile Select") s.colours[2] = 0x0000FF;
  if (name == "Ok" || name == "Apply" || name == "Cancel" || name == "Reset" || name == "Import" ||
      name == "Export" || name == "RESET DEFAULT")
    s.size = 12;
  return s;
}

// What the windows fill in at run time, for the picture.
const std::map<std::string, std::u16string> kSamples = {
    {"Caption Title", u"Warning!"},
    {"Caption Message",
     u"Are you sure you want to reset the current profile to the factory "
     u"settings?"},
    {"Caption Message1", u"We recommend saving before resetting your profile!"},
    {"Hint Caption", u"Enter or select program"},
    {"Hint Profile Name Caption", u"Rename"},
    {"Hint1 Caption", u"This function works when Velkor Software is running in background."},
    {"Page Caption", u"PERFORMANCE"},
    {"Device Select Popup", u"Velkor Q420 Keyboard"},
    {"Profile Select", u"PROFILE 1"},
    {"Page1", u"PERFORMANCE"},
    {"Page2", u"LIGHTING"},
    {"Page3", u"ASSIGNMENT"},
    {"Page4", u"KEYBOARD"},
    {"SW/FW Version", u"SW: 1.0.0.12\nFW: 1.07"},
    {"Web", u"www.velkor.example"},
    {"Profile1", u"Gaming"},
    {"Profile2", u"Office"},
    {"Profile3", u"PROFILE 3"},
    {"Profile4", u"PROFILE 4"},
    {"Profile5", u"PROFILE 5"},
    {"Light Effect Select", u"Breathe"},
    {"Color Preview R Caption", u"R:"},
    {"Color Preview G Caption", u"G:"},
    {"Color Preview B Caption", u"B:"},
    {"rgb_edit", u"2FB5FF"},
    {"Ctrl", u"Ctrl"},
    {"Shift", u"Shift"},
    {"Alt", u"Alt"},
    {"Win+", u"Win"},
    {"btn", u"LB Click"},
    {"Macro_Select", u"Reload combo"},
    {"Macro Select", u"Reload combo"},
    {"Insert Mode Select", u"Start Record after"},
    {"Caption Edit Delay", u"ms"},
    {"DeviceSel1", u"Velkor Q420(Q420 F/W file, V: 1.08)"},
    {"DeviceSel2", u"Velkor V323(V323 F/W file, V: 2.01)"},
    {"Caption Download FileName", u"Velkor Q420(Q420 F/W file, V: 1.08)"},
    {"Caption State", u"Writing 42 %"},
};

// The styles the pages give their captions: section titles white at the
// left, labels grey and centred, choices with their text at the left.
Style PageStyleOf(const velkor::SkinElementSpec& e) {
  using velkor::SkinElementKind;
  // The order matters. TITLE wins first, then wrap is tested before kind, so any wrapped element,
  // whatever its kind, is drawn white, left-aligned and bold at the contract's size.
  if (e.name == "TITLE") return Fixed(0, 16, 0x000000);
  if (e.wrap) return Fixed(-1, e.pointSize, 0xFFFFFF, true, true);
  if (e.kind == SkinElementKind::Caption) {
    // Captions of 12 points or more keep their contract size. Smaller ones are forced to 10-point
    // grey, whatever size the contract gives.
    if (e.pointSize >= 12) return Fixed(-1, e.pointSize, 0xFFFFFF);
    return Fixed(0, 10, 0x808080);
  }
  Style s;
  // For check boxes and radio buttons all colours are white except colours[3], which is grey.
  if (e.kind == SkinElementKind::CheckBox || e.kind == SkinElementKind::RadioButton) {
    s.alignment = -1;
    for (SkinColour& c : s.colours) c = 0xFFFFFF;
    s.colours[3] = 0x808080;
  }
  // A pointSize of 0 keeps the default size 10.
  if (e.pointSize > 0) s.size = e.pointSize;
  return s;
}

// What the pages fill in at run time, for the picture.
const std::map<std::string, std::u16string> kPageSamples = {
    {"Repeat Delay Caption", u"Repeat Delay 0.50 Sec."},
    {"Repeat Speed Caption", u"Repeat Speed 30.00 T/S."},
    {"Backlight Effect", u"Wave"},
    {"Basic Color A1 Caption", u"AREA1"},
    {"Basic Color A2 Caption", u"AREA2"},
    {"Color Preview R Caption", u"R"},
    {"Color Preview G Caption", u"G"},
    {"Color Preview B Caption", u"B"},
    {"MacroLabel1", u"www Home"},
    {"MacroLabel2", u"E-Mail"},
    {"MacroLabel3", u"My computer"},
    {"MacroLabel4", u"Calculator"},
    {"DPI Level Select", u"5"},
    {"Btn1", u"Left Click"},
    {"Btn2", u"Right Click"},
    {"Btn3", u"Middle Click"},
    {"Btn4", u"Browser backward"},
    {"Btn5", u"Browser forward"},
    {"Btn6", u"DPI up"},
    {"Btn7", u"DPI down"},
    {"Btn8", u"Button off"},
    {"CAPTION ATTENTION_I1", u"1."},
    {"CAPTION ATTENTION_I2", u"2."},
    {"CAPTION STEP1_I1", u"1."},
    {"CAPTION STEP_I2", u"2."},
    {"CAPTION STEP_I3", u"3."},
    {"Sensor Angle Snapping 1 Caption", u"1"},
    {"Sensor Angle Snapping 2 Caption", u"2"},
    {"Sensor Angle Snapping 3 Caption", u"3"},
    {"Sensor Angle Snapping 4 Caption", u"4"},
};

// Draws `file` in `lang` into `out`; false when it cannot.
bool Render(const std::string& folder, const std::string& file, const std::string& out, int lang,
            const std::string& hover, const std::string& press) {
  // The language is set on the shared text tables before the skin loads and before the TextById
  // calls below. In --all mode each call therefore switches the language for that picture.
  velkor::Texts().setLanguageSetting(lang);
  velkor::Texts().ChooseTextList(lang);
  // Load returns null when the skin file or its normal picture is missing or damaged.
  auto skin = velkor::TSkin::Load(folder, file);
  if (!skin) return false;
  skin->SetTextRenderer(&velkor::SharedTextRenderer());
  // The file must also appear in the contract; a skin that loads but is not listed there still
  // gives false.
  const velkor::SkinFileSpec* spec = velkor::FindSkinFileSpec(file);
  if (!spec) return false;
  for (const velkor::SkinElementSpec& e : spec->elements) {
    const std::string name(e.name);
    std::u16string text;
    // A negative textId means no text-table entry, so the text stays empty unless one of the
    // sample rules below fills it.
    if (e.textId >= 0) text = velkor::TextById(e.textId);
    // Only names of exactly ten characters of the form ProfileN_1 get a suffix. Example:
    // "Profile3_1" has '3' at index 7 and "_1" from index 8, so " 3" is appended to its table
    // text.
    if (name.size() == 10 && name.rfind("Profile", 0) == 0 && name.substr(8) == "_1")
      text += name.substr(7, 1) == "1" ? u" 1" : u" " + std::u16string(1, name[7]);
    // Samples only fill elements without a text id. kPageSamples is checked second, so a name
    // found in both maps takes the page sample: "Color Preview R Caption" ends as "R", not "R:".
    if (auto it = kSamples.find(name); it != kSamples.end() && e.textId < 0) text = it->second;
    if (auto it = kPageSamples.find(name); it != kPageSamples.end() && e.textId < 0)
      text = it->second;
    // Contract file names containing '/' use the page styles keyed by element; all others use the
    // window styles keyed by file and name.
    const Style s =
        spec->file.find('/') != std::string_view::npos ? PageStyleOf(e) : StyleOf(file, name);
    // The bold flag becomes kFontBold or 0.
    skin->SetCaptionStyle(name, text, s.alignment, s.size, s.bold ? velkor::kFontBold : 0,
                          s.colours, s.disabled, s.wrap, s.disabled);
    // As the pages do: markers hidden, sliders with their thumbs.
    if (e.kind == velkor::SkinElementKind::Position) skin->SetVisible(name, false);
    if (e.kind == velkor::SkinElementKind::Slider)
      skin->SetTrackBar(name, 0, 4, 2, false, true, 0, 0, 0, 0, 0, false);
  }
  // In the main file Page1 is checked and "Profile Management Enable" is checked on its own. The
  // "Page Pos" marker is hidden.
  if (file == velkor::kSkinMainFile) {
    skin->SetCheckButton({"Page1", "Page2", "Page3", "Page4"}, 0);
    skin->SetChecked("Page1", true);
    skin->SetCheckButton("Profile Management Enable", -1, false);
    skin->SetChecked("Profile Management Enable", true);
    skin->SetVisible("Page Pos", false);
    // As the window does: hidden with its hidden picture.
    skin->SetDrawWhenHidden("Update Button", true);
    skin->SetVisible("Update Button", false);
  } else if (spec->file == velkor::kSkinSynchronizeFile) {
    // The first letter picks the track value: red 47 (0x2F), green 181 (0xB5), blue 255 (0xFF).
    // That is the colour of the "rgb_edit" sample and of "current color" 0xFFB52F in 0x00BBGGRR.
    for (const char* c : {"red", "green", "blue"}) {
      skin->SetTrackBar(c, 0, 255, c[0] == 'b' ? 255 : (c[0] == 'g' ? 181 : 47), false, true, 0, 0,
                        0, 0, 0, false);
      skin->SetSpinButton(std::string(c) + "_caption", 0, 255, c[0] == 'b' ? 255 : 47, true, {});
    }
    skin->SetTrackBar("Light Speed TrackBar", 0, 3, 2, true, true, 0, 0, 0, 0, 0, false);
    skin->SetTrackBar("Light Bright TrackBar", 0, 3, 3, false, true, 0, 0, 0, 0, 0, false);
    // Device icons are collected in contract order by their name prefix.
    std::vector<std::string> devices;
    for (const velkor::SkinElementSpec& e : spec->elements) {
      if (std::string(e.name).rfind("Device Icon", 0) == 0) devices.emplace_back(e.name);
    }
    for (const std::string& d : devices) skin->SetCheckButton(d, -1, false);
    // Indexing up to devices[7] needs at least eight "Device Icon" elements in the contract. The
    // first two are checked and the eighth is disabled.
    skin->SetChecked(devices[0], true);
    skin->SetChecked(devices[1], true);
    skin->SetEnabled(devices[7], false);
    skin->SetCheckButton({"Led RGB Mode", "Led Single Mode"}, 0);
    skin->SetChecked("Led Single Mode", true);
    skin->SetCheckButton({"standard color", "custom color"}, 1);
    skin->SetChecked("custom color", true);
    // There are nine user colours, one for each of UserDef1 to UserDef9, matching the loop bound
    // of 9.
    const velkor::SkinColour users[] = {0x0000FF, 0x007FFF, 0x00FFFF, 0x00FF00, 0xFF0000,
                                        0xFFFF00, 0xFF00FF, 0xFFFFFF, 0x000000};
    for (int i = 0; i < 9; ++i) {
      const std::string n = "UserDef" + std::to_string(i + 1);
      skin->SetColorButton(n, false);
      skin->SetButtonColor(n, users[i], 100, true);
    }
    skin->SetColorButton("current color", false);
    skin->SetButtonColor("current color", 0xFFB52F, 100, true);
    skin->SetChecked("[0][3]", true);
  } else if (spec->file == velkor::kSkinMacroManagerFile ||
             spec->file == velkor::kSkinSelectMacroFile ||
             spec->file == velkor::kSkinMacroInsertFile) {
    // All three macro files share this branch, so each name here is set or hidden in whichever of
    // them is drawn.
    for (const char* radio :
         {"BUTTON_LoopTimes", "BUTTON_Delay_ON", "Record After", "Repeat Times"}) {
      skin->SetCheckButton(radio, -1, false);
      skin->SetChecked(radio, true);
    }
    for (const char* marker :
         {"BUTTON_List_MacroName ItemHeight", "BUTTON_List_key_sequence_ex_No",
          "BUTTON_List_key_sequence_ex_Device", "BUTTON_List_key_sequence_ex_Action",
          "BUTTON_List_key_sequence_ex_Key", "Page Insert Option"})
      skin->SetVisible(marker, false);
  } else if (spec->file == velkor::kSkinUpdateHintFile) {
    // DeviceSel1 to DeviceSel10 are made into check buttons, but only the first two stay visible.
    // Those two are the ones with sample texts.
    for (int i = 1; i <= 10; ++i) skin->SetCheckButton("DeviceSel" + std::to_string(i), -1, false);
    skin->SetChecked("DeviceSel1", true);
    for (int i = 3; i <= 10; ++i) skin->SetVisible("DeviceSel" + std::to_string(i), false);
  } else if (spec->file == velkor::kSkinUpdateExeFile) {
    // The bar stands at 42 of 0 to 100, matching the "Writing 42 %" sample of "Caption State".
    skin->SetProgressBar("ProgressBar", 0, 100, 42, 0, false, false);
  } else if (spec->file == velkor::kSkinShortcutFile) {
    for (const char* box : {"None", "Ctrl", "Shift", "Alt", "Win+"})
      skin->SetCheckButton(box, -1, false);
    // Of the five modifier boxes, Ctrl and Alt are checked.
    skin->SetChecked("Ctrl", true);
    skin->SetChecked("Alt", true);
  } else if (spec->file == velkor::kSkinProfileManagerFile) {
    skin->SetCheckButton({"Profile1", "Profile2", "Profile3", "Profile4", "Profile5"}, 0);
    skin->SetChecked("Profile1", true);
  }
  // Sends a mouse event to the centre of the named button's area; down false is a hover and true a
  // press. Example: a rect of left 10, top 10, right 90, bottom 40 gives the point (50, 25). A
  // name with no button does nothing.
  auto pointAt = [&](const std::string& name, bool down) {
    if (const velkor::TSkinButton* b = skin->FindButton(name)) {
      const auto& r = b->Area.Rect;
      skin->MouseDispatch((r.left + r.right) / 2, (r.top + r.bottom) / 2, down, true);
    }
  };
  // A hover is sent before a press, so both options can be given together.
  if (!hover.empty()) pointAt(hover, false);
  if (!press.empty()) pointAt(press, true);
  // The skin is redrawn before its composite is read.
  skin->Redraw("", false);
  const velkor::Picture& p = skin->Composite();
  // QImage uses the picture's buffer in place rather than copying it. The skin stays alive until
  // the save below, so the buffer stays valid.
  QImage image(p.rgb.data(), p.width, p.height, static_cast<qsizetype>(p.stride()),
               QImage::Format_RGB888);
  // The result is false when the PNG cannot be written.
  return image.save(QString::fromStdString(out));
}

}  // namespace

int main(int argc, char** argv) {
  // With "--all" as the second argument, argv[1] is the skin folder and argv[3] the output folder.
  if (argc >= 4 && !std::strcmp(argv[2], "--all")) {
    // Every file of the contract in every language, in one process.
    QApplication app(argc, argv);
    const std::string out = argv[3];
    int failed = 0, written = 0;
    for (const velkor::SkinFileSpec& spec : velkor::SkinContract()) {
      // '/' becomes '-' and the last four characters are dropped. Example: "a/b.ini" becomes
      // "a-b", and language 2 writes "OUT/a-b-2.png".
      std::string stem(spec.file);
      for (char& c : stem) {
        if (c == '/') c = '-';
      }
      stem = stem.substr(0, stem.size() - 4);
      // Every contract file is drawn once per language. Each failed pair is reported and counted,
      // and any failure makes the exit status 1.
      for (int lang = 0; lang < velkor::kLanguageCount; ++lang) {
        const std::string png = out + "/" + stem + "-" + std::to_string(lang) + ".png";
        if (Render(argv[1], std::string(spec.file), png, lang, "", "")) {
          ++written;
        } else {
          std::fprintf(stderr, "skin_render: cannot draw %s\n", std::string(spec.file).c_str());
          ++failed;
        }
      }
    }
    std::printf("skin_render: %d pictures\n", written);
    return failed ? 1 : 0;
  }
  // With fewer than three arguments after the program name, usage is printed and the exit status
  // is 2.
  if (argc < 4) {
    std::fputs(
        "usage: skin_render FOLDER FILE OUT.png [--lang N] [--hover NAME] [--press NAME]\n"
        "       skin_render FOLDER --all OUT-FOLDER\n",
        stderr);
    return 2;
  }
  // Qt text drawing needs an application object, so one is made before Render in both modes.
  QApplication app(argc, argv);
  std::string hover, press;
  int lang = velkor::kEnglish;
  // Options are read in pairs from argv[4]. Unknown names are skipped, a trailing option without a
  // value is ignored and a later repeat overrides an earlier one. atoi turns a non-numeric
  // language into 0.
  for (int i = 4; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--lang")) lang = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--hover")) hover = argv[i + 1];
    if (!std::strcmp(argv[i], "--press")) press = argv[i + 1];
  }
  return Render(argv[1], argv[2], argv[3], lang, hover, press) ? 0 : 1;
}
