#include "skin/skin_scroll_bar.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "skin/qt_timer_host.h"
#include "skin/scroll_bar_picture.h"

namespace velkor {

namespace {

std::string& PicturePathSetting() {
  static std::string path;
  return path;
}

PixelPoint PointOf(const QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  return {p.x(), p.y()};
}

}  // namespace

SkinScrollBar::SkinScrollBar(Qt::Orientation orientation, std::shared_ptr<const Picture> cells,
                             Host* host, QWidget* parent)
    : QScrollBar(orientation, parent),
      cells_(std::move(cells)),
      tracker_(
          host ? *host : DefaultSkinHost(),
          {[this] { return Info(); }, [this](int pos) { setValue(pos); }, [this] { update(); }}) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  UpdateGeometry();
}

SkinScrollBar::~SkinScrollBar() = default;

QSize SkinScrollBar::sizeHint() const {
  // The cells' own thickness, so arrows and thumb ends are drawn unstretched.
  return orientation() == Qt::Vertical ? QSize(kScrollCell, 2 * kScrollCell + kMinThumbLength)
                                       : QSize(2 * kScrollCell + kMinThumbLength, kScrollCell);
}

ScrollInfo SkinScrollBar::Info() const {
  // The rules count the range up to the last line shown, the widget up to
  // the last first line.
  const int page = std::max(pageStep(), 1);
  return {minimum(), maximum() + page - 1, page, value()};
}

void SkinScrollBar::UpdateGeometry() {
  const bool vertical = orientation() == Qt::Vertical;
  tracker_.SetGeometry({{0, 0, width(), height()}, vertical, vertical ? width() : height()});
}

void SkinScrollBar::paintEvent(QPaintEvent*) {
  if (width() <= 0 || height() <= 0) return;
  if (canvas_.width != width() || canvas_.height != height()) {
    std::optional<Picture> canvas = NewBitmap(width(), height());
    if (!canvas) return;  // beyond any picture size
    canvas_ = std::move(*canvas);
  }
  const BarGeometry& bar = tracker_.Geometry();
  const bool live = isEnabled();
  DrawScrollBar(canvas_, *cells_, bar, PartRects(bar, Info()),
                live ? tracker_.HotPart() : BarPart::None,
                live ? tracker_.Look() : BarLook::Normal);
  const QImage image(canvas_.rgb.data(), canvas_.width, canvas_.height,
                     static_cast<qsizetype>(canvas_.stride()), QImage::Format_RGB888);
  QPainter painter(this);
  painter.drawImage(0, 0, image);
}

void SkinScrollBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  tracker_.Press(PointOf(event));
}

void SkinScrollBar::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void SkinScrollBar::mouseMoveEvent(QMouseEvent* event) {
  tracker_.Move(PointOf(event), event->buttons() & Qt::LeftButton);
}

void SkinScrollBar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  tracker_.Release(PointOf(event));
}

void SkinScrollBar::leaveEvent(QEvent*) { tracker_.Leave(); }

void SkinScrollBar::resizeEvent(QResizeEvent*) { UpdateGeometry(); }

void SkinScrollBar::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange && !isEnabled()) tracker_.Reset();
  QScrollBar::changeEvent(event);
}

void SkinScrollBar::hideEvent(QHideEvent* event) {
  tracker_.Reset();
  QScrollBar::hideEvent(event);
}

void SetScrollBarPicture(const std::string& path) { PicturePathSetting() = path; }
const std::string& ScrollBarPicturePath() { return PicturePathSetting(); }

bool SkinListScrollBars(QAbstractScrollArea* list, Host* host) {
  if (!list) return false;
  if (qobject_cast<SkinScrollBar*>(list->verticalScrollBar())) return true;
  std::shared_ptr<const Picture> cells = LoadScrollBarPicture(ScrollBarPicturePath());
  if (!cells) return false;
  // The list hands the old bar's range and position to the new one.
  list->setVerticalScrollBar(new SkinScrollBar(Qt::Vertical, cells, host));
  list->setHorizontalScrollBar(new SkinScrollBar(Qt::Horizontal, cells, host));
  // The square where both bars meet is painted in the list's window
  // colour: the track's, rather than the platform's light grey.
  const PixelRect track = ScrollCell(BarPart::TrackAfter, true, BarLook::Normal);
  const SkinColour c = cells->pixel(track.left + kScrollCell / 2, track.top + kScrollCell / 2);
  QPalette pal = list->palette();
  pal.setColor(QPalette::Window,
               QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                      static_cast<int>((c >> 16) & 0xFF)));
  list->setPalette(pal);
  return true;
}

void UnskinListScrollBars(QAbstractScrollArea* list) {
  if (!list || !qobject_cast<SkinScrollBar*>(list->verticalScrollBar())) return;
  list->setVerticalScrollBar(new QScrollBar(Qt::Vertical));
  list->setHorizontalScrollBar(new QScrollBar(Qt::Horizontal));
}

}  // namespace velkor
