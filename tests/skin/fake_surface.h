// A screen for the skinned window's logic without a display: records what
// the logic asks of it and answers from fields the test sets.
#pragma once

#include <optional>

#include "skin/skin_surface.h"

namespace velkor::test {

struct FakeSurface : SkinSurface {
  void Present(const PixelRect& dirty, bool full) override {
    ++presents;
    lastDirty = dirty;
    lastFull = full;
    band.reset();
  }
  void SetHandCursor(bool h) override { hand = h; }
  bool HasOwnerForm() const override { return owner; }
  PixelPoint CursorPos() override { return cursor; }
  PixelPoint ImageScreenPos() override { return imageScreen; }
  PixelPoint ImageFormPos() override { return imageForm; }
  int FormScreenTop() override { return formTop; }
  int ScreenHeight() override { return screenHeight; }
  void MoveFormBy(int dx, int dy) override {
    formMoved.x += dx;
    formMoved.y += dy;
  }
  void NotifyWindowMoved() override { ++movedNotices; }
  bool CtrlHeld() override { return ctrl; }
  void DrawBand(const PixelRect& r) override { band = r; }
  LeaveState QueryLeave() override { return leave; }
  bool HintShowing() override { return hintShowing; }
  void ShowHint(const WideText& text, PixelPoint at, bool downwards) override {
    hintShowing = true;
    hintText = text;
    hintAt = at;
    hintDownwards = downwards;
    ++hintsShown;
  }
  void CancelHint() override {
    hintShowing = false;
    ++hintsCancelled;
  }

  // Moves the cursor to image point (x, y).
  void PointAt(int x, int y) { cursor = {imageScreen.x + x, imageScreen.y + y}; }

  int presents = 0;
  PixelRect lastDirty;
  bool lastFull = false;
  bool hand = false;
  bool owner = true;
  PixelPoint cursor;
  PixelPoint imageScreen{100, 200};
  PixelPoint imageForm{0, 0};
  int formTop = 200;
  int screenHeight = 800;
  PixelPoint formMoved;
  int movedNotices = 0;
  bool ctrl = false;
  std::optional<PixelRect> band;
  LeaveState leave{false, true, true, true};
  bool hintShowing = false;
  WideText hintText;
  PixelPoint hintAt;
  bool hintDownwards = false;
  int hintsShown = 0;
  int hintsCancelled = 0;
};

}  // namespace velkor::test
