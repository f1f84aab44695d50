/*
 * Packs 3-byte pixels with run-length coding. A header byte below 128 is followed by header + 1
 * literal pixels, so 1 to 128 of them. A header from 128 up is followed by one pixel that repeats
 * header - 126 times, so 2 to 129 times. PackablePicture keeps the pixels, the code, or both: Pack
 * drops the pixels only once the code exists and is smaller, and Get unpacks again on first use.
 */
#include "skin/packed_picture.h"

#include <algorithm>
#include <cstring>

namespace velkor {

namespace {

constexpr std::size_t kMaxLiteral = 128;
constexpr std::size_t kMaxRepeat = 129;

bool Same(const std::uint8_t* a, const std::uint8_t* b) { return std::memcmp(a, b, 3) == 0; }

}  // namespace

Bytes PackPixels(ByteView rgb) {
  // Bytes past the last whole pixel are left out of the code.
  const std::size_t pixels = rgb.size() / 3;
  const std::uint8_t* px = rgb.data();
  Bytes out;
  std::size_t i = 0;
  std::size_t literalStart = 0;
  auto flushLiterals = [&](std::size_t end) {
    while (literalStart < end) {
      const std::size_t n = std::min(end - literalStart, kMaxLiteral);
      out.push_back(static_cast<std::uint8_t>(n - 1));
      out.insert(out.end(), px + 3 * literalStart, px + 3 * (literalStart + n));
      literalStart += n;
    }
  };
  while (i < pixels) {
    std::size_t run = 1;
    while (i + run < pixels && run < kMaxRepeat && Same(px + 3 * i, px + 3 * (i + run))) ++run;
    // A pixel without a repeat joins the pending literals, which are flushed only before a run or
    // at the end.
    if (run < 2) {
      ++i;
      continue;
    }
    flushLiterals(i);
    // A run of 2 is written as 128 and a run of 129 as 255.
    out.push_back(static_cast<std::uint8_t>(run + 126));
    out.insert(out.end(), px + 3 * i, px + 3 * i + 3);
    i += run;
    literalStart = i;
  }
  flushLiterals(pixels);
  out.shrink_to_fit();
  return out;
}

Bytes UnpackPixels(ByteView packed, std::size_t size) {
  Bytes rgb(size);
  std::uint8_t* out = rgb.data();
  std::uint8_t* const end = out + rgb.size();
  const std::uint8_t* in = packed.data();
  const std::uint8_t* const last = in + packed.size();
  while (in < last && out < end) {
    const std::uint8_t h = *in++;
    if (h < 128) {
      // Copies no more than the input still holds or the output has room for, so a cut-off stream
      // stops early.
      const std::size_t bytes =
          std::min({std::size_t{h + 1u} * 3, static_cast<std::size_t>(last - in),
                    static_cast<std::size_t>(end - out)});
      std::memcpy(out, in, bytes);
      in += bytes;
      out += bytes;
    } else {
      // A run header without a whole pixel after it ends decoding.
      if (last - in < 3) break;
      const std::size_t n =
          std::min(std::size_t{h - 126u}, static_cast<std::size_t>(end - out) / 3);
      for (std::size_t k = 0; k < n; ++k, out += 3) std::memcpy(out, in, 3);
      in += 3;
    }
  }
  return rgb;
}

PackedPicture::PackedPicture(const Picture& picture)
    : width_(std::max(picture.width, 0)), height_(std::max(picture.height, 0)) {
  const std::size_t bytes =
      std::min(static_cast<std::size_t>(width_) * height_ * 3, picture.rgb.size());
  data_ = PackPixels(ByteView(picture.rgb.data(), bytes));
}

Picture PackedPicture::Unpack() const {
  Picture p;
  p.width = width_;
  p.height = height_;
  p.rgb = UnpackPixels(data_, static_cast<std::size_t>(width_) * height_ * 3);
  return p;
}

Picture& PackablePicture::Get() const {
  // Unpacking fills picture_ but keeps code_, so a later Pack can drop the pixels again without
  // re-encoding.
  if (picture_.rgb.empty() && code_) picture_ = code_->Unpack();
  return picture_;
}

void PackablePicture::Pack() {
  if (picture_.rgb.empty()) return;
  if (!code_) {
    PackedPicture code(picture_);
    // A picture that packs badly, such as noise, keeps only its pixels.
    if (code.StoredBytes() >= picture_.rgb.size()) return;
    code_.emplace(std::move(code));
  }
  // Swapping with an empty vector releases the memory, which clear() would keep.
  std::vector<std::uint8_t>().swap(picture_.rgb);
}

}  // namespace velkor
