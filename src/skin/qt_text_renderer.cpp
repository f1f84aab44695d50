/*
 * Turns the skin's caption fonts and text flags into Qt calls. Measure and Draw build their font
 * with SkinQtFont and their string with ToQString from the same arguments, so a caption measured
 * for layout breaks and sizes the same way when drawn. Draw paints straight into the target
 * picture's pixel buffer through a QImage laid over its rows, clipped to the clip rectangle within
 * the picture. SharedTextRenderer hands out one function-local instance.
 */
#include "skin/qt_text_renderer.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cmath>

namespace velkor {

namespace {

// With kTextSingleLine each carriage return and line feed becomes a space, so measuring and
// drawing both see one line.
QString ToQString(const WideText& text, unsigned flags) {
  QString s = QString::fromStdU16String(text);
  if (flags & kTextSingleLine) {
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
  }
  return s;
}

// Horizontally, centre wins over right and left is the fallback; vertically, centre or top.
int QtAlignment(unsigned flags) {
  int a = (flags & kTextCenter)  ? Qt::AlignHCenter
          : (flags & kTextRight) ? Qt::AlignRight
                                 : Qt::AlignLeft;
  a |= (flags & kTextVCenter) ? Qt::AlignVCenter : Qt::AlignTop;
  if (flags & kTextWordBreak) a |= Qt::TextWordWrap;
  if (flags & kTextSingleLine) a |= Qt::TextSingleLine;
  return a;
}

}  // namespace

QFont SkinQtFont(const std::string& family, const TSkinFont& f) {
  QFont font = QGuiApplication::font();
  if (!family.empty()) font.setFamily(QString::fromStdString(family));
  // Sizes are points at 96 pixels per inch, clamped to 1..500 first: 9 points gives lround(12.0) =
  // 12 pixels, 10 points lround(13.33) = 13.
  const int points = std::clamp(f.Size, 1, 500);
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0))));
  font.setBold(f.Style & kFontBold);
  font.setItalic(f.Style & kFontItalic);
  font.setUnderline(f.Style & kFontUnderline);
  font.setStrikeOut(f.Style & kFontStrikeOut);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

SkinTextSize QtTextRenderer::Measure(const WideText& text, const std::string& family,
                                     const TSkinFont& font, int width, unsigned flags) {
  const QFontMetrics fm(SkinQtFont(family, font));
  const QString s = ToQString(text, flags);
  if (flags & kTextWordBreak) {
    // Wrapping needs a width of at least 1; the 1 << 20 height lets the bounding box grow by as
    // many lines as the text needs.
    const QRect r = fm.boundingRect(QRect(0, 0, std::max(width, 1), 1 << 20),
                                    Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, s);
    return {r.width(), r.height()};
  }
  // Without word breaking the size is the advance of the whole string and one line's height.
  return {fm.horizontalAdvance(s), fm.height()};
}

void QtTextRenderer::Draw(Picture& target, const WideText& text, const std::string& family,
                          const TSkinFont& font, SkinColour colour, const PixelRect& rect,
                          unsigned flags, const PixelRect& clip) {
  // Nothing is drawn for an empty target or text, a clip wholly outside the picture or a rect with
  // no area.
  if (target.empty() || text.empty()) return;
  const PixelRect c = clip.intersected({0, 0, target.width, target.height});
  if (c.empty() || rect.width() <= 0 || rect.height() <= 0) return;
  // The QImage wraps target.rgb with the picture's stride, so the painter writes into the picture
  // itself; the painter ends when it goes out of scope at the end of the call.
  QImage image(target.rgb.data(), target.width, target.height,
               static_cast<qsizetype>(target.stride()), QImage::Format_RGB888);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setClipRect(QRect(c.left, c.top, c.width(), c.height()));
  const QFont qfont = SkinQtFont(family, font);
  painter.setFont(qfont);
  // The colour keeps red in its low byte, then green, then blue.
  painter.setPen(QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                        static_cast<int>((colour >> 16) & 0xFF)));
  QString s = ToQString(text, flags);
  // Eliding applies only to unwrapped text; with word breaking the text wraps within rect instead.
  if ((flags & kTextEndEllipsis) && !(flags & kTextWordBreak)) {
    s = QFontMetrics(qfont).elidedText(s, Qt::ElideRight, rect.width());
  }
  painter.drawText(QRect(rect.left, rect.top, rect.width(), rect.height()), QtAlignment(flags), s);
}

QtTextRenderer& SharedTextRenderer() {
  static QtTextRenderer renderer;
  return renderer;
}

}  // namespace velkor
