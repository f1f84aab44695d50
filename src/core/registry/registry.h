// The registry of the nineteen model objects: created once in a fixed order
// (earlier models win an interface several could take), bound to devices
// and released by the hot-plug scan, and fed the input reports of the
// devices they own.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/device/device.h"
#include "core/models/device_ids.h"

namespace velkor {

// What the scan tells the rest of the program: the main window, the tray,
// the update window, the firmware loaders and light sync. Every call has a
// do-nothing default so a tool without a window needs none of them.
class RegistryListener {
 public:
  virtual ~RegistryListener() = default;
  virtual bool SelectDevice(int /*index*/, bool /*force*/) { return true; }
  virtual void NextDevice() {}
  virtual void ShowConfigWindow(bool /*show*/, bool /*force*/) {}
  virtual void CloseMainWindow() {}
  virtual void RefreshDeviceCaptions() {}
  virtual void RefreshTray() {}
  virtual void SetTrayNoDevice() {}
  virtual void SetShellHookActive(bool /*on*/) {}
  virtual void RecheckUpdates() {}
  virtual void SetLightSyncCategories(int /*mask*/) {}
  virtual void RestartLightSyncTimer() {}
  // Firmware loaders: release unplugged loader devices; take their reports.
  virtual void UpdateOnDeviceChange() {}
  virtual void LoaderDeviceData(HidDevice&, std::uint8_t, ByteView) {}
};

class DeviceLayer;

class ModelRegistry {
 public:
  ModelRegistry(DeviceEnvironment& env, const DeviceIds& ids, RegistryListener* listener = nullptr);
  ~ModelRegistry();
  ModelRegistry(const ModelRegistry&) = delete;
  ModelRegistry& operator=(const ModelRegistry&) = delete;

  // Creates the nineteen models; demo mode makes each available. On failure
  // `error` gets the message to show.
  bool RegisterModels(bool demo, std::string* error = nullptr);
  void DestroyModels();

  TClassDevice* ModelAt(int index) const;
  int ModelCount() const { return count_; }
  TClassDevice* CurrentModel() const { return ModelAt(CurrentIndex); }
  // By model code, any case; nullptr when unknown.
  TClassDevice* ModelByCode(std::string_view code) const;

  bool IsAvailableAt(bool needLoaded, int index) const;
  bool AnyAvailable(bool needLoaded) const;
  bool AnyAttached() const;

  // Host stamp to one model, or all for an index out of range.
  void StampModels(int index);
  void HotPlugScan();
  void HidCtrlDeviceData(HidDevice& device, std::uint8_t reportId, ByteView data);
  // Routes the controller's change and data events here.
  void Connect();

  // Folder of the settings and profile files, with a trailing '/'.
  const std::string& ConfigFolder() const { return env_.configFolder; }

  // Whether start-up has completed: until then the scan and the device
  // reports are ignored.
  bool Ready() const { return ready_; }

  int CurrentIndex = 0;
  bool ShowOnFirstDevice = true;

 private:
  // Only the device layer starts hot-plug, once everything the models call
  // into exists: a front end that forgot to would silently never bind.
  friend class DeviceLayer;
  void Start();

  bool ready_ = false;
  DeviceEnvironment& env_;
  const DeviceIds& ids_;
  RegistryListener default_listener_;
  RegistryListener* listener_;
  std::array<std::unique_ptr<TClassDevice>, kDeviceMaxCount> models_;
  int count_ = 0;
};

}  // namespace velkor
