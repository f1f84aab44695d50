/*
 * Builds the placed elements of the generated dialogs and how each one draws its states. Plain
 * makes an element described only by its Look, Glyph and optional caption rectangle. The other
 * factories start from Plain and set a paint lambda that draws the element's rect for a given
 * State, using the shared Fill, Frame and Centred helpers. DrawDialogGlyph draws the small icons
 * on a 24-unit grid scaled to the box. TitleAndClose, TitledBackground and BottomRight derive the
 * title band, close button, background and dialog-button positions from a window size.
 */
#include "tools/skingen/dialog_looks.h"

#include <QPainterPath>
#include <cmath>

#include "tools/skingen/glyphs.h"
#include "tools/skingen/look.h"

namespace velkor::skingen {
namespace {

// A border a step lighter than kBorder: the hovered edge of a control.
const QColor kHoverEdge{0x4A, 0x53, 0x63};

void Fill(QPainter& p, const QRectF& r, const QColor& c, double radius = kControlRadius) {
  // With no pen the shape is filled only.
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawRoundedRect(r, radius, radius);
}

void Frame(QPainter& p, const QRect& r, const QColor& fill, const QColor& edge, double width = 1.0,
           double radius = kControlRadius) {
  // Half the pen width is inset so the stroke stays inside r. A 2 px edge is moved in 1 px.
  const double inset = width / 2;
  p.setPen(QPen(edge, width));
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(r).adjusted(inset, inset, -inset, -inset), radius, radius);
}

QRectF Centred(const QRect& r, double size) {
  // A square of side size centred in r: a 32x32 rect at (0, 0) with size 18 gives (7, 7, 18, 18).
  return {r.left() + (r.width() - size) / 2.0, r.top() + (r.height() - size) / 2.0, size, size};
}

// Raised in normal, lighter when hovered, accent when pressed; the glyph
// colour that goes with each.
QColor RaisedStates(QPainter& p, const QRect& r, State s) {
  // Any state other than Over or Down is drawn as Normal.
  switch (s) {
    case State::Over:
      Frame(p, r, kHover, kHoverEdge);
      return kTextPrimary;
    case State::Down:
      Fill(p, r, kAccent);
      return kWindowBack;
    default:
      Frame(p, r, kRaised, kBorder);
      return kTextSecondary;
  }
}

}  // namespace

PlacedElement Plain(std::string name, QRect r, Look look, Glyph glyph,
                    std::optional<QRect> caption) {
  return {std::move(name), r, look, glyph, caption};
}

PlacedElement CheckRow(std::string name, QRect r) {
  // The caption starts 32 px in, leaving room for the box.
  return {std::move(name), r, Look::CheckBox, Glyph::None, r.adjusted(32, 0, 0, 0)};
}

PlacedElement RadioDot(std::string name, QRect r) {
  PlacedElement e = Plain(std::move(name), r);
  e.paint = [](QPainter& p, const PlacedElement& el, State s) {
    // The 16 px ring is shrunk by half a pixel so the 1 px pen lands on whole pixels.
    const QRectF ring = Centred(el.rect, 16).adjusted(0.5, 0.5, -0.5, -0.5);
    // Hover tints the whole element behind the ring.
    if (s == State::Over) Fill(p, QRectF(el.rect), kHover);
    p.setPen(QPen(s == State::Down ? kAccent : (s == State::Over ? kTextSecondary : kBorder),
                  s == State::Down ? 1.5 : 1.0));
    p.setBrush(kField);
    p.drawEllipse(ring);
    if (s == State::Down) {
      p.setPen(Qt::NoPen);
      p.setBrush(kAccent);
      p.drawEllipse(ring.center(), 4.0, 4.0);
    }
  };
  return e;
}

PlacedElement GlyphButton(std::string name, QRect r, DialogGlyph glyph) {
  PlacedElement e = Plain(std::move(name), r);
  e.paint = [glyph](QPainter& p, const PlacedElement& el, State s) {
    const QColor ink = RaisedStates(p, el.rect, s);
    // Tiles take the grid's full size; row buttons the size of the set's
    // other button glyphs, a little larger for the finer drawings.
    const int size = std::min(el.rect.width(), el.rect.height()) >= 48 ? 24 : 18;
    DrawDialogGlyph(p, glyph, Centred(el.rect, size), ink);
  };
  return e;
}

PlacedElement RecordToggle(std::string name, QRect r) {
  PlacedElement e = Plain(std::move(name), r, Look::None, Glyph::None, r.adjusted(32, 0, 0, 0));
  e.paint = [](QPainter& p, const PlacedElement& el, State s) {
    // The dot's centre is 18 px in, ahead of the caption at 32 px.
    const QPointF dot(el.rect.left() + 18, el.rect.center().y() + 0.5);
    switch (s) {
      case State::Over:
        Frame(p, el.rect, kHover, kWarning, 1.5);
        break;
      case State::Down:
        Fill(p, el.rect, kWarning);
        break;
      default:
        Frame(p, el.rect, kRaised, kBorder);
    }
    p.setPen(Qt::NoPen);
    // On the warning fill of Down the mark uses the window background so it stays visible.
    p.setBrush(s == State::Down ? kWindowBack : kWarning);
    // Recording shows a stop square, idle a record dot.
    if (s == State::Down)
      p.drawRect(QRectF(dot.x() - 4.5, dot.y() - 4.5, 9, 9));
    else
      p.drawEllipse(dot, 5.5, 5.5);
  };
  return e;
}

PlacedElement SliderTrack(std::string name, QRect r) {
  PlacedElement e = Plain(std::move(name), r);
  e.paint = [](QPainter& p, const PlacedElement& el, State s) {
    // A 4 px track, 2 px in from each side, centred on the row.
    const QRectF track(el.rect.left() + 2, el.rect.center().y() - 1.5, el.rect.width() - 4, 4);
    const QColor c = s == State::Down ? kAccent : (s == State::Over ? kHoverEdge : kBorder);
    Fill(p, track, c, 2);
  };
  return e;
}

PlacedElement SpinBox(std::string name, QRect r) {
  PlacedElement e = Plain(std::move(name), r);
  e.paint = [](QPainter& p, const PlacedElement& el, State s) {
    Frame(p, el.rect, kField, s == State::Over ? kHoverEdge : kBorder);
    // The arrow column is the last 16 px: QRect::right() is left + width - 1, so it runs from
    // right() - 15 through right().
    const QRect arrows(el.rect.right() - 15, el.rect.top(), 16, el.rect.height());
    QColor ink = kTextSecondary;
    if (s == State::Over) {
      Fill(p, QRectF(arrows).adjusted(1, 1, -1, -1), kHover, 4);
      ink = kTextPrimary;
    } else if (s == State::Down) {
      Fill(p, QRectF(arrows).adjusted(1, 1, -1, -1), kAccent, 4);
      ink = kWindowBack;
    }
    const double mid = arrows.center().y() + 0.5;
    const double cx = arrows.center().x() + 0.5;
    p.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Two chevrons, 3 px above and below the middle, pointing away from it.
    const QPointF up[3] = {{cx - 3.5, mid - 3}, {cx, mid - 6.5}, {cx + 3.5, mid - 3}};
    const QPointF down[3] = {{cx - 3.5, mid + 3}, {cx, mid + 6.5}, {cx + 3.5, mid + 3}};
    p.drawPolyline(up, 3);
    p.drawPolyline(down, 3);
  };
  return e;
}

PlacedElement Swatch(std::string name, QRect r) {
  PlacedElement e = Plain(std::move(name), r, Look::None, Glyph::None, r.adjusted(4, 4, -4, -4));
  e.paint = [](QPainter& p, const PlacedElement& el, State s) {
    const QColor edge = s == State::Down ? kAccent : (s == State::Over ? kTextSecondary : kBorder);
    // The pressed edge is drawn 2 px wide.
    Frame(p, el.rect, kField, edge, s == State::Down ? 2.0 : 1.0);
  };
  return e;
}

PlacedElement PaletteCell(std::string name, QRect r, QColor colour) {
  PlacedElement e = Plain(std::move(name), r);
  e.paint = [colour](QPainter& p, const PlacedElement& el, State s) {
    // Over and Down frames sit behind a colour chip inset 4 px.
    if (s == State::Over) Frame(p, el.rect, kHover, kTextSecondary, 1.0, 4);
    if (s == State::Down) Frame(p, el.rect, kPanel, kAccent, 2.0, 4);
    Fill(p, QRectF(el.rect).adjusted(4, 4, -4, -4), colour, 2);
    // Black and the darkest greys would vanish into the panel.
    if (colour.lightness() < 40) {
      p.setPen(QPen(kBorder, 1.0));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(QRectF(el.rect).adjusted(4.5, 4.5, -4.5, -4.5), 2, 2);
    }
  };
  return e;
}

PlacedElement ProgressTrack(std::string name, QRect r) {
  PlacedElement e = Plain(std::move(name), r);
  e.paint = [](QPainter& p, const PlacedElement& el, State s) {
    // Normal and Disable show the raised track. Every other state shows the accent.
    Fill(p, QRectF(el.rect), s == State::Normal || s == State::Disable ? kRaised : kAccent, 4);
  };
  return e;
}

std::vector<PlacedElement> TitleAndClose(QSize size) {
  // The title leaves 56 px on each side. Exit is 32x32, 8 px from the top and from the right edge.
  return {Plain("Caption Title", {56, 0, size.width() - 112, kTitleBandHeight}),
          Plain("Exit", {size.width() - 8 - 32, 8, 32, 32}, Look::IconOnAccent, Glyph::Close)};
}

std::function<void(QPainter&)> TitledBackground(QSize size) {
  return [size](QPainter& p) {
    // The window is filled before the title band is drawn over it.
    FillWindow(p, size);
    FillTitleBand(p, size);
  };
}

QRect BottomRight(QSize size, int fromRight) {
  // fromRight counts buttons from the right edge, 8 px apart. fromRight 1 gives x = width - margin
  // - 2 × button width - 8.
  return {size.width() - kMargin - (fromRight + 1) * kDialogButtonWidth - fromRight * 8,
          size.height() - kMargin - kButtonHeight, kDialogButtonWidth, kButtonHeight};
}

void DrawDialogGlyph(QPainter& p, DialogGlyph glyph, const QRectF& box, const QColor& colour) {
  p.save();
  // Only the box width sets k, so both axes scale by the same factor.
  const double k = box.width() / 24.0;
  auto at = [&](double x, double y) { return QPointF(box.left() + x * k, box.top() + y * k); };
  auto rect = [&](double x0, double y0, double x1, double y1) {
    return QRectF(at(x0, y0), at(x1, y1));
  };
  p.setPen(QPen(colour, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  auto line = [&](double x0, double y0, double x1, double y1) {
    p.drawLine(at(x0, y0), at(x1, y1));
  };
  // The points are joined into an open path, which is stroked and not closed.
  auto poly = [&](std::initializer_list<QPointF> pts) {
    QPainterPath path;
    bool first = true;
    for (const QPointF& q : pts) {
      if (first)
        path.moveTo(at(q.x(), q.y()));
      else
        path.lineTo(at(q.x(), q.y()));
      first = false;
    }
    p.drawPath(path);
  };
  switch (glyph) {
    case DialogGlyph::Plus:
      line(12, 5, 12, 19);
      line(5, 12, 19, 12);
      break;
    case DialogGlyph::Copy:
      p.drawRoundedRect(rect(8, 8, 20, 20), 2 * k, 2 * k);
      // The back sheet shows only its edges that stick out past the front sheet.
      poly({{16, 8}, {16, 4}, {4, 4}, {4, 16}, {8, 16}});
      break;
    case DialogGlyph::Trash:
    // Sweep draws the same bin as Trash and adds three lines beside it.
    case DialogGlyph::Sweep:
      line(4, 6, 20, 6);
      poly({{9, 6}, {9, 3.5}, {15, 3.5}, {15, 6}});
      poly({{6, 6}, {7, 20.5}, {17, 20.5}, {18, 6}});
      line(10, 10, 10, 17);
      line(14, 10, 14, 17);
      if (glyph == DialogGlyph::Sweep) {
        // Many lines: a stack behind the bin.
        line(20, 10, 23, 10);
        line(20, 14, 23, 14);
        line(20, 18, 23, 18);
      }
      break;
    case DialogGlyph::Up:
      line(12, 19, 12, 5);
      poly({{6, 11}, {12, 5}, {18, 11}});
      break;
    case DialogGlyph::Down:
      line(12, 5, 12, 19);
      poly({{6, 13}, {12, 19}, {18, 13}});
      break;
    case DialogGlyph::Clock:
      p.drawEllipse(at(12, 13), 8 * k, 8 * k);
      poly({{12, 8}, {12, 13}, {15.5, 15}});
      line(9.5, 2.5, 14.5, 2.5);
      break;
    case DialogGlyph::Insert:
      line(9, 5, 21, 5);
      line(9, 19, 21, 19);
      line(11, 12, 21, 12);
      poly({{3, 8.5}, {7, 12}, {3, 15.5}});
      break;
    case DialogGlyph::Keyboard:
      p.drawRoundedRect(rect(2, 6, 22, 18), 2 * k, 2 * k);
      for (double x : {6.0, 9.5, 13.0, 16.5}) line(x, 10, x + 1, 10);
      line(7, 14.5, 17, 14.5);
      break;
    case DialogGlyph::Mouse:
      p.drawRoundedRect(rect(6.5, 3, 17.5, 21), 5.5 * k, 5.5 * k);
      line(12, 3, 12, 10);
      line(6.5, 10, 17.5, 10);
      break;
    case DialogGlyph::MousePad:
      p.drawRoundedRect(rect(2, 5, 22, 19), 3 * k, 3 * k);
      p.drawRoundedRect(rect(12, 8, 18, 16), 3 * k, 3 * k);
      break;
    case DialogGlyph::Headset: {
      QPainterPath arc;
      // The arc starts at 180° and sweeps 180° clockwise over the top, forming the headband.
      arc.arcMoveTo(rect(4, 3, 20, 19), 180);
      arc.arcTo(rect(4, 3, 20, 19), 180, -180);
      p.drawPath(arc);
      p.drawRoundedRect(rect(3, 12, 7, 20), 1.5 * k, 1.5 * k);
      p.drawRoundedRect(rect(17, 12, 21, 20), 1.5 * k, 1.5 * k);
      break;
    }
    case DialogGlyph::Speaker:
      p.drawRoundedRect(rect(6, 2.5, 18, 21.5), 2 * k, 2 * k);
      p.drawEllipse(at(12, 14.5), 3.5 * k, 3.5 * k);
      p.drawEllipse(at(12, 7), 1.2 * k, 1.2 * k);
      break;
    case DialogGlyph::Chassis:
      p.drawRoundedRect(rect(6, 2.5, 18, 21.5), 1.5 * k, 1.5 * k);
      line(9, 6, 15, 6);
      line(9, 9, 15, 9);
      p.drawEllipse(at(12, 16), 1.5 * k, 1.5 * k);
      break;
    case DialogGlyph::Fan: {
      p.drawEllipse(at(12, 12), 9 * k, 9 * k);
      p.drawEllipse(at(12, 12), 1.8 * k, 1.8 * k);
      // Three blades, 120° apart: each is drawn around the origin, rotated, then moved to the box
      // centre.
      for (int i = 0; i < 3; ++i) {
        QTransform t;
        t.translate(box.center().x(), box.center().y());
        t.rotate(120.0 * i);
        QPainterPath blade;
        blade.moveTo(t.map(QPointF(0, -2.2 * k)));
        blade.quadTo(t.map(QPointF(4.5 * k, -5 * k)), t.map(QPointF(1.5 * k, -7.5 * k)));
        p.drawPath(blade);
      }
      break;
    }
    case DialogGlyph::Hub:
      p.drawEllipse(at(12, 12), 2.5 * k, 2.5 * k);
      for (QPointF end : {QPointF(4, 5), QPointF(20, 5), QPointF(4, 19), QPointF(20, 19)}) {
        const QPointF a = at(12, 12), b = at(end.x(), end.y());
        const QPointF d = b - a;
        // Each spoke starts at the hub circle's edge, 2.5 units along its direction, and ends at
        // its square.
        const double len = std::hypot(d.x(), d.y());
        p.drawLine(a + d * (2.5 * k / len), b);
        p.drawRect(QRectF(b.x() - 1.5 * k, b.y() - 1.5 * k, 3 * k, 3 * k));
      }
      break;
    case DialogGlyph::ColourCycle:
      // Hues in their own colours: the one glyph that shows the lighting.
      for (int i = 0; i < 6; ++i) {
        // Six hues, 60° apart. Each arc runs 52° clockwise from 4° past its slot, leaving 8° gaps
        // between them.
        p.setPen(QPen(QColor::fromHsv(i * 60, 200, 255), 2.5, Qt::SolidLine, Qt::FlatCap));
        p.drawArc(rect(4, 4, 20, 20), (90 - i * 60) * 16 + 4 * 16, -52 * 16);
      }
      break;
    case DialogGlyph::SingleColour:
      p.setPen(Qt::NoPen);
      // Drawn filled in the glyph colour instead of outlined.
      p.setBrush(colour);
      p.drawEllipse(at(12, 12), 6 * k, 6 * k);
      break;
    case DialogGlyph::Palette:
      for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c)
          p.drawRect(rect(3 + c * 6.5, 6 + r * 6.5, 8 + c * 6.5, 11 + r * 6.5));
      }
      break;
    case DialogGlyph::Sliders:
      for (int i = 0; i < 3; ++i) {
        const double y = 6 + i * 6;
        // Knobs at 8, 15 and 11 units on the lines at y 6, 12 and 18.
        const double knob = i == 1 ? 15 : (i == 0 ? 8 : 11);
        line(3, y, 21, y);
        // save/restore keeps the knob brush from filling the next lines.
        p.save();
        p.setBrush(colour);
        p.drawEllipse(at(knob, y), 1.8 * k, 1.8 * k);
        p.restore();
      }
      break;
  }
  // Restoring undoes every pen and brush change, including the hue pens of ColourCycle.
  p.restore();
}

}  // namespace velkor::skingen
