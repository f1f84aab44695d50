// A picture whose every pixel comes from a function of its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "skin/skin_pixels.h"

namespace velkor::test {

inline Picture Filled(int w, int h, const std::function<std::uint32_t(int, int)>& colour) {
  Picture p;
  p.width = w;
  p.height = h;
  p.rgb.resize(static_cast<std::size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) p.setPixel(x, y, colour(x, y));
  }
  return p;
}

}  // namespace velkor::test
