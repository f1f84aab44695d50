// The update window: a skinned modal dialog of two pages. The list page
// ("skin_update_hint.ini") offers the devices due for new firmware, each
// on a row of its own that starts unticked; "Update" brings the ticked ones
// up to date one after another with their models' own firmware. The
// progress page ("skin_update_exe.ini") shows what is flashed, the bar and
// the loaders' state texts; in manual mode it also lets the user pick a
// HEX file for the current device ("Borwse") and close. Opened for the
// device page's request, it updates the current device with its own
// firmware once shown, after asking.
//
// The window is the update flow's user interface (file dialog, question,
// notice), its progress page and its path field. While firmware is being
// written it refuses to close; the flow's waits keep it drawing.
#pragma once

#include <QLineEdit>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/layer/device_layer.h"
#include "core/ui_rules/update_window_rules.h"
#include "core/update/update_flow.h"
#include "skin/skin_dialog.h"

namespace velkor::ui {

inline constexpr const char* kUpdateListSkin = "skin_update_hint.ini";
inline constexpr const char* kUpdateProgressSkin = "skin_update_exe.ini";

class UpdateWindow : public SkinDialog, public UpdatePage, public PathField, public UpdateUi {
  Q_OBJECT

 public:
  // `mainWindow` is what the window is centred on.
  UpdateWindow(DeviceLayer& layer, QWidget* mainWindow, const std::string& skinFolder, Host* host);
  ~UpdateWindow() override;

  // Builds both pages and runs the window modally; the modal result.
  // `automatic`: opened by the program (the update hint) rather than by a
  // click; the same window. While the main window is hidden the window is
  // centred on the screen. `internalStart`: update the current device with its own
  // firmware once shown.
  int ShowUpdateWindow(bool automatic, bool internalStart);

  // ---- Seams (tests replace them) ----
  // The open dialog for a firmware file: filter "title (pattern)"; the
  // chosen path, or empty when cancelled. Default: a QFileDialog.
  std::function<QString(const QString& filter)> chooseFile;
  // The question (1 = yes) and the notice. Default: the skinned boxes.
  std::function<int(const WideText& title, const WideText& text)> ask;
  std::function<void(const WideText& title, const WideText& text)> tell;
  // The program is closing: the requested update does not start.
  std::function<bool()> closing;
  // Once the window is shown (tests act from here).
  std::function<void(UpdateWindow&)> onShown;

  // ---- State ----
  TSkin* ListPage() const { return Skin(); }
  TSkin* ProgressPage() const { return progress_.get(); }
  // The page on show.
  TSkin* ShownPage() const { return on_progress_ ? progress_.get() : Skin(); }
  bool ManualMode() const { return manual_; }
  // Firmware is being chosen, checked or written: the window stays open.
  bool Busy() const { return busy_; }
  QLineEdit& PathEdit() { return *edit_; }
  // The bar's percentage and the last state text shown.
  int BarPercent() const { return bar_percent_; }
  int LastStatus() const { return last_status_; }

  // ---- UpdatePage ----
  void ShowStatus(const std::string& element, int textId, const WideText& text) override;
  void SetProgressRange(const std::string& element, int minimum, int maximum) override;
  void SetProgressPosition(const std::string& element, int position) override;
  int ProgressPosition(const std::string& element) const override;
  int ProgressMaximum(const std::string& element) const override;

  // ---- PathField ----
  void SetEnabled(bool on) override;
  void SetText(const WideText& text, bool scrollToEnd) override;
  void Focus() override;

  // ---- UpdateUi ----
  std::string ChooseFirmwareFile(const std::string& filterTitle,
                                 const std::string& pattern) override;
  int AskQuestion(const WideText& title, const WideText& text) override;
  void ShowHint(const WideText& title, const WideText& text) override;
  bool SecondaryWindowOpen() const override { return open_; }

 public Q_SLOTS:
  // Refused while Busy().
  void done(int result) override;

 private:
  struct Bar {
    int minimum = 0, maximum = 0, position = 0;
  };

  void Prepare(TSkin& list);
  void SetUpList(TSkin& list);
  void SetUpProgress(TSkin& page);
  void ShowProgressPage(bool manual);
  void SetIdleButtons();
  void Click(TSkin& skin, TSkinButton& button);
  void TickRow(TSkin& list, TSkinButton& row);
  void RunPass();
  void Browse();
  void InternalStart();
  void ShowBar(const std::string& element);
  TClassDevice* Current() const;

  DeviceLayer& layer_;
  QWidget* main_window_;
  std::string skin_folder_;
  Host* host_;
  QLineEdit* edit_ = nullptr;
  QTimer internal_timer_;
  std::unique_ptr<TSkin> progress_;
  std::map<std::string, Bar> bars_;
  std::vector<UpdateRow> rows_;
  bool internal_ = false;
  bool manual_ = false;
  bool on_progress_ = false;
  bool busy_ = false;
  bool open_ = false;
  int bar_percent_ = 0;
  int last_status_ = 0;
};

}  // namespace velkor::ui
