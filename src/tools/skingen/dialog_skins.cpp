// The message box, the notice, the launch and text editors and the
// profile manager: dialogs with an accent title band (the windows draw
// their titles black), a dark body and their buttons at the bottom right.
#include "tools/skingen/look.h"
#include "tools/skingen/window_skin.h"

namespace velkor::skingen {
namespace {

// Glyph and caption default to none, so most layouts pass only a name, a rectangle and a look.
PlacedElement El(const char* name, QRect r, Look look, Glyph glyph = Glyph::None,
                 std::optional<QRect> caption = std::nullopt) {
  return {name, r, look, glyph, caption};
}

constexpr int kDialogButtonWidth = 144;

// The size is captured by value, so the callback stays valid after the call. The window is filled
// first so the accent band covers its top.
std::function<void(QPainter&)> DialogBackground(QSize size) {
  return [size](QPainter& p) {
    FillWindow(p, size);
    FillTitleBand(p, size);
  };
}

PlacedElement TitleOf(QSize size) {
  // The title caption spans the band and leaves 56 pixels on each side, clear of the close button.
  // At width 464 it runs from x 56 for 352 pixels.
  return El("Caption Title", {56, 0, size.width() - 112, kTitleBandHeight}, Look::None);
}
PlacedElement CloseOf(QSize size) {
  // A 32-pixel square set 8 pixels in from the top and right, so at width 464 its left edge is at
  // 424.
  return El("Exit", {size.width() - 8 - 32, 8, 32, 32}, Look::IconOnAccent, Glyph::Close);
}
// The n-th button from the right on the bottom row.
QRect BottomButton(QSize size, int fromRight) {
  // Each step leftwards moves the button by 144 + 8 = 152 pixels. At width 464, fromRight 0 starts
  // at 464 - kMargin - 144, and fromRight 1 starts at 464 - kMargin - 296, leaving an 8-pixel gap
  // between them.
  return {size.width() - kMargin - (fromRight + 1) * kDialogButtonWidth - fromRight * 8,
          size.height() - kMargin - kButtonHeight, kDialogButtonWidth, kButtonHeight};
}

// Shared by the message box and the notice, which differ only in file, stem and whether there is a
// Cancel button.
WindowSkin MessageLayout(std::string file, std::string stem, bool withCancel) {
  const QSize size(464, 240);
  WindowSkin s;
  s.file = std::move(file);
  s.stem = std::move(stem);
  s.size = size;
  s.background = DialogBackground(size);
  s.elements = {
      TitleOf(size),
      CloseOf(size),
      El("Caption Message", {24, 64, size.width() - 48, 72}, Look::None),
      El("Caption Message1", {24, 144, size.width() - 48, 32}, Look::None),
  };
  // With Cancel, Ok moves one slot left and Cancel takes the bottom-right corner; without it, Ok
  // sits in the corner alone.
  if (withCancel) {
    s.elements.push_back(El("Ok", BottomButton(size, 1), Look::PrimaryButton));
    s.elements.push_back(El("Cancel", BottomButton(size, 0), Look::Button));
  } else {
    s.elements.push_back(El("Ok", BottomButton(size, 0), Look::PrimaryButton));
  }
  return s;
}

}  // namespace

WindowSkin MessageSkin() { return MessageLayout(std::string(kSkinMessageFile), "message", true); }

WindowSkin MessageHintSkin() {
  return MessageLayout(std::string(kSkinMessageHintFile), "message_hint", false);
}

WindowSkin TextEditorSkin(std::string_view file) {
  const QSize size(520, 264);
  WindowSkin s;
  s.file = std::string(file);
  // The launch and text editors look the same and share their pictures.
  s.stem = "text_editor";
  s.size = size;
  s.background = DialogBackground(size);
  // The path field is 40 pixels narrower than the text so the 32-pixel browse button fits after an
  // 8-pixel gap. At width 520 the field ends at 456 and the button starts at 464.
  s.elements = {
      TitleOf(size),
      CloseOf(size),
      El("Hint Caption", {24, 56, size.width() - 48, 40}, Look::None),
      El("Gaming path to executeable", {24, 104, size.width() - 48 - 40, 32}, Look::Field),
      El("browser", {size.width() - 24 - 32, 104, 32, 32}, Look::Button, Glyph::Folder),
      El("Hint1 Caption", {24, 144, size.width() - 48, 48}, Look::None),
      El("Ok", BottomButton(size, 1), Look::PrimaryButton),
      El("Cancel", BottomButton(size, 0), Look::Button),
  };
  return s;
}

WindowSkin ProfileManagerSkin() {
  const QSize size(816, 440);
  const QRect list(kMargin, 56, 344, 320);
  // QRect::right() is left + width - 1, hence the +1 before the 16-pixel gap between the list
  // panel and the edit panel.
  const QRect edit(list.right() + 1 + 16, 56, size.width() - list.width() - 3 * kMargin, 320);
  WindowSkin s;
  s.file = std::string(kSkinProfileManagerFile);
  s.stem = "profile_manager";
  s.size = size;
  // The panel rectangles are captured by value along with the size, so the callback keeps working
  // once this function has returned.
  s.background = [size, list, edit](QPainter& p) {
    FillWindow(p, size);
    FillTitleBand(p, size);
    FillPanel(p, list, QColor(0x1C, 0x1F, 0x26));
    FillPanel(p, edit, QColor(0x1C, 0x1F, 0x26));
    // The list's column heads sit on a raised strip.
    FillPanel(p, QRect(list.left() + 8, 96, list.width() - 16, 24), QColor(0x25, 0x2A, 0x33));
  };
  const int left = list.left() + 8;
  const int labelWidth = 128;
  const int nameLeft = left + labelWidth + 8;
  // The +1 turns the inclusive right() into a width, so the name column ends 8 pixels inside the
  // list panel.
  const int nameWidth = list.right() - 8 - nameLeft + 1;
  s.elements = {
      TitleOf(size),
      CloseOf(size),
      El("Caption Profile List", {left, 64, list.width() - 16, 24}, Look::None),
      El("Caption Profile Item", {left, 96, labelWidth, 24}, Look::None),
      El("Caption Profile Name", {nameLeft, 96, nameWidth, 24}, Look::None),
  };
  // Five rows, 48 pixels apart and 40 tall, at y 128, 176, 224, 272 and 320. The last one ends at
  // 360, inside the list panel's bottom at 376.
  for (int i = 0; i < 5; ++i) {
    const int y = 128 + i * 48;
    const std::string n = std::to_string(i + 1);
    // Each profile row is two elements. The label cell takes the ListLabel look, which gains an
    // accent stripe when chosen, and the name cell is a plain ListRow.
    s.elements.push_back({"Profile" + n + "_1",
                          {left, y, labelWidth, 40},
                          Look::ListLabel,
                          Glyph::None,
                          std::nullopt});
    s.elements.push_back(
        {"Profile" + n, {nameLeft, y, nameWidth, 40}, Look::ListRow, Glyph::None, std::nullopt});
  }
  const int el = edit.left() + 16;
  const int ew = edit.width() - 32;
  // Import and Export share the width minus an 8-pixel gap. When ew - 8 is odd, integer division
  // drops the spare pixel.
  const std::vector<PlacedElement> rest = {
      El("Hint Profile Name Caption", {el, 64, ew, 24}, Look::None),
      El("Profile name", {el, 96, ew, 32}, Look::Field),
      El("Caption Profile Path", {el, 136, ew, 40}, Look::None),
      El("Gaming path to executeable", {el, 184, ew - 40, 32}, Look::Field),
      El("browser", {el + ew - 32, 184, 32, 32}, Look::Button, Glyph::Folder),
      El("Hint1 Caption", {el, 224, ew, 48}, Look::None),
      El("Import", {el, 320, (ew - 8) / 2, 40}, Look::Button, Glyph::Import),
      El("Export", {el + (ew - 8) / 2 + 8, 320, (ew - 8) / 2, 40}, Look::Button, Glyph::Export),
      El("Profile Apply", BottomButton(size, 2), Look::Button),
      El("Ok", BottomButton(size, 1), Look::PrimaryButton),
      El("Cancel", BottomButton(size, 0), Look::Button),
  };
  s.elements.insert(s.elements.end(), rest.begin(), rest.end());
  return s;
}

}  // namespace velkor::skingen
