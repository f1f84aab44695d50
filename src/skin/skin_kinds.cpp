// What each element kind adds to the generic element: set-up, layout and
// value rules of swatches, tints, spins, sliders, percentage bars and
// picture boxes. Their drawing lives with the window's drawing.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "core/util/text.h"
#include "skin/skin.h"
#include "skin/skin_button.h"

namespace velkor {

namespace {

// Clamps `v` into lo..hi in 64-bit arithmetic. When lo is above hi the result is lo, so a spin
// whose minimum exceeds its maximum always holds its minimum.
std::int64_t Push64(std::int64_t v, std::int64_t lo, std::int64_t hi) {
  return std::max(lo, std::min(v, hi));
}

// Truncates toward zero and saturates at the int limits; NaN gives 0. Callers add 0.5 first, which
// rounds non-negative values to the nearest integer.
int ToInt(double v) {
  if (!(v == v)) return 0;  // NaN
  return static_cast<int>(std::clamp(std::trunc(v), double{INT_MIN}, double{INT_MAX}));
}

}  // namespace

void TSkinButton::MakeColor(bool tintWhite) {
  Kind = sbkColor;
  TintWhite = tintWhite ? 1 : 0;
}

void TSkinButton::MakeColorMask(int alpha) {
  Kind = sbkColorMask;
  MaskAlpha = alpha;
}

// ---- spin ---------------------------------------------------------------

void TSkinButton::MakeSpin(int min, int max, int value, bool showValue, const WideText& text) {
  // The three spin areas start as the whole element: [0] is the text part, [1] the upper arrow,
  // [2] the lower arrow. Example: Area 10..100 by 0..20 with no caption rectangle of its own gives
  // text 10..84, and arrows 84..100, split at row 10.
  Kind = sbkSpin;
  SpinMin = min;
  SpinMax = max;
  ShowValue = showValue ? 1 : 0;
  Alignment = 0;
  CapturedArea = nullptr;
  for (TSkinArea& a : SpinAreas) a = TSkinArea{Area.Rect};
  PixelRect& textPart = SpinAreas[0].Rect;
  // A caption exactly as wide as the element is taken to mean it has no caption rectangle of its
  // own.
  if (CaptionRect.width() == Area.Rect.width()) {
    // No caption rectangle of its own: the arrows take 16 pixels at the right.
    textPart.right =
        static_cast<int>(std::max<std::int64_t>(std::int64_t{Area.Rect.right} - 16, INT_MIN));
    CaptionRect = textPart;
  } else {
    textPart.right = CaptionRect.right;
  }
  // Sum taken in 64 bits so top + bottom cannot overflow int.
  const int middle = static_cast<int>((std::int64_t{Area.Rect.top} + Area.Rect.bottom) / 2);
  SpinAreas[1].Rect.left = textPart.right;
  SpinAreas[1].Rect.bottom = middle;
  SpinAreas[2].Rect.left = textPart.right;
  SpinAreas[2].Rect.top = middle;
  SetSpin(value, text);
}

void TSkinButton::SetSpin(int value, const WideText& text) {
  // Every spin change passes through here, so the value is always clamped and the caption shows
  // the number when ShowValue is set, otherwise the given text.
  SpinValue = static_cast<int>(Push64(value, SpinMin, SpinMax));
  Owner->SetCaption(*this, ShowValue ? Utf16FromUtf8(std::to_string(SpinValue)) : text);
}

bool TSkinButton::SpinUp() {
  // False at the limit tells the caller nothing changed and nothing needs redrawing.
  if (SpinValue >= SpinMax) return false;
  SetSpin(SpinValue + 1, {});
  return true;
}

bool TSkinButton::SpinDown() {
  if (SpinValue <= SpinMin) return false;
  SetSpin(SpinValue - 1, {});
  return true;
}

// ---- slider -------------------------------------------------------------

void TSkinButton::MakeTrackBar(int min, int max, int pos, int thumbWidth, int thumbHeight,
                               bool reversed, bool useThumb, int thumbSide,
                               const PixelRect& markRect, bool showWhenDisabled) {
  Kind = sbkTrackBar;
  TrackMin = min;
  TrackMax = max;
  TrackArea = TSkinArea{Area.Rect};
  const PixelRect& track = TrackArea.Rect;
  // Taller than wide makes the slider vertical. ThumbPicture then indexes four thumb pictures: +2
  // for vertical, +1 for `thumbSide`.
  Vertical = track.height() > track.width() ? 1 : 0;
  ThumbPicture = (Vertical ? 2 : 0) + (thumbSide ? 1 : 0);
  ThumbWidth = std::max(thumbWidth, 0);
  ThumbHeight = std::max(thumbHeight, 0);
  // A thumb picture is used only when it has a size and fits inside the track; otherwise the thumb
  // rectangle is the whole track.
  UseThumb = useThumb && ThumbWidth > 0 && ThumbHeight > 0 && ThumbWidth <= track.width() &&
                     ThumbHeight <= track.height()
                 ? 1
                 : 0;
  Thumb = TSkinArea{};
  Thumb.Rect =
      UseThumb ? PixelRect{track.left, track.top, track.left + ThumbWidth, track.top + ThumbHeight}
               : track;
  CapturedArea = nullptr;
  MarkRect = markRect;
  Reversed = reversed ? 1 : 0;
  ShowWhenDisabled = showWhenDisabled ? 1 : 0;
  SetTrack(pos);
}

void TSkinButton::SetTrack(int pos) {
  Position = static_cast<int>(Push64(pos, TrackMin, TrackMax));
  LayoutThumb();
}

void TSkinButton::LayoutThumb() {
  // An empty or inverted range, or an empty thumb rectangle, leaves no thumb to draw.
  if (TrackMax <= TrackMin || Thumb.Rect.empty()) {
    Thumb.Rect = {};
    return;
  }
  const PixelRect& track = TrackArea.Rect;
  // Reversed mirrors the position within the range, so the minimum lies at the far end.
  const std::int64_t v =
      Reversed ? std::int64_t{TrackMax} + TrackMin - Position : std::int64_t{Position};
  const int thumbW = UseThumb ? Thumb.Rect.width() : 0;
  const int thumbH = UseThumb ? Thumb.Rect.height() : 0;
  const double span = Vertical ? static_cast<double>(track.height()) - thumbH
                               : static_cast<double>(track.width()) - thumbW;
  const double range = static_cast<double>(std::int64_t{TrackMax} - TrackMin);
  // Example: track 100 wide, thumb 10, range 0..10, position 5: span 90, offset 5 * 9 + 0.5 =
  // 45.5, truncated to 45. A vertical thumb is measured up from the track's bottom.
  const int offset = ToInt(static_cast<double>(v - TrackMin) * (span / range) + 0.5);
  if (!Vertical) {
    ThumbPos = {ToInt(static_cast<double>(track.left) + offset), Thumb.Rect.top};
  } else {
    ThumbPos = {track.left, ToInt(static_cast<double>(track.bottom) - thumbH - offset)};
  }
  if (UseThumb) {
    const int w = Thumb.Rect.width(), h = Thumb.Rect.height();
    Thumb.Rect = {ThumbPos.x, ThumbPos.y, ThumbPos.x + w, ThumbPos.y + h};
  }
}

// Inverse of LayoutThumb. The pointer is clamped into the track shrunk by half a thumb, so the
// thumb's centre follows the pointer. Example: track 0..100, thumb 10, range 0..10, x 50: lo 5, hi
// 95, along 45, steps 45 * (10 / 90) + 0.5 = 5.5, truncated to 5. Returns true only when the
// position changed.
bool TSkinButton::TrackFromMouse(int x, int y) {
  const PixelRect& track = TrackArea.Rect;
  std::int64_t lo = Vertical ? track.top : track.left;
  std::int64_t hi = Vertical ? track.bottom : track.right;
  if (UseThumb) {
    const int half = (Vertical ? Thumb.Rect.height() : Thumb.Rect.width()) / 2;
    lo += half;
    hi -= half;
  }
  if (hi < lo) hi = lo;
  const std::int64_t at = Push64(Vertical ? y : x, lo, hi);
  if (TrackMax <= TrackMin) return false;
  double span = static_cast<double>(hi - lo);
  // Guards the division when the usable track has no length.
  if (span == 0) span = 1;
  const double range = static_cast<double>(std::int64_t{TrackMax} - TrackMin);
  const double along = static_cast<double>(Vertical ? hi - at : at - lo);
  const std::int64_t steps = ToInt(along * (range / span) + 0.5);
  const std::int64_t value = Reversed ? TrackMax - steps : TrackMin + steps;
  if (value == Position) return false;
  SetTrack(static_cast<int>(Push64(value, INT_MIN, INT_MAX)));
  return true;
}

// ---- percentage bar -----------------------------------------------------

void TSkinButton::MakeProgress(int min, int max, int value, int threshold, bool showText,
                               bool reversed) {
  Kind = sbkProgress;
  Threshold = threshold;
  ShowText = showText ? 1 : 0;
  FillReversed = reversed ? 1 : 0;
  ProgressMin = min;
  ProgressMax = max;
  // Forced, so the caption is set even when the value equals the stored one.
  SetProgress(value, true);
}

bool TSkinButton::SetProgress(int value, bool force) {
  // False when nothing changed, so the caller can skip redrawing.
  if (!force && value == ProgressValue) return false;
  ProgressValue = value;
  Owner->SetCaption(*this, ProgressCaption());
  return true;
}

namespace {
// (value within the range - min) * 100 and the divisor of the quotient.
std::pair<std::int64_t, std::int64_t> ProgressQuotient(int value, int min, int max) {
  // The divisor is at least 1, and the value is clamped into the range before min is subtracted.
  const std::int64_t span = std::max<std::int64_t>(std::int64_t{max} - min, 1);
  const std::int64_t v = Push64(value, min, max) - min;
  return {v * 100, span};
}
}  // namespace

WideText TSkinButton::ProgressCaption() const {
  if (!ShowText) return {};
  // Any negative value shows "?", even when the range itself is negative.
  if (ProgressValue < 0) return u"?";
  const auto [num, den] = ProgressQuotient(ProgressValue, ProgressMin, ProgressMax);
  // The caption rounds down: 1 of 0..3 gives 100 / 3 = 33%.
  const std::int64_t percent = std::clamp<std::int64_t>(num / den, 0, 100);
  return Utf16FromUtf8(std::to_string(percent) + "%");
}

int TSkinButton::ProgressFillPercent() const {
  const auto [num, den] = ProgressQuotient(ProgressValue, ProgressMin, ProgressMax);
  // The fill rounds up: 1 of 0..3 fills 34%, so any value above the minimum shows some fill.
  const std::int64_t up = num <= 0 ? 0 : (num + den - 1) / den;
  return static_cast<int>(std::clamp<std::int64_t>(up, 0, 100));
}

// ---- picture box --------------------------------------------------------

void TSkinButton::MakeImage(const PixelRect& sourceRect) {
  Kind = sbkImage;
  ImageSource = sourceRect;
  Enabled = 0;
}

}  // namespace velkor
