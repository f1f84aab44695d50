/*
 * Owns up to kDeviceMaxCount models and routes HID events to them. RegisterModels creates one per
 * table row; Start then marks the registry ready, installs the controller's change and data
 * callbacks and runs a first scan. Each scan rebinds every model and reports selection, tray,
 * window and light-sync changes to the listener; data reports go to the bound model and always to
 * the listener's loader handler.
 */
#include "core/registry/registry.h"

#include "core/registry/models.h"

namespace velkor {

ModelRegistry::ModelRegistry(DeviceEnvironment& env, const DeviceIds& ids,
                             RegistryListener* listener)
    : env_(env), ids_(ids), listener_(listener ? listener : &default_listener_) {}

ModelRegistry::~ModelRegistry() { DestroyModels(); }

bool ModelRegistry::RegisterModels(bool demo, std::string* error) {
  // Clearing first checks in the devices of any earlier models.
  DestroyModels();
  bool ok = true;
  for (int i = 0; i < kModelCount; ++i) {
    auto model = CreateModel(i, env_, ids_);
    if (!model) ok = false;
    // A null model still takes its slot, and the whole call fails below, so demo mode is set only
    // when every model exists.
    if (count_ < kDeviceMaxCount) models_[static_cast<std::size_t>(count_++)] = std::move(model);
  }
  if (count_ <= 0 || count_ > kDeviceMaxCount) {
    if (error) *error = count_ <= 0 ? "deviceMaxCount <= 0" : "deviceMaxCount > DEVICE_MAX_COUNT!!";
    return false;
  }
  if (!ok) {
    if (error) *error = "CreateClassDevice...Fail!!";
    return false;
  }
  if (demo) {
    for (int i = 0; i < count_; ++i) models_[static_cast<std::size_t>(i)]->SetDemo(true);
  }
  return true;
}

void ModelRegistry::DestroyModels() {
  for (auto& m : models_) {
    // The device is returned to the HID controller before its model is destroyed.
    if (m && m->Device) env_.hid.CheckIn(m->Device);
    m.reset();
  }
  count_ = 0;
}

TClassDevice* ModelRegistry::ModelAt(int index) const {
  if (index < 0 || index >= count_) return nullptr;
  return models_[static_cast<std::size_t>(index)].get();
}

TClassDevice* ModelRegistry::ModelByCode(std::string_view code) const {
  for (int i = 0; i < count_; ++i) {
    TClassDevice* m = ModelAt(i);
    if (m && EqualsNoCase(m->Model().code, code)) return m;
  }
  return nullptr;
}

bool ModelRegistry::IsAvailableAt(bool needLoaded, int index) const {
  // A negative index means the current selection.
  if (index < 0) index = CurrentIndex;
  const TClassDevice* m = ModelAt(index);
  return m && m->IsAvailable(needLoaded);
}

bool ModelRegistry::AnyAvailable(bool needLoaded) const {
  for (int i = 0; i < count_; ++i) {
    if (IsAvailableAt(needLoaded, i)) return true;
  }
  return false;
}

bool ModelRegistry::AnyAttached() const {
  for (int i = 0; i < count_; ++i) {
    if (ModelAt(i) && ModelAt(i)->IsAttached()) return true;
  }
  return false;
}

void ModelRegistry::StampModels(int index) {
  // An index inside the table stamps one model; -1 or any other outside index stamps all.
  if (TClassDevice* m = ModelAt(index)) {
    m->SendHostStamp();
  } else {
    for (int i = 0; i < count_; ++i) {
      if (ModelAt(i)) ModelAt(i)->SendHostStamp();
    }
  }
  listener_->RestartLightSyncTimer();
}

void ModelRegistry::HotPlugScan() {
  if (!ready_ || env_.host.Terminating()) return;
  // Taken before rebinding, so the first device's arrival can be told apart from later ones.
  const bool attached_before = AnyAttached();
  bool attached = false, detached = false;
  int first_new = -1;
  for (int i = 0; i < count_; ++i) {
    TClassDevice* m = ModelAt(i);
    if (!m) continue;
    const int r = m->Rebind();
    if (r > 0) {
      attached = true;
      if (first_new < 0 && m->IsAttached()) first_new = i;
    } else if (r < 0) {
      detached = true;
    }
  }
  listener_->UpdateOnDeviceChange();

  if (AnyAvailable(false)) {
    // If the current model is gone and cannot be reselected, the listener moves to the next
    // device.
    if (detached && !listener_->SelectDevice(CurrentIndex, false)) listener_->NextDevice();
    if (attached) {
      listener_->RefreshTray();
      if (!attached_before) {
        if (first_new >= 0) listener_->SelectDevice(first_new, false);
        listener_->ShowConfigWindow(ShowOnFirstDevice, true);
        // The first-device window opening is asked for only once.
        ShowOnFirstDevice = false;
      } else {
        if (env_.update.running || (first_new >= 0 && first_new != CurrentIndex)) {
          TClassDevice* told = ModelAt(first_new >= 0 ? first_new : CurrentIndex);
          if (told) told->OnWindowShow(false);
        }
        listener_->RefreshDeviceCaptions();
      }
    }
    StampModels(-1);
    listener_->SetShellHookActive(true);
  } else {
    listener_->SetShellHookActive(false);
    listener_->SetTrayNoDevice();
    listener_->CloseMainWindow();
  }

  if (attached || detached) {
    listener_->RecheckUpdates();
    int mask = 0;
    for (int i = 0; i < count_; ++i) {
      TClassDevice* m = ModelAt(i);
      if (m && m->IsAvailable(false) && m->HasLighting()) mask |= m->DeviceCategory();
    }
    // The category mask is rebuilt only when something attached or detached.
    listener_->SetLightSyncCategories(mask);
  }
}

void ModelRegistry::HidCtrlDeviceData(HidDevice& device, std::uint8_t reportId, ByteView data) {
  if (!ready_ || env_.host.Terminating()) return;
  // Only the model bound to the interface takes its reports; the others
  // are passed over without a call (loader answers pass here thousands of
  // times in a firmware transfer, and belong to none of them).
  for (int i = 0; i < count_; ++i) {
    TClassDevice* m = ModelAt(i);
    // The loop stops at the first bound model that accepts the report.
    if (m && m->Device == &device && m->ReceiveReport(&device, reportId, data)) break;
  }
  listener_->LoaderDeviceData(device, reportId, data);
}

void ModelRegistry::Start() {
  // ready_ is set first because both the scan and the data handler return early without it.
  ready_ = true;
  Connect();
  // The controller enumerated before anyone listened: bind what is there.
  HotPlugScan();
}

void ModelRegistry::Connect() {
  env_.hid.onDeviceChange = [this] { HotPlugScan(); };
  env_.hid.onDeviceData = [this](HidDevice& d, std::uint8_t id, ByteView data) {
    HidCtrlDeviceData(d, id, data);
  };
}

}  // namespace velkor
