#include "skin/packed_picture.h"

#include <algorithm>
#include <cstring>

namespace velkor {

namespace {

constexpr std::size_t kMaxLiteral = 128;
constexpr std::size_t kMaxRepeat = 129;

bool Same(const std::uint8_t* a, const std::uint8_t* b) { return std::memcmp(a, b, 3) == 0; }

}  // namespace

PackedPicture::PackedPicture(const Picture& picture)
    : width_(std::max(picture.width, 0)), height_(std::max(picture.height, 0)) {
  const std::size_t pixels =
      std::min(static_cast<std::size_t>(width_) * height_, picture.rgb.size() / 3);
  const std::uint8_t* px = picture.rgb.data();
  std::size_t i = 0;
  std::size_t literalStart = 0;
  auto flushLiterals = [&](std::size_t end) {
    while (literalStart < end) {
      const std::size_t n = std::min(end - literalStart, kMaxLiteral);
      data_.push_back(static_cast<std::uint8_t>(n - 1));
      data_.insert(data_.end(), px + 3 * literalStart, px + 3 * (literalStart + n));
      literalStart += n;
    }
  };
  while (i < pixels) {
    std::size_t run = 1;
    while (i + run < pixels && run < kMaxRepeat && Same(px + 3 * i, px + 3 * (i + run))) ++run;
    if (run < 2) {
      ++i;
      continue;
    }
    flushLiterals(i);
    data_.push_back(static_cast<std::uint8_t>(run + 126));
    data_.insert(data_.end(), px + 3 * i, px + 3 * i + 3);
    i += run;
    literalStart = i;
  }
  flushLiterals(pixels);
  data_.shrink_to_fit();
}

Picture PackedPicture::Unpack() const {
  Picture p;
  p.width = width_;
  p.height = height_;
  p.rgb.resize(static_cast<std::size_t>(width_) * height_ * 3);
  std::uint8_t* out = p.rgb.data();
  std::uint8_t* const end = out + p.rgb.size();
  const std::uint8_t* in = data_.data();
  const std::uint8_t* const last = in + data_.size();
  while (in < last && out < end) {
    const std::uint8_t h = *in++;
    if (h < 128) {
      const std::size_t bytes =
          std::min({std::size_t{h + 1u} * 3, static_cast<std::size_t>(last - in),
                    static_cast<std::size_t>(end - out)});
      std::memcpy(out, in, bytes);
      in += bytes;
      out += bytes;
    } else {
      if (last - in < 3) break;
      const std::size_t n =
          std::min(std::size_t{h - 126u}, static_cast<std::size_t>(end - out) / 3);
      for (std::size_t k = 0; k < n; ++k, out += 3) std::memcpy(out, in, 3);
      in += 3;
    }
  }
  return p;
}

}  // namespace velkor
