// The main window's frame: one borderless form whose face is the skinned
// window of "skin_main.ini". It is built once at start and then only shown
// and hidden: its close box and every ordinary close hide it; only the
// program's exit closes it for good. The device pages, tabs, profile
// selector and update elements are built into it later.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "core/hid/host.h"
#include "core/util/text.h"
#include "skin/skin.h"

namespace velkor::ui {

inline constexpr const char* kMainSkin = "skin_main.ini";
// Elements of the frame this shell uses.
inline constexpr const char* kExitElement = "Exit";
inline constexpr const char* kDeviceCaptionElement = "Device Caption";

class MainWindow : public QWidget {
  Q_OBJECT

 public:
  // nullptr when the skin cannot be built.
  static std::unique_ptr<MainWindow> Build(const std::string& skinFolder, Host* host);
  ~MainWindow() override;

  // The caption of the frame and of the window: "Velkor <model name>".
  void SetDeviceCaption(const WideText& modelName);
  const WideText& DeviceCaption() const { return caption_; }

  // Shows the window, centred on the screen the first time, and brings it
  // to the front.
  void ShowAndRaise();
  bool Centred() const { return centred_; }

  // The program is ending: a close now closes.
  void SetExiting() { exiting_ = true; }

  TSkin* Skin() const { return skin_.get(); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  MainWindow();
  void Click(TSkinButton* button);

  std::unique_ptr<TSkin> skin_;
  WideText caption_;
  bool centred_ = false;
  bool exiting_ = false;
};

// Writes a plain frame ("skin_main.ini" and its pictures: a dark window
// with a caption band and a close box) into `folder`, for runs from a tree
// that has no skin set yet. False when it could not be written.
bool WriteStandInMainSkin(const std::string& folder);

}  // namespace velkor::ui
