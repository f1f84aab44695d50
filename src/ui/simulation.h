// The virtual devices of a `--simulate` run of the tray program. The
// simulator keeps its own clock; here that clock follows the real one,
// paced by the Qt event loop: a single-shot Qt timer waits for the next
// simulator event and lets the clock run up to it. With nothing plugged,
// unplugged or asked of a device, no timer runs.
#pragma once

#include <QTimer>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/device_ids.h"
#include "platform/instance/instance_message.h"
#include "sim/updatable_device.h"
#include "sim/virtual_controller.h"
#include "sim/virtual_host.h"

namespace velkor {

namespace ui {

class PacedSimClock : public sim::VirtualHost {
 public:
  PacedSimClock();
  TimerId StartTimer(std::uint32_t intervalMs, bool periodic, std::function<void()> fn) override;
  // Whether the Qt timer that paces the clock runs (idle check).
  bool Pacing() const { return pace_.isActive(); }

 private:
  void Pace();
  void Reschedule();

  QTimer pace_;
};

class Simulation {
 public:
  // `versions`: the firmware a model's device starts on, by model code.
  Simulation(const DeviceIds& ids, std::vector<const ModelInfo*> models,
             std::map<std::string, std::uint16_t> versions = {});
  ~Simulation();
  Simulation(const Simulation&) = delete;
  Simulation& operator=(const Simulation&) = delete;

  sim::VirtualController& Controller() { return controller_; }
  PacedSimClock& Clock() { return clock_; }

  // Plugs every model given at the start. `hostMemory` gives a device
  // that is simulated for the first time the settings the host keeps for
  // its model, so binding it (which adopts what a device holds) does not
  // replace the user's settings with made-up ones.
  bool PlugAll(const std::function<std::optional<Bytes>(const ModelInfo&)>& hostMemory);

  // What `--sim` asks. False (with the reason) for a model this run does
  // not simulate, a plug of a plugged device, an unplug or key of one that
  // is not plugged.
  bool Carry(const SimCommand& command, std::string* error);

  // The virtual device of a simulated model (tests look into it); nullptr
  // for a model this run does not simulate.
  sim::UpdatableDevice* DeviceOf(std::string_view code) {
    Device* d = Find(code);
    return d ? d->device.get() : nullptr;
  }

 private:
  struct Device {
    const ModelInfo* model;
    std::shared_ptr<sim::UpdatableDevice> device;
  };
  Device* Find(std::string_view code);

  PacedSimClock clock_;
  sim::VirtualController controller_;
  const DeviceIds& ids_;
  std::vector<const ModelInfo*> models_;
  std::map<std::string, std::uint16_t> versions_;
  std::vector<Device> devices_;
};

}  // namespace ui
}  // namespace velkor
