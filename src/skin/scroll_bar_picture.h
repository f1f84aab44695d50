// The picture a skinned scroll bar is drawn from, "ScrollBar.bmp": a grid
// of 18 x 18 cells, 8 columns and 3 rows. Columns 0..3 are the vertical
// bar's up arrow, down arrow, thumb and track, columns 4..7 the same for
// the horizontal bar (left, right, thumb, track); rows are the normal,
// hover and pressed looks. Loading, checking, picking cells and drawing a
// whole bar, all without Qt.
#pragma once

#include <memory>
#include <string>

#include "core/util/picture.h"
#include "skin/scroll_bar_rules.h"

namespace velkor {

inline constexpr const char* kScrollBarPictureFile = "ScrollBar.bmp";
inline constexpr int kScrollCell = 18;
inline constexpr int kScrollCellColumns = 8;
inline constexpr int kScrollCellRows = 3;
// A thumb longer than this is drawn in three slices: both ends unstretched
// and only the middle of the cell stretched, so its rounded ends keep
// their shape.
inline constexpr int kThumbSliceMinLength = 17;
inline constexpr int kThumbSliceEnd = 4;

// Smaller pictures leave the lists their native bars.
bool ScrollBarPictureFits(const Picture& picture);

// The picture at `path` when its name ends in ".bmp" (any letter case) and
// it fits; one decoded copy is shared by every bar that uses it and freed
// with the last of them. nullptr otherwise.
std::shared_ptr<const Picture> LoadScrollBarPicture(const std::string& path);

// The cell a part of a bar in a look is drawn from.
PixelRect ScrollCell(BarPart part, bool vertical, BarLook look);

// Stretches `srcRect` of `src` over `dstRect` of `dst` (nearest pixel).
void StretchArea(Picture& dst, const PixelRect& dstRect, const Picture& src,
                 const PixelRect& srcRect);

// Draws the five parts of `bar` into `dst` from `cells`; the hot part
// takes `look`, the others the normal look.
void DrawScrollBar(Picture& dst, const Picture& cells, const BarGeometry& bar,
                   const BarParts& parts, BarPart hot, BarLook look);

}  // namespace velkor
