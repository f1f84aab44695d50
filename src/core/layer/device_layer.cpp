/*
 * Builds the device layer's parts and wires them together. Create fills the environment, then
 * makes the updater, the listener, the registry (which is handed the listener) and the checker
 * (which needs the registry and the updater), and only then registers the models. The private
 * Listener is the registry's only sink. It passes update and loader events to the updater and
 * checker and forwards everything else to the front end's listener, or to a do-nothing default.
 * The destructor resets the parts in the reverse order of their dependencies.
 */
#include "core/layer/device_layer.h"

#include "core/firmware/firmware_folder.h"

namespace velkor {

// The registry has one listener: the updater takes the loader events, the
// checker runs after every scan, the front end gets the rest.
class DeviceLayer::Listener : public RegistryListener {
 public:
  // Without a front-end listener, calls go to `none_`, a base RegistryListener member, so no
  // forwarding method ever dereferences a null pointer.
  Listener(DeviceLayer& layer, RegistryListener* ui) : layer_(layer), ui_(ui ? ui : &none_) {}

  bool SelectDevice(int index, bool force) override { return ui_->SelectDevice(index, force); }
  void NextDevice() override { ui_->NextDevice(); }
  void ShowConfigWindow(bool show, bool force) override { ui_->ShowConfigWindow(show, force); }
  void CloseMainWindow() override { ui_->CloseMainWindow(); }
  void RefreshDeviceCaptions() override { ui_->RefreshDeviceCaptions(); }
  void RefreshTray() override { ui_->RefreshTray(); }
  void SetTrayNoDevice() override { ui_->SetTrayNoDevice(); }
  void SetShellHookActive(bool on) override { ui_->SetShellHookActive(on); }
  // The checker is made after the registry and reset before it, so any event that arrives outside
  // its lifetime finds it null and skips the check.
  void RecheckUpdates() override {
    if (layer_.checker_) layer_.checker_->CheckForUpdates();
    ui_->RecheckUpdates();
  }
  void SetLightSyncCategories(int mask) override { ui_->SetLightSyncCategories(mask); }
  void RestartLightSyncTimer() override { ui_->RestartLightSyncTimer(); }
  // The updater is made before the registry and reset after it, so it exists whenever the registry
  // can raise this event.
  void UpdateOnDeviceChange() override {
    layer_.updater_->UpdateOnDeviceChange();
    ui_->UpdateOnDeviceChange();
  }
  // Loader data goes only to the updater; the front end never sees it.
  void LoaderDeviceData(HidDevice& device, std::uint8_t reportId, ByteView data) override {
    layer_.updater_->UpdateOnDeviceData(device, reportId, data);
  }

 private:
  DeviceLayer& layer_;
  RegistryListener none_;
  RegistryListener* ui_;
};

// `identifier_` is declared before `env_`, so it is already constructed when Create stores its
// address in the environment.
DeviceLayer::DeviceLayer(Host& host, HidController& hid, DeviceLayerOptions options)
    : host_(host), hid_(hid), options_(std::move(options)), env_(host, hid) {}

// Uses `new` because the constructor is private. If registering fails, the returned nullptr
// destroys the partly built layer through the destructor, which also clears the firmware folders.
std::unique_ptr<DeviceLayer> DeviceLayer::Create(Host& host, HidController& hid,
                                                 DeviceLayerOptions options, std::string* error) {
  std::unique_ptr<DeviceLayer> layer(new DeviceLayer(host, hid, std::move(options)));
  DeviceLayer& l = *layer;
  // The folders are set only when some were given; the destructor clears them under the same
  // condition.
  if (!l.options_.firmwareFolders.empty()) SetFirmwareFolders(l.options_.firmwareFolders);
  l.env_.configFolder = l.options_.configFolder;
  l.env_.identifier = &l.identifier_;
  l.env_.desktop = l.options_.desktop;
  l.env_.notice = l.options_.notice;
  // The lambda holds a reference to the heap-allocated layer, which owns `env_`, so the reference
  // stays valid while the callback can be called. The first adopted macro loads the store.
  l.env_.adoptMacro = [&l](const TClassDevice&, AssignmentRecord& record) {
    l.Macros().AdoptAssignedMacro(record);
  };
  l.updater_ = std::make_unique<FirmwareUpdater>(l.env_, l.options_.ids);
  l.listener_ = std::make_unique<Listener>(l, l.options_.listener);
  l.registry_ = std::make_unique<ModelRegistry>(l.env_, l.options_.ids, l.listener_.get());
  l.checker_ = std::make_unique<UpdateChecker>(*l.registry_, *l.updater_);
  if (!l.registry_->RegisterModels(l.options_.demo, error)) return nullptr;
  // Host functions exist only when both a launcher and a typer were given; otherwise HostKeys()
  // returns nullptr.
  if (l.options_.launcher && l.options_.typer) {
    l.host_functions_ =
        std::make_unique<HostFunctions>(*l.registry_, l.host_, *l.options_.launcher,
                                        *l.options_.typer, RawInputSourceOf(l.options_.ids));
    l.host_functions_->Connect(l.env_);
  }
  return layer;
}

DeviceLayer::~DeviceLayer() {
  // The models check their interfaces back in while the controller lives;
  // the updater lets go of a loader binding last.
  host_functions_.reset();
  // The checker holds references to the registry and the updater, so it goes first.
  checker_.reset();
  registry_.reset();
  // The registry holds a pointer to the listener, so the listener outlives it.
  listener_.reset();
  // The listener and the checker both call the updater, so it is reset after them.
  updater_.reset();
  if (!options_.firmwareFolders.empty()) SetFirmwareFolders({});
}

void DeviceLayer::Start() {
  // A second call does nothing, so the registry is started once.
  if (started_) return;
  started_ = true;
  registry_->Start();
  // Host functions are marked initialised only after `registry_->Start()` returns.
  if (host_functions_) host_functions_->Initialised = true;
}

MacroStore& DeviceLayer::Macros() {
  // Created and loaded on the first call; later calls return the same store.
  if (!macros_) {
    macros_ = std::make_unique<MacroStore>(options_.configFolder);
    macros_->LoadMacros(false);
  }
  return *macros_;
}

TDeviceModel* DeviceLayer::Model(const ModelInfo& model) const {
  // nullptr when the registry's model at that index is not a TDeviceModel.
  return dynamic_cast<TDeviceModel*>(registry_->ModelAt(model.index));
}

TDeviceModel* DeviceLayer::Model(std::string_view code) const {
  return dynamic_cast<TDeviceModel*>(registry_->ModelByCode(code));
}

}  // namespace velkor
