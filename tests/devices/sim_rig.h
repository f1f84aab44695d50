// A registry of all models over the simulator on a virtual clock, with its
// own configuration folder: what the device tests run against.
#pragma once

#include <memory>

#include "core/models/device_ids.h"
#include "core/registry/registry.h"
#include "sim/simulated_set.h"
#include "sim/virtual_controller.h"
#include "sim/virtual_host.h"
#include "support/temp_dir.h"

namespace velkor::test {

struct SimRig {
  // `folderParent`: where the configuration folder is made (the system's
  // temporary folder when empty).
  explicit SimRig(bool demo = false, DeviceIds deviceIds = BuiltinDeviceIds(), bool connect = true,
                  const std::string& folderParent = {})
      : dir(folderParent), ids(std::move(deviceIds)) {
    env.configFolder = dir.path() + "/";
    registry = std::make_unique<ModelRegistry>(env, ids);
    registry->RegisterModels(demo);
    registry->Ready = true;
    if (connect) registry->Connect();
  }

  TClassDevice& Model(std::string_view code) { return *registry->ModelByCode(code); }
  // Lets queued events (plug changes, answers, timers) run.
  void Settle(std::uint64_t ms = 20) { host.Advance(ms); }

  TempDir dir;
  sim::VirtualHost host;
  sim::VirtualController hid{host};
  DeviceEnvironment env{host, hid};
  DeviceIds ids;
  std::unique_ptr<ModelRegistry> registry;
  sim::SimulatedSet set{hid};
};

}  // namespace velkor::test
