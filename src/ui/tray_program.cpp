/*
 * Runs the tray program on the Qt event loop. Create builds the parts in a fixed order: folders,
 * the real or simulated HID controller, the device layer, the tray, the main window and its
 * dialogs. It then wires their callbacks to one another. CompleteStart must follow, because it
 * sets ready_, starts the layer and, in a simulation, plugs in the virtual devices. Until ready_
 * is set, the listener methods and the Show functions do nothing. The update hint timer, the start
 * hold and the instance socket each bring events back into this object. The destructor tears the
 * parts down in an explicit order, and Exit only starts the shutdown.
 */
#include "ui/tray_program.h"

#include <QEvent>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "core/device/settings_reset.h"
#include "core/texts/text_tables.h"
#include "core/util/files.h"
#include "platform/hidraw/hidraw_controller.h"
#include "platform/hidraw/raw_input_source.h"
#include "sim/host_memory.h"
#include "skin/skin.h"
#include "ui/program_texts.h"

namespace velkor::ui {

namespace {

// Allocations from this size up are mappings of their own.
constexpr int kPictureMappingThreshold = 128 * 1024;
// Without the window shown, hidden windows park this long after the start
// (the devices there at start are bound by then).
constexpr int kStartHoldMs = 3000;

// Tray menu texts.
constexpr int kTextConfig = 5;
// These are ids into the text tables, which RetextTray looks up with TextById.
constexpr int kTextExit = 6;
constexpr int kTextLinkBox = 286;
constexpr int kTextImport = 166;
constexpr int kTextExport = 167;

QString Q(const WideText& text) { return QString::fromStdU16String(text); }

}  // namespace

// The start hold begins at once. It ends after kStartHoldMs (3000 ms), or earlier when the window
// is first shown.
TrayProgram::TrayProgram(ProgramOptions options) : options_(std::move(options)) {
  hint_timer_.setSingleShot(true);
  connect(&hint_timer_, &QTimer::timeout, this, [this] { UpdateHintTimer(); });
  start_hold_.emplace();
  start_hold_timer_.setSingleShot(true);
  connect(&start_hold_timer_, &QTimer::timeout, this, [this] { EndStartHold(); });
  start_hold_timer_.start(kStartHoldMs);
}

// The windows and menus go first, in this order. Settings deletion comes after them but while the
// layer, and with it the registry it needs, still exists.
TrayProgram::~TrayProgram() {
  hint_timer_.stop();
  server_notifier_.reset();
  links_.reset();  // it holds the window's busy state
  // The pages' assignment menus lose their dialogs before the dialogs go.
  if (layer_) layer_->Env().assignmentDialogs = {};
  setup_window_.reset();
  light_sync_.reset();
  update_window_.reset();
  profile_manager_.reset();
  edit_form_.reset();
  window_.reset();
  device_menu_.reset();
  tray_.reset();
  stamp_timer_.reset();
  // The flag is set only by a Close request. Each file that could not be deleted is reported
  // through warn, one line per file.
  if (delete_settings_ && layer_) {
    const SettingsReset reset = DeleteAllSettings(layer_->Registry());
    for (const std::string& kept : reset.kept) {
      if (options_.warn) options_.warn("cannot delete " + kept);
    }
  }
  // The raw-input reports go to the layer's host functions.
  if (auto* hidraw = dynamic_cast<HidrawController*>(hidraw_.get())) hidraw->onSourceData = nullptr;
  layer_.reset();
  // The notifiers go before the descriptors they watch.
  for (int fd : hidraw_fds_) host_.RemoveFd(fd);
  hidraw_.reset();
  sim_.reset();
}

// Returns nullptr when Build fails, and Build has then already written the failure text.
std::unique_ptr<TrayProgram> TrayProgram::Create(ProgramOptions options, std::string* failure) {
#if defined(__GLIBC__)
  // Skin pictures are large and come and go (a hidden window's composite
  // is parked): with a fixed threshold each one is a mapping of its own,
  // handed back to the system when freed instead of staying in the heap.
  mallopt(M_MMAP_THRESHOLD, kPictureMappingThreshold);
#endif
  // The constructor is private, so make_unique cannot reach it.
  std::unique_ptr<TrayProgram> program(new TrayProgram(std::move(options)));
  if (!program->Build(failure)) return nullptr;
  return program;
}

bool TrayProgram::Build(std::string* failure) {
  const std::string& folder = options_.configFolder;
  // The folder is created before anything reads from it, such as the language choice and the
  // stored light-sync record.
  if (!MakeFolders(folder)) {
    if (failure) *failure = std::string(kInitFailText) + " (cannot create " + folder + ")";
    return false;
  }
  ChooseStartLanguage(folder);
  stored_light_sync_ = LoadLightSync(folder);

  HidController* hid = nullptr;
  HidrawController* hidrawController = nullptr;
  // A simulation supplies its own controller. Otherwise each hidraw event descriptor is watched by
  // the host, which calls ProcessEvents.
  if (options_.simulate) {
    sim_ =
        std::make_unique<Simulation>(options_.ids, *options_.simulate, options_.simulatedVersions);
    hid = &sim_->Controller();
  } else {
    auto hidraw = std::make_unique<HidrawController>();
    hidraw->onWarning = options_.warn;
    // The raw pointer stays valid after the move because hidraw_ keeps owning the same object.
    HidrawController* controller = hidraw.get();
    hidrawController = controller;
    for (int fd : hidraw->EventFds())
      host_.AddFd(fd, [controller] { controller->ProcessEvents(); });
    hid = hidraw.get();
    hidraw_ = std::move(hidraw);
  }

  DeviceLayerOptions layer;
  layer.configFolder = folder;
  layer.ids = options_.ids;
  layer.demo = options_.demo;
  layer.firmwareFolders = options_.firmwareFolders;
  layer.listener = this;
  // The lambda copies warn, so it does not depend on options_ later on.
  layer.notice = [warn = options_.warn](const TClassDevice& model, DeviceNotice notice) {
    if (warn) warn(std::string(model.Model().code) + ": " + std::string(DeviceNoticeText(notice)));
  };
  // The desktop objects belong to desktop_, and the layer only gets pointers to them, so desktop_
  // must outlive layer_.
  if (options_.desktopServices) {
    fd_watch_ = std::make_unique<QtFdWatch>(host_);
    desktop_ =
        std::make_unique<DesktopServices>(MakeDesktopServices(host_, *fd_watch_, options_.warn));
    layer.desktop = desktop_->settings.get();
    layer.launcher = desktop_->launcher.get();
    layer.typer = desktop_->typer.get();
  }
  std::string error;
  layer_ = DeviceLayer::Create(host_, *hid, std::move(layer), &error);
  if (!layer_) {
    // The layer's error text, when there is one, comes before the fixed failure text, separated by
    // a line break.
    if (failure) *failure = error.empty() ? kRegisterFailText : error + "\n" + kRegisterFailText;
    return false;
  }
  Registry().ShowOnFirstDevice = options_.showOnFirstDevice;
  // Raw input is connected only for real hidraw devices and only when the layer has host keys.
  if (hidrawController && layer_->HostKeys())
    ConnectRawInput(*hidrawController, *layer_->HostKeys());
  stamp_timer_ = std::make_unique<LightSyncStampTimer>(host_, Registry());

  tray_ = std::make_unique<Tray>(options_.iconFolder);
  tray_->Show();
  // The tray starts in the no-device state, and the registry's listener updates it once devices
  // bind.
  tray_->SetDevicePresent(false);
  device_menu_ = std::make_unique<TrayDeviceMenu>(*tray_, *layer_);

  window_ = MainWindow::Build(
      {options_.skinFolder, folder, &host_, &Registry(), options_.demo, VELKOR_VERSION});
  if (!window_) {
    if (failure) *failure = kInitFailText;
    return false;
  }
  update_window_ =
      std::make_unique<UpdateWindow>(*layer_, window_.get(), options_.skinFolder, &host_);
  // The update window asks this to learn whether the program is exiting.
  update_window_->closing = [this] { return exiting_; };
  // The assignment menus' setup items open the function setup window.
  setup_window_ =
      std::make_unique<SetupWindow>(layer_->Macros(), window_.get(), options_.skinFolder, &host_);
  if (fd_watch_) setup_window_->UseGlobalInput(*fd_watch_);
  // These dialogs are registered in the layer's environment, and the destructor clears them before
  // the windows are destroyed.
  layer_->Env().assignmentDialogs.setup = setup_window_.get();
  window_->onUpdate = [this](bool firmwareButton) { ShowUpdateWindow(false, firmwareButton); };
  edit_form_ = std::make_unique<EditForm>(window_.get(), options_.skinFolder, &host_);
  layer_->Env().assignmentDialogs.text = edit_form_.get();
  profile_manager_ = std::make_unique<ProfileManager>(*edit_form_, *device_menu_);
  profile_manager_->onChanged = [this] {
    window_->RefreshProfileCaption();
    device_menu_->Refresh();
    if (links_) links_->LinksChanged();
  };
  window_->onProfileManager = [this] { ShowProfileManager(); };
  window_->onImport = [this] { device_menu_->ImportProfile(); };
  window_->onExport = [this] { device_menu_->ExportProfile(); };
  light_sync_ = std::make_unique<LightSyncDialog>(Registry(), host_, window_.get(),
                                                  options_.skinFolder, folder);
  light_sync_->warn = options_.warn;
  window_->onLightSync = [this] { ShowLightSync(); };
  // Each notice updates the window's notice and then reconsiders the update hint.
  device_menu_->onNotice = [this](int count, const WideText& text) {
    window_->SetUpdateNotice(count, text);
    NoticeUpdates();
  };
  window_->onLanguageChanged = [this] { RetextTray(); };
  window_->onSelectionChanged = [this] { device_menu_->Refresh(); };
  device_menu_->onProfileChanged = [this] { window_->RefreshProfileCaption(); };
  // A busy window leaves the tray inert too.
  window_->onBusyChanged = [this](bool busy) { tray_->Menu().setEnabled(!busy); };
  window_->installEventFilter(this);
  // The links matcher and its hook exist only with the desktop watcher, so onLinksChanged stays
  // empty without it.
  if (desktop_ && desktop_->watcher) {
    links_ = std::make_unique<ProgramLinkMatcher>(Registry(), host_, *desktop_->watcher,
                                                  window_->BusyNesting(), modal_query_);
    links_->onSwitched = [this](int, int) { RefreshDeviceCaptions(); };
    device_menu_->onLinksChanged = [this] { links_->LinksChanged(); };
  }
  return true;
}

bool TrayProgram::eventFilter(QObject* watched, QEvent* event) {
  // Any hide of the window, unless the program is exiting, tells every model that the window is no
  // longer shown.
  if (watched == window_.get() && event->type() == QEvent::Hide && !exiting_) {
    ModelRegistry& registry = Registry();
    for (int i = 0; i < registry.ModelCount(); ++i) registry.ModelAt(i)->OnWindowShow(false);
  }
  return QObject::eventFilter(watched, event);
}

void TrayProgram::RetextTray() {
  tray_->SetTexts({Q(TextById(kTextConfig)), Q(TextById(kTextExit)), Q(TextById(kTextLinkBox)),
                   Q(TextById(kTextImport)), Q(TextById(kTextExport))});
  device_menu_->Refresh();
}

// ready_ is set before the layer starts, because the listener calls that hot-plug triggers, such
// as ShowConfigWindow, return early until it is set.
bool TrayProgram::CompleteStart(std::string* failure) {
  RetextTray();
  tray_->onConfig = [this] { ShowConfigWindow(true, false); };
  tray_->onUpdate = [this] { ShowUpdateWindow(false, false); };
  tray_->onExit = [this] { Exit(); };
  ready_ = true;
  layer_->Start();
  if (sim_) {
    // Each virtual device gets the profile memory held by its model, or none when the layer has no
    // such model.
    const bool plugged = sim_->PlugAll([this](const ModelInfo& model) -> std::optional<Bytes> {
      TDeviceModel* m = layer_->Model(model);
      return m ? sim::HostProfileMemory(*m) : std::nullopt;
    });
    // Plugging failures are reported only through failure, with no warning.
    if (!plugged) {
      if (failure) *failure = "cannot plug the simulated devices";
      return false;
    }
  }
  // The first update check runs only now, once devices may be bound, and the tray takes input only
  // after it.
  device_menu_->CheckUpdates();
  device_menu_->Refresh();
  tray_->SetInputEnabled(true);
  return true;
}

void TrayProgram::EndStartHold() {
  start_hold_timer_.stop();
  start_hold_.reset();
}

void TrayProgram::ServeInstances(InstanceServer& server) {
  server_ = &server;
  server_notifier_ = std::make_unique<QSocketNotifier>(server.Fd(), QSocketNotifier::Read);
  connect(server_notifier_.get(), &QSocketNotifier::activated, this, [this] { AcceptInstance(); });
}

void TrayProgram::AcceptInstance() {
  // Takes every pending connection in turn until Accept returns none. It stops early once a
  // request has started the exit.
  while (std::optional<InstanceConnection> c = server_->Accept()) {
    const InstanceMessage message = c->Message();
    std::string why;
    c->Reply(Handle(message, &why));
    if (!why.empty() && options_.warn) options_.warn(why);
    if (exiting_) break;
  }
}

std::uint8_t TrayProgram::Handle(const InstanceMessage& message, std::string* why) {
  switch (message.request) {
    case InstanceRequest::Show:
      ShowConfigWindow(true, false);
      return kInstanceReplyDone;
    case InstanceRequest::Close:
      // The flag is kept for the destructor, which deletes the settings after the windows are
      // gone.
      delete_settings_ = message.deleteSettings;
      Exit();
      return kInstanceReplyDone;
    case InstanceRequest::Sim:
      if (!sim_) {
        if (why) *why = "--sim: this velkor runs on real devices, not a simulation";
        return kInstanceReplyRefused;
      }
      return sim_->Carry(message.sim, why) ? kInstanceReplyDone : kInstanceReplyRefused;
  }
  // A request value outside the cases above is refused.
  return kInstanceReplyRefused;
}

void TrayProgram::Exit() {
  // Repeated calls do nothing, so only the first Exit runs onExit.
  if (exiting_) return;
  exiting_ = true;
  // An open light-sync dialog ends as cancelled: the devices get their
  // own lighting back.
  if (light_sync_ && light_sync_->IsOpen()) light_sync_->reject();
  host_.SetTerminating(true);
  window_->SetExiting();
  window_->close();
  tray_->Icon().hide();
  if (onExit) onExit();
}

int TrayProgram::ShowUpdateWindow(bool automatic, bool internalStart) {
  // Returns 0 unless the program is ready, not exiting and has at least one due device. The due
  // models are marked as offered, which ends a waiting hint.
  if (!ready_ || exiting_ || device_menu_->UpdateNoticeCount() <= 0) return 0;
  hint_.Offered(DueModels(Registry()));
  hint_timer_.stop();
  return update_window_->ShowUpdateWindow(automatic, internalStart);
}

void TrayProgram::NoticeUpdates() {
  if (!update_window_) return;  // still being built
  // The timer stops when the hint has nothing new to offer or when updateHintMs is negative.
  if (!hint_.Noticed(DueModels(Registry())) || options_.updateHintMs < 0) {
    hint_timer_.stop();
  } else if (!hint_timer_.isActive()) {
    // Later checks and refreshes do not put the offer off.
    hint_timer_.start(options_.updateHintMs);
  }
}

void TrayProgram::UpdateHintTimer() {
  // Any open dialog, busy window, update or check in progress, or skin callback counts as busy.
  const bool busy = !ready_ || window_->BusyNesting().Busy() || ProgramModalState().AnyOpen() ||
                    update_window_->isVisible() || layer_->Updater().Running() ||
                    layer_->Checker().Running() || InSkinCallback();
  // Wait retries after kUpdateHintRetryMs; Drop leaves the timer stopped.
  switch (hint_.Fire(device_menu_->UpdateNoticeCount(), exiting_, busy)) {
    case UpdateHintStep::Open:
      ShowUpdateWindow(true, false);
      break;
    case UpdateHintStep::Wait:
      hint_timer_.start(kUpdateHintRetryMs);
      break;
    case UpdateHintStep::Drop:
      break;
  }
}

int TrayProgram::ShowProfileManager() {
  if (!ready_ || exiting_) return -1;
  return profile_manager_->Show();
}

int TrayProgram::ShowLightSync() {
  if (!ready_ || exiting_ || light_sync_->IsOpen()) return 0;
  // The dialog edits a copy, so a cancel leaves the stored record as it was.
  LightSyncRecord record = stored_light_sync_;
  const int result = light_sync_->RunLightSyncDialog(record);
  if (result == kDialogOk) stored_light_sync_ = record;
  return result;
}

bool TrayProgram::Idle() const {
  // Exactly one running timer is allowed while the stamp timer runs, and none otherwise. A pacing
  // simulation clock also counts as not idle.
  const std::size_t expected = StampTimerRunning() ? 1 : 0;
  return host_.RunningTimers() == expected && !(sim_ && sim_->Clock().Pacing());
}

// ---- the registry's listener ----

void TrayProgram::ShowConfigWindow(bool show, bool force) {
  // show_guard_ stops calls made while the window is being shown from re-entering this method.
  if (!ready_ || show_guard_ || exiting_ || !tray_->ConfigEnabled()) return;
  show_guard_ = true;
  const bool visible = window_->isVisible();
  // show=false keeps the window as it is: a visible window stays shown, and a hidden one stays
  // hidden.
  if (!show) show = visible;
  ModelRegistry& registry = Registry();
  if (registry.AnyAvailable(true)) {
    // Models are told about the window, and a device is chosen, only when forced or when the
    // window was hidden. If the current index cannot be selected, the next device is used.
    if (force || !visible) {
      for (int i = 0; i < registry.ModelCount(); ++i) registry.ModelAt(i)->OnWindowShow(show);
      if (!SelectDevice(registry.CurrentIndex, true)) NextDevice();
    }
    if (show) {
      window_->ShowAndRaise();
      // Showing the window ends the start hold early.
      EndStartHold();
    }
    registry.StampModels(-1);
  }
  show_guard_ = false;
}

bool TrayProgram::SelectDevice(int index, bool force) {
  return window_ && window_->SelectDevice(index, force);
}

void TrayProgram::NextDevice() {
  if (window_) window_->NextDevice();
}

void TrayProgram::CloseMainWindow() { window_->close(); }

void TrayProgram::RefreshDeviceCaptions() {
  if (window_) window_->RefreshDeviceCaptions();
  device_menu_->Refresh();
}

void TrayProgram::RefreshTray() {
  // The tray icon and the links matcher follow whether any device is available.
  tray_->SetDevicePresent(Registry().AnyAvailable(true));
  if (links_) links_->SetActive(Registry().AnyAvailable(true));
  device_menu_->Refresh();
  UpdateStampTimer();
}

void TrayProgram::SetTrayNoDevice() {
  tray_->SetDevicePresent(false);
  if (links_) links_->SetActive(false);
  device_menu_->Refresh();
  // Hiding the window also reaches eventFilter, which tells the models.
  window_->hide();
  UpdateStampTimer();
}

void TrayProgram::RestartLightSyncTimer() {
  UpdateStampTimer();
  // Restarts only while UpdateStampTimer has left the timer enabled.
  if (stamp_timer_ && stamp_timer_->Enabled()) stamp_timer_->Restart();
}

void TrayProgram::SetLightSyncCategories(int mask) {
  if (light_sync_) light_sync_->SetLightSyncCategories(mask, true);
}

void TrayProgram::UpdateStampTimer() {
  if (!stamp_timer_) return;
  const ModelRegistry& registry = Registry();
  bool needed = false;
  for (int i = 0; i < registry.ModelCount(); ++i) {
    const TClassDevice* model = registry.ModelAt(i);
    // The timer is needed when any attached model has a nonzero host stamp report id.
    needed = needed || (model->IsAttached() && model->HostStampReportId() != 0);
  }
  if (needed && !stamp_timer_->Enabled()) stamp_timer_->Start();
  if (!needed) stamp_timer_->Stop();
}

}  // namespace velkor::ui
