/*
 * Draws one line icon into a box. Glyph coordinates sit on a 24-unit grid, and the at lambda turns
 * them into pixels from the box's top left, so a 48 px box makes each unit 2 px. Each case builds
 * its shape from the line and poly helpers or from direct ellipse, arc and transform calls. The
 * painter's state is saved first and restored last, so the caller's pen and brush come back
 * unchanged.
 */
#include "tools/skingen/glyphs.h"

#include <QPainterPath>

namespace velkor::skingen {

void DrawGlyph(QPainter& p, Glyph glyph, const QRectF& box, const QColor& colour) {
  // Returns before save, so the painter is left untouched and no state is pushed.
  if (glyph == Glyph::None) return;
  p.save();
  // Grid units to pixels; the pen stays 1.5 px whatever the box size.
  const double k = box.width() / 24.0;
  // Only the width sets the scale, so a box wider than it is tall gets drawn past its bottom edge.
  auto at = [&](double x, double y) { return QPointF(box.left() + x * k, box.top() + y * k); };
  QPen pen(colour, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  auto line = [&](double x0, double y0, double x1, double y1) {
    p.drawLine(at(x0, y0), at(x1, y1));
  };
  // Joins the points in order into one open path; Folder closes its outline by repeating its first
  // point.
  auto poly = [&](std::initializer_list<QPointF> pts) {
    QPainterPath path;
    bool first = true;
    for (const QPointF& q : pts) {
      const QPointF a = at(q.x(), q.y());
      if (first)
        path.moveTo(a);
      else
        path.lineTo(a);
      first = false;
    }
    p.drawPath(path);
  };
  switch (glyph) {
    case Glyph::None:
      break;
    case Glyph::Minimise:
      line(5, 12, 19, 12);
      break;
    case Glyph::Close:
      line(6, 6, 18, 18);
      line(18, 6, 6, 18);
      break;
    case Glyph::Help: {
      p.drawEllipse(QRectF(at(3, 3), at(21, 21)));
      QPainterPath q;
      q.moveTo(at(9.5, 9.5));
      q.cubicTo(at(9.5, 6.5), at(14.5, 6.5), at(14.5, 9.5));
      q.cubicTo(at(14.5, 11.5), at(12, 11.5), at(12, 14));
      p.drawPath(q);
      p.setBrush(colour);
      p.setPen(Qt::NoPen);
      // The dot is filled, not stroked: its radius is 1.1 units plus 0.3 px, which is 1.4 px in a
      // 24 px box.
      p.drawEllipse(at(12, 17.2), 1.1 * k + 0.3, 1.1 * k + 0.3);
      break;
    }
    case Glyph::Prev:
      poly({{15, 5}, {8, 12}, {15, 19}});
      break;
    case Glyph::Next:
      poly({{9, 5}, {16, 12}, {9, 19}});
      break;
    case Glyph::Chevron:
      poly({{5, 9}, {12, 16}, {19, 9}});
      break;
    case Glyph::Folder:
      poly({{3, 7}, {3, 19}, {21, 19}, {21, 9}, {11, 9}, {9, 6}, {3, 6}, {3, 7}});
      break;
    case Glyph::Import:
      line(12, 3, 12, 15);
      poly({{7, 10}, {12, 15}, {17, 10}});
      poly({{4, 15}, {4, 20}, {20, 20}, {20, 15}});
      break;
    case Glyph::Export:
      line(12, 15, 12, 3);
      poly({{7, 8}, {12, 3}, {17, 8}});
      poly({{4, 15}, {4, 20}, {20, 20}, {20, 15}});
      break;
    case Glyph::Globe:
      p.drawEllipse(QRectF(at(3, 3), at(21, 21)));
      p.drawEllipse(QRectF(at(8, 3), at(16, 21)));
      line(3, 12, 21, 12);
      break;
    case Glyph::Gear: {
      p.drawEllipse(at(12, 12), 3.0 * k, 3.0 * k);
      // Eight teeth at 45° steps, each a spoke from 6.5 to 9.5 units out from the box's centre,
      // which matches at(12, 12) only in a square box.
      for (int i = 0; i < 8; ++i) {
        QTransform t;
        t.translate(box.center().x(), box.center().y());
        t.rotate(45.0 * i);
        p.drawLine(t.map(QPointF(0, -6.5 * k)), t.map(QPointF(0, -9.5 * k)));
      }
      p.drawEllipse(at(12, 12), 6.5 * k, 6.5 * k);
      break;
    }
    case Glyph::Reset: {
      QPainterPath arc;
      // The arc starts at 60° and sweeps 280°, leaving an 80° gap on the right; the arrowhead is
      // drawn beside the arc's start.
      arc.arcMoveTo(QRectF(at(4, 4), at(20, 20)), 60);
      arc.arcTo(QRectF(at(4, 4), at(20, 20)), 60, 280);
      p.drawPath(arc);
      poly({{15, 2.5}, {16.2, 5.3}, {13, 6.5}});
      break;
    }
    case Glyph::Update:
      line(12, 4, 12, 16);
      poly({{7, 11}, {12, 16}, {17, 11}});
      line(5, 20, 19, 20);
      break;
  }
  p.restore();
}

}  // namespace velkor::skingen
