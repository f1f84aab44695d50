/*
 * Holds the scroll bar's geometry and input rules as plain functions, and the ScrollBarTracker
 * that applies them. Each tracker event goes through Handle, which reads the list's current range,
 * recomputes the part rectangles with PartRects, finds the hot part and look, asks for a repaint
 * when they change, then lets Act scroll the list. A held press on an arrow or the track repeats
 * through a one-shot Host timer that Act restarts after every step, until a release, Reset or
 * destruction stops it.
 */
#include "skin/scroll_bar_rules.h"

#include <algorithm>
#include <cstdlib>

namespace velkor {

int LastPosition(const ScrollInfo& info) {
  // Example: min 0, max 99, page 10 gives 90; a page of 0 counts as 1, giving 99; never below min.
  return std::max(info.min, info.max - std::max(info.page, 1) + 1);
}

int MulDiv(int a, int b, int c) {
  if (c == 0) return 0;
  // The product is taken in 64 bits so it cannot overflow before the division.
  const std::int64_t n = std::int64_t{a} * b;
  // Round half away from zero, so a drag moves symmetrically both ways.
  const std::int64_t q = (std::llabs(n) + std::llabs(c) / 2) / std::llabs(c);
  // Example: 5 * 1 / 2 gives 3 and -5 * 1 / 2 gives -3.
  return static_cast<int>(((n < 0) != (c < 0)) ? -q : q);
}

BarParts PartRects(const BarGeometry& bar, const ScrollInfo& info) {
  const PixelRect& r = bar.rect;
  const int start = bar.vertical ? r.top : r.left;
  const int end = bar.vertical ? r.bottom : r.right;
  const int length = std::max(end - start, 0);
  // Arrows share a bar too short for both.
  const int arrow = std::clamp(bar.arrow, 0, length / 2);
  const int trackStart = start + arrow;
  const int trackEnd = end - arrow;
  const int trackLength = trackEnd - trackStart;

  int thumbStart = trackStart;
  int thumbEnd = trackEnd;
  const int range = info.max - info.min;
  // When the whole content fits in the page, the thumb fills the track and both track parts are
  // empty.
  if (range - info.page > 0) {
    // Example: a 100-pixel track with min 0, max 99, page 10: thumb = 100 * 10 / 100 = 10, travel
    // = 90, and pos 45 puts the thumb 45 * 90 / 90 = 45 pixels into the track.
    int thumb = MulDiv(trackLength, info.page, range + 1);
    // The minimum length may exceed a short track; the track length then wins.
    thumb = std::min(std::max(thumb, kMinThumbLength), trackLength);
    const int travel = info.max - info.page - info.min + 1;
    const int pos = std::clamp(info.pos, info.min, LastPosition(info));
    thumbStart = trackStart + MulDiv(pos - info.min, trackLength - thumb, travel);
    thumbEnd = thumbStart + thumb;
  }
  // Parts lie end to end along the bar and span its full breadth across it.
  auto span = [&](int a, int b) {
    return bar.vertical ? PixelRect{r.left, a, r.right, b} : PixelRect{a, r.top, b, r.bottom};
  };
  BarParts parts;
  parts[static_cast<int>(BarPart::FirstArrow)] = span(start, trackStart);
  parts[static_cast<int>(BarPart::TrackBefore)] = span(trackStart, thumbStart);
  parts[static_cast<int>(BarPart::Thumb)] = span(thumbStart, thumbEnd);
  parts[static_cast<int>(BarPart::TrackAfter)] = span(thumbEnd, trackEnd);
  parts[static_cast<int>(BarPart::SecondArrow)] = span(trackEnd, end);
  return parts;
}

BarPart HitPart(const BarParts& parts, const BarGeometry& bar, PixelPoint p) {
  if (!bar.rect.contains(p.x, p.y)) return BarPart::None;
  // Arrows and track parts are tested first; any other point inside the bar counts as the thumb.
  for (BarPart part :
       {BarPart::FirstArrow, BarPart::SecondArrow, BarPart::TrackBefore, BarPart::TrackAfter}) {
    if (parts[static_cast<int>(part)].contains(p.x, p.y)) return part;
  }
  return BarPart::Thumb;
}

int ThumbDragPosition(const BarGeometry& bar, const BarParts& parts, const ScrollInfo& info,
                      int startCoord, int startPos, PixelPoint p) {
  const PixelRect area{bar.rect.left - kThumbDragMarginX, bar.rect.top - kThumbDragMarginY,
                       bar.rect.right + kThumbDragMarginX, bar.rect.bottom + kThumbDragMarginY};
  // Leaving the margin area snaps the list back to where the drag started.
  if (!area.contains(p.x, p.y)) return startPos;
  const auto length = [&](BarPart part) {
    const PixelRect& r = parts[static_cast<int>(part)];
    return bar.vertical ? r.height() : r.width();
  };
  // Only the track not covered by the thumb maps to positions. Example: 90 free pixels and a
  // travel of 90 means moving 10 pixels moves 10 positions; with no free track MulDiv returns 0
  // and the position stays.
  const int freeTrack = length(BarPart::TrackBefore) + length(BarPart::TrackAfter);
  const int coord = bar.vertical ? p.y : p.x;
  const int travel = info.max - info.page - info.min + 1;
  // Measured from the start of the drag, not the last move, so rounding does not build up.
  const int pos = startPos + MulDiv(coord - startCoord, travel, freeTrack);
  return std::clamp(pos, info.min, LastPosition(info));
}

int StepPosition(BarPart part, const ScrollInfo& info) {
  int delta = 0;
  switch (part) {
    case BarPart::FirstArrow:
      delta = -1;
      break;
    case BarPart::SecondArrow:
      delta = 1;
      break;
    case BarPart::TrackBefore:
      delta = -std::max(info.page, 1);
      break;
    case BarPart::TrackAfter:
      delta = std::max(info.page, 1);
      break;
    default:
      break;
  }
  // Thumb and None have no step, so the result is just pos kept within min..LastPosition.
  return std::clamp(info.pos + delta, info.min, LastPosition(info));
}

BarLook LookFor(BarPart hot, BarPart pressed, bool buttonDown) {
  // With the button down a part other than the pressed one stays normal, and a press outside every
  // part (pressed None) lights nothing.
  if (hot == BarPart::None) return BarLook::Normal;
  if (hot == pressed) return buttonDown ? BarLook::Pressed : BarLook::Hover;
  return buttonDown ? BarLook::Normal : BarLook::Hover;
}

// ---- tracker ------------------------------------------------------------------

ScrollBarTracker::ScrollBarTracker(Host& host, Target target)
    : host_(host), target_(std::move(target)) {}

// The repeat timer's callback holds this tracker, so it is stopped here.
ScrollBarTracker::~ScrollBarTracker() { StopRepeat(); }

void ScrollBarTracker::Move(PixelPoint p, bool buttonDown) { Handle(Event::Move, p, buttonDown); }
void ScrollBarTracker::Press(PixelPoint p) { Handle(Event::Press, p, true); }

void ScrollBarTracker::Release(PixelPoint p) {
  // Handle sees the button up and skips Act; pressed_ is cleared only afterwards so the final look
  // still uses it, and a release over the pressed part shows hover.
  Handle(Event::Release, p, false);
  StopRepeat();
  pressed_ = BarPart::None;
}

void ScrollBarTracker::Leave() {
  if (buttonDown_) return;  // the press keeps the bar until the release
  Reset();
}

void ScrollBarTracker::Reset() {
  StopRepeat();
  buttonDown_ = false;
  // A repaint is asked only if a part was lit before.
  const bool changed = hot_ != BarPart::None || look_ != BarLook::Normal;
  hot_ = pressed_ = BarPart::None;
  look_ = BarLook::Normal;
  if (changed && target_.repaint) target_.repaint();
}

void ScrollBarTracker::Handle(Event event, PixelPoint p, bool buttonDown) {
  last_ = p;
  buttonDown_ = buttonDown;
  // The range is read anew on every event, so the parts follow a list scrolled by other means.
  const BarParts parts = PartRects(bar_, target_.read());
  const BarPart hot = HitPart(parts, bar_, p);
  // Only a press sets pressed_, to the part under the mouse or None outside the bar; moves keep it
  // until Release or Reset.
  if (event == Event::Press) pressed_ = hot;
  const BarLook look = LookFor(hot, pressed_, buttonDown);
  const bool changed = hot != hot_ || look != look_;
  hot_ = hot;
  look_ = look;
  if (changed && target_.repaint) target_.repaint();
  // Moves, presses and repeats act only while a part is pressed.
  if (pressed_ != BarPart::None && event != Event::Release) Act(event, p);
}

void ScrollBarTracker::Act(Event event, PixelPoint p) {
  const ScrollInfo info = target_.read();
  if (pressed_ == BarPart::Thumb) {
    if (event == Event::Press) {
      // A press on the thumb only records where the drag starts; the list moves on later moves.
      dragStartCoord_ = Along(p);
      dragStartPos_ = info.pos;
      return;
    }
    // No scroll request for a move that stays level along the bar.
    if (Along(p) == dragStartCoord_) return;
    const int pos =
        ThumbDragPosition(bar_, PartRects(bar_, info), info, dragStartCoord_, dragStartPos_, p);
    if (pos != info.pos) target_.scrollTo(pos);
    return;
  }
  // Moving with an arrow or the track pressed does nothing; only the press and repeats step.
  if (event == Event::Move) return;
  // The step happens only while the mouse is over the pressed part, that is while its look is
  // Pressed.
  if (look_ == BarLook::Pressed) {
    const int pos = StepPosition(pressed_, info);
    if (pos != info.pos) target_.scrollTo(pos);
  }
  // Keeps running while the mouse is off the part, so coming back resumes.
  StartRepeat();
}

void ScrollBarTracker::StartRepeat() {
  StopRepeat();
  // One-shot timer: its callback clears timer_ first, then Handle runs Act, which steps and starts
  // the next one, so holding steps every 50 ms.
  timer_ = host_.StartTimer(kScrollRepeatMs, false, [this] {
    timer_ = 0;
    if (buttonDown_ && pressed_ != BarPart::None) Handle(Event::Repeat, last_, true);
  });
}

void ScrollBarTracker::StopRepeat() {
  // 0 stands for no timer.
  if (timer_ != 0) host_.StopTimer(timer_);
  timer_ = 0;
}

}  // namespace velkor
