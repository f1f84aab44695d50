// A skinned element: one named area of a skinned window with its geometry,
// its state (hover, pressed, checked, enabled, visible), its caption and
// the values of its kind. It has no window of its own: the window (TSkin)
// creates it from a [BUTTONPOS] entry, routes the mouse to it, draws it and
// raises the click callback for it.
#pragma once

#include <cstdint>
#include <string>

#include "core/util/text.h"
#include "skin/skin_geometry.h"
#include "skin/skin_types.h"

namespace velkor {

class TSkin;

enum TSkinButtonKind : std::uint8_t {
  sbkButton = 0,     // push button
  sbkCheck = 1,      // check box, or radio button when grouped
  sbkColor = 2,      // colour swatch in the caption rectangle
  sbkColorMask = 3,  // picture tinted where the colour mask is dark
  sbkSpin = 4,       // number with up and down parts
  sbkTrackBar = 5,   // slider with thumb or fill
  sbkProgress = 6,   // percentage bar, takes no click
  sbkImage = 7,      // picture box
};

// One clickable area and its mouse flags.
struct TSkinArea {
  PixelRect Rect;
  std::uint8_t Pressed = 0;   // went down here and the mouse is over it
  std::uint8_t Hover = 0;     // the mouse is over it
  std::uint8_t Captured = 0;  // went down here and not yet released
  std::uint8_t Clicked = 0;   // a click waits to be handled
};

struct TSkinButton {
  // Built from an entry's geometry, with the colours sampled from the
  // "Normal" picture at the rectangle's centre.
  TSkinButton(TSkin* owner, std::string name, const ElementGeometry& g, bool once,
              SkinColour backColour);

  TSkin* Owner;

  WideText Caption;
  TSkinButtonKind Kind = sbkButton;
  std::uint8_t Enabled = 1;
  std::uint8_t Visible = 1;
  std::uint8_t Checked = 0;
  TSkinArea* CapturedArea = nullptr;
  WideText HintText;
  std::uint8_t ShowHint = 0;
  std::uint8_t HintIsCaption = 0;
  int GroupIndex = -1;
  std::string Name;
  SkinColour BackColor = 0;
  SkinColour FontColor = 0;
  int Alignment = -1;  // 0 centred, negative left, positive right
  std::uint8_t WordWrap = 0;
  TSkinFont Fonts[4];  // normal, hover, pressed, disabled
  TSkinArea Area;
  std::uint8_t Changed = 0;
  SkinColour MaskColor = 0;
  std::uint8_t TintWhite = 0;
  std::uint8_t Rainbow = 0;
  int SpinMin = -1, SpinMax = -1, SpinValue = -1;
  std::uint8_t ShowValue = 1;
  std::uint8_t TextClicked = 0;
  TSkinArea SpinAreas[3];  // text part, up part, down part
  int TrackMin = -1, TrackMax = -1, Position = -1;
  std::uint8_t Reversed = 0;
  std::uint8_t Vertical = 0;
  std::uint8_t ShowWhenDisabled = 0;
  std::uint8_t UseThumb = 1;
  int ThumbPicture = 0;  // 0 up, 1 down, 2 left, 3 right
  PixelPoint ThumbPos;
  TSkinArea Thumb;  // the thumb; its Rect is the thumb rectangle
  int ThumbWidth = 0, ThumbHeight = 0;
  std::uint8_t Dragged = 0;
  TSkinArea TrackArea;
  PixelRect MarkRect;
  int ProgressMin = 0, ProgressMax = 100;
  int Threshold = 0;
  int ProgressValue = -1;
  std::uint8_t ShowText = 0;
  std::uint8_t FillReversed = 0;
  PixelRect PartnerRect;
  std::string PartnerName;
  TSkinButton* Partner = nullptr;
  std::uint8_t HitOnPartner = 0;
  PixelRect CaptionRect;
  int SlantLeft = 0, SlantRight = 0;
  int MaskAlpha = -1;
  PixelRect ImageSource;
  std::string ImageFile;
  PixelRect SkinRect;  // the element rectangle from the skin file
  std::uint8_t AutoFit = 0;
  std::uint8_t DrawWhenHidden = 0;
  std::uint8_t Once = 0;
  std::uint8_t Armed = 1;
  std::uint8_t NoHoverImage = 0;
  std::uint8_t PartnerFollowsState = 0;
  std::uint8_t DetectTruncation = 1;
  std::uint8_t Truncated = 0;
  std::string BitmapFiles[4];

  // The last mouse input seen by UpdateMouse; a slider commits its value
  // at this point when its click is taken.
  PixelPoint MousePoint;
  bool MouseDown = false;
  bool MouseForeground = false;

  const PixelRect& ThumbRect() const { return Thumb.Rect; }

  bool EffectivelyEnabled() const { return Enabled && (!Once || Armed); }
  // Any of the main area's flags set, while visible and effectively enabled.
  bool IsPressed() const;

  bool HitTest(int x, int y, const PixelRect& rect) const;
  // Updates every area of the element; true (also kept in Changed) when
  // its look changed.
  bool UpdateMouse(int x, int y, bool buttonDown, bool foreground);
  SkinState StatePicture(const TSkinArea& area) const;
  const TSkinFont& StateFont() const;
  // The font of `fonts` for this element's state (a partner's caption
  // follows its owner's state).
  const TSkinFont& StateFontOf(const TSkinFont (&fonts)[4]) const;
  // Handles a pending click by kind; true when the window's callback is to
  // be raised.
  bool TakeClick();

  void MakeCheck(int group, bool noHoverImage);
  void MakeColor(bool tintWhite);
  void MakeColorMask(int alpha);
  void MakeSpin(int min, int max, int value, bool showValue, const WideText& text);
  void SetSpin(int value, const WideText& text);
  bool SpinUp();
  bool SpinDown();
  void MakeTrackBar(int min, int max, int pos, int thumbWidth, int thumbHeight, bool reversed,
                    bool useThumb, int thumbSide, const PixelRect& markRect, bool showWhenDisabled);
  void SetTrack(int pos);
  bool TrackFromMouse(int x, int y);
  void LayoutThumb();
  void MakeProgress(int min, int max, int value, int threshold, bool showText, bool reversed);
  bool SetProgress(int value, bool force = false);
  // Caption of a percentage bar for its value.
  WideText ProgressCaption() const;
  // Percentage the bar's fill covers (rounded up, 0..100).
  int ProgressFillPercent() const;
  void MakeImage(const PixelRect& sourceRect);

 private:
  bool UpdateArea(TSkinArea& area, int x, int y, bool buttonDown, bool foreground);
  bool DragThumb(int x, int y, bool buttonDown, bool foreground);
};

}  // namespace velkor
