// The tray and desktop icons: an accent disc with a dark chevron while a
// device is present; a hollow grey ring, struck through, while none is, so
// the two differ in shape and not only in colour.
#include <QPainter>
#include <cstdio>

#include "tools/skingen/engine_pictures.h"
#include "tools/skingen/look.h"

namespace velkor::skingen {
namespace {

// The images inside each .ico, in file order. IconFile's directory loop reads this array by index,
// so each entry's size matches the image built from it.
constexpr int kIcoSizes[] = {16, 24, 32, 48, 64};
// One plugged and one unplugged PNG per size, each in its own icons/hicolor/<n>x<n>/apps folder.
constexpr int kThemeSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

QImage Mark(int size, bool plugged) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  // At 48 px k is 2, so the stroke is 4 px; at 16 px 2k is 1.33, so the 1.5 px floor wins.
  const double k = size / 24.0;
  // Strokes grow with the icon but never get thinner than 1.5 px.
  const double stroke = std::max(1.5, 2.0 * k);
  const QRectF disc(1 * k, 1 * k, 22 * k, 22 * k);
  const QPointF chevron[3] = {{7 * k, 8.5 * k}, {12 * k, 16.5 * k}, {17 * k, 8.5 * k}};
  if (plugged) {
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawEllipse(disc);
    // The chevron's pen is 1.2 times the stroke and takes the window background colour, so it
    // reads as cut out of the disc.
    p.setPen(QPen(kWindowBack, stroke * 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(chevron, 3);
  } else {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kTextSecondary, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The ring is inset by half the stroke so the pen's outer edge stays on the disc: at 48 px the
    // disc spans 2 to 46 and the ring's path 4 to 44.
    p.drawEllipse(disc.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2));
    p.drawPolyline(chevron, 3);
    p.setPen(QPen(kWarning, stroke, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4 * k, 20 * k), QPointF(20 * k, 4 * k));
  }
  p.end();
  return image;
}

// Little-endian, low byte first; only the low 16 bits of v are written.
void PutU16(std::vector<std::uint8_t>& b, unsigned v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutU32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  PutU16(b, v & 0xFFFF);
  PutU16(b, v >> 16);
}

// One icon image as the icon format stores it: a 32-bit bottom-up bitmap
// of twice the height (colour rows, then the 1-bit transparency rows).
std::vector<std::uint8_t> IconImage(const QImage& image) {
  const int w = image.width(), h = image.height();
  // Mask rows pad to whole 32-bit words: 16 or 24 px take 4 bytes a row, and 48 or 64 px take 8.
  const int maskStride = ((w + 31) / 32) * 4;
  std::vector<std::uint8_t> b;
  // A 40-byte bitmap header: its size, the width, the double height, one plane, 32 bits a pixel,
  // no compression, the image byte count, then four zeroed fields.
  PutU32(b, 40);
  PutU32(b, static_cast<std::uint32_t>(w));
  PutU32(b, static_cast<std::uint32_t>(2 * h));
  PutU16(b, 1);
  PutU16(b, 32);
  PutU32(b, 0);
  PutU32(b, static_cast<std::uint32_t>(w * h * 4 + maskStride * h));
  for (int i = 0; i < 4; ++i) PutU32(b, 0);
  // Colour rows run bottom to top, each pixel stored as blue, green, red, alpha.
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const QRgb c = image.pixel(x, y);
      b.push_back(static_cast<std::uint8_t>(qBlue(c)));
      b.push_back(static_cast<std::uint8_t>(qGreen(c)));
      b.push_back(static_cast<std::uint8_t>(qRed(c)));
      b.push_back(static_cast<std::uint8_t>(qAlpha(c)));
    }
  }
  for (int y = h - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(static_cast<std::size_t>(maskStride), 0);
    for (int x = 0; x < w; ++x) {
      // A set bit marks a fully transparent pixel; the leftmost pixel of each byte is its top bit.
      if (qAlpha(image.pixel(x, y)) == 0) row[static_cast<std::size_t>(x / 8)] |= 0x80 >> (x % 8);
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

std::vector<std::uint8_t> IconFile(bool plugged) {
  std::vector<std::vector<std::uint8_t>> images;
  for (int size : kIcoSizes) images.push_back(IconImage(Mark(size, plugged)));
  std::vector<std::uint8_t> b;
  PutU16(b, 0);
  PutU16(b, 1);  // an icon, not a cursor
  PutU16(b, static_cast<unsigned>(images.size()));
  // Image data starts after the 6-byte header and one 16-byte entry per image: 6 + 16 × 5 = 86 for
  // the five sizes.
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const int size = kIcoSizes[i];
    // Each entry holds width and height bytes, a colour count and a reserved byte both 0, one
    // plane, 32 bits, the image's byte count and its offset.
    b.push_back(static_cast<std::uint8_t>(size));
    b.push_back(static_cast<std::uint8_t>(size));
    b.push_back(0);
    b.push_back(0);
    PutU16(b, 1);
    PutU16(b, 32);
    PutU32(b, static_cast<std::uint32_t>(images[i].size()));
    PutU32(b, offset);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const auto& image : images) b.insert(b.end(), image.begin(), image.end());
  return b;
}

// Gives #rrggbb; any alpha in the colour is dropped.
std::string Hex(const QColor& c) { return c.name(QColor::HexRgb).toStdString(); }

std::string Svg(bool plugged) {
  std::string s =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 "
      "24\">\n";
  if (plugged) {
    s += "  <circle cx=\"12\" cy=\"12\" r=\"11\" fill=\"" + Hex(kAccent) + "\"/>\n";
    s += "  <polyline points=\"7,8.5 12,16.5 17,8.5\" fill=\"none\" stroke=\"" + Hex(kWindowBack) +
         "\" stroke-width=\"2.4\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
  } else {
    s += "  <circle cx=\"12\" cy=\"12\" r=\"10\" fill=\"none\" stroke=\"" + Hex(kTextSecondary) +
         "\" stroke-width=\"2\"/>\n";
    s += "  <polyline points=\"7,8.5 12,16.5 17,8.5\" fill=\"none\" stroke=\"" +
         Hex(kTextSecondary) +
         "\" stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
    s += "  <line x1=\"4\" y1=\"20\" x2=\"20\" y2=\"4\" stroke=\"" + Hex(kWarning) +
         "\" stroke-width=\"2\" stroke-linecap=\"round\"/>\n";
  }
  return s + "</svg>\n";
}

}  // namespace

bool WriteIcons(Output& out) {
  // The && chain stops at the first failed write: the writes after it are skipped and the result
  // is false.
  bool ok = out.Write("Icon.ico", IconFile(true)) && out.Write("IconUnplug.ico", IconFile(false));
  for (int size : kThemeSizes) {
    const std::string dir =
        "icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/";
    ok = ok && out.WritePng(dir + "velkor.png", Mark(size, true)) &&
         out.WritePng(dir + "velkor-unplugged.png", Mark(size, false));
  }
  ok = ok && out.WriteText("icons/hicolor/scalable/apps/velkor.svg", Svg(true)) &&
       out.WriteText("icons/hicolor/scalable/apps/velkor-unplugged.svg", Svg(false));
  return ok;
}

}  // namespace velkor::skingen
