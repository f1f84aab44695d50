// Line icons: 1.5 px strokes drawn on a 24-unit grid, scaled into a box.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

#include "tools/skingen/window_skin.h"

namespace velkor::skingen {

void DrawGlyph(QPainter& p, Glyph glyph, const QRectF& box, const QColor& colour);

}  // namespace velkor::skingen
