// The rules of a skinned list scroll bar that need no widget: where the
// arrows, the track and the thumb lie for a scroll range, which part a
// point hits, what a thumb drag or an arrow or track press asks the list
// to scroll to, and the tracker that turns a bar's mouse events into
// those requests (with the press repeat on the Host timer, so tests run
// in virtual time).
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "core/hid/host.h"
#include "skin/skin_types.h"

namespace velkor {

// Holding an arrow or the track repeats its step this often.
inline constexpr std::uint32_t kScrollRepeatMs = 50;
// A thumb drag keeps tracking while the mouse stays within the bar grown
// by these margins; beyond them the list returns to where the drag began.
inline constexpr int kThumbDragMarginX = 120;
inline constexpr int kThumbDragMarginY = 30;
// A thumb never gets shorter than this, so it stays visible and grabbable
// in a very long list.
inline constexpr int kMinThumbLength = 8;

enum class BarPart : std::uint8_t {
  FirstArrow = 0,  // up or left
  TrackBefore = 1,
  Thumb = 2,
  TrackAfter = 3,
  SecondArrow = 4,  // down or right
  None = 5,
};

// How a part looks: the row of the bar picture it is drawn from.
enum class BarLook : std::uint8_t { Normal = 0, Hover = 1, Pressed = 2 };

// A list's scroll range as the bar sees it: positions run from `min` to
// LastPosition(); `max` is the last line (or pixel) of the content and
// `page` how many of them the list shows at once.
struct ScrollInfo {
  int min = 0;
  int max = 0;
  int page = 0;
  int pos = 0;
  friend bool operator==(const ScrollInfo&, const ScrollInfo&) = default;
};
int LastPosition(const ScrollInfo& info);

// A bar in its own pixels: arrows are squares of side `arrow` at both ends.
struct BarGeometry {
  PixelRect rect;
  bool vertical = true;
  int arrow = 0;
};

using BarParts = std::array<PixelRect, 5>;  // indexed by BarPart 0..4

// Rounded a * b / c; 0 when c is 0.
int MulDiv(int a, int b, int c);

BarParts PartRects(const BarGeometry& bar, const ScrollInfo& info);
// Arrows first, then the track on either side; what is left of the bar is
// the thumb. None outside the bar.
BarPart HitPart(const BarParts& parts, const BarGeometry& bar, PixelPoint p);

// Where a thumb drag that began at `startCoord` (along the bar) with the
// list at `startPos` puts the list with the mouse at `p`: following the
// mouse inside the drag area, back at `startPos` outside it.
int ThumbDragPosition(const BarGeometry& bar, const BarParts& parts, const ScrollInfo& info,
                      int startCoord, int startPos, PixelPoint p);

// The position one press on a part asks for (a line for the arrows, a
// page for the track), kept within the range.
int StepPosition(BarPart part, const ScrollInfo& info);

// The look of the hot part: none hot, normal; the pressed part under the
// mouse, pressed while the button is down; otherwise hover while the
// button is up.
BarLook LookFor(BarPart hot, BarPart pressed, bool buttonDown);

// Follows the mouse on one bar. `read` gives the list's scroll range now,
// `scrollTo` asks the list to scroll, `repaint` asks for the bar to be
// drawn again.
class ScrollBarTracker {
 public:
  struct Target {
    std::function<ScrollInfo()> read;
    std::function<void(int)> scrollTo;
    std::function<void()> repaint;
  };

  ScrollBarTracker(Host& host, Target target);
  ~ScrollBarTracker();
  ScrollBarTracker(const ScrollBarTracker&) = delete;
  ScrollBarTracker& operator=(const ScrollBarTracker&) = delete;

  void SetGeometry(const BarGeometry& bar) { bar_ = bar; }
  const BarGeometry& Geometry() const { return bar_; }

  void Move(PixelPoint p, bool buttonDown);
  void Press(PixelPoint p);
  void Release(PixelPoint p);
  void Leave();
  // Forgets the hover and any press (the bar was disabled or hidden).
  void Reset();

  BarPart HotPart() const { return hot_; }
  BarPart PressedPart() const { return pressed_; }
  BarLook Look() const { return look_; }
  bool Repeating() const { return timer_ != 0; }

 private:
  enum class Event { Move, Press, Release, Repeat };
  void Handle(Event event, PixelPoint p, bool buttonDown);
  void Act(Event event, PixelPoint p);
  void StartRepeat();
  void StopRepeat();
  int Along(PixelPoint p) const { return bar_.vertical ? p.y : p.x; }

  Host& host_;
  Target target_;
  BarGeometry bar_;
  BarPart hot_ = BarPart::None;
  BarPart pressed_ = BarPart::None;
  BarLook look_ = BarLook::Normal;
  PixelPoint last_;
  bool buttonDown_ = false;
  int dragStartCoord_ = 0;
  int dragStartPos_ = 0;
  Host::TimerId timer_ = 0;
};

}  // namespace velkor
