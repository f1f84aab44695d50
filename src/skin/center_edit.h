// `TCenterEdit`: the number field laid over skins. A single-line edit with
// its text centred that takes digits and control characters (editing
// keys, copy and paste) only from the keyboard; pasted or set text is
// left to the owner's change handler to check.
#pragma once

#include <QLineEdit>

namespace velkor {

class TCenterEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TCenterEdit(QWidget* parent = nullptr);
  ~TCenterEdit() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace velkor
