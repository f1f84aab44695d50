// The skinned message box: every question and notice of the program is one
// modal, borderless form that loads a skin ("skin_message.ini" for
// questions with Ok and Cancel, "skin_message_hint.ini" for notices), fills
// a title, a message and a note, and reports which button closed it.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "core/hid/host.h"
#include "core/util/text.h"
#include "skin/skin.h"
#include "skin/skin_image.h"

namespace velkor {

inline constexpr const char* kMessageSkin = "skin_message.ini";
inline constexpr const char* kMessageHintSkin = "skin_message_hint.ini";

class TFormHint : public QDialog {
  Q_OBJECT

 public:
  explicit TFormHint(QWidget* parent = nullptr);
  ~TFormHint() override;

  // Where skins are found, which window the box is centred on (the screen
  // without one), the host for the skin's timers, and what to do around
  // the modal run (raise and lower the program's modal counter; it also
  // holds back program-linked profile switching).
  void SetSkinFolder(const std::string& folder) { folder_ = folder; }
  void SetMainWindow(QWidget* window) { mainWindow_ = window; }
  void SetHost(Host* host) { host_ = host; }
  void SetModalHook(std::function<void(bool entering)> hook) { modalHook_ = std::move(hook); }

  // 1 when "Ok" closed the box, 2 for "Cancel" or "Exit", 2 also when the
  // skin cannot be loaded. An empty title shows the standard title text.
  int ShowMessageBox(const std::string& skinFile, const WideText& message, const WideText& title,
                     const WideText& note);

  SkinImage* Image1 = nullptr;
  // The skin of the call in progress (null between calls).
  TSkin* Skin() const { return skin_.get(); }

 private:
  void SkinClick(TSkin* skin, TSkinButton* button);

  std::string folder_;
  QWidget* mainWindow_ = nullptr;
  Host* host_ = nullptr;
  std::function<void(bool)> modalHook_;
  std::unique_ptr<TSkin> skin_;
};

// Text numbers the box uses.
inline constexpr int kTextMessageTitle = 136;
inline constexpr int kTextOk = 80;
inline constexpr int kTextCancel = 82;

}  // namespace velkor
