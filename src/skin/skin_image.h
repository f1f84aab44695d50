// The image control of a skinned window: a widget that shows the window's
// composite picture and hands its mouse events to the window's dispatch,
// and the SkinSurface that connects a TSkin to it and to its owner form.
#pragma once

#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "skin/skin.h"

namespace velkor {

class SkinImage : public QWidget {
  Q_OBJECT

 public:
  explicit SkinImage(QWidget* parent = nullptr);
  ~SkinImage() override;

  // The window whose composite is shown and whose dispatch gets the mouse;
  // nullptr detaches.
  void Attach(TSkin* skin);
  TSkin* Skin() const { return skin_; }

  // The rubber band's outline, drawn over the picture until cleared.
  void SetBand(std::optional<QRect> band);

  QSize sizeHint() const override;
  void setVisible(bool visible) override;
  // Parks the window's composite once control returns to the event loop,
  // unless the image is on screen by then.
  void ParkSoon();
  // Parks it now, or when the last SkinParkHold goes.
  void Park();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Dispatch(QMouseEvent* event);

  TSkin* skin_ = nullptr;
  std::optional<QRect> band_;
  bool park_pending_ = false;
  // A left press the user aimed at this window is held: until its release
  // the window counts as in front.
  bool pressed_here_ = false;
};

// While a hold lives, windows out of sight are not parked: a program that
// starts draws its hidden windows in many bursts (as each device comes),
// and parking after each would unpack and pack them again each time. When
// the last hold goes, every window still out of sight parks.
class SkinParkHold {
 public:
  SkinParkHold();
  ~SkinParkHold();
  SkinParkHold(const SkinParkHold&) = delete;
  SkinParkHold& operator=(const SkinParkHold&) = delete;

  static bool Held();
};

// SkinSurface on Qt widgets. Owns the image when it created it.
class QtSkinSurface : public SkinSurface {
 public:
  QtSkinSurface(SkinImage* image, bool ownsImage, QWidget* ownerForm);
  ~QtSkinSurface() override;

  SkinImage* Image() const { return image_; }
  QWidget* OwnerForm() const { return owner_; }

  // The owner form's shape: the "Mask" picture's region and the colour
  // key's region (pixels of the key colour lie outside), intersected.
  void SetMaskRegion(std::optional<QRegion> region);
  // The same from a "Mask" picture, leaving out pixels of `key`. The
  // picture is read once for a file and key: placing the window again
  // reuses its region. False, with no mask region, when it cannot be used.
  bool SetMaskFromFile(const std::string& path, SkinColour key);
  // Without a key the composite is not looked at (a parked one stays so).
  void SetColourKey(std::optional<SkinColour> key, const TSkin& skin);
  void ApplyShape();

  void Present(const PixelRect& dirty, bool full) override;
  void SetHandCursor(bool hand) override;
  bool HasOwnerForm() const override { return !owner_.isNull(); }
  PixelPoint CursorPos() override;
  PixelPoint ImageScreenPos() override;
  PixelPoint ImageFormPos() override;
  int FormScreenTop() override;
  int ScreenHeight() override;
  void MoveFormBy(int dx, int dy) override;
  void NotifyWindowMoved() override;
  bool CtrlHeld() override;
  void DrawBand(const PixelRect& band) override;
  LeaveState QueryLeave() override;
  bool HintShowing() override;
  void ShowHint(const WideText& text, PixelPoint at, bool downwards) override;
  void CancelHint() override;

 private:
  QPointer<SkinImage> image_;
  bool ownsImage_;
  QPointer<QWidget> owner_;
  std::optional<bool> hand_;
  std::optional<QRegion> maskRegion_, keyRegion_;
  // The region last read from a mask picture, and which file and key.
  std::optional<std::pair<std::string, SkinColour>> maskSource_;
  QRegion maskSourceRegion_;
};

// Whether the owner form counts as the foreground window for a skinned
// window's mouse events. Tests on a platform without window activation set
// this to always answer yes.
void SetSkinForegroundOverride(std::optional<bool> foreground);
// A region made of the row runs of a shaped picture.
QRegion RegionFromRuns(const std::vector<RegionRect>& runs);
bool SkinFormIsForeground(const QWidget* form);

}  // namespace velkor
