// The state pictures of a skin ("Over", "Down", "Disable", "Hide") differ
// from its "Normal" picture only where its elements are, so each is kept
// as the runs of pixels that differ, row by row, over the normal picture:
// a window's five full-size pictures cost little more than one. A state
// picture of another size, or one that differs almost everywhere, is kept
// whole. Drawing copies row spans, which come out exactly as the whole
// picture would give them. While its window is out of sight a state picture
// may be packed (packed_picture.h); the next use unpacks it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/util/picture.h"

namespace velkor {

class StatePicture {
 public:
  StatePicture(const Picture& normal, Picture state);

  int width() const { return width_; }
  int height() const { return height_; }
  bool Sparse() const { return !whole_.has_value(); }
  // Bytes held for the pixels (the runs or the whole picture, and their
  // packed code once made).
  std::size_t StoredBytes() const;

  // Packs the pixels until the next use, when that makes them smaller.
  void Pack();
  bool Packed() const { return !held_; }

  // Copies pixels [x0, x1) of row y, clipped to both pictures, into the
  // same place in `dst`.
  void CopyRowSpan(Picture& dst, const Picture& normal, int y, int x0, int x1) const;
  // The whole picture again (taken over, not copied, from a state picture
  // kept whole that is itself going away).
  Picture Whole(const Picture& normal) const&;
  Picture Whole(const Picture& normal) &&;
  // Rows [top, bottom) of the whole picture (clipped to it), as a picture
  // of its width.
  Picture Rows(const Picture& normal, int top, int bottom) const;
  // Rows [top, top + rows.height) become those of `rows` (as Rows gave
  // them, then drawn on) over `normal`, which may itself have changed
  // there but nowhere else: only those rows are compared again.
  void ReplaceRows(const Picture& normal, const Picture& rows, int top);

 private:
  struct Run {
    int x0 = 0, x1 = 0;
    std::size_t offset = 0;  // into data_, 3 bytes a pixel
  };

  // The pixel bytes: the whole picture's or the runs'.
  std::vector<std::uint8_t>& Pixels() const { return whole_ ? whole_->rgb : data_; }
  // Unpacks the pixels if they were packed.
  void Unpack() const;
  // Appends the runs in which row `s` differs from row `n`.
  void AppendRuns(const std::uint8_t* n, const std::uint8_t* s);
  // Kept whole from now on when the runs hold most of the picture.
  bool KeepWholeIfDense(const Picture& normal);

  int width_ = 0;
  int height_ = 0;
  // Mutable: a use of a packed picture unpacks it.
  mutable std::optional<Picture> whole_;
  std::vector<std::uint32_t> rowRuns_;  // row y's runs: [rowRuns_[y], rowRuns_[y + 1])
  std::vector<Run> runs_;
  mutable std::vector<std::uint8_t> data_;
  // The packed pixels (kept once made) and how many bytes they unpack to;
  // whether the pixels themselves are held.
  std::optional<std::vector<std::uint8_t>> packed_;
  std::size_t unpackedBytes_ = 0;
  bool packTried_ = false;
  mutable bool held_ = true;
};

// Where drawn pixels come from: a picture, or a state picture over its
// skin's normal one. Converts from a plain picture.
struct StateSource {
  StateSource(const Picture& picture) : normal(&picture) {}  // NOLINT(google-explicit-constructor)
  StateSource(const Picture& normalPicture, const StatePicture& statePicture)
      : normal(&normalPicture), state(&statePicture) {}

  int width() const { return state ? state->width() : normal->width; }
  int height() const { return state ? state->height() : normal->height; }
  void CopyRowSpan(Picture& dst, int y, int x0, int x1) const;

  const Picture* normal = nullptr;
  const StatePicture* state = nullptr;
};

}  // namespace velkor
