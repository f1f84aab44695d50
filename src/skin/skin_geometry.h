// Element geometry: the rectangle, slant and caption rectangle an entry
// describes, and the hit test and row spans of slanted (parallelogram)
// elements. Shared by the hit test and the drawing so that both agree to
// the pixel.
#pragma once

#include "skin/skin_description.h"
#include "skin/skin_types.h"

namespace velkor {

struct ElementGeometry {
  PixelRect rect;     // with the offsets, right and bottom limited to the picture
  PixelRect caption;  // where the caption goes
  int slantLeft = 0;
  int slantRight = 0;
};

// The geometry of one entry on a picture of the given size.
//  - rectangle (x+ox, y+oy, x+w+ox, y+h+oy), its right edge limited to
//    width-1 and its bottom edge to height-1;
//  - one or two extras: slant of the left and right edge at the top row
//    (the second defaults to the first; a third is ignored); the caption
//    loses a positive left slant on the left and a negative right slant on
//    the right;
//  - four extras: a caption rectangle in picture pixels (offsets not
//    applied), each direction taken only when its size is positive and it
//    lies within the element's edges.
ElementGeometry GeometryFromEntry(const SkinEntry& entry, int offsetX, int offsetY,
                                  int pictureWidth, int pictureHeight);

// The x of a slanted edge `rowsAbove` rows above the rectangle's bottom
// edge: edge + rowsAbove * (slant / height) + 0.5 with a single-precision
// ratio, truncated toward zero; a zero slant keeps the edge.
int SlantEdge(int edge, int rowsAbove, int slant, int height);

// Row span [x0, x1) of row y of `rect` slanted by the two shifts.
struct RowSpan {
  int x0 = 0;
  int x1 = 0;
};
RowSpan SlantRowSpan(const PixelRect& rect, int slantLeft, int slantRight, int y);

// Point inside the shape over `rect`; empty rectangles are never hit.
bool HitShape(const PixelRect& rect, int slantLeft, int slantRight, int x, int y);

// The smallest rectangle holding the slanted shape.
PixelRect SlantBounds(const PixelRect& rect, int slantLeft, int slantRight);

}  // namespace velkor
