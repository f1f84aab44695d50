// Mouse dispatch of a skinned window: elements' hover and press, clicks
// and the click callback, background dragging, rubber-band selection,
// balloon hints, the cursor and the 100 ms leave check.
#include <algorithm>

#include "skin/skin.h"

namespace velkor {

void TSkin::MouseDispatch(int x, int y, bool buttonDown, bool foreground) {
  const std::shared_ptr<bool> alive = alive_;
  // A press that closed a modal dialog opened from a click handler must
  // not land on the window beneath: ignore the button until it has been
  // seen up.
  if (!buttonDown) {
    clickGuard_ = false;
  } else if (clickGuard_) {
    buttonDown = false;
  }
  bool anything = false;

  if (dragging_) {
    const bool band = rubberBand_ && selectEnabled_;
    if (!buttonDown || !foreground) {
      dragging_ = false;
      if (band) BandFinish();
    } else if (band) {
      BandPreview();
    } else if (draggable_ && surface_ && surface_->HasOwnerForm()) {
      const PixelPoint cursor = surface_->CursorPos();
      if (cursor != dragStart_) {
        surface_->MoveFormBy(cursor.x - dragStart_.x, cursor.y - dragStart_.y);
        surface_->NotifyWindowMoved();
        dragStart_ = cursor;
      }
    }
    if (*alive) RestartLeaveTimer();
    return;
  }

  if (capturedButton_) {
    TSkinButton& b = *capturedButton_;
    if (b.UpdateMouse(x, y, buttonDown, foreground)) {
      anything = true;
      UpdateCursor(&b);
      DrawButton(b);
    }
    if (!b.Area.Captured) capturedButton_ = nullptr;
  } else {
    // Elements losing the mouse are drawn first, then the ones gaining it,
    // so that overlapping elements end in the right state.
    for (const auto& b : buttons_) {
      if (!b->UpdateMouse(x, y, buttonDown, foreground)) continue;
      anything = true;
      if (b->Area.Hover) continue;
      b->Changed = 0;
      DrawButton(*b);
      if (surface_ && surface_->HintShowing()) surface_->CancelHint();
    }
    for (const auto& b : buttons_) {
      if (b->Area.Captured) {
        capturedButton_ = b.get();
        break;
      }
    }
    for (const auto& b : buttons_) {
      if (!b->Changed) continue;
      b->Changed = 0;
      DrawButton(*b);
      ManageHint(*b);
    }
    UpdateCursor(nullptr);
    if (draggable_ && foreground && buttonDown && !capturedButton_) {
      dragStart_ = surface_ ? surface_->CursorPos() : PixelPoint{x, y};
      dragging_ = true;
      anything = true;
    }
  }

  Present(false);

  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    TSkinButton& b = *buttons_[i];
    if (!b.Area.Clicked) continue;
    b.Area.Clicked = 0;
    if (!b.EffectivelyEnabled()) continue;
    if (!b.TakeClick()) continue;
    DrawButton(b);
    anything = true;
    if (!OnClick) continue;
    if (!buttonDown || !foreground) clickGuard_ = !buttonDown;
    if (b.Once) {
      b.Armed = 0;
      DrawButton(b);
      Present(false);
    }
    RaiseClick(&b);
    if (!*alive) return;
    if (b.Once) {
      b.Armed = 1;
      DrawButton(b);
      Present(false);
    }
  }
  // What the click handling drew (a check mark, a spin value) shows now.
  Present(false);

  if (anything) RestartLeaveTimer();
}

void TSkin::ResetMouse() { MouseDispatch(0, 0, false, false); }

void TSkin::RestartLeaveTimer() {
  if (!host_) return;
  StopLeaveTimer();
  timerId_ = host_->StartTimer(100, true, [this] { LeaveCheckTick(); });
}

void TSkin::StopLeaveTimer() {
  if (host_ && timerId_ != 0) host_->StopTimer(timerId_);
  timerId_ = 0;
}

void TSkin::LeaveCheckTick() {
  if (!surface_ || !surface_->HasOwnerForm()) {
    StopLeaveTimer();
    return;
  }
  const SkinSurface::LeaveState s = surface_->QueryLeave();
  if (s.buttonDown) return;  // a held button keeps the check running
  if (!s.overImage || !s.foreground || !s.ownerUnderCursor) {
    ResetMouse();
    StopLeaveTimer();
  }
}

void TSkin::UpdateCursor(const TSkinButton* b) {
  if (!surface_) return;
  const bool hand = b ? b->Visible && b->EffectivelyEnabled() && (b->Area.Hover || b->Area.Pressed)
                      : IsAnyPressed();
  surface_->SetHandCursor(hand);
}

void TSkin::ManageHint(const TSkinButton& b) {
  if (!surface_) return;
  const TSkinArea& a = b.Area;
  const bool truncated = b.DetectTruncation && b.Truncated;
  if (a.Hover && !a.Pressed && !a.Captured && !a.Clicked && (b.ShowHint || truncated)) {
    const WideText& text = b.HintIsCaption || !b.ShowHint ? b.Caption : b.HintText;
    if (text.empty() || surface_->HintShowing()) return;
    const PixelPoint image = surface_->ImageFormPos();
    const int x = static_cast<int>((std::int64_t{a.Rect.left} + a.Rect.right) / 2) + image.x;
    int y = a.Rect.top + image.y;
    bool downwards = false;
    // Near the top of the screen there is no room above: open downwards.
    if (y + surface_->FormScreenTop() < surface_->ScreenHeight() / 8) {
      y = a.Rect.bottom + image.y;
      downwards = true;
    }
    surface_->ShowHint(text, {x, y}, downwards);
  } else if (surface_->HintShowing()) {
    surface_->CancelHint();
  }
}

// ---- rubber band -------------------------------------------------------------

PixelRect TSkin::BandRect() {
  const PixelPoint cursor = surface_ ? surface_->CursorPos() : dragStart_;
  const PixelPoint origin = surface_ ? surface_->ImageScreenPos() : PixelPoint{};
  const int x0 = dragStart_.x - origin.x, y0 = dragStart_.y - origin.y;
  const int x1 = cursor.x - origin.x, y1 = cursor.y - origin.y;
  PixelRect band{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
  band.left = std::max(band.left, 1);
  band.top = std::max(band.top, 1);
  band.right = std::min(band.right, Width() - 1);
  band.bottom = std::min(band.bottom, Height() - 1);
  return band;
}

bool TSkin::InsideBand(const TSkinButton& b, const PixelRect& band) const {
  const PixelRect& r = b.Area.Rect;
  const int halfW = std::max(r.width(), 0) / 2, halfH = std::max(r.height(), 0) / 2;
  return r.left + halfW >= band.left && r.right - halfW <= band.right &&
         r.top + halfH >= band.top && r.bottom - halfH <= band.bottom;
}

void TSkin::BandPreview() {
  const PixelRect band = BandRect();
  const bool ctrl = surface_ && surface_->CtrlHeld();
  for (const auto& bp : buttons_) {
    TSkinButton& b = *bp;
    if (!b.EffectivelyEnabled()) continue;
    bool inside = InsideBand(b, band);
    const std::uint8_t checked = b.Checked;
    if (inside && b.Checked) {
      // Shown as it would end: unchecked, or with Ctrl (a toggle) not selected.
      b.Checked = 0;
      if (ctrl) inside = false;
    }
    const bool changed = inside ? b.UpdateMouse(b.Area.Rect.left, b.Area.Rect.top, false, true)
                                : b.UpdateMouse(-1, -1, false, true);
    if (changed) DrawButton(b);
    b.Checked = checked;
    b.Changed = 0;
  }
  Present(true);
  if (surface_) surface_->DrawBand(band);
}

void TSkin::BandFinish() {
  const PixelRect band = BandRect();
  const bool ctrl = surface_ && surface_->CtrlHeld();
  for (const auto& bp : buttons_) {
    TSkinButton& b = *bp;
    if (!b.EffectivelyEnabled()) continue;
    b.UpdateMouse(-1, -1, false, true);
    b.Changed = 0;
    if (InsideBand(b, band)) {
      b.Checked = ctrl ? !b.Checked : 1;
    } else if (!ctrl) {
      b.Checked = 0;
    }
    DrawButton(b);
  }
  Present(true);
  RaiseClick(nullptr);
}

}  // namespace velkor
