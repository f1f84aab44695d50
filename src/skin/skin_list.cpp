#include "skin/skin_list.h"

#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "skin/skin_pixels.h"
#include "skin/skin_scroll_bar.h"

namespace velkor {

namespace {

constexpr int kTextIndent = 4;

QImage View(const Picture& p) {
  return QImage(p.rgb.data(), p.width, p.height, static_cast<qsizetype>(p.stride()),
                QImage::Format_RGB888);
}

SkinColour FromQColor(const QColor& c) {
  return static_cast<SkinColour>(c.red()) | (static_cast<SkinColour>(c.green()) << 8) |
         (static_cast<SkinColour>(c.blue()) << 16);
}

}  // namespace

class SkinList::LineDelegate : public QStyledItemDelegate {
 public:
  explicit LineDelegate(SkinList* list) : QStyledItemDelegate(list), list_(list) {}

  // Lines end in an ellipsis instead of asking for a horizontal bar.
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return {1, list_->itemHeight_};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QRect r = option.rect;
    if (r.width() <= 0 || r.height() <= 0) return;
    // One line buffer, reused: a hover change redraws two lines per move.
    if (line_.width != r.width() || line_.height != r.height()) {
      std::optional<Picture> line = NewBitmap(r.width(), r.height());
      if (!line) return;  // beyond any picture size
      line_ = std::move(*line);
    }
    const PixelRect all{0, 0, r.width(), r.height()};
    const Picture& back = list_->background_;
    if (r.x() < 0 || r.y() < 0 || r.right() >= back.width || r.bottom() >= back.height) {
      FillArea(line_, all, FromQColor(list_->palette().color(QPalette::Base)));
    }
    CopyFrom(line_, all, back, r.x(), r.y());
    if (option.state & QStyle::State_Selected) TintSelectedArea(line_, all);
    if (index.row() == list_->hoverRow_) HoverWashArea(line_, all);
    painter->drawImage(r.topLeft(), View(line_));

    list_->PaintLineContent(*painter, r, index, option);
    if ((option.state & QStyle::State_HasFocus) && list_->hasFocus()) {
      painter->setPen(QPen(list_->palette().color(QPalette::Text), 1, Qt::DotLine));
      painter->drawRect(r.adjusted(0, 0, -1, -1));
    }
  }

 private:
  SkinList* list_;
  mutable Picture line_;
};

SkinList::SkinList(QWidget* parent, Host* host) : QListWidget(parent) {
  setFrameShape(QFrame::NoFrame);
  setUniformItemSizes(true);
  setMouseTracking(true);
  setItemDelegate(new LineDelegate(this));
  SkinListScrollBars(this, host);
}

SkinList::~SkinList() = default;

void SkinList::PaintLineContent(QPainter& painter, const QRect& line, const QModelIndex& index,
                                const QStyleOptionViewItem& option) const {
  const QString text = index.data(Qt::DisplayRole).toString();
  const QRect textRect = line.adjusted(kTextIndent, 0, 0, 0);
  painter.setPen(palette().color(QPalette::Text));
  painter.setFont(option.font);
  painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   option.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width()));
}

void SkinList::scrollContentsBy(int dx, int dy) {
  // Another line lies under the mouse now; the next move finds it.
  SetHoverRow(-1);
  QListWidget::scrollContentsBy(dx, dy);
}

void SkinList::SetItemHeight(int height) {
  itemHeight_ = height >= 1 ? height : kDefaultItemHeight;
  // Uniform sizes are cached: a new delegate size needs a new layout.
  doItemsLayout();
  viewport()->update();
}

void SkinList::SetBackground(const Picture& page, const PixelRect& area) {
  background_ = Picture{};
  if (auto p = NewBitmap(area.width(), area.height())) {
    CopyFrom(*p, {0, 0, p->width, p->height}, page, area.left, area.top);
    background_ = std::move(*p);
  }
  viewport()->update();
}

void SkinList::paintEvent(QPaintEvent* event) {
  {
    // Below the last line the page shows through as well.
    QPainter painter(viewport());
    const QRect r = event->rect();
    if (r.right() >= background_.width || r.bottom() >= background_.height) {
      painter.fillRect(r, palette().color(QPalette::Base));
    }
    if (!background_.empty()) painter.drawImage(r.topLeft(), View(background_), r);
  }
  // The view draws every line within the bounding rectangle of what
  // changed; the hover moving from one line to a distant one changed only
  // those two.
  for (const QRect& part : event->region()) {
    QPaintEvent one(part);
    QListWidget::paintEvent(&one);
  }
}

void SkinList::mouseMoveEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  SetHoverRow(index.isValid() ? index.row() : -1);
  QListWidget::mouseMoveEvent(event);
}

void SkinList::leaveEvent(QEvent* event) {
  SetHoverRow(-1);
  QListWidget::leaveEvent(event);
}

void SkinList::SetHoverRow(int row) {
  if (row == hoverRow_) return;
  for (int r : {hoverRow_, row}) {
    if (QListWidgetItem* it = item(r)) viewport()->update(visualItemRect(it));
  }
  hoverRow_ = row;
}

}  // namespace velkor
