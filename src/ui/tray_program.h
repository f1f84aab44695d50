// The tray program: owns the device layer over the Qt event loop, the tray
// icon and the main window, and is the registry's listener (which device
// the window shows, the tray's state, the no-device state). It also takes
// the requests of a second start (show, close, and in a simulation the
// virtual devices' plug, unplug and key) from the single-instance socket.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/layer/device_layer.h"
#include "core/links/program_link_matcher.h"
#include "core/registry/light_sync_all.h"
#include "core/ui_rules/update_elements.h"
#include "platform/desktop/desktop_services.h"
#include "platform/instance/instance_socket.h"
#include "skin/modal_state.h"
#include "skin/qt_timer_host.h"
#include "skin/skin_image.h"
#include "ui/edit_form.h"
#include "ui/light_sync_dialog.h"
#include "ui/main_window.h"
#include "ui/profile_manager.h"
#include "ui/setup_window.h"
#include "ui/simulation.h"
#include "ui/tray.h"
#include "ui/tray_device_menu.h"
#include "ui/update_window.h"

namespace velkor {
class HidrawController;
}

namespace velkor::ui {

struct ProgramOptions {
  std::string configFolder;  // with a trailing '/'
  std::string skinFolder;    // with a trailing '/'
  std::string iconFolder;    // where "Icon.ico" and "IconUnplug.ico" are looked for
  DeviceIds ids = BuiltinDeviceIds();
  bool showOnFirstDevice = true;  // "Hide" clears it
  bool demo = false;              // every model available without hardware
  // The models to simulate; none: the real devices.
  std::optional<std::vector<const ModelInfo*>> simulate;
  // The firmware versions simulated devices start on, by model code (the
  // model's own image version when not given).
  std::map<std::string, std::uint16_t> simulatedVersions;
  // Where the vendor's firmware images are looked for; empty: the usual
  // places.
  std::vector<std::string> firmwareFolders;
  // How long after a check found a newly due device the update window
  // opens by itself; negative: never.
  int updateHintMs = kUpdateHintDelayMs;
  // Problems worth telling that do not stop the program.
  std::function<void(const std::string&)> warn;
  // Profiles reach the running desktop (keyboard repeat, pointer) and
  // device buttons start programs; off where the desktop must stay as it
  // is, such as in tests.
  bool desktopServices = false;
};

// The start-up failure texts the user sees.
inline constexpr const char* kRegisterFailText = "CreateClassDevice...Fail!!";
inline constexpr const char* kInitFailText = "Application Init Fail!!";

// Whether one of the program's modal dialogs is open.
class ProgramModalQuery : public ModalDialogQuery {
 public:
  bool ModalDialogOpen() const override { return ProgramModalState().AnyOpen(); }
};

// The tray program's event loop as a place to watch descriptors.
class QtFdWatch : public FdWatch {
 public:
  explicit QtFdWatch(QtTimerHost& host) : host_(host) {}
  void AddFd(int fd, FdCallback callback) override { host_.AddFd(fd, std::move(callback)); }
  void RemoveFd(int fd) override { host_.RemoveFd(fd); }

 private:
  QtTimerHost& host_;
};

class TrayProgram : public QObject, public RegistryListener {
  Q_OBJECT

 public:
  // Prepares the configuration folder, the models, the tray (shown, in the
  // no-device state) and the main window (hidden). nullptr with the text
  // to show in `failure` when start-up cannot go on.
  static std::unique_ptr<TrayProgram> Create(ProgramOptions options, std::string* failure);
  ~TrayProgram() override;

  // The steps that need everything built: the tray menu, hot-plug (which
  // binds what is plugged and shows the window on the first device), and
  // the virtual devices of a simulation.
  bool CompleteStart(std::string* failure);

  // Takes second starts' requests from `server` (which must outlive this).
  void ServeInstances(InstanceServer& server);
  // What a second start asked; the answer it gets.
  std::uint8_t Handle(const InstanceMessage& message, std::string* why = nullptr);

  // The tray's Exit: the window closes for good and onExit runs.
  void Exit();
  bool Exiting() const { return exiting_; }
  bool DeleteSettingsOnExit() const { return delete_settings_; }
  std::function<void()> onExit;

  // Hides the window and lets the program run in the tray.
  void ShowConfigWindow(bool show, bool force) override;

  MainWindow& Window() { return *window_; }
  UpdateWindow& Updates() { return *update_window_; }
  // `TFormEdit`: the launch and text editor and the profile manager.
  EditForm& Edits() { return *edit_form_; }
  // Opens the profile manager on the current device (the window's
  // "Profile Management"); the profile selected on OK, -1 otherwise.
  int ShowProfileManager();
  SetupWindow& Setup() { return *setup_window_; }
  // Opens the update window while something is due (Update Tool, the tray
  // notice, and `automatic`ally the update hint) or, with `internalStart`,
  // for the current device's own firmware (Update Button); the modal
  // result, 0 when not opened. The due devices count as offered.
  int ShowUpdateWindow(bool automatic, bool internalStart);
  // The update hint's timer runs: a newly due device waits to be offered.
  bool UpdateHintWaiting() const { return hint_timer_.isActive(); }
  // "Light Sync": the dialog over the stored record; on Ok the record is
  // stored, applied and kept. The modal result, 0 when not opened.
  int ShowLightSync();
  LightSyncDialog& LightSync() { return *light_sync_; }
  const LightSyncRecord& StoredLightSync() const { return stored_light_sync_; }
  Tray& TrayIcon() { return *tray_; }
  TrayDeviceMenu& DeviceMenu() { return *device_menu_; }
  ModelRegistry& Registry() { return layer_->Registry(); }
  DeviceLayer& Layer() { return *layer_; }
  Simulation* Sim() { return sim_.get(); }
  QtTimerHost& EventHost() { return host_; }
  // No timer runs but the host stamp while a device needs it.
  bool Idle() const;
  bool StampTimerRunning() const { return stamp_timer_ && stamp_timer_->Enabled(); }

  // ---- RegistryListener ----
  bool SelectDevice(int index, bool force) override;
  void NextDevice() override;
  void CloseMainWindow() override;
  void RefreshDeviceCaptions() override;
  void RefreshTray() override;
  void SetTrayNoDevice() override;
  void RestartLightSyncTimer() override;
  void SetLightSyncCategories(int mask) override;

 private:
  // The tray menu in the chosen language.
  void RetextTray();
  explicit TrayProgram(ProgramOptions options);
  bool Build(std::string* failure);
  void AcceptInstance();
  // After every pending-update check: starts the update hint's timer for
  // a newly due device, stops it when nothing waits to be offered.
  void NoticeUpdates();
  // The hint's timer: opens the update window once the program is free.
  void UpdateHintTimer();
  // Runs the stamp timer exactly while an attached model takes stamps.
  void UpdateStampTimer();
  // The window hidden however it went (close box, no device): the models
  // stop what they only do for a shown window, such as the lighting
  // preview.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The start is over: hidden windows park from now on.
  void EndStartHold();

  ProgramOptions options_;
  // Declared in construction order; torn down in reverse, so the models
  // check their interfaces back in while controller and host live.
  QtTimerHost host_;
  std::unique_ptr<Simulation> sim_;
  std::unique_ptr<HidController> hidraw_;
  std::vector<int> hidraw_fds_;
  ProgramModalQuery modal_query_;
  std::unique_ptr<QtFdWatch> fd_watch_;
  std::unique_ptr<DesktopServices> desktop_;
  std::unique_ptr<DeviceLayer> layer_;
  std::unique_ptr<LightSyncStampTimer> stamp_timer_;
  std::unique_ptr<Tray> tray_;
  std::unique_ptr<TrayDeviceMenu> device_menu_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<UpdateWindow> update_window_;
  std::unique_ptr<EditForm> edit_form_;
  std::unique_ptr<ProfileManager> profile_manager_;
  std::unique_ptr<LightSyncDialog> light_sync_;
  UpdateHint hint_;
  QTimer hint_timer_;
  // Loaded at start, replaced by a confirmed dialog.
  LightSyncRecord stored_light_sync_;
  std::unique_ptr<SetupWindow> setup_window_;
  // Follows the programs the watcher sees; only with the desktop services.
  std::unique_ptr<ProgramLinkMatcher> links_;
  InstanceServer* server_ = nullptr;
  std::unique_ptr<QSocketNotifier> server_notifier_;
  bool ready_ = false;
  bool show_guard_ = false;
  bool exiting_ = false;
  bool delete_settings_ = false;
  // From the start until the window first shows (or a while after the
  // start when it does not), hidden windows wait to park.
  std::optional<SkinParkHold> start_hold_;
  QTimer start_hold_timer_;
};

}  // namespace velkor::ui
