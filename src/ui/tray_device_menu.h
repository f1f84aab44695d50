// The device part of the tray menu over the core: the shown model's
// profiles and program-link box, profile import and export through file
// dialogs, and the update notice from the pending-update check. The checks
// run when start-up completes and after every change of the devices, never
// on a timer.
#pragma once

#include <QString>
#include <functional>
#include <string>

#include "core/layer/device_layer.h"
#include "ui/tray.h"

namespace velkor::ui {

// What a file dialog is asked for.
struct FileChoice {
  bool save = false;
  QString filter;    // "Q420 Profile (*.Q420)"
  QString suffix;    // "Q420", without the dot
  QString proposed;  // the file name offered for a save
};

class TrayDeviceMenu {
 public:
  TrayDeviceMenu(Tray& tray, DeviceLayer& layer);
  ~TrayDeviceMenu();
  TrayDeviceMenu(const TrayDeviceMenu&) = delete;
  TrayDeviceMenu& operator=(const TrayDeviceMenu&) = delete;

  // Shows the current device's profiles and link box, or hides them when
  // no device is there; also refreshes the update notice.
  void Refresh();
  // Runs the pending-update check and shows what it found.
  void CheckUpdates();
  int UpdateNoticeCount() const { return notice_count_; }

  // A profile of the current device (-1: its current profile) to or from
  // a file the user picks. False when nothing was done (cancelled,
  // refused, failed; the user is told why unless they cancelled).
  bool ExportProfile(int profile = -1);
  bool ImportProfile(int profile = -1);

  // The device the menu shows; nullptr when none is there.
  TDeviceModel* Current() const;

  // Whether `path` is one of the files a model keeps its own settings or
  // profiles in, however the path is spelt.
  bool IsOwnSettingsFile(const std::string& path) const;

  // The file dialog (empty: cancelled) and the message box; tests replace
  // them.
  std::function<QString(const FileChoice&)> chooseFile;
  std::function<void(const QString&)> tell;
  // After a profile was chosen or imported here, so the window follows.
  std::function<void()> onProfileChanged;
  // After every pending-update check: the count and the due devices' lines.
  std::function<void(int count, const WideText& text)> onNotice;
  // After a link was switched or a profile imported here, so the watch for
  // linked programs runs exactly while some link is on.
  std::function<void()> onLinksChanged;

 private:
  void ShowNotice(int count);

  Tray& tray_;
  DeviceLayer& layer_;
  int notice_count_ = 0;
};

}  // namespace velkor::ui
