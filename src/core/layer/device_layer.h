// The device layer every front end runs on: the tray program, the
// command-line tool and the test rigs. Given an event loop and a HID
// controller, it builds the rest in the one order that works (environment,
// macro store, firmware updater, registry with its models, pending-update
// check) and tears it down in reverse, so that the models check their
// interfaces back in while the controller still lives.
//
// Nothing is bound until Start(): a front end first hooks up what it needs
// (the window's registry listener, desktop settings, a notice sink), then
// starts hot-plug, which binds every device that is already there.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/assign/identify.h"
#include "core/desktop_actions/host_function.h"
#include "core/device/device_environment.h"
#include "core/device/device_model.h"
#include "core/macro/macro_store.h"
#include "core/models/device_ids.h"
#include "core/registry/registry.h"
#include "core/update/update_check.h"
#include "core/update/update_flow.h"

namespace velkor {

class DesktopSettings;

struct DeviceLayerOptions {
  // Folder of the settings, profile and macro files, with a trailing '/'.
  std::string configFolder;
  DeviceIds ids = BuiltinDeviceIds();
  // Every model available without hardware.
  bool demo = false;
  // Where vendor firmware images are looked for; empty: the default places.
  std::vector<std::string> firmwareFolders;
  // The window's side of the registry (selection, tray, captions); none: a
  // front end without a window.
  RegistryListener* listener = nullptr;
  // Keyboard repeat and pointer settings of the profiles; none: kept in the
  // profiles, not applied.
  DesktopSettings* desktop = nullptr;
  // Messages the user should see about a model (a profile written again
  // after an interrupted write, ...): stderr in the tool, a hint in the
  // window.
  std::function<void(const TClassDevice& model, DeviceNotice notice)> notice;
  // What carries out the host functions of device buttons (start a
  // program, type a text); both or none. None: the codes are dropped.
  ProgramLauncher* launcher = nullptr;
  TextTyper* typer = nullptr;
};

class DeviceLayer {
 public:
  // Registers the nineteen models over `host` and `hid`, which must outlive
  // the layer. nullptr with `error` set when the models cannot be created.
  static std::unique_ptr<DeviceLayer> Create(Host& host, HidController& hid,
                                             DeviceLayerOptions options, std::string* error);
  ~DeviceLayer();
  DeviceLayer(const DeviceLayer&) = delete;
  DeviceLayer& operator=(const DeviceLayer&) = delete;

  // Routes the controller's events to the registry, binds what is plugged
  // and lets host functions run. Before it the registry ignores every scan
  // and report.
  void Start();
  bool Started() const { return started_; }

  Host& EventLoop() { return host_; }
  HidController& Controller() { return hid_; }
  DeviceEnvironment& Env() { return env_; }
  ModelRegistry& Registry() { return *registry_; }
  FirmwareUpdater& Updater() { return *updater_; }
  UpdateChecker& Checker() { return *checker_; }
  // Host functions of the device buttons; nullptr without launcher and typer.
  HostFunctions* HostKeys() { return host_functions_.get(); }
  // The macro store, loaded on first use (a damaged file is kept aside then).
  MacroStore& Macros();
  const DeviceIds& Ids() const { return options_.ids; }
  const std::string& ConfigFolder() const { return options_.configFolder; }

  // The model object of a table row, or of a model code (any case).
  TDeviceModel* Model(const ModelInfo& model) const;
  TDeviceModel* Model(std::string_view code) const;

 private:
  class Listener;
  DeviceLayer(Host& host, HidController& hid, DeviceLayerOptions options);

  Host& host_;
  HidController& hid_;
  DeviceLayerOptions options_;
  AssignmentIdentifier identifier_;
  DeviceEnvironment env_;
  std::unique_ptr<MacroStore> macros_;
  std::unique_ptr<FirmwareUpdater> updater_;
  std::unique_ptr<Listener> listener_;
  std::unique_ptr<ModelRegistry> registry_;
  std::unique_ptr<UpdateChecker> checker_;
  std::unique_ptr<HostFunctions> host_functions_;
  bool started_ = false;
};

}  // namespace velkor
