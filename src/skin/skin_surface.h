// What the skinned window's logic needs from the screen it lives on: the
// image control that shows the composite, the owner form, the cursor, the
// balloon hint and the keyboard modifiers. The Qt side implements it with
// a widget; tests plug in a fake and drive the logic without a display.
#pragma once

#include "core/util/text.h"
#include "skin/skin_types.h"

namespace velkor {

class SkinSurface {
 public:
  virtual ~SkinSurface() = default;

  // Shows the composite again: only `dirty` changed, unless `full`.
  virtual void Present(const PixelRect& dirty, bool full) = 0;
  // Hand cursor over the image, or the default one.
  virtual void SetHandCursor(bool hand) = 0;

  virtual bool HasOwnerForm() const = 0;
  // Cursor position on the screen.
  virtual PixelPoint CursorPos() = 0;
  // Top-left of the image on the screen and on its form.
  virtual PixelPoint ImageScreenPos() = 0;
  virtual PixelPoint ImageFormPos() = 0;
  // Top of the owner form on the screen and the screen's height (balloon
  // placement).
  virtual int FormScreenTop() = 0;
  virtual int ScreenHeight() = 0;

  // Background drag: move the owner form and tell it (queued, not waited
  // for) that it moved.
  virtual void MoveFormBy(int dx, int dy) = 0;
  virtual void NotifyWindowMoved() = 0;

  // Rubber-band selection: the Ctrl key now, and the band outline drawn
  // over the image until the next Present.
  virtual bool CtrlHeld() = 0;
  virtual void DrawBand(const PixelRect& band) = 0;

  // What the 100 ms leave check looks at.
  struct LeaveState {
    bool buttonDown = false;        // primary button held now
    bool overImage = false;         // the control under the cursor is this image
    bool foreground = false;        // the owner form is the active window
    bool ownerUnderCursor = false;  // the window under the cursor is the owner form
  };
  virtual LeaveState QueryLeave() = 0;

  // The application's balloon hint. `at` is in owner-form coordinates; it
  // opens to the right, downwards or upwards.
  virtual bool HintShowing() = 0;
  virtual void ShowHint(const WideText& text, PixelPoint at, bool downwards) = 0;
  virtual void CancelHint() = 0;
};

}  // namespace velkor
