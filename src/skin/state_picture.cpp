/*
 * Stores each state picture either as runs of pixels that differ from the normal picture, or
 * whole. It is kept whole when either picture is unusable, when the sizes differ, or when the runs
 * would cover more than half the pixels. rowRuns_ holds height+1 offsets into runs_, and each run
 * records where its pixel bytes start in data_, so a row's runs are found without scanning. Every
 * reader calls Unpack first, because Pack may have replaced the held bytes with a packed code.
 * ReplaceRows drops that code because the pixels change. StateSource gives drawing code one
 * CopyRowSpan for either a plain picture or a state picture.
 */
#include "skin/state_picture.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "skin/packed_picture.h"

namespace velkor {

namespace {

// Runs closer than this are kept as one: a run costs more than a few
// unchanged pixels.
constexpr int kJoinGap = 8;

// Compares the 3 RGB bytes of pixel x in both rows.
bool Differs(const std::uint8_t* a, const std::uint8_t* b, int x) {
  return std::memcmp(a + 3 * x, b + 3 * x, 3) != 0;
}

// A picture is usable only with a positive size and at least width*height*3 bytes, which means
// rows with no padding.
bool Usable(const Picture& p) {
  return p.width > 0 && p.height > 0 &&
         p.rgb.size() >= static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 3;
}

}  // namespace

// The size is taken from the state picture even when that picture ends up kept whole.
StatePicture::StatePicture(const Picture& normal, Picture state)
    : width_(state.width), height_(state.height) {
  if (!Usable(state) || !Usable(normal) || state.width != normal.width ||
      state.height != normal.height) {
    whole_ = std::move(state);
    return;
  }
  const std::size_t pixels = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  // The extra slot is for the closing offset pushed after the last row.
  rowRuns_.reserve(static_cast<std::size_t>(height_) + 1);
  for (int y = 0; y < height_; ++y) {
    rowRuns_.push_back(static_cast<std::uint32_t>(runs_.size()));
    AppendRuns(normal.row(y), state.row(y));
    // Mostly changed: the whole picture is smaller than its runs.
    if (data_.size() / 3 > pixels / 2) {
      rowRuns_.clear();
      runs_.clear();
      data_.clear();
      data_.shrink_to_fit();
      whole_ = std::move(state);
      return;
    }
  }
  rowRuns_.push_back(static_cast<std::uint32_t>(runs_.size()));
  runs_.shrink_to_fit();
  data_.shrink_to_fit();
}

void StatePicture::AppendRuns(const std::uint8_t* n, const std::uint8_t* s) {
  // Most rows and most of a row are unchanged: those are passed over a
  // row, then eight pixels, at a time.
  if (std::memcmp(n, s, static_cast<std::size_t>(width_) * 3) == 0) return;
  int x = 0;
  while (x < width_) {
    // One memcmp skips 8 equal pixels (24 bytes) at once.
    if (x + 8 <= width_ && std::memcmp(n + 3 * x, s + 3 * x, 24) == 0) {
      x += 8;
      continue;
    }
    if (!Differs(n, s, x)) {
      ++x;
      continue;
    }
    int end = x + 1;
    int same = 0;
    // The run grows while another differing pixel turns up within kJoinGap unchanged ones. With
    // differences at 10, 12 and 25, the run is [10, 13): the scan stops at 21 after 8 equal
    // pixels, and 25 starts a new run. Trailing equal pixels are never included.
    for (int i = end; i < width_ && same < kJoinGap; ++i) {
      if (Differs(n, s, i)) {
        end = i + 1;
        same = 0;
      } else {
        ++same;
      }
    }
    // The offset is taken before the bytes are appended, so it points at this run's first pixel.
    runs_.push_back({x, end, data_.size()});
    data_.insert(data_.end(), s + 3 * x, s + 3 * end);
    x = end;
  }
}

bool StatePicture::KeepWholeIfDense(const Picture& normal) {
  const std::size_t pixels = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  // Nothing changes when the picture is already whole or the runs still hold at most half the
  // pixels.
  if (whole_ || data_.size() / 3 <= pixels / 2) return false;
  // The whole picture has to be built from the runs before they are cleared.
  Picture whole = Whole(normal);
  rowRuns_.clear();
  runs_.clear();
  data_.clear();
  data_.shrink_to_fit();
  whole_ = std::move(whole);
  return true;
}

Picture StatePicture::Rows(const Picture& normal, int top, int bottom) const {
  top = std::clamp(top, 0, height_);
  // Clamping bottom to at least top turns a reversed range into an empty picture.
  bottom = std::clamp(bottom, top, height_);
  Picture p;
  p.width = width_;
  p.height = bottom - top;
  p.rgb.resize(p.stride() * static_cast<std::size_t>(p.height));
  Unpack();
  for (int y = top; y < bottom; ++y) {
    if (whole_) {
      std::memcpy(p.row(y - top), whole_->row(y), p.stride());
      continue;
    }
    std::uint8_t* out = p.row(y - top);
    // The normal row goes down first and this row's runs overwrite their spans.
    std::memcpy(out, normal.row(y), p.stride());
    const auto y0 = static_cast<std::size_t>(y);
    for (std::uint32_t i = rowRuns_[y0]; i < rowRuns_[y0 + 1]; ++i) {
      const Run& r = runs_[i];
      std::memcpy(out + 3 * static_cast<std::size_t>(r.x0), data_.data() + r.offset,
                  3 * static_cast<std::size_t>(r.x1 - r.x0));
    }
  }
  return p;
}

void StatePicture::ReplaceRows(const Picture& normal, const Picture& rows, int top) {
  Unpack();
  // The pixels change: a code made before is no longer theirs.
  packed_.reset();
  unpackedBytes_ = 0;
  packTried_ = false;
  const int bottom = std::min(top + rows.height, height_);
  // The packed code has already been dropped even when the range or width is rejected here.
  if (top < 0 || top >= bottom || rows.width != width_) return;
  if (whole_) {
    for (int y = top; y < bottom; ++y)
      std::memcpy(whole_->row(y), rows.row(y - top), rows.stride());
    return;
  }
  // The old tables are moved aside. Rows outside the range copy their runs with offsets into the
  // new data_, and rows inside it are compared again against normal.
  std::vector<std::uint32_t> rowRuns = std::move(rowRuns_);
  std::vector<Run> runs = std::move(runs_);
  std::vector<std::uint8_t> data = std::move(data_);
  rowRuns_.clear();
  runs_.clear();
  data_.clear();
  rowRuns_.reserve(rowRuns.size());
  for (int y = 0; y < height_; ++y) {
    const auto y0 = static_cast<std::size_t>(y);
    rowRuns_.push_back(static_cast<std::uint32_t>(runs_.size()));
    if (y >= top && y < bottom) {
      AppendRuns(normal.row(y), rows.row(y - top));
      continue;
    }
    for (std::uint32_t i = rowRuns[y0]; i < rowRuns[y0 + 1]; ++i) {
      const Run& r = runs[i];
      runs_.push_back({r.x0, r.x1, data_.size()});
      const auto* from = data.data() + r.offset;
      data_.insert(data_.end(), from, from + 3 * static_cast<std::size_t>(r.x1 - r.x0));
    }
  }
  rowRuns_.push_back(static_cast<std::uint32_t>(runs_.size()));
  // The new rows can make the picture dense enough to switch to whole.
  if (KeepWholeIfDense(normal)) return;
  runs_.shrink_to_fit();
  data_.shrink_to_fit();
}

std::size_t StatePicture::StoredBytes() const {
  // After an Unpack both the pixels and the kept packed code are counted.
  const std::size_t pixels =
      (held_ ? Pixels().size() : 0) + (packed_ ? packed_->size() : std::size_t{0});
  // The run table is counted only in the sparse form.
  return whole_ ? pixels : pixels + runs_.size() * sizeof(Run);
}

void StatePicture::Pack() {
  if (!held_) return;
  std::vector<std::uint8_t>& pixels = Pixels();
  // The pixels never change, so they are packed once and the code kept.
  if (!packTried_) {
    packTried_ = true;
    std::vector<std::uint8_t> packed = PackPixels(pixels);
    if (packed.size() < pixels.size()) {
      unpackedBytes_ = pixels.size();
      packed_ = std::move(packed);
    }
  }
  if (!packed_) return;
  // Swapping with an empty vector frees the capacity, which clear() would keep.
  std::vector<std::uint8_t>().swap(pixels);
  held_ = false;
}

void StatePicture::Unpack() const {
  if (held_) return;
  // held_ is false only after Pack has set packed_, so the dereference has a code to read.
  Pixels() = UnpackPixels(*packed_, unpackedBytes_);
  held_ = true;
}

void StatePicture::CopyRowSpan(Picture& dst, const Picture& normal, int y, int x0, int x1) const {
  Unpack();
  if (whole_) {
    StateSource(*whole_).CopyRowSpan(dst, y, x0, x1);
    return;
  }
  if (y < 0 || y >= height_ || y >= dst.height || y >= normal.height) return;
  x0 = std::max(x0, 0);
  // The span is clipped to the narrowest of the three widths.
  x1 = std::min({x1, width_, dst.width, normal.width});
  if (x1 <= x0) return;
  std::uint8_t* out = dst.row(y);
  std::memcpy(out + 3 * x0, normal.row(y) + 3 * x0, static_cast<std::size_t>(x1 - x0) * 3);
  const auto y0 = static_cast<std::size_t>(y);
  for (std::uint32_t i = rowRuns_[y0]; i < rowRuns_[y0 + 1]; ++i) {
    const Run& r = runs_[i];
    // A run is intersected with the span. Run [10, 20) and span [15, 30) copy pixels 15–19,
    // starting 15 bytes into the run's data.
    const int a = std::max(r.x0, x0);
    const int b = std::min(r.x1, x1);
    if (a >= b) continue;
    std::memcpy(out + 3 * a, data_.data() + r.offset + 3 * static_cast<std::size_t>(a - r.x0),
                static_cast<std::size_t>(b - a) * 3);
  }
}

Picture StatePicture::Whole(const Picture& normal) && {
  Unpack();
  // When kept whole, the picture is moved out. Otherwise it is built by the const overload.
  if (whole_) return std::move(*whole_);
  return static_cast<const StatePicture&>(*this).Whole(normal);
}

Picture StatePicture::Whole(const Picture& normal) const& {
  Unpack();
  if (whole_) return *whole_;
  Picture p;
  p.width = width_;
  p.height = height_;
  p.rgb.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3);
  for (int y = 0; y < height_; ++y) CopyRowSpan(p, normal, y, 0, width_);
  return p;
}

void StateSource::CopyRowSpan(Picture& dst, int y, int x0, int x1) const {
  // With a state picture the copy is delegated to it. Otherwise the plain picture is copied,
  // clipped to both pictures.
  if (state) {
    state->CopyRowSpan(dst, *normal, y, x0, x1);
    return;
  }
  const Picture& src = *normal;
  if (y < 0 || y >= dst.height || y >= src.height) return;
  x0 = std::max(x0, 0);
  x1 = std::min({x1, dst.width, src.width});
  if (x1 <= x0) return;
  std::memcpy(dst.row(y) + 3 * x0, src.row(y) + 3 * x0, static_cast<std::size_t>(x1 - x0) * 3);
}

}  // namespace velkor
