// The light synchronisation dialog: which device kinds take part along the
// top, the effect, speed, brightness and user colours on the left, the
// colour editor (standard palette or custom mix) on the right.
#include "core/lighting/light_sync_dialog.h"
#include "tools/skingen/dialog_looks.h"
#include "tools/skingen/dialog_skin_set.h"
#include "tools/skingen/look.h"

namespace velkor::skingen {
namespace {

constexpr QSize kSize(880, 624);
constexpr int kLeft = 24;
constexpr int kLeftWidth = 392;
constexpr int kRight = 440;

// The cells show the colours the dialog gives them.
QColor StandardColour(int index) {
  // The packed value holds red in the low byte, green next and blue in bits 16–23, so 0x00FF8000
  // gives red 0, green 128, blue 255.
  const std::uint32_t bgr = PaletteColour(index);
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>(bgr >> 8 & 0xFF),
                static_cast<int>(bgr >> 16 & 0xFF));
}

// A scale: caption, end captions and the slider between them.
void AddScale(std::vector<PlacedElement>& e, const char* caption, const char* low,
              const char* slider, const char* high, int y) {
  // The row below the caption splits the column's 392 px as 72 + 8 + 232 + 8 + 72, so the high
  // caption ends at x 416, the column's right edge.
  e.push_back(Plain(caption, {kLeft, y, kLeftWidth, 24}));
  e.push_back(Plain(low, {kLeft, y + 32, 72, 24}));
  e.push_back(SliderTrack(slider, {kLeft + 80, y + 32, 232, 24}));
  e.push_back(Plain(high, {kLeft + 320, y + 32, 72, 24}));
}

}  // namespace

WindowSkin LightSyncSkin() {
  WindowSkin s;
  s.file = std::string(kSkinSynchronizeFile);
  s.stem = "synchronize";
  s.size = kSize;
  s.background = [](QPainter& p) {
    FillWindow(p, kSize);
    FillTitleBand(p, kSize);
    // The two panels are the left column (x 16 to 424) and the right one (432 to 864), each 16 px
    // in from its side of the 880 px window.
    FillPanel(p, {16, 120, 408, 376}, kPanel);
    FillPanel(p, {432, 120, 432, 448}, kPanel);
    // The picker's place reads as a well before the picker is laid on it
    // (and where it is not).
    for (const QRect& well : {QRect(kRight, 320, 280, 136), QRect(kRight + 288, 320, 24, 136)}) {
      p.setPen(QPen(kBorder, 1.0));
      p.setBrush(kField);
      // The wells use the same rects as the color_select and color_select_bar elements added
      // below, and the half-pixel inset keeps the 1 px border on whole pixels.
      p.drawRoundedRect(QRectF(well).adjusted(0.5, 0.5, -0.5, -0.5), kControlRadius,
                        kControlRadius);
    }
  };
  s.elements = TitleAndClose(kSize);
  auto& e = s.elements;
  const struct {
    const char* name;
    DialogGlyph glyph;
  } devices[] = {{"Device Icon Keyboard", DialogGlyph::Keyboard},
                 {"Device Icon Mouse", DialogGlyph::Mouse},
                 {"Device Icon MousePad", DialogGlyph::MousePad},
                 {"Device Icon Headset", DialogGlyph::Headset},
                 {"Device Icon Speaker", DialogGlyph::Speaker},
                 {"Device Icon Chassis", DialogGlyph::Chassis},
                 {"Device Icon Fan", DialogGlyph::Fan},
                 {"Device Icon Hub", DialogGlyph::Hub}};
  // Eight device buttons at a 56 px pitch; the last starts at 416 and ends at 464, past the left
  // column's right edge.
  for (int i = 0; i < 8; ++i) {
    e.push_back(GlyphButton(devices[i].name, {kLeft + i * 56, 64, 48, 48}, devices[i].glyph));
  }

  e.push_back(Plain("Light Effect Caption", {kLeft, 128, kLeftWidth, 24}));
  const QRect effect(kLeft, 160, kLeftWidth, 40);
  // The extra rect is the box less its 32 px right end.
  e.push_back(Plain("Light Effect Select", effect, Look::Dropdown, Glyph::None,
                    effect.adjusted(0, 0, -32, 0)));
  e.push_back(GlyphButton("Led RGB Mode", {kLeft, 216, 192, 40}, DialogGlyph::ColourCycle));
  e.push_back(
      GlyphButton("Led Single Mode", {kLeft + 200, 216, 192, 40}, DialogGlyph::SingleColour));
  AddScale(e, "Light Speed Caption", "Light Speed Slow Caption", "Light Speed TrackBar",
           "Light Speed Fast Caption", 272);
  AddScale(e, "Light Bright Caption", "Light Bright Off Caption", "Light Bright TrackBar",
           "Light Bright Bright Caption", 336);
  e.push_back(Plain("Caption UserDef", {kLeft, 400, kLeftWidth, 24}));
  // Elements UserDef1 to UserDef9 sit at a 40 px pitch, and the plus button takes the tenth slot
  // at x 384, ending at 416.
  for (int i = 0; i < 9; ++i) {
    e.push_back(Swatch("UserDef" + std::to_string(i + 1), {kLeft + i * 40, 432, 32, 32}));
  }
  e.push_back(GlyphButton("AppendToUser", {kLeft + 9 * 40, 432, 32, 32}, DialogGlyph::Plus));

  e.push_back(GlyphButton("standard color", {kRight, 128, 200, 40}, DialogGlyph::Palette));
  e.push_back(GlyphButton("custom color", {kRight + 208, 128, 200, 40}, DialogGlyph::Sliders));
  // 29 cells, eight to a row: rows 0 to 2 are full and row 3 holds five. Cell 27 is named "[3][3]"
  // and sits at x 584, y 280; the last row ends at y 312, above the picker at 320.
  for (int i = 0; i < 29; ++i) {
    const int row = i / 8, column = i % 8;
    e.push_back(PaletteCell("[" + std::to_string(row) + "][" + std::to_string(column) + "]",
                            {kRight + column * 48, 184 + row * 32, 40, 32}, StandardColour(i)));
  }
  e.push_back(Plain("color_select", {kRight, 320, 280, 136}));
  e.push_back(Plain("color_select_bar", {kRight + 288, 320, 24, 136}));
  e.push_back(Plain("Caption current color", {kRight + 320, 320, 96, 24}));
  e.push_back(Swatch("current color", {kRight + 320, 352, 96, 64}));
  e.push_back(Plain("rgb_edit", {kRight + 320, 424, 96, 32}));
  const char* channels[] = {"red", "green", "blue"};
  const char* letters[] = {"R", "G", "B"};
  // One row per channel at y 472, 504 and 536. The channel's name also names its slider, its spin
  // box "red_caption" and its field "red_edit".
  for (int i = 0; i < 3; ++i) {
    const int y = 472 + i * 32;
    const std::string c = channels[i];
    e.push_back(
        Plain(std::string("Color Preview ") + letters[i] + " Caption", {kRight, y, 32, 24}));
    e.push_back(SliderTrack(c, {kRight + 40, y, 192, 24}));
    e.push_back(SpinBox(c + "_caption", {kRight + 240, y, 72, 24}));
    e.push_back(Plain(c + "_edit", {kRight + 320, y, 96, 24}, Look::Field));
  }
  e.push_back(Plain("Ok", BottomRight(kSize, 1), Look::PrimaryButton));
  e.push_back(Plain("Cancel", BottomRight(kSize, 0), Look::Button));
  return s;
}

}  // namespace velkor::skingen
