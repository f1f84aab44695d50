// The application's balloon hint: a small rounded window with a tail that
// points at a spot, showing one line of header text. Skinned windows show
// it for hint texts and for captions that do not fit.
#pragma once

#include <QWidget>

#include "core/util/text.h"

namespace velkor {

class SkinBalloonHint : public QWidget {
  Q_OBJECT

 public:
  SkinBalloonHint();

  // Shows `text` with the tail's tip at `anchor` (screen coordinates),
  // opening to the right and downwards or upwards.
  void ShowAt(const WideText& text, QPoint anchor, bool downwards);
  void Cancel();
  bool Showing() const { return isVisible(); }
  const QString& Text() const { return text_; }
  bool OpensDownwards() const { return downwards_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  bool downwards_ = false;
};

// The one instance (created on first use, deleted with the application).
SkinBalloonHint& BalloonHint();

}  // namespace velkor
