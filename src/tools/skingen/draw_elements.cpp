// Drawing of elements and window backgrounds with Qt's painter.
#include <QPainterPath>

#include "tools/skingen/glyphs.h"
#include "tools/skingen/look.h"
#include "tools/skingen/window_skin.h"

namespace velkor::skingen {
namespace {

// The accent at 25 % over the panel: a chosen list line.
QColor ChosenTint() {
  // A truncating integer blend weighted 25 to 75 on each channel. For example, 200 and 40 give
  // (5000 + 3000) / 100 = 80.
  auto mix = [](int a, int b) { return (a * 25 + b * 75) / 100; };
  return QColor(mix(kAccent.red(), kPanel.red()), mix(kAccent.green(), kPanel.green()),
                mix(kAccent.blue(), kPanel.blue()));
}

// Has no outline, and the radius defaults to the control radius. It leaves the painter's pen and
// brush changed.
void RoundedFill(QPainter& p, const QRectF& r, const QColor& fill, double radius = kControlRadius) {
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawRoundedRect(r, radius, radius);
}

void RoundedFrame(QPainter& p, const QRect& r, const QColor& fill, const QColor& border,
                  double width = 1.0) {
  // A pen is centred on its path, so insetting by half its width keeps the stroke inside r. A 1.5
  // width gives a 0.75 inset.
  const double inset = width / 2;
  p.setPen(QPen(border, width));
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(r).adjusted(inset, inset, -inset, -inset), kControlRadius,
                    kControlRadius);
}

// A glyph box of `size` pixels centred in `r`, or at its left when `left`.
QRectF GlyphBox(const QRect& r, int size, bool left) {
  // Always centred vertically. For a 16-pixel glyph in a 32-pixel-tall rectangle, y is top + 8.
  const double y = r.top() + (r.height() - size) / 2.0;
  const double x = left ? r.left() + 8 : r.left() + (r.width() - size) / 2.0;
  return {x, y, static_cast<double>(size), static_cast<double>(size)};
}

// The edge colour picks the style. kBorder buttons get a 1-pixel frame that lightens on hover,
// while accent and warning buttons keep their colour at 1.5 pixels. Down fills the button solid:
// warning-coloured for a warning edge, accent otherwise.
void DrawRaised(QPainter& p, const PlacedElement& e, State s, const QColor& edge) {
  switch (s) {
    case State::Over:
      RoundedFrame(p, e.rect, kHover, edge == kBorder ? QColor(0x4A, 0x53, 0x63) : edge,
                   edge == kBorder ? 1.0 : 1.5);
      break;
    case State::Down:
      RoundedFill(p, e.rect, edge == kWarning ? kWarning : kAccent);
      break;
    default:
      RoundedFrame(p, e.rect, kRaised, edge, edge == kBorder ? 1.0 : 1.5);
  }
}

void DrawIcon(QPainter& p, const PlacedElement& e, State s, bool onAccent) {
  const QRectF box = GlyphBox(e.rect, 16, false);
  QColor glyph = s == State::Normal ? kTextSecondary : kTextPrimary;
  // On the accent band the glyph always takes the window background colour, whatever the state.
  if (onAccent) {
    glyph = kWindowBack;
    if (s == State::Over) RoundedFill(p, e.rect, kAccentPressed);
    if (s == State::Down) RoundedFill(p, e.rect, QColor(0x14, 0x6B, 0x9E));
  } else if (e.glyph == Glyph::Close) {
    // Closing is the one destructive title-bar action: it warms up.
    if (s == State::Over) RoundedFill(p, e.rect, kWarning);
    if (s == State::Down) RoundedFill(p, e.rect, QColor(0xC9, 0x3C, 0x3C));
    if (s != State::Normal) glyph = kTextPrimary;
  } else {
    if (s == State::Over) RoundedFill(p, e.rect, kHover);
    if (s == State::Down) {
      RoundedFill(p, e.rect, kAccent);
      glyph = kWindowBack;
    }
  }
  DrawGlyph(p, e.glyph, box, glyph);
}

void DrawCheckBox(QPainter& p, const PlacedElement& e, State s) {
  if (s == State::Over) RoundedFill(p, e.rect, kHover);
  // A 15-pixel box offset by half a pixel puts its 1-pixel outline on pixel centres. The vertical
  // offset uses integer division of height - 16.
  const QRectF box(e.rect.left() + 8.5, e.rect.top() + (e.rect.height() - 16) / 2 + 0.5, 15, 15);
  // Down stands for checked: an accent box with a tick. The early return skips the empty-box
  // outline.
  if (s == State::Down) {
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawRoundedRect(box, 3, 3);
    QPen pen(kWindowBack, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QPointF tick[3] = {{box.left() + 3.5, box.center().y()},
                             {box.left() + 6.5, box.bottom() - 4},
                             {box.right() - 3.5, box.top() + 4}};
    p.drawPolyline(tick, 3);
    return;
  }
  p.setPen(QPen(s == State::Over ? kTextSecondary : kBorder, 1.0));
  p.setBrush(kField);
  p.drawRoundedRect(box, 3, 3);
}

}  // namespace

// save and restore keep pen, brush and opacity changes from leaking between elements. A custom
// paint callback takes precedence over the look, so it needs its own restore before returning.
void DrawElement(QPainter& p, const PlacedElement& e, State s) {
  p.save();
  if (e.paint) {
    e.paint(p, e.rect, s);
    p.restore();
    return;
  }
  switch (e.look) {
    // Caption-only elements get no picture of their own; the engine writes their text.
    case Look::None:
      break;
    case Look::Button:
      DrawRaised(p, e, s, kBorder);
      if (e.glyph != Glyph::None) {
        DrawGlyph(
            p, e.glyph, GlyphBox(e.rect, 16, false),
            s == State::Down ? kWindowBack : (s == State::Over ? kTextPrimary : kTextSecondary));
      }
      break;
    case Look::PrimaryButton:
      DrawRaised(p, e, s, kAccent);
      break;
    case Look::WarningButton:
      DrawRaised(p, e, s, kWarning);
      break;
    case Look::Tab: {
      if (s == State::Over) RoundedFill(p, e.rect, kHover, 4);
      if (s == State::Down) RoundedFill(p, e.rect, kAccent, 4);
      break;
    }
    case Look::Icon:
      DrawIcon(p, e, s, false);
      break;
    case Look::IconOnAccent:
      DrawIcon(p, e, s, true);
      break;
    case Look::Dropdown: {
      DrawRaised(p, e, s, kBorder);
      // right() is inclusive, so right() - 31 starts the final 32 pixels, where the chevron is
      // centred.
      const QRect right(e.rect.right() - 31, e.rect.top(), 32, e.rect.height());
      DrawGlyph(p, Glyph::Chevron, GlyphBox(right, 12, false),
                s == State::Down ? kWindowBack : kTextSecondary);
      break;
    }
    case Look::CheckBox:
      DrawCheckBox(p, e, s);
      break;
    case Look::ListRow:
    case Look::ListLabel: {
      // Inset by one pixel at the top and bottom so stacked rows never touch.
      const QRectF r = QRectF(e.rect).adjusted(0, 1, 0, -1);
      if (s == State::Over) RoundedFill(p, r, kHover, 4);
      if (s == State::Down) {
        RoundedFill(p, r, ChosenTint(), 4);
        // A chosen label also gets a 3-pixel accent stripe at its left edge.
        if (e.look == Look::ListLabel)
          RoundedFill(p, QRectF(r.left(), r.top(), 3, r.height()), kAccent, 1.5);
      }
      break;
    }
    case Look::Field:
      RoundedFrame(p, e.rect, kField, s == State::Over ? QColor(0x4A, 0x53, 0x63) : kBorder);
      break;
    case Look::PictureFrame:
      RoundedFrame(p, e.rect, kField, kBorder);
      break;
    case Look::Link: {
      if (s == State::Over) RoundedFill(p, e.rect, kHover);
      if (s == State::Down) RoundedFill(p, e.rect, kAccent);
      DrawGlyph(
          p, e.glyph, GlyphBox(e.rect, 16, true),
          s == State::Down ? kWindowBack : (s == State::Over ? kTextPrimary : kTextSecondary));
      break;
    }
  }
  p.restore();
}

// The outline is offset by half a pixel to give a crisp 1-pixel line. The corners outside it keep
// the plain fill.
void FillWindow(QPainter& p, QSize size) {
  p.save();
  p.fillRect(QRect(QPoint(0, 0), size), kWindowBack);
  p.setPen(QPen(kBorder, 1.0));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), kWindowRadius,
                    kWindowRadius);
  p.restore();
}

// The rounded rectangle reaches one radius below the band, and that strip is then cut away. Only
// the top corners end up rounded, with a straight bottom edge at kTitleBandHeight.
void FillTitleBand(QPainter& p, QSize size) {
  p.save();
  QPainterPath band;
  band.addRoundedRect(QRectF(0, 0, size.width(), kTitleBandHeight + kWindowRadius), kWindowRadius,
                      kWindowRadius);
  QPainterPath below;
  below.addRect(QRectF(0, kTitleBandHeight, size.width(), kWindowRadius));
  p.setPen(Qt::NoPen);
  p.setBrush(kAccent);
  p.drawPath(band.subtracted(below));
  p.restore();
}

// Wrapped in save and restore because RoundedFill leaves the pen and brush changed.
void FillPanel(QPainter& p, const QRect& r, const QColor& colour) {
  p.save();
  RoundedFill(p, r, colour);
  p.restore();
}

QImage RenderState(const WindowSkin& skin, State state) {
  // RGB32 has no alpha, so the fill defines the pixels outside the rounded window corners.
  QImage image(skin.size, QImage::Format_RGB32);
  image.fill(kWindowBack);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  if (skin.background) skin.background(p);
  // Hide yields the background only. Disable draws every element in its Normal state at reduced
  // opacity, except fields and picture frames, which stay at full strength.
  if (state != State::Hide) {
    for (const PlacedElement& e : skin.elements) {
      // Picture frames and edit wells are shown as they are whatever the
      // element's state: the picture box is disabled by design.
      const bool fades = e.look != Look::PictureFrame && e.look != Look::Field;
      if (state == State::Disable && fades) {
        p.setOpacity(kDisabledOpacity);
        DrawElement(p, e, State::Normal);
        p.setOpacity(1.0);
      } else {
        DrawElement(p, e, state == State::Disable ? State::Normal : state);
      }
    }
  }
  return image;
}

}  // namespace velkor::skingen
