// Pictures a model folder holds by fixed names: the device picture the
// main window shows beside the pages, and the views of the calibration
// window's action button.
#include <QPainterPath>
#include <cstdio>

#include "core/models/model_info.h"
#include "tools/skingen/look.h"
#include "tools/skingen/model_skins.h"

namespace velkor::skingen {
namespace {

// The main window's "Device Image" box.
constexpr QSize kDeviceImageSize{328, 160};
// The calibration window's "ACTION IMAGE".
constexpr int kActionSize = 160;

// Case and key-cap fills shared by the keyboard, mouse and wheel drawings.
const QColor kBody{0x2A, 0x2F, 0x38};
const QColor kCap{0x35, 0x3C, 0x49};

enum class KeyboardShape { Full, NinetySix, Tenkeyless, Compact };

// Any code not listed here is drawn as a full keyboard.
KeyboardShape ShapeOf(std::string_view code) {
  if (code == "Q310") return KeyboardShape::Tenkeyless;
  if (code == "Q530") return KeyboardShape::Compact;
  if (code == "Q750" || code == "Q751") return KeyboardShape::NinetySix;
  return KeyboardShape::Full;
}

// Rows of key widths in units, 0 as a half-unit gap.
void DrawKeyboard(QPainter& p, KeyboardShape shape, bool lit) {
  // Only the compact shape drops the function row.
  const bool fRow = shape != KeyboardShape::Compact;
  // Main block 15 units; the others add navigation or number-pad columns.
  double extra = 0;
  if (shape == KeyboardShape::Full) extra = 8;
  if (shape == KeyboardShape::Tenkeyless) extra = 3.5;
  if (shape == KeyboardShape::NinetySix) extra = 4;
  if (shape == KeyboardShape::Compact) extra = 1;
  const double units = 15 + extra;
  const int rows = fRow ? 6 : 5;
  // The key unit is the largest that fits 296x112. For Full, 23 units and 6 rows give min(12.87,
  // 18.67) = 12.87, and a body 312 wide once the 8 px margins are added. The body is then centred
  // in the box.
  const double u = std::min(296.0 / units, 112.0 / rows);
  const QRectF body((kDeviceImageSize.width() - units * u) / 2 - 8,
                    (kDeviceImageSize.height() - rows * u) / 2 - 8, units * u + 16, rows * u + 16);
  // The glow is a 70-alpha accent, 4 px wider than the case on every side.
  if (lit) {
    // The underglow: the accent the lighting gives the case.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kAccent.red(), kAccent.green(), kAccent.blue(), 70));
    p.drawRoundedRect(body.adjusted(-4, -4, 4, 4), 12, 12);
  }
  p.setPen(QPen(QColor(0x35, 0x3C, 0x49), 1.0));
  p.setBrush(kBody);
  p.drawRoundedRect(body, 8, 8);
  // Rows 1–5 each add up to 15 units. Row 0, the function row, uses three half-unit gaps.
  const std::vector<std::vector<double>> main = {{1, 0, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1, 1, 1},
                                                 {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2},
                                                 {1.5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1.5},
                                                 {1.75, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2.25},
                                                 {2.25, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2.75},
                                                 {1.25, 1.25, 1.25, 6.25, 1.25, 1.25, 1.25, 1.25}};
  p.setPen(Qt::NoPen);
  const double left = body.left() + 8, top = body.top() + 8;
  // Each cap is inset 1 px, so neighbouring caps show a 2 px gap.
  auto cap = [&](double x, double y, double w, double h) {
    p.setBrush(kCap);
    p.drawRoundedRect(QRectF(left + x * u + 1, top + y * u + 1, w * u - 2, h * u - 2), 2, 2);
  };
  // Compact starts at row 1 and draws it at y 0, moving the main block up one row.
  for (int r = fRow ? 0 : 1; r < 6; ++r) {
    double x = 0;
    const int y = fRow ? r : r - 1;
    for (double w : main[r]) {
      if (w == 0) {
        x += 0.5;
        continue;
      }
      cap(x, y, w, 1);
      x += w;
    }
  }
  // The navigation and number-pad columns start one row lower when a function row is above them.
  const int navTop = fRow ? 1 : 0;
  if (shape == KeyboardShape::Full || shape == KeyboardShape::Tenkeyless) {
    // Navigation sits half a unit past the 15-unit main block, in columns 15.5–18.5, which is
    // where the Tenkeyless width of 18.5 ends.
    const double nav = 15.5;
    for (int c = 0; c < 3; ++c) {
      // Three keys in the function row, two rows of three below, the arrow row at navTop+4 and the
      // up arrow alone at navTop+3.
      if (fRow) cap(nav + c, 0, 1, 1);
      cap(nav + c, navTop, 1, 1);
      cap(nav + c, navTop + 1, 1, 1);
      cap(nav + c, navTop + 4, 1, 1);
    }
    cap(nav + 1, navTop + 3, 1, 1);
  }
  if (shape == KeyboardShape::Compact) {
    for (int r = 0; r < 5; ++r) cap(15, r, 1, 1);
  }
  if (shape == KeyboardShape::Full || shape == KeyboardShape::NinetySix) {
    // Full puts the pad half a unit after navigation (19 + 4 = 23 units). NinetySix puts it
    // straight after the main block (15 + 4 = 19).
    const double pad = shape == KeyboardShape::Full ? 19 : 15;
    for (int r = 0; r < 5; ++r) {
      for (int c = 0; c < 4; ++c) {
        // Rows 1 and 3 of the last column draw keys two units tall that cover rows 2 and 4, so
        // those rows are skipped.
        if (c == 3 && (r == 2 || r == 4)) continue;
        if (c == 3 && (r == 1 || r == 3)) {
          cap(pad + c, navTop + r, 1, 2);
          continue;
        }
        cap(pad + c, navTop + r, 1, 1);
      }
    }
  }
}

struct MouseShape {
  double width, height;
  int sideButtons;  // on the left flank
  bool lit;
};

MouseShape MouseShapeOf(std::string_view code) {
  if (code == "V100") return {70, 120, 0, false};
  if (code == "V210") return {72, 126, 2, true};
  if (code == "V430" || code == "V540") return {82, 138, 3, true};
  // Any code not listed gets this mid-size lit shape.
  return {76, 132, 2, true};
}

void DrawMouse(QPainter& p, const MouseShape& m) {
  const QRectF box((kDeviceImageSize.width() - m.width) / 2,
                   (kDeviceImageSize.height() - m.height) / 2, m.width, m.height);
  p.setPen(QPen(QColor(0x35, 0x3C, 0x49), 1.5));
  p.setBrush(kBody);
  // The corner radii follow the width, so wider mice get rounder ends.
  p.drawRoundedRect(box, m.width * 0.48, m.width * 0.55);
  // The buttons end 40% of the way down, and the centre line splits left from right.
  const double split = box.top() + box.height() * 0.4;
  p.drawLine(QPointF(box.center().x(), box.top() + 2), QPointF(box.center().x(), split));
  p.drawLine(QPointF(box.left() + 6, split), QPointF(box.right() - 6, split));
  // The wheel and, on lit mice, the logo in the accent.
  p.setPen(Qt::NoPen);
  p.setBrush(m.lit ? kAccent : kCap);
  p.drawRoundedRect(QRectF(box.center().x() - 4, box.top() + 16, 8, 22), 4, 4);
  if (m.lit) p.drawEllipse(QPointF(box.center().x(), box.bottom() - 32), 7, 7);
  p.setBrush(kCap);
  // Side buttons stack 16 px apart from just below the split, straddling the left edge by 3 px.
  for (int i = 0; i < m.sideButtons; ++i)
    p.drawRoundedRect(QRectF(box.left() - 3, split + 4 + i * 16, 6, 12), 3, 3);
}

void DrawWheel(QPainter& p) {
  const QPointF c(kDeviceImageSize.width() / 2.0, kDeviceImageSize.height() / 2.0);
  p.setPen(QPen(QColor(0x35, 0x3C, 0x49), 1.5));
  p.setBrush(kBody);
  p.drawEllipse(c, 62, 62);
  p.setBrush(kCap);
  p.drawEllipse(c, 36, 36);
  // Grip notches around the rim.
  p.setPen(QPen(QColor(0x4A, 0x53, 0x63), 2.0, Qt::SolidLine, Qt::RoundCap));
  // 24 notches, 15° apart, drawn from a radius of 48 to 56.
  for (int i = 0; i < 24; ++i) {
    p.save();
    p.translate(c);
    p.rotate(i * 15.0);
    p.drawLine(QPointF(0, -56), QPointF(0, -48));
    p.restore();
  }
  p.setPen(Qt::NoPen);
  p.setBrush(kAccent);
  p.drawEllipse(QPointF(c.x(), c.y() - 24), 4, 4);
}

// The calibration button's views: start, running, success, failure.
struct ActionView {
  const char* stem;
  int mark;  // 0 start, 1 running, 2 success, 3 failure
};
// Each stem is joined with the _normal, _over and _down suffixes in WriteModelPictures.
constexpr ActionView kActionViews[] = {{"SurfaceCalibrationBtnP1", 0},
                                       {"SurfaceCalibrationBtnP2", 1},
                                       {"SurfaceCalibrationBtnP3", 2},
                                       {"SurfaceCalibrationBtnP3Fail", 3}};

// state indexes the ring colours in the order of those suffixes, and mark picks the symbol.
QImage ActionPicture(int mark, int state) {
  QImage image(kActionSize, kActionSize, QImage::Format_RGB32);
  image.fill(kWindowBack);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QColor ring[3] = {kBorder, kTextSecondary, kAccent};
  // Failure uses the warning colour and success a green. Start and running use the accent.
  const QColor markColour = mark == 3 ? kWarning : (mark == 2 ? QColor(0x3D, 0xDC, 0x84) : kAccent);
  p.setPen(QPen(ring[state], 3.0));
  p.setBrush(state == 1 ? kHover : kRaised);
  const QRectF disc(12, 12, kActionSize - 24, kActionSize - 24);
  p.drawEllipse(disc);
  const QPointF c = disc.center();
  // The pressed view draws the symbol in the primary text colour instead of its own.
  QPen pen(state == 2 ? kTextPrimary : markColour, 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  switch (mark) {
    case 0: {
      p.setPen(Qt::NoPen);
      p.setBrush(pen.color());
      const QPointF play[3] = {c + QPointF(-16, -26), c + QPointF(28, 0), c + QPointF(-16, 26)};
      p.drawPolygon(play, 3);
      break;
    }
    case 1:
      // Angles are in sixteenths of a degree: from the top, 270° counter-clockwise, leaving a
      // quarter open.
      p.drawArc(QRectF(c.x() - 32, c.y() - 32, 64, 64), 90 * 16, 270 * 16);
      break;
    case 2: {
      const QPointF tick[3] = {c + QPointF(-26, 2), c + QPointF(-8, 22), c + QPointF(28, -20)};
      p.drawPolyline(tick, 3);
      break;
    }
    default:
      p.drawLine(c + QPointF(-22, -22), c + QPointF(22, 22));
      p.drawLine(c + QPointF(22, -22), c + QPointF(-22, 22));
  }
  return image;
}

}  // namespace

QImage DeviceImage(std::string_view modelCode) {
  QImage image(kDeviceImageSize, QImage::Format_RGB32);
  image.fill(kField);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  // A code with no model, or one that is neither keyboard nor wheel, is drawn as a mouse.
  const ModelInfo* m = FindModel(modelCode);
  if (m && m->isKeyboard()) {
    DrawKeyboard(p, ShapeOf(modelCode), m->lighting);
  } else if (m && m->family == DeviceFamily::WheelDevice) {
    DrawWheel(p);
  } else {
    DrawMouse(p, MouseShapeOf(modelCode));
  }
  return image;
}

// Returns false at the first failed write, and the files already written stay.
bool WriteModelPictures(Output& out, const std::string& folder) {
  const char* states[3] = {"_normal.bmp", "_over.bmp", "_down.bmp"};
  for (const ModelInfo& m : AllModels()) {
    const std::string modelFolder = folder + "/" + std::string(m.fileCode) + "/";
    if (!out.WriteBmp(modelFolder + std::string(kDeviceImageFile), DeviceImage(m.code)))
      return false;
    // Calibration models also get 4 views × 3 states = 12 bitmaps.
    if (!m.calibrationWindow) continue;
    for (const ActionView& v : kActionViews) {
      for (int s = 0; s < 3; ++s) {
        if (!out.WriteBmp(modelFolder + v.stem + states[s], ActionPicture(v.mark, s))) return false;
      }
    }
  }
  return true;
}

}  // namespace velkor::skingen
