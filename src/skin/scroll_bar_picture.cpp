/*
 * Draws skinned scroll bars from one cell picture. LoadScrollBarPicture checks the file name and
 * size and shares decoded pictures by path; ScrollCell turns a part, orientation and look into an
 * 18-pixel cell rectangle; DrawScrollBar takes part rectangles computed by the bar rules and fills
 * each from its cell with StretchArea, a nearest-pixel scaler.
 */
#include "skin/scroll_bar_picture.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <optional>

namespace velkor {

namespace {

// Only the last four characters are compared, lower-cased; a name shorter than four characters
// fails.
bool IsBmpName(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".bmp";
}

int CellColumn(BarPart part, bool vertical) {
  // Example: a horizontal thumb is column 2 + 4 = 6, a vertical track part column 3.
  int column = 3;  // both track parts
  if (part == BarPart::FirstArrow) column = 0;
  if (part == BarPart::SecondArrow) column = 1;
  if (part == BarPart::Thumb) column = 2;
  return vertical ? column : column + 4;
}

}  // namespace

bool ScrollBarPictureFits(const Picture& picture) {
  // At least 8 x 18 = 144 pixels wide and 3 x 18 = 54 high; pixels beyond that are not used by the
  // cells.
  return picture.width >= kScrollCell * kScrollCellColumns &&
         picture.height >= kScrollCell * kScrollCellRows;
}

std::shared_ptr<const Picture> LoadScrollBarPicture(const std::string& path) {
  // Kept while any bar holds it, as one picture serves every list.
  static std::map<std::string, std::weak_ptr<const Picture>> loaded;
  if (!IsBmpName(path)) return nullptr;
  if (auto shared = loaded[path].lock()) return shared;
  std::optional<Picture> picture = LoadBitmapFile(path);
  if (!picture || !ScrollBarPictureFits(*picture)) return nullptr;
  auto shared = std::make_shared<const Picture>(std::move(*picture));
  loaded[path] = shared;
  return shared;
}

PixelRect ScrollCell(BarPart part, bool vertical, BarLook look) {
  // Example: a vertical thumb in the pressed look is x = 2 * 18 = 36, y = 2 * 18 = 36, giving {36,
  // 36, 54, 54}.
  const int x = CellColumn(part, vertical) * kScrollCell;
  const int y = static_cast<int>(look) * kScrollCell;
  return {x, y, x + kScrollCell, y + kScrollCell};
}

void StretchArea(Picture& dst, const PixelRect& dstRect, const Picture& src,
                 const PixelRect& srcRect) {
  const PixelRect s = srcRect.intersected({0, 0, src.width, src.height});
  const PixelRect d = dstRect.intersected({0, 0, dst.width, dst.height});
  // Checking dstRect itself keeps the divisions below from seeing a zero width or height.
  if (s.empty() || d.empty() || dstRect.empty()) return;
  const int dw = dstRect.width(), dh = dstRect.height();
  const int sw = srcRect.width(), sh = srcRect.height();
  for (int y = d.top; y < d.bottom; ++y) {
    // Source rows are mapped from the unclipped rects, so clipping the destination does not shift
    // the picture, then clamped into the part of srcRect inside src. Example: an 18-row cell over
    // 36 rows gives each source row to two destination rows.
    const int sy = std::clamp(srcRect.top + (y - dstRect.top) * sh / dh, s.top, s.bottom - 1);
    std::uint8_t* out = dst.row(y) + static_cast<std::size_t>(d.left) * 3;
    const std::uint8_t* in = src.row(sy);
    for (int x = d.left; x < d.right; ++x, out += 3) {
      const int sx = std::clamp(srcRect.left + (x - dstRect.left) * sw / dw, s.left, s.right - 1);
      std::memcpy(out, in + static_cast<std::size_t>(sx) * 3, 3);
    }
  }
}

void DrawScrollBar(Picture& dst, const Picture& cells, const BarGeometry& bar,
                   const BarParts& parts, BarPart hot, BarLook look) {
  // Parts are taken by index 0..4 in BarPart order, which is how BarParts is laid out.
  for (int i = 0; i < 5; ++i) {
    const auto part = static_cast<BarPart>(i);
    const PixelRect& r = parts[i];
    if (r.empty()) continue;
    // Only the hot part takes the given look; every other part uses the normal row.
    const PixelRect cell = ScrollCell(part, bar.vertical, part == hot ? look : BarLook::Normal);
    const int length = bar.vertical ? r.height() : r.width();
    // Arrows, tracks and a thumb of at most 17 pixels are stretched whole.
    if (part != BarPart::Thumb || length <= kThumbSliceMinLength) {
      StretchArea(dst, r, cells, cell);
      continue;
    }
    // Example: a vertical thumb 40 pixels long copies cell rows 0..4 and 14..18 unscaled into its
    // first and last 4 rows and stretches cell rows 4..14 over the 32 rows between.
    const int e = kThumbSliceEnd;
    if (bar.vertical) {
      StretchArea(dst, {r.left, r.top, r.right, r.top + e}, cells,
                  {cell.left, cell.top, cell.right, cell.top + e});
      StretchArea(dst, {r.left, r.top + e, r.right, r.bottom - e}, cells,
                  {cell.left, cell.top + e, cell.right, cell.bottom - e});
      StretchArea(dst, {r.left, r.bottom - e, r.right, r.bottom}, cells,
                  {cell.left, cell.bottom - e, cell.right, cell.bottom});
    } else {
      StretchArea(dst, {r.left, r.top, r.left + e, r.bottom}, cells,
                  {cell.left, cell.top, cell.left + e, cell.bottom});
      StretchArea(dst, {r.left + e, r.top, r.right - e, r.bottom}, cells,
                  {cell.left + e, cell.top, cell.right - e, cell.bottom});
      StretchArea(dst, {r.right - e, r.top, r.right, r.bottom}, cells,
                  {cell.right - e, cell.top, cell.right, cell.bottom});
    }
  }
}

}  // namespace velkor
