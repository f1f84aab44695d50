// Pictures kept run-length coded while nobody looks at them. Skin pictures
// are mostly flat areas, so a window's normal picture packs to a few
// percent of its size and unpacks in a millisecond or two: a hidden page
// or window holds its pictures packed and unpacks them on the next draw.
//
// The code is a stream of 3-byte pixels in packets: a header byte h < 128
// is followed by h + 1 literal pixels, a header h >= 128 by one pixel that
// repeats h - 126 times (2 to 129).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/util/bytes.h"
#include "core/util/picture.h"

namespace velkor {

// The code of the whole pixels in `rgb` (a last partial pixel is left out).
Bytes PackPixels(ByteView rgb);
// `size` bytes of pixels from their code; what the code does not cover
// stays zero.
Bytes UnpackPixels(ByteView packed, std::size_t size);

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
  Bytes data_;
};

// A picture that packs while out of use: Pack() keeps only the code (its
// width and height stay), the next Get() unpacks it. The code is made once
// and kept beside the pixels, so packing again costs nothing, until
// Changed() says the pixels were written through Get().
class PackablePicture {
 public:
  PackablePicture() = default;
  explicit PackablePicture(Picture picture) : picture_(std::move(picture)) {}

  Picture& Get() const;
  int width() const { return picture_.width; }
  int height() const { return picture_.height; }
  bool empty() const { return picture_.empty(); }

  // Does nothing when the code would not be smaller than the pixels.
  void Pack();
  bool Packed() const { return code_ && picture_.rgb.empty(); }
  void Changed() { code_.reset(); }

 private:
  mutable Picture picture_;
  std::optional<PackedPicture> code_;
};

}  // namespace velkor
