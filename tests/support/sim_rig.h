// All models over the simulator on a virtual clock, built by the device
// layer as the program builds them, with their own configuration folder:
// what the device tests run against.
#pragma once

#include <memory>
#include <string>

#include "core/layer/device_layer.h"
#include "core/models/device_ids.h"
#include "core/registry/registry.h"
#include "sim/simulated_set.h"
#include "sim/virtual_controller.h"
#include "sim/virtual_host.h"
#include "support/temp_dir.h"

namespace velkor::test {

struct SimRig {
  // `start`: start hot-plug (else the models bind only when a test calls
  // Rebind). `folderParent`: where the configuration folder is made (the
  // system's temporary folder when empty).
  explicit SimRig(bool demo = false, DeviceIds deviceIds = BuiltinDeviceIds(), bool start = true,
                  const std::string& folderParent = {})
      : dir(folderParent), ids(std::move(deviceIds)), demo_(demo) {
    Open(start);
  }

  // The program ends and starts again over the same configuration folder;
  // what a test set in the environment is kept.
  void Restart() {
    const DeviceEnvironment kept = Env();
    layer.reset();
    Open(true);
    DeviceEnvironment& env = Env();
    env.desktop = kept.desktop;
    env.busyUi = kept.busyUi;
    env.windowVisible = kept.windowVisible;
    env.notice = kept.notice;
    env.hostFunction = kept.hostFunction;
  }

  TClassDevice& Model(std::string_view code) { return *registry->ModelByCode(code); }
  DeviceEnvironment& Env() { return layer->Env(); }
  // Lets queued events (plug changes, answers, timers) run.
  void Settle(std::uint64_t ms = 20) { host.Advance(ms); }

  TempDir dir;
  sim::VirtualHost host;
  sim::VirtualController hid{host};
  DeviceIds ids;
  std::unique_ptr<DeviceLayer> layer;
  // The layer's registry.
  ModelRegistry* registry = nullptr;
  sim::SimulatedSet set{hid};

 private:
  void Open(bool start) {
    DeviceLayerOptions options;
    options.configFolder = dir.path() + "/";
    options.ids = ids;
    options.demo = demo_;
    layer = DeviceLayer::Create(host, hid, std::move(options), nullptr);
    registry = &layer->Registry();
    if (start) layer->Start();
  }

  bool demo_;
};

}  // namespace velkor::test
