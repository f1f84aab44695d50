// A "ScrollBar.bmp" for tests and the demo: every cell one flat colour that
// tells its column and row, and the thumb cells with marked ends, so a
// pixel of a drawn bar tells which cell and which slice it came from.
#pragma once

#include "core/util/picture.h"
#include "skin/scroll_bar_picture.h"
#include "test_skins.h"

namespace velkor::test {

inline constexpr SkinColour CellColour(int column, int row) {
  return Rgb(20 + column * 25, 40 + row * 90, 120);
}
inline constexpr SkinColour kThumbStart = Rgb(255, 255, 0);
inline constexpr SkinColour kThumbEnd = Rgb(0, 255, 255);

inline Picture ScrollBarCells(int width = kScrollCell * kScrollCellColumns,
                              int height = kScrollCell * kScrollCellRows) {
  Picture p = Solid(width, height, kBack);
  for (int row = 0; row < kScrollCellRows; ++row) {
    for (int column = 0; column < kScrollCellColumns; ++column) {
      const int x = column * kScrollCell, y = row * kScrollCell;
      Paint(p, {x, y, x + kScrollCell, y + kScrollCell}, CellColour(column, row));
      const int e = kThumbSliceEnd, c = kScrollCell;
      if (column == 2) {  // vertical thumb: ends at top and bottom
        Paint(p, {x, y, x + c, y + e}, kThumbStart);
        Paint(p, {x, y + c - e, x + c, y + c}, kThumbEnd);
      } else if (column == 6) {  // horizontal thumb: ends at left and right
        Paint(p, {x, y, x + e, y + c}, kThumbStart);
        Paint(p, {x + c - e, y, x + c, y + c}, kThumbEnd);
      }
    }
  }
  return p;
}

}  // namespace velkor::test
