/*
 * Centres the field's text and swallows any key press whose text holds a character
 * NumberFieldAccepts rejects, so QLineEdit never sees it.
 */
#include "skin/center_edit.h"

#include <QKeyEvent>

#include "skin/colour_rules.h"

namespace velkor {

TCenterEdit::TCenterEdit(QWidget* parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

TCenterEdit::~TCenterEdit() = default;

void TCenterEdit::keyPressEvent(QKeyEvent* event) {
  // A key with no text, such as an arrow or Delete, skips this loop and goes straight to
  // QLineEdit.
  for (const QChar c : event->text()) {
    if (!NumberFieldAccepts(c.unicode())) {
      event->accept();  // swallowed, as if never typed
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

}  // namespace velkor
