// How the lines of an owner-drawn list look, without Qt: the line height a
// skin gives, the light blue wash of selected lines and the lighter wash
// of the line under the mouse.
#pragma once

#include <string>

#include "core/util/picture.h"
#include "skin/skin.h"
#include "skin/skin_types.h"

namespace velkor {

// Line height when the skin gives none.
inline constexpr int kDefaultItemHeight = 16;

// The height of the element "<listName> ItemHeight", or kDefaultItemHeight
// when the skin lacks it or it is below 1.
int ItemHeightFromSkin(const TSkin& skin, const std::string& listName);

// Selected lines: each channel c becomes (c * 172 + K) / 256, with K 13944
// for red, 16968 for green and 20160 for blue.
void TintSelectedArea(Picture& dst, const PixelRect& rect);

// The line under the mouse: each channel moves an eighth of the way to
// white.
void HoverWashArea(Picture& dst, const PixelRect& rect);

}  // namespace velkor
