// Skinned scroll bars for owner-drawn lists: a QScrollBar that draws
// itself from "ScrollBar.bmp" and follows the mouse with the rules of
// scroll_bar_rules.h. The list keeps doing the scrolling: the bar only
// sets its own value, which the list follows as with any scroll bar, and
// the list keeps the bar's range, page, visibility and enabled state.
#pragma once

#include <QScrollBar>
#include <memory>
#include <string>

#include "core/hid/host.h"
#include "core/util/picture.h"
#include "skin/scroll_bar_rules.h"

class QAbstractScrollArea;

namespace velkor {

class SkinScrollBar : public QScrollBar {
  Q_OBJECT

 public:
  // `host` runs the press repeat (null: the Qt timer host).
  SkinScrollBar(Qt::Orientation orientation, std::shared_ptr<const Picture> cells,
                Host* host = nullptr, QWidget* parent = nullptr);
  ~SkinScrollBar() override;

  QSize sizeHint() const override;
  const ScrollBarTracker& Tracker() const { return tracker_; }
  // The list's range as the rules count it.
  ScrollInfo Info() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void UpdateGeometry();

  std::shared_ptr<const Picture> cells_;
  ScrollBarTracker tracker_;
  Picture canvas_;
};

// Where the bars' picture is found (the skin folder's "ScrollBar.bmp").
void SetScrollBarPicture(const std::string& path);
const std::string& ScrollBarPicturePath();

// Gives `list` skinned vertical and horizontal bars. False, with the
// native bars left in place, when the picture cannot be used; true when
// the list has skinned bars afterwards (also when it had them already).
bool SkinListScrollBars(QAbstractScrollArea* list, Host* host = nullptr);
// Native bars again.
void UnskinListScrollBars(QAbstractScrollArea* list);

}  // namespace velkor
