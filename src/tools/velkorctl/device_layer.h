// The model objects the commands work on, over one of three device
// backends:
//   offline    no device at all: for reading profile files, model facts
//   hidraw     the real devices, with a poll-loop host
//   simulated  virtual devices of the models given to --simulate, on a
//              virtual clock, plugged before the command runs; each has the
//              loader of its model, so its firmware can be updated
// In the last two the registry has bound every device it recognised by the
// time Start* returns, as the tray program does when it starts. The firmware
// updater and the pending-update check are wired to the registry in all
// three.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/assign/identify.h"
#include "core/device/device_environment.h"
#include "core/device/device_model.h"
#include "core/macro/macro_store.h"
#include "core/models/device_ids.h"
#include "core/registry/registry.h"
#include "core/update/update_check.h"
#include "core/update/update_flow.h"

namespace velkor {
class PlainHost;
class HidrawController;
namespace sim {
class VirtualHost;
class VirtualController;
class UpdatableDevice;
}  // namespace sim
}  // namespace velkor

namespace velkor::cli {

class DeviceLayer {
 public:
  ~DeviceLayer();
  DeviceLayer(const DeviceLayer&) = delete;
  DeviceLayer& operator=(const DeviceLayer&) = delete;

  // Models over no device. Nothing is written by creating them.
  static std::unique_ptr<DeviceLayer> Offline(const std::string& configFolder, const DeviceIds& ids,
                                              std::string* error);
  // Real devices; `warn` gets problems worth telling (a node that may not
  // be opened). SIGINT and SIGTERM end waits while it exists.
  static std::unique_ptr<DeviceLayer> Hidraw(const std::string& configFolder, const DeviceIds& ids,
                                             std::function<void(const std::string&)> warn,
                                             std::string* error);
  // Virtual devices of `models`. They keep their memory, their flash and
  // whether they run their firmware or wait in their loader between runs in
  // `stateFolder` (see SaveSimulatorState), so a sequence of commands sees
  // one device, as it would with hardware, also after an update that
  // failed. A device simulated for the first time holds the host's active
  // profile, so that binding it (which adopts what a device holds) never
  // replaces a user's settings with a made-up device's. $VELKOR_SIM_FAULTS
  // gives their loaders faults (see ParseSimFaults), for trying out failed
  // updates; a word it does not know is an error.
  static std::unique_ptr<DeviceLayer> Simulated(const std::string& configFolder,
                                                const std::string& stateFolder,
                                                const DeviceIds& ids,
                                                const std::vector<const ModelInfo*>& models,
                                                std::string* error);

  ModelRegistry& Registry() { return *registry_; }
  DeviceEnvironment& Env() { return *env_; }
  FirmwareUpdater& Updater() { return *updater_; }
  bool Simulated() const { return vhost_ != nullptr; }
  // The model object of a table row.
  TDeviceModel* Model(const ModelInfo& model);

  // Lets queued events (answers, plug changes, timers) run for a while.
  void Settle(std::uint32_t ms);

  // Simulated devices: writes the memory, the flash and the run state of
  // every device where they changed into the state folder. False with a
  // message when a write failed.
  bool SaveSimulatorState(std::string* error);

 private:
  DeviceLayer() = default;
  bool Register(const std::string& configFolder, const DeviceIds& ids, std::string* error);
  // The device blocks of the host's active profile file; nullopt when the
  // file is missing or damaged.
  std::optional<Bytes> HostProfileMemory(const ModelInfo& model);

  struct SimDevice {
    const ModelInfo* model = nullptr;
    std::shared_ptr<sim::UpdatableDevice> device;
    Bytes memoryAtStart;
    Bytes flashAtStart;
    std::string runAtStart;
  };

  // Declared in construction order; the registry goes first on the way out
  // because its models check their interfaces back in.
  DeviceIds ids_;
  // What binding needs besides the device: naming device records after the
  // assignment templates, and the macro store for macros found on devices.
  AssignmentIdentifier identifier_;
  std::unique_ptr<MacroStore> macros_;
  std::unique_ptr<Host> host_;
  std::unique_ptr<HidController> hid_;
  std::unique_ptr<DeviceEnvironment> env_;
  // Created before the registry, which tells it every scan and report.
  std::unique_ptr<FirmwareUpdater> updater_;
  std::unique_ptr<UpdateListener> listener_;
  std::unique_ptr<ModelRegistry> registry_;
  // Marks bound devices whose installed firmware is newer (update pending).
  std::unique_ptr<UpdateChecker> checker_;
  std::vector<SimDevice> sim_devices_;
  std::string state_folder_;

  PlainHost* plain_ = nullptr;
  HidrawController* hidraw_ = nullptr;
  sim::VirtualHost* vhost_ = nullptr;
};

// Where the simulated devices keep their memory ("<code>.mem"), their flash
// ("<code>.flash", 64 KB) and whether they run their firmware or wait in
// their loader ("<code>.fw"): "<config>simulator/".
std::string SimulatorStateFolder(const std::string& configFolder);

}  // namespace velkor::cli
