/*
 * Shows one shared frameless balloon window. ShowAt sizes it from the text, places it so the
 * tail's tip is at the anchor, and masks the window to the rounded body plus a triangular tail.
 * paintEvent fills the window and centres the text in the body. BalloonHint creates the instance
 * on first use, and a post routine deletes it.
 */
#include "skin/balloon_hint.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace velkor {

namespace {
constexpr int kTail = 10;   // height of the tail
constexpr int kTailX = 16;  // the tail's tip sits this far from the balloon's left edge
constexpr int kPadding = 8;
constexpr int kRadius = 6;
}  // namespace

SkinBalloonHint::SkinBalloonHint() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint) {
  // Showing without activation leaves focus in the window that asked for the hint.
  setAttribute(Qt::WA_ShowWithoutActivating);
  QFont f = font();
  f.setBold(true);
  setFont(f);
}

void SkinBalloonHint::ShowAt(const WideText& text, QPoint anchor, bool downwards) {
  text_ = QString::fromStdU16String(text);
  downwards_ = downwards;
  const QFontMetrics fm(font());
  const int w = fm.horizontalAdvance(text_) + 2 * kPadding;
  // The height is the text height plus padding, plus a strip for the tail.
  const int h = fm.height() + 2 * kPadding + kTail;
  const int x = anchor.x() - kTailX;
  // Opening upwards puts the whole window above the anchor, with the tail at its bottom.
  const int y = downwards ? anchor.y() : anchor.y() - h;
  // The minimum width of 16 + 12 + 10 = 38 leaves room for the tail beside a rounded corner.
  setGeometry(x, y, std::max(w, kTailX + 2 * kRadius + kTail), h);
  // No compositor needed: the window takes the balloon's outline.
  QPainterPath path;
  // The body excludes the tail strip: at the top when opening downwards, at the bottom otherwise.
  const QRectF body(0, downwards ? kTail : 0, width(), height() - kTail);
  path.addRoundedRect(body, kRadius, kRadius);
  QPolygonF tail;
  if (downwards) {
    // The tail has a vertical left edge at kTailX and reaches one pixel into the body, so no gap
    // opens between them.
    tail << QPointF(kTailX, 0) << QPointF(kTailX, kTail + 1) << QPointF(kTailX + kTail, kTail + 1);
  } else {
    tail << QPointF(kTailX, height()) << QPointF(kTailX, height() - kTail - 1)
         << QPointF(kTailX + kTail, height() - kTail - 1);
  }
  QPainterPath tailPath;
  tailPath.addPolygon(tail);
  path = path.united(tailPath);
  setMask(QRegion(path.toFillPolygon().toPolygon()));
  show();
  raise();
  update();
}

void SkinBalloonHint::Cancel() { hide(); }

void SkinBalloonHint::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The whole rectangle is filled; the mask limits what shows to the outline.
  p.fillRect(rect(), QColor(255, 255, 225));
  p.setPen(QColor(0, 0, 0));
  const QRect body(0, downwards_ ? kTail : 0, width(), height() - kTail);
  p.drawText(body, Qt::AlignCenter, text_);
}

SkinBalloonHint& BalloonHint() {
  static QPointer<SkinBalloonHint> hint;
  if (!hint) {
    hint = new SkinBalloonHint();
    // Widgets must go before the application object does.
    qAddPostRoutine([] { delete hint.data(); });
  }
  return *hint;
}

}  // namespace velkor
