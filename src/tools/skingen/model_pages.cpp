// The model pages: performance, lighting and assignment of the keyboards
// and the mice, and the mice's calibration window. Every page fills the
// main window's page area; a keyboard with lighting keeps the lower part
// free for its keyboard picture, which shows over all its pages.
#include <QPainterPath>

#include "tools/skingen/glyphs.h"
#include "tools/skingen/look.h"
#include "tools/skingen/model_skins.h"

namespace velkor::skingen {
namespace {

using L = ModelSkinLayout;

// Columns of a page: three of 216 pixels with 32 between.
constexpr int kColA = 16;
// Each column starts 32 pixels after the previous one ends: 16 + 216 + 32 = 264 for the second and
// 264 + 216 + 32 = 512 for the third, so the third ends at 728.
constexpr int kColB = 264;
constexpr int kColC = 512;
constexpr int kColWidth = 216;
// Height of a one-line caption and of a slider's track row; Slider stacks two of them.
constexpr int kRow = 24;

// Element rectangles with a look lie on the 8-pixel grid, so the JPEG
// blocks around them decode the same in every state.

void Ring(QPainter& p, const QRectF& r, const QColor& pen, const QColor& fill) {
  // An outlined circle with a 1.5-pixel pen, used for the radio dot's ring in every state.
  p.setPen(QPen(pen, 1.5));
  p.setBrush(fill);
  p.drawEllipse(r);
}

// A round choice at the element's left.
void PaintRadio(QPainter& p, const QRect& r, State s) {
  // A 15-pixel dot centred in a 32 x 32 element: at {16, 48, 32, 32} it spans 24.5 to 39.5 across
  // and 56.5 to 71.5 down, centred on 32 and 64. The left offset is fixed, so a wider element with
  // its own caption keeps the dot at its left.
  const QRectF dot(r.left() + 8.5, r.top() + (r.height() - 16) / 2.0 + 0.5, 15, 15);
  // Hover paints a rounded highlight over the whole element, then falls through to the plain ring
  // below; the pressed picture gets no highlight.
  if (s == State::Over) {
    p.setPen(Qt::NoPen);
    p.setBrush(kHover);
    p.drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), kControlRadius, kControlRadius);
  }
  // Pressed is the chosen look: an accent ring around a filled accent dot inset 4 pixels, 7
  // across. It returns so the plain ring is not drawn over it.
  if (s == State::Down) {
    Ring(p, dot, kAccent, kField);
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawEllipse(dot.adjusted(4, 4, -4, -4));
    return;
  }
  Ring(p, dot, s == State::Over ? kTextSecondary : kBorder, kField);
}

// A slider's track; the engine draws the thumb over it.
void PaintTrack(QPainter& p, const QRect& r, State s) {
  // A 4-pixel track inset 8 pixels at each end, centred on QRect::center, which rounds down: a
  // 24-high row at y 48 has its centre at 59, so the track runs from 57.5 to 61.5.
  const QRectF track(r.left() + 8, r.center().y() - 1.5, r.width() - 16, 4);
  p.setPen(Qt::NoPen);
  p.setBrush(s == State::Down ? kAccent : (s == State::Over ? kHover : kBorder));
  p.drawRoundedRect(track, 2, 2);
}

// A progress bar: the track, and the fill the engine copies from the
// hover and pressed pictures.
void PaintProgress(QPainter& p, const QRect& r, State s) {
  // The normal picture is an outlined empty field; hover and pressed are both solid accent, the
  // fill the engine copies.
  const bool fill = s == State::Over || s == State::Down;
  p.setPen(fill ? Qt::NoPen : QPen(kBorder, 1.0));
  p.setBrush(fill ? kAccent : kField);
  p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

// A colour swatch: the engine fills the caption rectangle with the colour.
void PaintSwatch(QPainter& p, const QRect& r, State s) {
  // The outline takes the border colour, the secondary text colour on hover and the accent, 2
  // pixels wide, when pressed. Swatch's caption rectangle, inset 4, sits just inside this outline
  // inset by 1.5.
  const QColor edge = s == State::Down ? kAccent : (s == State::Over ? kTextSecondary : kBorder);
  p.setPen(QPen(edge, s == State::Down ? 2.0 : 1.0));
  p.setBrush(kField);
  p.drawRoundedRect(QRectF(r).adjusted(1.5, 1.5, -1.5, -1.5), 3, 3);
}

// A slot of the lighting: `n` pips, so the four read apart without text.
std::function<void(QPainter&, const QRect&, State)> SlotPaint(int n) {
  // Only the normal picture has an outline, and the pips switch to the window colour on the
  // pressed picture's accent fill.
  return [n](QPainter& p, const QRect& r, State s) {
    const QColor fill = s == State::Down ? kAccent : (s == State::Over ? kHover : kRaised);
    p.setPen(s == State::Normal ? QPen(kBorder, 1.0) : Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), kControlRadius, kControlRadius);
    p.setPen(Qt::NoPen);
    p.setBrush(s == State::Down ? kWindowBack : kTextPrimary);
    const double gap = 8, d = 4;
    // Pips are 4 pixels wide with left edges 8 apart, so the row is n * 4 + (n - 1) * 4 wide: for
    // n = 4 that is 28, and the pips start 14 pixels left of the centre.
    const double width = n * d + (n - 1) * (gap - d);
    for (int i = 0; i < n; ++i)
      p.drawEllipse(QRectF(r.center().x() + 0.5 - width / 2 + i * gap, r.center().y() - 1.5, d, d));
  };
}

// A direction: an arrow pointing left or right.
std::function<void(QPainter&, const QRect&, State)> DirectionPaint(bool right) {
  // Same fill per state as a slot but never outlined; the 16-pixel glyph box is centred on the
  // element and the glyph turns to the window colour when pressed.
  return [right](QPainter& p, const QRect& r, State s) {
    const QColor fill = s == State::Down ? kAccent : (s == State::Over ? kHover : kRaised);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), kControlRadius, kControlRadius);
    const QRectF box(r.center().x() - 7.5, r.center().y() - 7.5, 16, 16);
    DrawGlyph(p, right ? Glyph::Next : Glyph::Prev, box,
              s == State::Down ? kWindowBack : kTextPrimary);
  };
}

// A lit zone of the mouse preview: dark, so the engine's tint shows.
void PaintZone(QPainter& p, const QRect& r, State) {
  // The state is ignored, so every state picture shows the same dark shape inset 1 pixel.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x10, 0x12, 0x16));
  p.drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), 4, 4);
}

// Builds one WindowSkin: the helpers append elements in call order, Decor queues extra background
// painting, and Done turns the collected state into the finished skin.
class Page {
 public:
  // The size defaults to the page size; only the calibration dialog passes its own.
  Page(const std::string& file, const char* stem, const char* folder,
       QSize size = {kPageWidth, kPageHeight}) {
    s_.file = file;
    s_.stem = stem;
    s_.pictureFolder = folder;
    s_.size = size;
  }
  // The background owns a copy of the decorations.
  WindowSkin Done() {
    // The skin is copied and the decorations and dialog flag are captured by value, so Dialog or
    // Decor calls made after Done do not reach the returned skin.
    WindowSkin w = s_;
    const QSize size = s_.size;
    w.background = [size, decor = decor_, dialog = dialog_](QPainter& p) {
      // A dialog gets the window fill and the title band; a page gets the panel colour over its
      // whole size. The decorations are then painted on top in the order they were added.
      if (dialog) {
        FillWindow(p, size);
        FillTitleBand(p, size);
      } else {
        p.fillRect(QRect(QPoint(0, 0), size), kPanel);
      }
      for (const auto& d : decor) d(p);
    };
    return w;
  }
  // Takes effect only if called before Done.
  void Dialog() { dialog_ = true; }
  void Decor(std::function<void(QPainter&)> d) { decor_.push_back(std::move(d)); }

  // Appends a plain element and returns the page so calls chain; the last member is left empty,
  // where Paint fills it from its painter.
  Page& Put(std::string name, QRect r, Look look = Look::None,
            std::optional<QRect> caption = std::nullopt, Glyph glyph = Glyph::None) {
    s_.elements.push_back({std::move(name), r, look, glyph, caption, {}});
    return *this;
  }
  // Painted elements get Look::None and no glyph; the painter goes in through ByRect.
  Page& Paint(std::string name, QRect r, RectPainter f,
              std::optional<QRect> caption = std::nullopt) {
    s_.elements.push_back(
        {std::move(name), r, Look::None, Glyph::None, caption, ByRect(std::move(f))});
    return *this;
  }
  Page& Text(std::string name, QRect r) { return Put(std::move(name), r); }
  // With ownCaption the caption starts 32 pixels in, past the dot that ends at 23.5; without one,
  // a separate Text element carries the caption.
  Page& Radio(std::string name, QRect r, bool ownCaption) {
    return Paint(std::move(name), r, PaintRadio,
                 ownCaption ? std::optional<QRect>(r.adjusted(32, 0, 0, 0)) : std::nullopt);
  }
  // The caption starts 28 pixels in, after the box.
  Page& Check(std::string name, QRect r) {
    return Put(std::move(name), r, Look::CheckBox, r.adjusted(28, 0, 0, 0));
  }
  // The caption is inset 4 pixels on every side, so a 24 x 24 swatch gets a 16 x 16 colour area.
  Page& Swatch(std::string name, QRect r) {
    return Paint(std::move(name), r, PaintSwatch, r.adjusted(4, 4, -4, -4));
  }
  Page& Field(std::string name, QRect r) { return Put(std::move(name), r, Look::Field); }
  Page& Button(std::string name, QRect r, Look look = Look::Button) {
    return Put(std::move(name), r, look);
  }
  // The caption stops 28 pixels short of the right edge, leaving the chevron room.
  Page& Dropdown(std::string name, QRect r) {
    return Put(std::move(name), r, Look::Dropdown, r.adjusted(0, 0, -28, 0));
  }
  // A slider with its end labels under it; returns the next free row.
  int Slider(const std::string& name, const std::string& low, const std::string& high, int x, int y,
             int w) {
    // The track takes the first row and the low and high labels split the next in halves, w / 2
    // rounding down; the returned row leaves 16 pixels below them, so a slider at 48 returns 112.
    Paint(name, {x, y, w, kRow}, PaintTrack);
    Text(low, {x, y + kRow, w / 2, kRow});
    Text(high, {x + w / 2, y + kRow, w / 2, kRow});
    return y + 2 * kRow + 16;
  }

 private:
  WindowSkin s_;
  std::vector<std::function<void(QPainter&)>> decor_;
  // Chooses the dialog background in Done.
  bool dialog_ = false;
};

// The outline of a mouse seen from above, in `box`.
void DrawMouseBody(QPainter& p, const QRectF& box) {
  // save and restore keep the pen and brush changes from reaching later painting.
  p.save();
  QPainterPath body;
  // Corner radii are 48% and 55% of the width: a 120-wide body gets 57.6 by 66, almost fully
  // rounded ends.
  body.addRoundedRect(box, box.width() * 0.48, box.width() * 0.55);
  p.setPen(QPen(kBorder, 1.5));
  p.setBrush(QColor(0x2A, 0x2F, 0x38));
  p.drawPath(body);
  // The split between the two main buttons.
  const double split = box.top() + box.height() * 0.38;
  // The split sits 38% down the body: 200 high from top 48 puts it at y 124.
  p.drawLine(QPointF(box.center().x(), box.top() + 2), QPointF(box.center().x(), split));
  p.drawLine(QPointF(box.left() + 4, split), QPointF(box.right() - 4, split));
  p.restore();
}

// ---- keyboards -------------------------------------------------------------

WindowSkin KeyboardPerformancePage(const std::string& file) {
  // Left block: mode radios with separate captions and a test field, ending at 160; the right
  // block runs from x 376 to 16 short of the page's right edge.
  Page g(file, "kb_performance", kKeyboardPictures);
  const int lw = 344;
  g.Text("Key Mode Caption", {kColA, 16, lw, kRow});
  g.Radio("Key Std Mode", {kColA, 48, 32, 32}, false);
  g.Text("Key Std Mode Caption", {kColA + 40, 48, 120, 32});
  g.Radio("Key Game Mode", {kColA + 168, 48, 32, 32}, false);
  g.Text("Key Game Mode Caption", {kColA + 208, 48, 120, 32});
  g.Text("Test Repeat Caption", {kColA, 96, lw, kRow});
  g.Field("Repeat Delay Test", {kColA, 128, lw, 32});
  const int x = 376, w = kPageWidth - 16 - x;
  g.Text("Repeat Delay Caption", {x, 16, w, kRow});
  // The first slider at 48 returns 112, where the speed caption goes; the second starts 32 below,
  // at 144.
  const int y = g.Slider("Repeat Delay", "Slow Caption", "Fast Caption", x, 48, w);
  g.Text("Repeat Speed Caption", {x, y, w, kRow});
  g.Slider("Repeat Speed", "Repeat Speed Slow Caption", "Repeat Speed Fast Caption", x, y + 32, w);
  return g.Done();
}

WindowSkin KeyboardBacklightPage(const std::string& file) {
  Page g(file, "kb_backlight", kKeyboardPictures);
  g.Text("Backlight Effect Caption", {kColA, 16, kColWidth, kRow});
  // Four slots 48 wide and 56 apart run from 16 to 232, the first column exactly; slot i + 1 gets
  // i + 1 pips.
  for (int i = 0; i < 4; ++i)
    g.Paint("LightEffect" + std::to_string(i + 1), {kColA + i * 56, 48, 48, 32}, SlotPaint(i + 1));
  g.Dropdown("Backlight Effect", {kColA, 88, kColWidth, 32});
  g.Text("Brightness Caption", {kColA, 136, kColWidth, kRow});
  g.Slider("Brightness", "Brightness Dark Caption", "Brightness Light Caption", kColA, 160,
           kColWidth);

  g.Text("Speed Caption", {kColB, 16, kColWidth, kRow});
  g.Slider("Speed", "Speed Slow Caption", "Speed Fast Caption", kColB, 40, kColWidth);
  g.Text("Basic Color Caption", {kColB, 96, kColWidth, kRow});
  // Seven 24-pixel swatches 32 apart span 264 to 480, the second column's width.
  for (int i = 0; i < 7; ++i)
    g.Swatch("Basic Color" + std::to_string(i + 1), {kColB + i * 32, 128, 24, 24});
  g.Swatch("Basic Color A1", {kColB, 168, 24, 24});
  g.Text("Basic Color A1 Caption", {kColB + 32, 168, 72, kRow});
  g.Swatch("Basic Color A2", {kColB + 112, 168, 24, 24});
  g.Text("Basic Color A2 Caption", {kColB + 144, 168, 72, kRow});
  g.Text("Color Change", {kColB, 200, kColWidth, kRow});

  g.Text("Color Preview Caption", {kColC, 16, kColWidth, kRow});
  // The 176-wide panel, a 16 gap and the 24-wide panel fill the column's 216 pixels.
  g.Put("Color Select Panel", {kColC, 48, 176, 96});
  g.Put("Color Select Panel1", {kColC + 192, 48, 24, 96});
  const char* channels[] = {"R", "G", "B"};
  // R, G and B rows at 152, 176 and 200: a 24-wide caption, a 120-wide track and a 64-wide field
  // ending at the column's edge.
  for (int i = 0; i < 3; ++i) {
    const int y = 152 + i * 24;
    const std::string c = channels[i];
    g.Text("Color Preview " + c + " Caption", {kColC, y, 24, kRow});
    g.Paint("Color Preview " + c, {kColC + 24, y, 120, kRow}, PaintTrack);
    g.Field("Color Preview Edit " + c, {kColC + 152, y, 64, kRow});
  }
  // Of the pages here, only this one places Keyboard Pos.
  g.Put("Keyboard Pos", kKeyboardPictureRect);
  return g.Done();
}

WindowSkin KeyboardAssignmentPage(const std::string& file, int keys) {
  // Only a count of four is lit; any other count takes the eight-key stem and the extra option.
  const bool lit = keys == 4;
  Page g(file, lit ? "kb_assignment4" : "kb_assignment8", kKeyboardPictures);
  g.Text("Macro Button Caption", {kColA, 16, kColWidth, kRow});
  for (int i = 0; i < keys; ++i) {
    const int y = 48 + i * 40;
    const std::string n = std::to_string(i + 1);
    g.Button("Macro Button" + n, {kColA, y, 48, 32});
    g.Text("MacroLabel" + n, {kColA + 56, y, kColWidth - 56, 32});
    // Each decoration captures its own y: a 3 x 8 mark 8 pixels left of the column, centred on the
    // 32-high button.
    g.Decor([y](QPainter& p) {
      // Which key this is: a small index mark left of the button.
      p.fillRect(QRect(kColA - 8, y + 12, 3, 8), kAccent);
    });
  }
  // 512 + 216 - 264 = 464: the right block spans the second and third columns.
  const int w = kColC + kColWidth - kColB;
  g.Text("G Mode Function Caption", {kColB, 16, w, kRow});
  g.Radio("G Mode On", {kColB, 48, 32, 32}, false);
  g.Text("G Mode On Caption", {kColB + 32, 48, 104, 32});
  g.Radio("G Mode Off", {kColB + 144, 48, 32, 32}, false);
  g.Text("G Mode Off Caption", {kColB + 176, 48, 104, 32});
  std::vector<std::string> options = {"G Mode Option Dis Alt_Tab",   "G Mode Option Dis Alt_F4",
                                      "G Mode Option Dis Shift_Tab", "G Mode Option Dis win",
                                      "G Mode Option Swap Macro",    "G Mode Option Swap WASD"};
  if (!lit) options.push_back("G Mode Option Swap LWin Alt");
  // Lit rows are 24 high and touching, the sixth ending at 232; unlit rows are 32 high and 40
  // apart, the seventh ending at 360, level with the eighth macro button.
  const int step = lit ? 24 : 40;
  for (std::size_t i = 0; i < options.size(); ++i)
    g.Check(options[i], {kColB, 88 + static_cast<int>(i) * step, w, lit ? 24 : 32});
  return g.Done();
}

// ---- mice ------------------------------------------------------------------

WindowSkin MousePerformancePage(const std::string& file, L layout) {
  // Indexed by the layout's offset from MousePerformanceThreeLevels, so the five stems follow the
  // five performance layouts, which must be consecutive enumerators in this order; ModelPageSkin
  // sends only those five here.
  const char* stems[] = {"mouse_performance3", "mouse_performance", "mouse_performance_sensor",
                         "mouse_performance_full", "mouse_performance_v430"};
  const int variant = static_cast<int>(layout) - static_cast<int>(L::MousePerformanceThreeLevels);
  Page g(file, stems[variant], kMousePictures);
  g.Text("DPI Caption", {kColA, 16, kColWidth, kRow});
  int y = 48;
  // Three-level mice get three fixed fields, leaving y at 168; the others get a level dropdown and
  // six radio and field rows from 88, leaving y at 328.
  if (layout == L::MousePerformanceThreeLevels) {
    for (const char* level : {"DPI L Edit", "DPI M Edit", "DPI H Edit"}) {
      g.Field(level, {kColA, y, kColWidth, 32});
      y += 40;
    }
  } else {
    g.Text("DPI Level Select Caption", {kColA, 48, 96, 32});
    g.Dropdown("DPI Level Select", {kColA + 104, 48, kColWidth - 104, 32});
    y = 88;
    for (int i = 1; i <= 6; ++i) {
      g.Radio("DPI" + std::to_string(i) + " Mode", {kColA, y, 32, 32}, false);
      g.Field("DPI" + std::to_string(i) + " Edit", {kColA + 40, y, kColWidth - 40, 32});
      y += 40;
    }
  }
  // With y at 328 the report-rate caption sits at 336, its track at 368 and the calibration button
  // at 408.
  g.Text("Report Rate Caption", {kColA, y + 8, kColWidth, kRow});
  g.Paint("Report Rate TrackBar", {kColA, y + 40, kColWidth, kRow}, PaintTrack);
  // Only the sensor, full and V430 layouts get calibration and the third column's sensor settings.
  const bool sensor = layout == L::MousePerformanceSensor || layout == L::MousePerformanceFull ||
                      layout == L::MousePerformanceV430;
  if (sensor) g.Button("Surface Calibration", {kColA, y + 80, kColWidth, 32});

  g.Text("Double Click Caption", {kColB, 16, kColWidth, kRow});
  // The click slider at 48 returns 112, the cursor-speed slider at 144 returns 208, the
  // acceleration box takes 208, and b moves to 256.
  int b =
      g.Slider("Click TrackBar", "Click Fast Caption", "Click Slow Caption", kColB, 48, kColWidth);
  g.Text("Cursor Speed Caption", {kColB, b, kColWidth, kRow});
  b = g.Slider("Cursor Speed TrackBar", "Cursor Speed Slow Caption", "Cursor Speed Fast Caption",
               kColB, b + 32, kColWidth);
  g.Check("Cursor Acceleration", {kColB, b, kColWidth, 32});
  b += 48;
  if (layout == L::MousePerformanceFull) {
    g.Text("Sleep Mode Caption", {kColB, b, kColWidth, kRow});
    g.Radio("Sleep Mode Std", {kColB, b + 32, kColWidth, 32}, true);
    g.Radio("Sleep Mode Game", {kColB, b + 64, kColWidth, 32}, true);
  }
  // Without sensor settings the third column shows a mouse outline and the page ends here.
  if (!sensor) {
    g.Decor([](QPainter& p) { DrawMouseBody(p, QRectF(kColC + 48, 48, 120, 200)); });
    return g.Done();
  }
  g.Text("Sensor LiftOff Caption", {kColC, 16, kColWidth, kRow});
  // Only the name differs between V430 and the others; the place is the same.
  g.Radio(layout == L::MousePerformanceV430 ? "Sensor LiftOff Auto" : "Sensor LiftOff Manual",
          {kColC, 48, kColWidth, 32}, true);
  g.Radio("Sensor LiftOff Low", {kColC, 80, kColWidth, 32}, true);
  g.Radio("Sensor LiftOff High", {kColC, 112, kColWidth, 32}, true);
  g.Text("Sensor Angle Snapping Caption", {kColC, 160, kColWidth, kRow});
  g.Paint("Sensor Angle Snapping TrackBar", {kColC, 192, kColWidth, kRow}, PaintTrack);
  // Off takes 56 pixels and four numbers 40 each: 56 + 160 = 216, the column's full width.
  if (layout == L::MousePerformanceV430) {
    g.Text("Sensor Angle Snapping Off Caption", {kColC, 216, 56, kRow});
    for (int i = 1; i <= 4; ++i)
      g.Text("Sensor Angle Snapping " + std::to_string(i) + " Caption",
             {kColC + 56 + (i - 1) * 40, 216, 40, kRow});
  }
  if (layout == L::MousePerformanceFull) {
    g.Text("Wakeup Mode Caption", {kColC, 256, kColWidth, kRow});
    g.Radio("Wakeup Mode Motion", {kColC, 288, kColWidth, 32}, true);
    g.Radio("Wakeup Mode Motion-Click", {kColC, 320, kColWidth, 32}, true);
  }
  return g.Done();
}

WindowSkin MouseBacklightPage(const std::string& file, bool v430) {
  Page g(file, v430 ? "mouse_backlight_v430" : "mouse_backlight", kMousePictures);
  g.Text("Backlight Effect Caption", {kColA, 16, kColWidth, kRow});
  g.Check("Backlight Effect OnOff", {kColA, 48, kColWidth, 32});
  g.Dropdown("Backlight Effect", {kColA, 88, kColWidth, 32});
  g.Text("Speed Caption", {kColA, 136, kColWidth, kRow});
  // Sliders at 168 and 264 leave y at 328, where the V430 options start.
  int y = g.Slider("Light Bright TrackBar", "Speed Slow Caption", "Speed Fast Caption", kColA, 168,
                   kColWidth);
  g.Text("Brightness Caption", {kColA, y, kColWidth, kRow});
  y = g.Slider("Light Speed TrackBar", "Brightness Dark Caption", "Brightness Light Caption", kColA,
               y + 32, kColWidth);

  g.Text("Basic Color Caption", {kColB, 16, kColWidth, kRow});
  for (int i = 0; i < 7; ++i)
    g.Swatch("Basic Color" + std::to_string(i + 1), {kColB + i * 32, 48, 24, 24});
  g.Text("Color Preview Caption", {kColB, 88, kColWidth, kRow});
  g.Put("Color Select Panel", {kColB, 120, 176, 120});
  g.Put("Color Select Panel1", {kColB + 192, 120, 24, 120});
  const char* channels[] = {"R", "G", "B"};
  for (int i = 0; i < 3; ++i) {
    const int cy = 248 + i * 24;
    const std::string c = channels[i];
    g.Text("Color Preview " + c + " Caption", {kColB, cy, 24, kRow});
    g.Field("Color Preview Edit " + c, {kColB + 32, cy, 80, kRow});
  }
  // The preview: a mouse whose scroll wheel and logo take the device's
  // colours.
  const QRectF body = v430 ? QRectF(kColC + 56, 24, 104, 176) : QRectF(kColC + 40, 48, 136, 240);
  g.Decor([body](QPainter& p) { DrawMouseBody(p, body); });
  // Zones are rounded down to the 8-pixel grid: both bodies centre on x 620, giving 616, so the
  // scroll zone runs from 608 to 624.
  const int cx = static_cast<int>(body.center().x()) / 8 * 8;
  // The wheel starts 24 below the body's top: 48 for V430, 72 otherwise.
  const int wheelTop = (static_cast<int>(body.top()) + 24) / 8 * 8;
  g.Paint("Led Sim Scroll", {cx - 8, wheelTop, 16, 40}, PaintZone);
  // The logo starts 72 above the body's bottom: 200 - 72 = 128 for V430, 288 - 72 = 216 otherwise.
  const int logoTop = (static_cast<int>(body.bottom()) - 72) / 8 * 8;
  g.Paint("Led Sim Logo", {cx - 16, logoTop, 32, 32}, PaintZone);
  // From y 328: the option caption, the foreground and background rows at 360 and 392, the arrows
  // at 424.
  if (v430) {
    g.Text("Option Color Caption", {kColA, y, kColWidth, kRow});
    g.Text("Foreground Caption", {kColA, y + 32, 152, kRow});
    g.Swatch("Foreground Color", {kColA + 160, y + 32, 24, 24});
    g.Text("Blackground Caption", {kColA, y + 64, 152, kRow});
    g.Swatch("Blackground Color", {kColA + 160, y + 64, 24, 24});
    g.Paint("Direction-0", {kColA, y + 96, 48, 24}, DirectionPaint(false));
    g.Paint("Direction-1", {kColA + 56, y + 96, 48, 24}, DirectionPaint(true));
    const char* sets[] = {"User Color", "User2 Color", "User3 Color", "User4 Color"};
    // Four rows of sixteen 24-pixel swatches from x 264 reach 648, past the second column,
    // covering 344 to 440.
    for (int row = 0; row < 4; ++row) {
      for (int i = 0; i < 16; ++i)
        g.Swatch(sets[row] + std::to_string(i + 1), {kColB + i * 24, 344 + row * 24, 24, 24});
    }
  }
  return g.Done();
}

WindowSkin MouseAssignmentPage(const std::string& file, L layout) {
  // Any layout other than the wheel or combo one is built as the plain mouse layout.
  const bool wheel = layout == L::WheelAssignment;
  const bool combo = layout == L::MouseAssignmentCombo;
  Page g(file, wheel ? "wheel_assignment" : (combo ? "mouse_assignment_combo" : "mouse_assignment"),
         kMousePictures);
  g.Check("Key Caption", {kColA, 16, 464, 32});
  // The first four buttons at x 16, the rest at 480, rows 56 apart from 72; at 248 wide the right
  // ones end at 728.
  for (int i = 0; i < 8; ++i) {
    const int x = i < 4 ? kColA : 480;
    const int y = 72 + (i % 4) * 56;
    g.Button("Btn" + std::to_string(i + 1), {x, y, 248, 40});
  }
  // Both pictures centre on x 372, midway between the button columns' inner edges at 264 and 480.
  if (wheel) {
    g.Decor([](QPainter& p) {
      p.setPen(QPen(kBorder, 1.5));
      p.setBrush(QColor(0x2A, 0x2F, 0x38));
      p.drawEllipse(QRectF(292, 104, 160, 160));
      p.setBrush(kRaised);
      p.drawEllipse(QRectF(332, 144, 80, 80));
    });
  } else {
    g.Decor([](QPainter& p) { DrawMouseBody(p, QRectF(316, 72, 112, 200)); });
  }
  // The combo box spans 16 to 728, under the last button row, which ends at 280.
  if (combo) g.Check("Device ComboKey Caption", {kColA, 400, 712, 32});
  return g.Done();
}

// The notes and steps at the left; the action picture, the progress and
// the result at the right, with the buttons under them (each view shows
// only some of them, at their own places).
WindowSkin CalibrationWindow(const std::string& file) {
  const QSize size(800, 608);
  Page g(file, "calibration", kMousePictures, size);
  g.Dialog();
  // The title leaves 56 pixels at each side, clear of the Exit button at 760.
  g.Text("TITLE", {56, 0, size.width() - 112, kTitleBandHeight});
  g.Put("Exit", {size.width() - 40, 8, 32, 32}, Look::IconOnAccent, std::nullopt, Glyph::Close);
  // The left column is 400 wide from 16; numbers take 24 pixels and their paragraphs the other
  // 376.
  const int w = 400;
  g.Text("CAPTION ATTENTION", {16, 64, w, kRow});
  // Each number stands as high as its paragraph: both are centred.
  g.Text("CAPTION ATTENTION_I1", {16, 96, 24, 64});
  g.Text("CAPTION ATTENTION1", {40, 96, w - 24, 64});
  g.Text("CAPTION ATTENTION_I2", {16, 168, 24, 64});
  g.Text("CAPTION ATTENTION2", {40, 168, w - 24, 64});
  g.Text("CAPTION STEP", {16, 240, w, kRow});
  const char* indices[] = {"CAPTION STEP1_I1", "CAPTION STEP_I2", "CAPTION STEP_I3"};
  for (int i = 0; i < 3; ++i) {
    // Steps 72 apart from 272, each 64 high: the last ends at 480, before the default note at 488.
    const int y = 272 + i * 72;
    g.Text(indices[i], {16, y, 24, 64});
    g.Text("CAPTION STEP" + std::to_string(i + 1), {40, y, w - 24, 64});
  }
  g.Text("CAPTION DEFAULT", {16, 488, w, kRow});
  g.Text("CAPTION DEFAULT1", {16, 520, w, 64});
  // The right column runs from 432 to 784, leaving 16 at the right edge.
  const int right = 432, rw = 352;
  // The picture is centred: 432 + (352 - 160) / 2 = 528.
  g.Put("ACTION IMAGE", {right + (rw - 160) / 2, 64, 160, 160}, Look::PictureFrame);
  g.Text("CAPTION ACTION HINT", {right, 232, rw, 64});
  g.Paint("PROGRESS_BAR", {right, 304, rw, 16}, PaintProgress);
  g.Text("CAPTION RESULT", {right, 336, rw, 40});
  // A failure offers retry and complete right under its result, a success
  // complete alone; the start view's start, default and cancel close the
  // column, where a run keeps only cancel.
  const char* buttons[] = {"BUTTON_RETRY", "BUTTON_COMPLETE", "BUTTON_START", "BUTTON_DEFAULT",
                           "BUTTON_CANCEL"};
  // Five rows 40 apart from 384, the last ending at 576; retry, complete and start take the
  // primary look.
  for (int i = 0; i < 5; ++i) {
    g.Button(buttons[i], {right, 384 + i * 40, rw, 32}, i < 3 ? Look::PrimaryButton : Look::Button);
  }
  g.Decor([](QPainter& p) {
    p.setPen(QPen(kBorder, 1.0));
    // The half-pixel x gives a sharp 1-pixel line inside the gap between the columns, 416 to 432.
    p.drawLine(QPointF(423.5, 64), QPointF(423.5, 584));
  });
  return g.Done();
}

}  // namespace

// Several performance and assignment layouts share one builder that branches on the layout again.
WindowSkin ModelPageSkin(ModelSkinLayout layout, const std::string& file) {
  switch (layout) {
    case L::KeyboardPerformance:
      return KeyboardPerformancePage(file);
    case L::KeyboardBacklight:
      return KeyboardBacklightPage(file);
    case L::KeyboardAssignment4:
      return KeyboardAssignmentPage(file, 4);
    case L::KeyboardAssignment8:
      return KeyboardAssignmentPage(file, 8);
    case L::KeyboardPicture:
      return KeyboardPictureSkin(file);
    case L::MousePerformanceThreeLevels:
    case L::MousePerformance:
    case L::MousePerformanceSensor:
    case L::MousePerformanceFull:
    case L::MousePerformanceV430:
      return MousePerformancePage(file, layout);
    case L::MouseBacklight:
      return MouseBacklightPage(file, false);
    case L::MouseBacklightV430:
      return MouseBacklightPage(file, true);
    case L::MouseAssignment:
    case L::MouseAssignmentCombo:
    case L::WheelAssignment:
      return MouseAssignmentPage(file, layout);
    case L::Calibration:
      return CalibrationWindow(file);
  }
  // Reached only for a value outside the listed layouts, giving a default-constructed skin.
  return {};
}

// One skin per entry of ModelSkinFiles, in that order.
std::vector<WindowSkin> ModelWindowSkins() {
  std::vector<WindowSkin> windows;
  for (const ModelSkinFile& f : ModelSkinFiles())
    windows.push_back(ModelPageSkin(f.layout, f.file));
  return windows;
}

}  // namespace velkor::skingen
