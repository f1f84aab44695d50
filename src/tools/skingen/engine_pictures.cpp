#include "tools/skingen/engine_pictures.h"

#include <QPainter>

#include "skin/scroll_bar_picture.h"
#include "skin/skin.h"
#include "tools/skingen/glyphs.h"
#include "tools/skingen/look.h"
#include "tools/skingen/main_window_layout.h"
#include "tools/skingen/window_skin.h"

namespace velkor::skingen {
namespace {

// The scroll bar sits on lists, which are raised controls.
const QColor kTrack{0x1C, 0x1F, 0x26};
const QColor kThumbColours[3] = {QColor(0x4A, 0x53, 0x63), QColor(0x5E, 0x68, 0x7A), kAccent};
// Slider thumbs are drawn with a colour key; this one never occurs inside.
const QColor kThumbKey{0xFF, 0x00, 0xFF};
constexpr int kThumbSize = 18;  // a 16 px disc and a one-pixel key border

void DrawArrowCell(QPainter& p, const QRect& cell, Glyph glyph, int look) {
  p.fillRect(cell, kTrack);
  QColor colour = kTextSecondary;
  if (look == 1) {
    p.setBrush(kHover);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(cell).adjusted(1, 1, -1, -1), 3, 3);
    colour = kTextPrimary;
  } else if (look == 2) {
    p.setBrush(kAccent);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(cell).adjusted(1, 1, -1, -1), 3, 3);
    colour = kWindowBack;
  }
  DrawGlyph(p, glyph, QRectF(cell).adjusted(3, 3, -3, -3), colour);
}

}  // namespace

bool WriteScrollBarPicture(Output& out, const std::string& folder) {
  QImage cells(kScrollCell * kScrollCellColumns, kScrollCell * kScrollCellRows,
               QImage::Format_RGB32);
  cells.fill(kTrack);
  QPainter p(&cells);
  p.setRenderHint(QPainter::Antialiasing, true);
  const Glyph arrows[4] = {Glyph::Chevron, Glyph::Chevron, Glyph::Prev, Glyph::Next};
  for (int look = 0; look < kScrollCellRows; ++look) {
    const int y = look * kScrollCell;
    for (int bar = 0; bar < 2; ++bar) {
      const int x = bar * 4 * kScrollCell;
      const bool vertical = bar == 0;
      // Up and down arrows: the chevron points down; the up one is the
      // same glyph turned over.
      for (int a = 0; a < 2; ++a) {
        const QRect cell(x + a * kScrollCell, y, kScrollCell, kScrollCell);
        if (vertical && a == 0) {
          QImage down(kScrollCell, kScrollCell, QImage::Format_RGB32);
          QPainter dp(&down);
          dp.setRenderHint(QPainter::Antialiasing, true);
          DrawArrowCell(dp, down.rect(), Glyph::Chevron, look);
          dp.end();
          p.drawImage(cell.topLeft(), down.mirrored(false, true));
        } else {
          DrawArrowCell(p, cell, vertical ? arrows[1] : arrows[2 + a], look);
        }
      }
      // The thumb: a pill whose rounded ends fit the unstretched slices.
      const QRect thumbCell(x + 2 * kScrollCell, y, kScrollCell, kScrollCell);
      p.setPen(Qt::NoPen);
      p.setBrush(kThumbColours[look]);
      const double r = kThumbSliceEnd;
      if (vertical) {
        p.drawRoundedRect(QRectF(thumbCell.left() + 5, thumbCell.top(), 8, kScrollCell), r, r);
      } else {
        p.drawRoundedRect(QRectF(thumbCell.left(), thumbCell.top() + 5, kScrollCell, 8), r, r);
      }
      // The track cell stays plain.
    }
  }
  p.end();
  return out.WriteBmp(folder + "/" + kScrollBarPictureFile, cells);
}

bool WriteThumbPictures(Output& out, const std::string& folder) {
  auto thumb = [](const QColor& body, const QColor& ring) {
    QImage image(kThumbSize, kThumbSize, QImage::Format_RGB32);
    // Drawn over the raised track colour first, so the smoothed edge
    // blends into what it usually sits on; then everything outside the
    // disc becomes the key colour.
    image.fill(kRaised);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(ring, 1.5));
    p.setBrush(body);
    p.drawEllipse(QRectF(1.75, 1.75, kThumbSize - 3.5, kThumbSize - 3.5));
    p.end();
    const double c = (kThumbSize - 1) / 2.0;
    for (int y = 0; y < kThumbSize; ++y) {
      for (int x = 0; x < kThumbSize; ++x) {
        const double dx = x - c, dy = y - c;
        if (dx * dx + dy * dy > 8.2 * 8.2) image.setPixelColor(x, y, kThumbKey);
      }
    }
    return image;
  };
  const QImage enabled = thumb(kTextPrimary, kAccent);
  const QImage disabled = thumb(QColor(0x5A, 0x5F, 0x69), QColor(0x45, 0x4B, 0x57));
  for (int i = 0; i < 8; ++i) {
    if (!out.WriteBmp(folder + "/" + kThumbFiles[i], i % 2 == 0 ? enabled : disabled)) return false;
  }
  return true;
}

bool WriteUpdateToolPictures(Output& out, const std::string& folder) {
  const int n = MainLayout::kUpdateToolSize;
  const char* suffixes[3] = {"normal", "over", "down"};
  const State states[3] = {State::Normal, State::Over, State::Down};
  for (int i = 0; i < 3; ++i) {
    // Without a notice: the update glyph, as drawn in the window itself.
    QImage idle(n, n, QImage::Format_RGB32);
    idle.fill(kWindowBack);
    QPainter p(&idle);
    p.setRenderHint(QPainter::Antialiasing, true);
    DrawElement(p, {"Update Tool", QRect(0, 0, n, n), Look::Icon, Glyph::Update, std::nullopt},
                states[i]);
    p.end();
    // With a notice: an accent badge under the count the window writes.
    QImage badge(n, n, QImage::Format_RGB32);
    badge.fill(kWindowBack);
    QPainter b(&badge);
    b.setRenderHint(QPainter::Antialiasing, true);
    const QColor fills[3] = {kAccentPressed, kAccent, QColor(0x14, 0x6B, 0x9E)};
    b.setPen(Qt::NoPen);
    b.setBrush(fills[i]);
    b.drawEllipse(QRectF(n / 2.0 - 12, n / 2.0 - 12, 24, 24));
    b.end();
    const std::string stem = folder + "/Main_UpdateToolButton";
    if (!out.WriteBmp(stem + "_" + suffixes[i] + ".bmp", idle) ||
        !out.WriteBmp(stem + "-1_" + suffixes[i] + ".bmp", badge)) {
      return false;
    }
  }
  return true;
}

}  // namespace velkor::skingen
