// The owner-drawn list the skinned dialogs share: lines of the skin's item
// height drawn on the page picture under the list, text 4 pixels in and
// centred in the line with an end ellipsis, selected lines washed light
// blue, the line under the mouse lighter, and skinned scroll bars when the
// bar picture is there.
#pragma once

#include <QListWidget>
#include <QStyleOptionViewItem>

#include "core/hid/host.h"
#include "core/util/picture.h"
#include "skin/list_lines.h"

namespace velkor {

class SkinList : public QListWidget {
  Q_OBJECT

 public:
  // `host` runs the scroll bars' press repeat (null: the Qt timer host).
  explicit SkinList(QWidget* parent = nullptr, Host* host = nullptr);
  ~SkinList() override;

  void SetItemHeight(int height);
  int ItemHeight() const { return itemHeight_; }
  // The page picture under the list, `area` being the list's place on it;
  // without one the lines lie on the palette's base colour.
  void SetBackground(const Picture& page, const PixelRect& area);
  const Picture& Background() const { return background_; }
  // The line under the mouse, -1 for none.
  int HoverRow() const { return hoverRow_; }

 protected:
  // What a line shows over its background and washes: by default its text,
  // 4 pixels in, centred in the line, with an end ellipsis. Lists with
  // columns or pictures draw their own.
  virtual void PaintLineContent(QPainter& painter, const QRect& line, const QModelIndex& index,
                                const QStyleOptionViewItem& option) const;
  void scrollContentsBy(int dx, int dy) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  class LineDelegate;
  void SetHoverRow(int row);

  int itemHeight_ = kDefaultItemHeight;
  Picture background_;
  int hoverRow_ = -1;
};

}  // namespace velkor
