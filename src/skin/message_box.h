// The skinned message box: every question and notice of the program is one
// modal, borderless form that loads a skin ("skin_message.ini" for
// questions with Ok and Cancel, "skin_message_hint.ini" for notices), fills
// a title, a message and a note, and reports which button closed it.
#pragma once

#include <string>

#include "core/util/text.h"
#include "skin/skin_dialog.h"

namespace velkor {

inline constexpr const char* kMessageSkin = "skin_message.ini";
inline constexpr const char* kMessageHintSkin = "skin_message_hint.ini";

class TFormHint : public SkinDialog {
  Q_OBJECT

 public:
  explicit TFormHint(QWidget* parent = nullptr) : SkinDialog(parent) {}

  // 1 when "Ok" closed the box, 2 for "Cancel" or "Exit", 2 also when the
  // skin cannot be loaded. An empty title shows the standard title text.
  // Centred on the main window.
  int ShowMessageBox(const std::string& skinFile, const WideText& message, const WideText& title,
                     const WideText& note);
};

// Text numbers the box uses.
inline constexpr int kTextMessageTitle = 136;
inline constexpr int kTextOk = 80;
inline constexpr int kTextCancel = 82;

}  // namespace velkor
