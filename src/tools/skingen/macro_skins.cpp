// The macro manager, the macro chooser and the two insert pages. The
// manager has three columns: the macros, the chosen macro's actions, and
// the playback options (where the insert pages are laid when open).
#include "tools/skingen/dialog_looks.h"
#include "tools/skingen/dialog_skin_set.h"
#include "tools/skingen/look.h"

namespace velkor::skingen {
namespace {

// A list line, as the style has it; the lists' item height and row
// markers carry it.
constexpr int kLineHeight = 28;
// The options frame of the manager, which is also each insert page's size.
constexpr QRect kOptions{704, 96, 320, 448};

// A radio dot with its caption beside it.
void AddRadio(std::vector<PlacedElement>& e, const char* radio, const char* caption, int x, int y,
              int captionWidth) {
  e.push_back(RadioDot(radio, {x, y, 32, 32}));
  e.push_back(Plain(caption, {x + 32, y, captionWidth, 32}));
}

// The three delay choices, the fixed delay's field and its unit: shared
// by the manager's options and the record insert page.
void AddDelayChoices(std::vector<PlacedElement>& e, int x, int y) {
  AddRadio(e, "BUTTON_Delay_ON", "Caption Delay On", x, y, 256);
  AddRadio(e, "BUTTON_Delay_OFF", "Caption Delay Off", x, y + 40, 256);
  AddRadio(e, "BUTTON_Delay_ON_FIXED", "Caption Delay Fixed", x, y + 80, 120);
  e.push_back(Plain("Edit_Fixed_Delay", {x + 160, y + 80, 80, 32}, Look::Field));
  e.push_back(Plain("Caption Edit Delay", {x + 248, y + 80, 40, 32}));
}

PlacedElement Dropdown(const char* name, QRect r) {
  return Plain(name, r, Look::Dropdown, Glyph::None, r.adjusted(0, 0, -32, 0));
}

}  // namespace

WindowSkin MacroManagerSkin() {
  const QSize size(1040, 608);
  WindowSkin s;
  s.file = std::string(kSkinMacroManagerFile);
  s.stem = "macro_manager";
  s.size = size;
  s.background = [size](QPainter& p) {
    FillWindow(p, size);
    FillTitleBand(p, size);
    FillPanel(p, {16, 56, 320, 472}, kPanel);
    FillPanel(p, {352, 56, 336, 440}, kPanel);
    FillPanel(p, kOptions, kPanel);
    // The action list's column heads sit on a raised strip.
    FillPanel(p, {360, 96, 320, 24}, kRaised);
  };
  s.elements = TitleAndClose(size);
  auto& e = s.elements;
  // The macros.
  e.push_back(Plain("Caption Macro Select", {24, 64, 304, 24}));
  e.push_back(Dropdown("Macro_Select", {24, 96, 304, 40}));
  e.push_back(Plain("BUTTON_List_MacroName", {24, 144, 304, 240}, Look::Field));
  e.push_back(Plain("Caption Macro Name", {24, 392, 304, 24}));
  e.push_back(Plain("Edit_Macro_Name", {24, 424, 304, 32}, Look::Field));
  const struct {
    const char* name;
    DialogGlyph glyph;
  } operations[] = {{"BUTTON_New", DialogGlyph::Plus},
                    {"BUTTON_Copy", DialogGlyph::Copy},
                    {"BUTTON_Delete", DialogGlyph::Trash}};
  for (int i = 0; i < 3; ++i) {
    e.push_back(GlyphButton(operations[i].name, {24 + i * 64, 472, 48, 40}, operations[i].glyph));
  }
  e.push_back(Plain("BUTTON_ImportMacro", {216, 472, 48, 40}, Look::Button, Glyph::Import));
  e.push_back(Plain("BUTTON_ExportMacro", {280, 472, 48, 40}, Look::Button, Glyph::Export));

  // The actions.
  e.push_back(Plain("Caption Macro Data", {360, 64, 168, 24}));
  e.push_back(RecordToggle("BUTTON_Start_Record", {536, 56, 144, 32}));
  const struct {
    const char* head;
    const char* marker;
    int width;
  } columns[] = {{"Caption Key SeqEx NO", "BUTTON_List_key_sequence_ex_No", 48},
                 {"Caption Key SeqEx Device", "BUTTON_List_key_sequence_ex_Device", 64},
                 {"Caption Key SeqEx Action", "BUTTON_List_key_sequence_ex_Action", 64},
                 {"Caption Key SeqEx Key", "BUTTON_List_key_sequence_ex_Key", 144}};
  // The markers give the columns' left edges and widths and the row
  // height; they lie in the empty footer below the list, hidden.
  const int markerTop = size.height() - kMargin - kLineHeight;
  int x = 360;
  for (const auto& c : columns) {
    e.push_back(Plain(c.head, {x, 96, c.width, 24}));
    e.push_back(Plain(c.marker, {x, markerTop, c.width, kLineHeight}));
    x += c.width;
  }
  e.push_back(Plain("BUTTON_List_MacroName ItemHeight", {24, markerTop, 304, kLineHeight}));
  e.push_back(Plain("BUTTON_List_key_sequence_ex", {360, 120, 320, 320}, Look::Field));
  const struct {
    const char* name;
    DialogGlyph glyph;
  } actions[] = {
      {"Insert_Delay", DialogGlyph::Clock},      {"Macro_Item_Insert", DialogGlyph::Insert},
      {"Macro_Item_Up", DialogGlyph::Up},        {"Macro_Item_Down", DialogGlyph::Down},
      {"Macro_Item_Delete", DialogGlyph::Trash}, {"Macro_Item_Delete_All", DialogGlyph::Sweep}};
  for (int i = 0; i < 6; ++i) {
    e.push_back(GlyphButton(actions[i].name, {360 + i * 56, 448, 40, 40}, actions[i].glyph));
  }

  // The playback options.
  const int ox = kOptions.left() + 16;
  e.push_back(Plain("Caption Insert Option", {kOptions.left() + 8, 64, 304, 24}));
  // Read for its top-left corner only: a marker in the frame's empty
  // corner, clear of the options laid inside.
  e.push_back(Plain("Page Insert Option", {kOptions.left(), kOptions.top(), 8, 8}));
  AddRadio(e, "BUTTON_LoopTimes", "Caption Edit Times", ox, 112, 120);
  e.push_back(Plain("Edit_Times", {ox + 160, 112, 80, 32}, Look::Field));
  AddRadio(e, "BUTTON_LoopTimes_Until_Press", "Caption BUTTON_LoopTimes_Until_Press", ox, 152, 256);
  AddRadio(e, "BUTTON_LoopTimes_Until_Release", "Caption BUTTON_LoopTimes_Until_Release", ox, 192,
           256);
  e.push_back(Plain("Caption Delay Time", {ox, 240, 288, 24}));
  AddDelayChoices(e, ox, 272);
  e.push_back(Plain("Caption Record Mode", {ox, 400, 288, 24}));
  AddRadio(e, "Record Before", "Caption Record Before", ox, 432, 256);
  AddRadio(e, "Record After", "Caption Record After", ox, 472, 256);

  e.push_back(Plain("Ok", BottomRight(size, 1), Look::PrimaryButton));
  e.push_back(Plain("Cancel", BottomRight(size, 0), Look::Button));
  return s;
}

WindowSkin SelectMacroSkin() {
  const QSize size(560, 336);
  WindowSkin s;
  s.file = std::string(kSkinSelectMacroFile);
  s.stem = "select_macro";
  s.size = size;
  s.background = TitledBackground(size);
  s.elements = TitleAndClose(size);
  auto& e = s.elements;
  e.push_back(Plain("Caption Macro Select", {24, 64, 512, 24}));
  e.push_back(Dropdown("Macro Select", {24, 96, 512, 40}));
  AddRadio(e, "Repeat Times", "Caption Repeat Times", 24, 152, 480);
  AddRadio(e, "Repeat Always", "Caption Repeat Always", 24, 192, 480);
  AddRadio(e, "Repeat Break", "Caption Repeat Break", 24, 232, 480);
  e.push_back(Plain("Ok", BottomRight(size, 1), Look::PrimaryButton));
  e.push_back(Plain("Cancel", BottomRight(size, 0), Look::Button));
  return s;
}

WindowSkin MacroInsertSkin(bool delay) {
  const QSize size = kOptions.size();
  WindowSkin s;
  s.file = std::string(delay ? kSkinMacroInsertDelayFile : kSkinMacroInsertFile);
  s.stem = delay ? "macro_insert_delay" : "macro_insert";
  s.size = size;
  // Laid inside the manager's options frame: the frame's colour, no title.
  s.background = [size](QPainter& p) {
    FillWindow(p, size);
    FillPanel(p, QRect(QPoint(0, 0), size), kPanel);
  };
  auto& e = s.elements;
  e.push_back(Dropdown("Insert Mode Select", {16, 16, 288, 40}));
  if (delay) {
    e.push_back(Plain("Insert_Delay", {16, 72, 288, 24}));
    e.push_back(Plain("Edit_Fixed_Delay", {16, 104, 120, 32}, Look::Field));
    e.push_back(Plain("Caption Edit Delay", {144, 104, 40, 32}));
  } else {
    e.push_back(RecordToggle("BUTTON_Start_Record", {16, 72, 288, 40}));
    AddDelayChoices(e, 16, 128);
  }
  e.push_back(Plain("Ok", {16, size.height() - 56, 136, 40}, Look::PrimaryButton));
  e.push_back(Plain("Cancel", {168, size.height() - 56, 136, 40}, Look::Button));
  return s;
}

}  // namespace velkor::skingen
