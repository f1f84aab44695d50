/*
 * Drives the simulated host clock at real-time pace. PacedSimClock keeps a single-shot QTimer
 * aimed at the earliest due virtual timer and, when it fires, advances virtual time to that point.
 * Simulation owns the clock, a controller built on it and one updatable simulated device per
 * model. The devices are plugged on ports "1-1", "1-2" and so on, and Carry applies plug, unplug
 * and key commands, reporting failures as text.
 */
#include "ui/simulation.h"

#include "sim/virtual_model_device.h"

namespace velkor::ui {

PacedSimClock::PacedSimClock() {
  pace_.setSingleShot(true);
  // The timer is a member, so the connection ends with the clock.
  QObject::connect(&pace_, &QTimer::timeout, [this] { Pace(); });
}

Host::TimerId PacedSimClock::StartTimer(std::uint32_t intervalMs, bool periodic,
                                        std::function<void()> fn) {
  // A new timer may be due sooner than the one being waited for, so the wait is recomputed.
  const TimerId id = sim::VirtualHost::StartTimer(intervalMs, periodic, std::move(fn));
  Reschedule();
  return id;
}

void PacedSimClock::Pace() {
  // The real time to the due timer has passed: the clock jumps to it. What
  // runs there may wait for device answers, which this timer then paces
  // from inside that wait.
  if (const std::optional<std::uint64_t> due = NextDue()) Advance(*due > Now() ? *due - Now() : 0);
  Reschedule();
}

void PacedSimClock::Reschedule() {
  const std::optional<std::uint64_t> due = NextDue();
  if (!due) {
    pace_.stop();
    return;
  }
  // An overdue timer gets a zero wait; with nothing due the pace timer is stopped.
  pace_.start(static_cast<int>(*due > Now() ? *due - Now() : 0));
}

Simulation::Simulation(const DeviceIds& ids, std::vector<const ModelInfo*> models,
                       std::map<std::string, std::uint16_t> versions)
    : controller_(clock_), ids_(ids), models_(std::move(models)), versions_(std::move(versions)) {}

Simulation::~Simulation() {
  // Every device is unplugged before the devices are destroyed.
  for (Device& d : devices_) d.device->PullPlug();
}

bool Simulation::PlugAll(const std::function<std::optional<Bytes>(const ModelInfo&)>& hostMemory) {
  // The pre-increment below makes the ports 1-based, so the first model gets "1-1".
  int port = 0;
  for (const ModelInfo* model : models_) {
    sim::UpdatableDevice::Options options;
    if (std::optional<Bytes> memory = hostMemory(*model)) options.memory = std::move(*memory);
    const auto version = versions_.find(std::string(model->code));
    // The version is overridden only for models whose code appears in the map.
    if (version != versions_.end()) options.version = version->second;
    auto device = sim::UpdatableDevice::Create(controller_, ids_, *model,
                                               "1-" + std::to_string(++port), std::move(options));
    // Stops at the first failed plug. The failed device is not kept; devices plugged before it
    // stay in the list.
    if (!device->Plug()) return false;
    devices_.push_back({model, std::move(device)});
  }
  return true;
}

Simulation::Device* Simulation::Find(std::string_view code) {
  // Matches on the model pointer that FindModel returns for the code.
  const ModelInfo* model = FindModel(code);
  for (Device& d : devices_) {
    if (d.model == model) return &d;
  }
  return nullptr;
}

bool Simulation::Carry(const SimCommand& command, std::string* error) {
  Device* d = Find(command.code);
  if (!d) {
    if (error) *error = command.code + " is not simulated in this run";
    return false;
  }
  // Any mode other than Away counts as plugged.
  const bool present = d->device->CurrentMode() != sim::UpdatableDevice::Mode::Away;
  switch (command.action) {
    case SimAction::Plug:
      if (present) {
        if (error) *error = command.code + " is plugged already";
        return false;
      }
      return d->device->Plug();
    case SimAction::Unplug:
      if (!present) {
        if (error) *error = command.code + " is not plugged";
        return false;
      }
      d->device->PullPlug();
      return true;
    case SimAction::Key:
      // Keys need the device's app to be running.
      if (!d->device->App()) {
        if (error) *error = command.code + " is not running";
        return false;
      }
      d->device->App()->SendHostKeyEvent(command.key);
      return true;
  }
  // Reached only for an action value that the switch does not list.
  return false;
}

}  // namespace velkor::ui
