// A simulated device whose firmware can be updated: its normal interface
// (a VirtualModelDevice), the loader side of its update kind, and its life
// through an update: kind 1 shows its boot interface beside the normal
// one; kind 2 restarts into its programming device when the switch strings
// are read; kinds 3 and 4 take loader packets on their normal interface.
// After a restart the device leaves the bus and comes back at the same bus
// location running the firmware now in its flash, with the version that
// firmware carries, or waits in its loader when that firmware cannot run.
// Its settings memory survives the update.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/device_ids.h"
#include "core/models/model_info.h"
#include "sim/loader_engine.h"
#include "sim/loader_interfaces.h"
#include "sim/virtual_controller.h"
#include "sim/virtual_model_device.h"

namespace velkor::sim {

class UpdatableDevice : public std::enable_shared_from_this<UpdatableDevice> {
 public:
  struct Options {
    std::uint16_t version = 0;  // firmware in flash at the start; 0 = the model's image version
    // The whole flash at the start instead (what the device held when last
    // seen); used when it is 64 KB.
    Bytes flash;
    // Settings memory at the start; empty = the factory contents.
    Bytes memory;
    bool inLoader = false;  // starts waiting in its loader
    // Starts running this version whatever its flash holds: the firmware it
    // was running when last seen, which an update that failed part-way may
    // have erased underneath it. It runs until the device restarts.
    std::optional<std::uint16_t> running;
    std::uint32_t leaveMs = 20;    // from a restart request until it leaves the bus
    std::uint32_t returnMs = 500;  // from leaving until it is back
    // Kind 2: from leaving for the switch until the programming device shows.
    std::uint32_t switchMs = 100;
    // Called with every normal interface before it is plugged.
    std::function<void(VirtualModelDevice&)> adjust;
  };
  enum class Mode { Away, Running, Loader };

  static std::shared_ptr<UpdatableDevice> Create(VirtualController& controller,
                                                 const DeviceIds& ids, const ModelInfo& model,
                                                 std::string busLocation, Options options);
  static std::shared_ptr<UpdatableDevice> Create(VirtualController& controller,
                                                 const DeviceIds& ids, const ModelInfo& model,
                                                 std::string busLocation) {
    return Create(controller, ids, model, std::move(busLocation), Options{});
  }
  ~UpdatableDevice();
  UpdatableDevice(const UpdatableDevice&) = delete;
  UpdatableDevice& operator=(const UpdatableDevice&) = delete;

  // Plugs the device in: as its options say it was left (waiting in its
  // loader, or running a given version), else running its firmware when
  // that can run, else in its loader.
  bool Plug();
  // Pulls the plug: every interface goes at once; pending restarts are off.
  void PullPlug();

  const ModelInfo& Model() const { return side_->model; }
  const std::string& BusLocation() const { return location_; }
  Mode CurrentMode() const { return mode_; }
  // Version of the firmware running, or last run.
  std::uint16_t Version() const { return version_; }
  SimFlash& Flash() { return side_->flash; }
  const SimFlash& Flash() const { return side_->flash; }
  // The settings memory: the running interface's, else what the device
  // brings back when its firmware next runs (empty when it never ran and
  // none was given).
  Bytes Memory() const;
  LoaderFaults& Faults() { return side_->faults; }
  const LoaderLog& Log() const { return side_->log; }
  void ClearLog() { side_->log.Clear(); }
  const LoaderEngine& Engine() const { return side_->engine; }

  // The normal interface while running, else nullptr.
  const std::shared_ptr<VirtualModelDevice>& App() const { return app_; }
  // The boot interface (kind 1), programming device (kind 2) or loader
  // interface (kinds 3 and 4) while shown, else nullptr.
  const std::shared_ptr<VirtualDevice>& Loader() const { return loader_; }

  // Reports each way over every interface the device has shown.
  TransferCounters Counters() const;
  void ResetCounters();

 private:
  UpdatableDevice(VirtualController& controller, const DeviceIds& ids, const ModelInfo& model,
                  std::string busLocation, Options options);
  void Wire();
  // `versionFromFlash`: take the version the flash's firmware carries.
  bool PlugRunning(bool versionFromFlash = true);
  bool PlugLoader();
  bool Show(std::shared_ptr<VirtualDevice> device);
  void UnplugAll();
  void ScheduleRestart();
  void ComeBack();
  void OnStringRequest(int index);
  void After(std::uint32_t ms, std::function<void(UpdatableDevice&)> step);

  VirtualController& controller_;
  std::shared_ptr<FirmwareSide> side_;
  std::shared_ptr<FeatureLoaderProgrammer> programmer_;  // kinds 3 and 4
  std::string location_;
  Options options_;
  Mode mode_ = Mode::Away;
  std::uint16_t version_ = 0;
  Bytes memory_;  // settings memory across restarts
  std::shared_ptr<VirtualModelDevice> app_;
  std::shared_ptr<VirtualDevice> loader_;
  std::vector<std::shared_ptr<VirtualDevice>> shown_;
  std::vector<std::shared_ptr<VirtualDevice>> retired_;
  TransferCounters past_;
  std::uint64_t life_ = 0;  // steps scheduled in an earlier life do nothing
  std::size_t switch_step_ = 0;
};

}  // namespace velkor::sim
