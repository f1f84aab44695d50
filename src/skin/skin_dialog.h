// The base of the program's skinned modal dialogs: one borderless form
// that loads a skin file onto its image control for each run, places it
// (at a given corner, or centred on the main window), runs modally and
// answers which button closed it: 1 for "Ok" (or Enter while "Ok" can be
// clicked), 2 for "Cancel", "Exit", Escape, closing the window, a skin
// that cannot be loaded, and a skin without any of "Ok", "Cancel" and
// "Exit" (not shown at all: the user could not close it). Around every
// run the program's modal counter is raised (program-linked profile
// switching holds still meanwhile).
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "core/hid/host.h"
#include "skin/modal_state.h"
#include "skin/skin.h"
#include "skin/skin_image.h"

namespace velkor {

// Modal results.
inline constexpr int kDialogOk = 1;
inline constexpr int kDialogCancel = 2;

// The result a click on the element gives: kDialogOk for "Ok",
// kDialogCancel for "Cancel" and "Exit", 0 for any other element.
int CloseResultOf(const std::string& elementName);
bool HasCloseElement(const TSkin& skin);

struct SkinDialogHooks {
  std::function<void(TSkin&)> onCreate;               // after the skin is placed
  std::function<void(TSkin&, TSkinButton&)> onClick;  // elements other than the close ones
  std::function<void(int result)> onClose;            // after the dialog closed
};

class SkinDialog : public QDialog {
  Q_OBJECT

 public:
  explicit SkinDialog(QWidget* parent = nullptr);
  ~SkinDialog() override;

  // Where skins are found, which window a dialog is centred on (the
  // screen without one), the host for the skin's timers, and the modal
  // counter (the program's unless set).
  void SetSkinFolder(const std::string& folder) { folder_ = folder; }
  void SetMainWindow(QWidget* window) { mainWindow_ = window; }
  void SetHost(Host* host) { host_ = host; }
  void SetModalState(ModalState* state) { modal_ = state ? state : &ProgramModalState(); }

  // One run. `at`: the form's top-left corner when not empty, else the
  // form is centred. `needCloseElement`: answer kDialogCancel unseen for a
  // skin without "Ok", "Cancel" and "Exit". A run asked for while one is
  // in progress on this form answers kDialogCancel and leaves that one as
  // it is. A control over the skin that takes Enter itself accepts the
  // key, so that Enter does not close the dialog as well.
  int RunSkin(const std::string& skinFile, const SkinDialogHooks& hooks = {},
              const PixelRect& at = {}, bool needCloseElement = true);

  // A dialog of several pages: a further skin for the run in progress, on
  // an image control of its own and hidden; its clicks go where the run's
  // own skin's go. nullptr when it cannot be loaded or no run is in
  // progress. The caller drops it before the run ends.
  std::unique_ptr<TSkin> LoadPage(const std::string& skinFile);
  // Shows `page` (the run's own skin or one of LoadPage) alone, the form
  // sized, shaped and centred for it.
  void ShowPage(TSkin& page);

  SkinImage* Image1 = nullptr;
  // The skin of the run in progress (null between runs).
  TSkin* Skin() const { return skin_.get(); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int Run(const std::string& skinFile, const SkinDialogHooks& hooks, const PixelRect& at,
          bool needCloseElement);
  void SkinClick(TSkin* skin, TSkinButton* button);
  void Place(TSkin& skin, const PixelRect& at);

  std::string folder_;
  QWidget* mainWindow_ = nullptr;
  Host* host_ = nullptr;
  ModalState* modal_ = &ProgramModalState();
  std::unique_ptr<TSkin> skin_;
  std::function<void(TSkin&, TSkinButton&)> onClick_;
  bool running_ = false;
};

}  // namespace velkor
