// A click on a skinned element as the mouse gives it: moved onto the
// element, pressed and released, so a disabled element takes none and a
// check box changes its tick.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "skin/skin.h"

namespace velkor::test {

inline void Press(TSkin& skin, const std::string& name) {
  const TSkinButton* b = skin.FindButton(name);
  ASSERT_NE(b, nullptr) << name;
  const PixelRect& r = b->Area.Rect;
  const int x = r.left + r.width() / 2, y = r.top + r.height() / 2;
  skin.MouseDispatch(x, y, false, true);
  skin.MouseDispatch(x, y, true, true);
  skin.MouseDispatch(x, y, false, true);
}

}  // namespace velkor::test
