// A skinned window: one skin description file turned into a working
// window surface. It keeps the state pictures and the composite (the
// window as shown), its elements in [BUTTONPOS] order, routes the mouse to
// them, drags the borderless window, manages balloon hints and the cursor,
// and calls the owner's click callback. Everything else addresses elements
// by name.
//
// This class is the logic only, with no widget: the screen is reached
// through a SkinSurface, text through a SkinTextRenderer and timers
// through a Host. The Qt side (skin_window.h) builds it onto a form.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/hid/host.h"
#include "core/util/picture.h"
#include "skin/packed_picture.h"
#include "skin/skin_button.h"
#include "skin/skin_description.h"
#include "skin/skin_surface.h"
#include "skin/skin_text.h"
#include "skin/state_picture.h"

namespace velkor {

using TSkinClickEvent = std::function<void(TSkin*, TSkinButton*)>;

// Raised around every click callback of every skinned window; timers
// elsewhere skip their work while a click handler runs.
int& SkinCallbackDepth();
inline bool InSkinCallback() { return SkinCallbackDepth() > 0; }

// Where the engine says which skin file or picture it could not use.
// Default: one line on stderr. Pass nullptr to restore the default.
void SetSkinDiagnostics(std::function<void(const std::string&)> sink);
void SkinDiagnostic(const std::string& message);

// Sees every element name a window looks up, in any skinned window, so a
// test can hold the windows to the skin contract. nullptr: nobody.
void SetSkinLookupObserver(std::function<void(const std::string&)> observer);

// Engine pictures in the skin folder: the slider thumbs (enabled and
// disabled, for up, down, left and right).
inline constexpr const char* kThumbFiles[8] = {
    "scroll_arrow_up.bmp",       "scroll_arrow_up_dis.bmp",   "scroll_arrow_down.bmp",
    "scroll_arrow_down_dis.bmp", "scroll_arrow_left.bmp",     "scroll_arrow_left_dis.bmp",
    "scroll_arrow_right.bmp",    "scroll_arrow_right_dis.bmp"};
// Key colour of a thumb picture: the middle of its left column (up), right
// column (down), top row (left) or bottom row (right); 0 without picture.
SkinColour ThumbKeyColour(const Picture* picture, int index);

struct SkinLoadOptions {
  int maxWidth = 0;  // 0: no limit; wider pictures lose their right part
  int maxHeight = 0;
  bool ownerForm = false;  // the colour key only applies to a window on a form
};

// The pictures a skin is built from (everything but "Normal" optional).
struct SkinPictureSet {
  Picture normal;
  std::optional<Picture> over, down, disable, hide, colorMask;
  std::optional<Picture> thumbs[8];
};

class TSkin {
 public:
  // Reads folder/fileName and its pictures; nullptr (after saying which
  // file) when the file or its "Normal" picture cannot be used.
  static std::unique_ptr<TSkin> Load(const std::string& folder, const std::string& fileName,
                                     const SkinLoadOptions& options = {});
  // The same from a description and pictures in memory; nullptr when
  // "Normal" is empty. `maskFile` is kept for PlaceWindow.
  static std::unique_ptr<TSkin> Build(const SkinDescription& description, SkinPictureSet pictures,
                                      const SkinLoadOptions& options = {},
                                      const std::string& maskFile = {});
  ~TSkin();
  TSkin(const TSkin&) = delete;
  TSkin& operator=(const TSkin&) = delete;

  // Wiring. The surface is owned (it releases the image control); the
  // renderer and the host are not.
  void AttachSurface(std::unique_ptr<SkinSurface> surface);
  SkinSurface* Surface() const { return surface_.get(); }
  void SetTextRenderer(SkinTextRenderer* renderer);
  void SetHost(Host* host) { host_ = host; }
  void SetOnClick(TSkinClickEvent onClick) { OnClick = std::move(onClick); }

  // Pictures.
  const Picture& Composite() const { return Canvas(); }
  Picture& CompositeForDrawing() { return Canvas(); }
  // While the window is out of sight its composite is kept as the pixels
  // that differ from the normal picture, and the normal, state and colour
  // mask pictures packed; the next drawing or look at the composite brings them
  // back whole, exactly as they were.
  void ParkComposite();
  bool CompositeParked() const { return parked_.has_value(); }
  bool NormalPacked() const { return normal_.Packed(); }
  // A state picture as a whole (a copy; nullopt when the skin has none).
  std::optional<Picture> StatePictureOf(SkinState state) const;
  // Bytes the state pictures hold beside the normal one (those still
  // waiting in their files are decoded first).
  std::size_t StatePictureBytes() const;
  const Picture* ColorMaskPicture() const { return colorMask_ ? &colorMask_->Get() : nullptr; }
  const Picture* ThumbPictureAt(int index) const;
  SkinColour ThumbKey(int index) const;
  const std::string& MaskFile() const { return maskFile_; }
  // The colour key of a window on a form, when the file gave a valid one.
  std::optional<SkinColour> TransparentColour() const { return transparentColour_; }
  // The composite has the normal picture's size.
  int Width() const { return normal_.width(); }
  int Height() const { return normal_.height(); }

  // Caption font name and charset (the charset only matters to renderers
  // that pick fonts by it).
  void SetSkinFont(const std::string& fontName, int charset, bool relayout);
  const std::string& FontName() const { return fontName_; }

  // Window behaviour.
  bool Draggable() const { return draggable_; }
  void SetDraggable(bool on) { draggable_ = on; }
  bool RubberBand() const { return rubberBand_; }
  void SetRubberBand(bool on) { rubberBand_ = on; }
  bool SelectEnabled() const { return selectEnabled_; }
  void SetSelectEnabled(bool on) { selectEnabled_ = on; }

  // Lookup.
  const std::vector<std::unique_ptr<TSkinButton>>& Buttons() const { return buttons_; }
  TSkinButton* FindButton(const std::string& name) const;
  static int IndexOfName(const std::string& name, const char* const* names, int count);

  // Element operations by name; all do nothing for an unknown name.
  bool SetCaption(const std::string& name, const WideText& text);
  bool SetCaption(TSkinButton& b, const WideText& text);
  void SetCaptionStyle(const std::string& name, const WideText& text, int alignment,
                       const TSkinFont (&fonts)[4], bool disabled, bool wordWrap, bool autoFit,
                       const PixelRect& captionRect = {});
  void SetCaptionStyle(TSkinButton& b, const WideText& text, int alignment,
                       const TSkinFont (&fonts)[4], bool disabled, bool wordWrap, bool autoFit,
                       const PixelRect& captionRect = {});
  // One font for all four states.
  void SetCaptionStyle(const std::string& name, const WideText& text, int alignment,
                       const TSkinFont& font, bool disabled, bool wordWrap, bool autoFit,
                       const PixelRect& captionRect = {});
  // Normal, hover and pressed fonts; the disabled font is the normal one.
  void SetCaptionStyle(const std::string& name, const WideText& text, int alignment,
                       const TSkinFont& normal, const TSkinFont& hover, const TSkinFont& pressed,
                       bool disabled, bool wordWrap, bool autoFit,
                       const PixelRect& captionRect = {});
  // Common size and style, colours for normal, hover, pressed and disabled
  // (with three colours the disabled one is the normal one).
  void SetCaptionStyle(const std::string& name, const WideText& text, int alignment, int size,
                       std::uint8_t style, const SkinColour (&colours)[4], bool disabled,
                       bool wordWrap, bool autoFit, const PixelRect& captionRect = {});
  void SetCaptionStyle(const std::string& name, const WideText& text, int alignment, int size,
                       std::uint8_t style, const SkinColour (&colours)[3], bool disabled,
                       bool wordWrap, bool autoFit, const PixelRect& captionRect = {});
  void SetCaptionStyle(TSkinButton& b, const WideText& text, int alignment, int size,
                       std::uint8_t style, const SkinColour (&colours)[4], bool disabled,
                       bool wordWrap, bool autoFit, const PixelRect& captionRect = {});
  void SetHint(const std::string& name, const WideText& text, bool show);
  void SetEnabled(const std::string& name, bool enabled);
  void SetEnabled(const std::vector<std::string>& names, bool enabled);
  bool IsEnabled(const std::string& name) const;
  void SetVisible(const std::string& name, bool visible);
  void SetVisible(const std::vector<std::string>& names, bool visible);
  void SetDrawWhenHidden(const std::string& name, bool on);
  void SetCheckButton(const std::string& name, int group, bool noHoverImage);
  // Several names into one group, with hover pictures.
  void SetCheckButton(const std::vector<std::string>& names, int group);
  void SetChecked(const std::string& name, bool checked);
  void SetChecked(TSkinButton& b, bool checked);
  void SetChecked(const std::vector<std::string>& names, bool checked);
  bool IsChecked(const std::string& name) const;
  void SetColorButton(const std::string& name, bool tintWhite);
  void SetColorMaskButton(const std::string& name, int alpha);
  void SetButtonColor(const std::string& name, SkinColour colour, int alpha, bool present);
  void SetRainbow(const std::string& name, bool on);
  void SetFontColor(const std::string& name, SkinColour colour, bool redraw);
  void SetBackColor(const std::string& name, SkinColour colour, bool redraw);
  void SetButtonBitmaps(const std::string& name, const std::string& folder,
                        const std::string& normal, const std::string& over, const std::string& down,
                        const std::string& disable, bool absolute);
  void LinkButton(const std::string& name, const std::string& partnerName, bool partnerVisible,
                  bool hitOnPartner, bool partnerFollowsState);
  void SetSpinButton(const std::string& name, int min, int max, int value, bool showValue,
                     const WideText& text);
  void SetSpinValue(const std::string& name, int value, const WideText& text);
  // The thumb size comes from the thumb picture of the chosen side.
  void SetTrackBar(const std::string& name, int min, int max, int pos, bool reversed, bool useThumb,
                   int thumbSide, int markLeft, int markTop, int markRight, int markBottom,
                   bool showWhenDisabled);
  void SetTrackPos(const std::string& name, int pos);
  void SetProgressBar(const std::string& name, int min, int max, int value, int threshold,
                      bool showText, bool reversed);
  void SetProgressRange(const std::string& name, int min, int max, int value);
  void SetProgressPos(const std::string& name, int value);
  void SetImageButton(const std::string& name, const std::string& areaName);
  void LoadImage(const std::string& name, const std::string& folder, const std::string& fileName);
  void Click(const std::string& name);
  bool IsPressed(const std::string& name) const;
  bool IsAnyPressed() const;
  void Redraw(const std::string& name, bool relayout);

  // Drawing.
  void DrawButton(TSkinButton& b);
  void Present(bool force);
  bool Dirty() const { return dirty_; }

  // Mouse.
  // One mouse event (or leave-check tick) at image point (x, y).
  void MouseDispatch(int x, int y, bool buttonDown, bool foreground);
  // Clears every hover and press (dispatch at (0,0), button up, background).
  void ResetMouse();
  // The 100 ms leave check; public so a surface can run it at once.
  void LeaveCheckTick();
  bool LeaveTimerRunning() const { return timerId_ != 0; }
  TSkinButton* CapturedButton() const { return capturedButton_; }
  bool Dragging() const { return dragging_; }
  bool ClickGuard() const { return clickGuard_; }

  TSkinClickEvent OnClick;

 private:
  TSkin() = default;

  // The composite, whole again if it was parked.
  Picture& Canvas() const;
  // The normal picture, unpacked if it was packed.
  Picture& Normal() const;
  std::optional<StateSource> PictureForDrawing(SkinState state) const;
  const StatePicture* StateOf(SkinState state) const;
  // The state picture's slot, its file decoded first if it waits.
  std::optional<StatePicture>& StateSlot(int index) const;
  void MarkDirty(const PixelRect& r);
  void CopyState(const TSkinArea& area, const TSkinButton& b, bool slanted);
  void DrawCaption(TSkinButton& b);
  void DrawCaptionText(TSkinButton& b, const WideText& text, const TSkinFont& font,
                       const PixelRect& rect);
  void DrawSlider(TSkinButton& b);
  void DrawThumb(TSkinButton& b);
  void DrawProgress(TSkinButton& b);
  void DrawSwatch(TSkinButton& b);
  void DrawPartner(TSkinButton& b);
  SkinTextSize MeasureCaption(const TSkinButton& b, const WideText& text, const TSkinFont& font,
                              int width, bool wrap);
  void Redraw(TSkinButton& b);  // DrawButton + Present without force
  void RaiseClick(TSkinButton* b);
  void UpdateCursor(const TSkinButton* b);
  void ManageHint(const TSkinButton& b);
  void RestartLeaveTimer();
  void StopLeaveTimer();
  PixelRect BandRect();
  bool InsideBand(const TSkinButton& b, const PixelRect& band) const;
  void BandPreview();
  void BandFinish();
  void PaintIntoState(TSkinButton& b, int state, const std::string& path, bool absolute,
                      bool& copied);

  friend struct TSkinButton;

  std::unique_ptr<SkinSurface> surface_;
  SkinTextRenderer* renderer_ = nullptr;
  FixedTextRenderer fixedRenderer_;
  Host* host_ = nullptr;
  Host::TimerId timerId_ = 0;

  PackablePicture normal_;
  // Mutable: a state picture read from its file is decoded on first use
  // (a hidden page, or a window nobody hovers, may never need one).
  mutable std::optional<StatePicture> over_, down_, disable_, hide_;
  struct PendingPicture {
    std::string path;
    Bytes data;
    SkinLoadOptions options;
    std::string failure;  // said when it cannot be decoded
    // Element pictures painted into it meanwhile, in order.
    struct Paint {
      PixelRect rect;
      Picture picture;
      int srcX = 0, srcY = 0;
    };
    std::vector<Paint> paints;
  };
  // Over, Down, Disable, Hide.
  mutable std::optional<PendingPicture> pending_[4];
  std::optional<PackablePicture> colorMask_;
  std::optional<Picture> thumbs_[8];
  SkinColour thumbKeys_[8] = {};
  // Mutable: a look at a parked composite unparks it.
  mutable Picture composite_;
  mutable std::optional<StatePicture> parked_;
  std::string maskFile_;
  std::optional<SkinColour> transparentColour_;
  std::string fontName_;
  int charset_ = 1;

  std::vector<std::unique_ptr<TSkinButton>> buttons_;
  TSkinButton* capturedButton_ = nullptr;
  PixelPoint dragStart_;
  bool dragging_ = false;
  bool dirty_ = false;
  PixelRect dirtyRect_;
  bool rubberBand_ = false;
  bool selectEnabled_ = false;
  bool draggable_ = true;
  bool clickGuard_ = false;
  // Cleared by the destructor, so a dispatch whose callback destroyed the
  // window stops touching it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace velkor
