#include "skin/skin_button.h"

#include <algorithm>

#include "skin/skin.h"

namespace velkor {

namespace {

PixelPoint Centre(const PixelRect& r) {
  return {static_cast<int>((std::int64_t{r.left} + r.right) / 2),
          static_cast<int>((std::int64_t{r.top} + r.bottom) / 2)};
}

// v pushed into [lo, hi]; lo wins when the range is inverted.
int Push(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

}  // namespace

TSkinButton::TSkinButton(TSkin* owner, std::string name, const ElementGeometry& g, bool once,
                         SkinColour backColour)
    : Owner(owner), Name(std::move(name)) {
  Area.Rect = g.rect;
  SkinRect = g.rect;
  CaptionRect = g.caption;
  SlantLeft = g.slantLeft;
  SlantRight = g.slantRight;
  Once = once ? 1 : 0;
  BackColor = backColour & 0x00FFFFFFu;
  FontColor = ComplementColour(BackColor);
  for (TSkinFont& f : Fonts) f.Color = FontColor;
  for (TSkinArea& a : SpinAreas) a.Rect = g.rect;
  TrackArea.Rect = g.rect;
}

bool TSkinButton::IsPressed() const {
  return Visible && EffectivelyEnabled() &&
         (Area.Pressed || Area.Hover || Area.Captured || Area.Clicked);
}

bool TSkinButton::HitTest(int x, int y, const PixelRect& rect) const {
  if (rect.empty()) return false;
  if (SlantLeft != 0 || SlantRight != 0) return HitShape(rect, SlantLeft, SlantRight, x, y);
  if (rect.contains(x, y)) return true;
  if (HitOnPartner && !PartnerRect.empty() && PartnerRect.contains(x, y)) {
    return !Partner || Partner->Area.Rect.contains(x, y);
  }
  return false;
}

// The thumb follows the mouse while it is dragged and snaps to each value
// it passes; the committed Position only changes when the click is taken.
// True when the update ends here (button still held in the foreground).
bool TSkinButton::DragThumb(int x, int y, bool buttonDown, bool foreground) {
  const PixelRect& track = TrackArea.Rect;
  if (UseThumb) {
    PixelRect& t = Thumb.Rect;
    const int w = t.width(), h = t.height();
    if (Vertical) {
      const int top = Push(y - h / 2, track.top, track.bottom - h);
      t = {t.left, top, t.left + w, top + h};
    } else {
      const int left = Push(x - w / 2, track.left, track.right - w);
      t = {left, t.top, left + w, t.top + h};
    }
  } else {
    ThumbPos = {Push(x, track.left, track.right - 1), Push(y, track.top, track.bottom - 1)};
  }
  const int committed = Position;
  if (TrackFromMouse(x, y)) {
    Position = committed;
    Dragged = 1;
  }
  if (foreground && buttonDown) {
    Area.Captured = 1;
    Area.Clicked = Dragged;
    return true;
  }
  return false;
}

bool TSkinButton::UpdateArea(TSkinArea& area, int x, int y, bool buttonDown, bool foreground) {
  const bool isMain = &area == &Area;
  if (Kind == sbkTrackBar && &area == &Thumb && CapturedArea == &Thumb && Visible &&
      EffectivelyEnabled() && area.Captured) {
    if (DragThumb(x, y, buttonDown, foreground)) return true;
  }
  // While one sub-area holds the button, the others stay as they are.
  if (CapturedArea && CapturedArea != &area && !isMain) return false;
  if (Kind == sbkTrackBar && CapturedArea == &Thumb && Visible) {
    if (foreground && buttonDown) {
      Area.Captured = 1;
      Area.Clicked = 1;
      return true;
    }
    // The release that ends a thumb drag always happens inside.
    const PixelPoint c = Centre(area.Rect);
    x = c.x;
    y = c.y;
  }
  bool changed = false;
  if (foreground && Visible && (EffectivelyEnabled() || Truncated) && HitTest(x, y, area.Rect)) {
    if (!area.Hover) {
      area.Hover = 1;
      changed = true;
    }
    if (area.Pressed && !buttonDown && area.Captured) {
      area.Captured = 0;
      area.Pressed = 0;
      area.Clicked = 1;
      changed = true;
    } else if (buttonDown && EffectivelyEnabled()) {
      changed = changed || !area.Pressed || !area.Captured;
      area.Pressed = 1;
      area.Captured = 1;
    }
  } else {
    changed = area.Hover || area.Pressed;
    area.Hover = 0;
    area.Pressed = 0;
    if (!buttonDown || !foreground) area.Captured = 0;
  }
  if (!isMain) {
    if (CapturedArea == &area && !area.Captured) {
      CapturedArea = nullptr;
    } else if (!CapturedArea && area.Captured) {
      CapturedArea = &area;
    }
  }
  return changed;
}

bool TSkinButton::UpdateMouse(int x, int y, bool buttonDown, bool foreground) {
  MousePoint = {x, y};
  MouseDown = buttonDown;
  MouseForeground = foreground;
  bool changed = UpdateArea(Area, x, y, buttonDown, foreground);
  if (Kind == sbkSpin) {
    for (TSkinArea& a : SpinAreas) changed = UpdateArea(a, x, y, buttonDown, foreground) || changed;
  } else if (Kind == sbkTrackBar) {
    const bool thumb = UpdateArea(Thumb, x, y, buttonDown, foreground);
    // A thumb that took the mouse keeps the track from reacting as well.
    const bool track = thumb ? UpdateArea(TrackArea, x, y, false, false)
                             : UpdateArea(TrackArea, x, y, buttonDown, foreground);
    changed = changed || thumb || track;
  }
  Changed = changed ? 1 : 0;
  return changed;
}

SkinState TSkinButton::StatePicture(const TSkinArea& area) const {
  if (!Visible) return SkinState::Hide;
  if (Checked && !PartnerFollowsState) return SkinState::Down;
  if (EffectivelyEnabled()) {
    if (!area.Hover) return SkinState::Normal;
    if (area.Pressed) return SkinState::Down;
    if (Kind == sbkCheck && NoHoverImage) return SkinState::Normal;
    return SkinState::Over;
  }
  return SkinState::Disable;
}

const TSkinFont& TSkinButton::StateFontOf(const TSkinFont (&fonts)[4]) const {
  if (Checked) return fonts[2];
  if (!EffectivelyEnabled()) return fonts[3];
  if (!Area.Hover) return fonts[0];
  if (Area.Pressed) return fonts[2];
  return fonts[1];
}

const TSkinFont& TSkinButton::StateFont() const { return StateFontOf(Fonts); }

void TSkinButton::MakeCheck(int group, bool noHoverImage) {
  Kind = sbkCheck;
  GroupIndex = group;
  NoHoverImage = noHoverImage ? 1 : 0;
}

bool TSkinButton::TakeClick() {
  switch (Kind) {
    case sbkCheck:
      if (GroupIndex < 0) {
        Checked = Checked ? 0 : 1;
        return true;
      }
      if (Checked) return false;
      Owner->SetChecked(*this, true);
      return true;
    case sbkSpin: {
      const bool text = SpinAreas[0].Clicked, up = SpinAreas[1].Clicked,
                 down = SpinAreas[2].Clicked;
      for (TSkinArea& a : SpinAreas) a.Clicked = 0;
      if (text) {
        TextClicked = 1;
        return true;
      }
      if (up) return SpinUp();
      if (down) return SpinDown();
      return false;
    }
    case sbkTrackBar: {
      const bool dragged = Dragged, trackClicked = TrackArea.Clicked;
      Dragged = 0;
      TrackArea.Clicked = 0;
      if (!dragged && !trackClicked) return false;
      const bool changed = TrackFromMouse(MousePoint.x, MousePoint.y);
      if (dragged && (!MouseDown || !MouseForeground)) LayoutThumb();
      return changed;
    }
    case sbkProgress:
      return false;
    default:
      return true;
  }
}

}  // namespace velkor
