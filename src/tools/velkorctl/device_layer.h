// The model objects the commands work on, over one of three device
// backends:
//   offline    no device at all: for reading profile files, model facts
//   hidraw     the real devices, with a poll-loop host
//   simulated  virtual devices of the models given to --simulate, on a
//              virtual clock, plugged before the command runs; each has the
//              loader of its model, so its firmware can be updated
// All three run over the core's device layer, which wires the firmware
// updater and the pending-update check to the registry. In the last two the
// layer is started: the registry has bound every device it recognised by
// the time the factory returns, as the tray program does when it starts.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/layer/device_layer.h"
#include "core/models/device_ids.h"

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

  ModelRegistry& Registry() { return core_->Registry(); }
  DeviceEnvironment& Env() { return core_->Env(); }
  FirmwareUpdater& Updater() { return core_->Updater(); }
  bool Simulated() const { return vhost_ != nullptr; }
  // The model object of a table row.
  TDeviceModel* Model(const ModelInfo& model) { return core_->Model(model); }

  // Lets queued events (answers, plug changes, timers) run for a while.
  void Settle(std::uint32_t ms);

  // Simulated devices: writes the memory, the flash and the run state of
  // every device where they changed into the state folder. False with a
  // message when a write failed.
  bool SaveSimulatorState(std::string* error);

 private:
  DeviceLayer() = default;
  bool Register(const std::string& configFolder, const DeviceIds& ids, std::string* error);
  struct SimDevice {
    const ModelInfo* model = nullptr;
    std::shared_ptr<sim::UpdatableDevice> device;
    Bytes memoryAtStart;
    Bytes flashAtStart;
    std::string runAtStart;
  };

  // Declared in construction order: the core layer goes before the
  // controller and the host it runs over.
  std::unique_ptr<Host> host_;
  std::unique_ptr<HidController> hid_;
  std::unique_ptr<velkor::DeviceLayer> core_;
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
