// A picture kept run-length coded while nobody looks at it. Skin pictures
// are mostly flat areas, so a window's normal picture packs to a few
// percent of its size and unpacks in a millisecond or two: a hidden page
// or window holds its pictures packed and unpacks them on the next draw.
//
// The code is a stream of pixels in packets: a header byte h < 128 is
// followed by h + 1 literal pixels, a header h >= 128 by one pixel that
// repeats h - 126 times (2 to 129).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/util/picture.h"

namespace velkor {

class PackedPicture {
 public:
  explicit PackedPicture(const Picture& picture);

  int width() const { return width_; }
  int height() const { return height_; }
  std::size_t StoredBytes() const { return data_.size(); }

  // The picture exactly as it was packed.
  Picture Unpack() const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> data_;
};

}  // namespace velkor
