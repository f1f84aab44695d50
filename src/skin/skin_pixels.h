// Pixel work on 24-bit pictures for the skin drawing: copies of element
// areas between state pictures and the composite, fills and the swatch and
// tint effects. Every operation clips to the pictures involved, so no
// rectangle from a skin file can make it read or write outside a picture.
#pragma once

#include "core/util/picture.h"
#include "skin/skin_types.h"
#include "skin/state_picture.h"

namespace velkor {

// The part of `rect` that lies inside the picture.
PixelRect ClipToPicture(const PixelRect& rect, const Picture& picture);

// Copies `rect` of `src` to the same place in `dst`.
void CopyArea(Picture& dst, const StateSource& src, const PixelRect& rect);

// Copies a slanted area row by row (row spans as the hit test sees them).
void CopySlantedArea(Picture& dst, const StateSource& src, const PixelRect& rect, int slantLeft,
                     int slantRight);

// Copies `src` starting at (srcX, srcY) into `dstRect` of `dst`.
void CopyFrom(Picture& dst, const PixelRect& dstRect, const Picture& src, int srcX, int srcY);

void FillArea(Picture& dst, const PixelRect& rect, SkinColour colour);

// Pixels whose three channels are all at least 230 take `colour`.
void TintWhiteArea(Picture& dst, const PixelRect& rect, SkinColour colour);

// The hue ramp of a rainbow swatch: the first row runs red -> blue ->
// green -> red in three equal parts (768 steps over the width), and every
// other row repeats it.
void RainbowArea(Picture& dst, const PixelRect& rect);
// Colour of column `x` of a rainbow `width` pixels wide.
SkinColour RainbowColour(int x, int width);

// Blends `colour` into the dark pixels of `rect` with weight alpha/256:
// with a mask at least as large as `dst`, where the mask pixel has every
// channel at most 10, otherwise where the pixel itself has every channel
// at most 50.
void ColourTintArea(Picture& dst, const PixelRect& rect, SkinColour colour, int alpha,
                    const Picture* mask);

// Copies `src` (from its top-left) into `dstRect`, leaving out the pixels
// of colour `key`.
void DrawKeyed(Picture& dst, const PixelRect& dstRect, const Picture& src, SkinColour key);

}  // namespace velkor
