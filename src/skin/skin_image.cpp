#include "skin/skin_image.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "skin/balloon_hint.h"
#include "skin/modal_state.h"
#include "skin/skin_window.h"

namespace velkor {

namespace {
std::optional<bool>& ForegroundOverride() {
  static std::optional<bool> value;
  return value;
}

int g_parkHolds = 0;
// The images that would have parked while held.
std::vector<QPointer<SkinImage>>& HeldParks() {
  static std::vector<QPointer<SkinImage>> images;
  return images;
}
}  // namespace

SkinParkHold::SkinParkHold() { ++g_parkHolds; }

SkinParkHold::~SkinParkHold() {
  if (--g_parkHolds > 0) return;
  std::vector<QPointer<SkinImage>> images;
  images.swap(HeldParks());
  for (const QPointer<SkinImage>& image : images) {
    if (image && !image->isVisible()) image->Park();
  }
}

bool SkinParkHold::Held() { return g_parkHolds > 0; }

QRegion RegionFromRuns(const std::vector<RegionRect>& runs) {
  std::vector<QRect> rects;
  rects.reserve(runs.size());
  for (const RegionRect& r : runs) rects.emplace_back(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
  QRegion region;
  if (!rects.empty()) region.setRects(rects.data(), static_cast<int>(rects.size()));
  return region;
}

void SetSkinForegroundOverride(std::optional<bool> foreground) {
  ForegroundOverride() = foreground;
}

bool SkinFormIsForeground(const QWidget* form) {
  if (ForegroundOverride()) return *ForegroundOverride();
  return form && form->isActiveWindow();
}

// ---- image -------------------------------------------------------------------

SkinImage::SkinImage(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

SkinImage::~SkinImage() = default;

void SkinImage::Attach(TSkin* skin) {
  skin_ = skin;
  band_.reset();
  update();
}

void SkinImage::SetBand(std::optional<QRect> band) {
  if (band_ == band) return;
  band_ = band;
  update();
}

QSize SkinImage::sizeHint() const {
  return skin_ ? QSize(skin_->Width(), skin_->Height()) : QWidget::sizeHint();
}

// Out of sight, the window's composite shrinks to what differs from its
// normal picture and its pictures pack: hidden pages and a hidden main
// window hold a small part of their pictures. Hiding a child that was
// never on screen sends no hide event, hence both ways in.
void SkinImage::setVisible(bool visible) {
  QWidget::setVisible(visible);
  if (!visible) Park();
}

void SkinImage::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  Park();
}

void SkinImage::Park() {
  if (!skin_) return;
  if (!SkinParkHold::Held()) {
    skin_->ParkComposite();
    return;
  }
  std::vector<QPointer<SkinImage>>& held = HeldParks();
  if (std::find(held.begin(), held.end(), this) == held.end()) held.emplace_back(this);
}

void SkinImage::ParkSoon() {
  // Drawing while out of sight comes in bursts (a caption at a time):
  // parked once the burst is over.
  if (SkinParkHold::Held()) {
    Park();
    return;
  }
  if (park_pending_) return;
  park_pending_ = true;
  QTimer::singleShot(0, this, [this] {
    park_pending_ = false;
    if (!isVisible()) Park();
  });
}

void SkinImage::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (!skin_) {
    painter.fillRect(event->rect(), palette().window());
    return;
  }
  const Picture& c = skin_->Composite();
  const QImage image(c.rgb.data(), c.width, c.height, static_cast<qsizetype>(c.stride()),
                     QImage::Format_RGB888);
  const QRect r = event->rect();
  painter.drawImage(r.topLeft(), image, r);
  if (band_) {
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(*band_);
  }
}

void SkinImage::Dispatch(QMouseEvent* event) {
  if (!skin_) return;
  const QPoint p = event->position().toPoint();
  // A press already held when a modal dialog closed was the dialog's.
  const bool fresh =
      event->button() == Qt::LeftButton &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick);
  const bool down = ProgramModalState().ButtonHeld(event->buttons() & Qt::LeftButton, fresh);
  // A click brings a window forward before it acts on it. The window
  // manager activates the window only on the press, and the activation
  // reaches us after it: the press and its release count as in front.
  if (fresh && down && !SkinFormIsForeground(window())) {
    window()->activateWindow();
    pressed_here_ = true;
  }
  const bool foreground = pressed_here_ || SkinFormIsForeground(window());
  if (!down) pressed_here_ = false;
  // The dispatch may run a click handler that destroys this window.
  const QPointer<SkinImage> self(this);
  skin_->MouseDispatch(p.x(), p.y(), down, foreground);
  if (self) event->accept();
}

void SkinImage::mousePressEvent(QMouseEvent* event) { Dispatch(event); }
void SkinImage::mouseDoubleClickEvent(QMouseEvent* event) { Dispatch(event); }
void SkinImage::mouseMoveEvent(QMouseEvent* event) { Dispatch(event); }
void SkinImage::mouseReleaseEvent(QMouseEvent* event) { Dispatch(event); }

// ---- surface -----------------------------------------------------------------

QtSkinSurface::QtSkinSurface(SkinImage* image, bool ownsImage, QWidget* ownerForm)
    : image_(image), ownsImage_(ownsImage), owner_(ownerForm) {}

QtSkinSurface::~QtSkinSurface() {
  if (!image_) return;
  image_->Attach(nullptr);
  image_->unsetCursor();
  if (ownsImage_) {
    // The image may be in the middle of its own mouse event.
    image_->hide();
    image_->deleteLater();
  }
}

void QtSkinSurface::SetMaskRegion(std::optional<QRegion> region) {
  maskRegion_ = std::move(region);
}

bool QtSkinSurface::SetMaskFromFile(const std::string& path, SkinColour key) {
  if (!maskSource_ || maskSource_->first != path || maskSource_->second != key) {
    maskSource_.reset();
    maskRegion_.reset();
    const auto runs = RegionFromBitmapFile(path, key);
    if (!runs) return false;
    maskSourceRegion_ = RegionFromRuns(*runs);
    maskSource_.emplace(path, key);
  }
  maskRegion_ = maskSourceRegion_;
  return true;
}

void QtSkinSurface::SetColourKey(std::optional<SkinColour> key, const TSkin& skin) {
  if (!key) {
    keyRegion_.reset();
    return;
  }
  QRegion region = RegionFromRuns(RegionFromPicture(skin.Composite(), *key));
  if (image_) region.translate(image_->mapTo(owner_ ? owner_.data() : image_->window(), QPoint()));
  keyRegion_ = region;
}

void QtSkinSurface::ApplyShape() {
  if (!owner_) return;
  if (!maskRegion_ && !keyRegion_) {
    owner_->clearMask();
    return;
  }
  QRegion shape = maskRegion_ ? *maskRegion_ : *keyRegion_;
  if (maskRegion_ && keyRegion_) shape = shape.intersected(*keyRegion_);
  owner_->setMask(shape);
}

void QtSkinSurface::Present(const PixelRect& dirty, bool full) {
  if (!image_) return;
  image_->SetBand(std::nullopt);
  if (!image_->isVisible()) image_->ParkSoon();
  if (full) {
    image_->update();
  } else if (!dirty.empty()) {
    image_->update(QRect(dirty.left, dirty.top, dirty.width(), dirty.height()));
  }
}

void QtSkinSurface::SetHandCursor(bool hand) {
  if (!image_ || hand_ == hand) return;
  hand_ = hand;
  image_->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

PixelPoint QtSkinSurface::CursorPos() {
  const QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

PixelPoint QtSkinSurface::ImageScreenPos() {
  if (!image_) return {};
  const QPoint p = image_->mapToGlobal(QPoint(0, 0));
  return {p.x(), p.y()};
}

PixelPoint QtSkinSurface::ImageFormPos() {
  if (!image_ || !owner_ || (image_ != owner_ && !owner_->isAncestorOf(image_))) return {};
  const QPoint p = image_ == owner_ ? QPoint() : image_->mapTo(owner_.data(), QPoint(0, 0));
  return {p.x(), p.y()};
}

int QtSkinSurface::FormScreenTop() { return owner_ ? owner_->mapToGlobal(QPoint(0, 0)).y() : 0; }

int QtSkinSurface::ScreenHeight() {
  QScreen* screen = owner_ ? owner_->screen() : QGuiApplication::primaryScreen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().height() : 0;
}

void QtSkinSurface::MoveFormBy(int dx, int dy) {
  if (owner_) owner_->move(owner_->pos() + QPoint(dx, dy));
}

void QtSkinSurface::NotifyWindowMoved() {
  if (owner_) PostWindowMoved(owner_);
}

bool QtSkinSurface::CtrlHeld() {
  return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
}

void QtSkinSurface::DrawBand(const PixelRect& band) {
  if (image_) image_->SetBand(QRect(band.left, band.top, band.width(), band.height()));
}

SkinSurface::LeaveState QtSkinSurface::QueryLeave() {
  LeaveState s;
  s.buttonDown = QGuiApplication::mouseButtons() & Qt::LeftButton;
  if (!owner_ || !image_) return s;
  const QPoint global = QCursor::pos();
  s.foreground = SkinFormIsForeground(owner_);
  QWidget* top = QApplication::widgetAt(global);
  s.ownerUnderCursor = top && top->window() == owner_->window();
  // A disabled control over the image does not count as leaving it.
  QWidget* child = owner_->childAt(owner_->mapFromGlobal(global));
  s.overImage =
      child == image_.data() ||
      (child && !child->isEnabled() && image_->rect().contains(image_->mapFromGlobal(global))) ||
      (!child && image_ == owner_ && owner_->rect().contains(owner_->mapFromGlobal(global)));
  return s;
}

bool QtSkinSurface::HintShowing() { return BalloonHint().Showing(); }

void QtSkinSurface::ShowHint(const WideText& text, PixelPoint at, bool downwards) {
  QWidget* base = owner_ ? owner_.data() : image_.data();
  if (!base) return;
  BalloonHint().ShowAt(text, base->mapToGlobal(QPoint(at.x, at.y)), downwards);
}

void QtSkinSurface::CancelHint() { BalloonHint().Cancel(); }

}  // namespace velkor
