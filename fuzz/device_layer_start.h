// The device layer of a fuzz target, built and started as the program
// builds it, over a private configuration folder.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "check.h"
#include "core/layer/device_layer.h"
#include "core/util/files.h"

namespace velkor::fuzz {

inline std::unique_ptr<DeviceLayer> StartDeviceLayer(Host& host, HidController& hid,
                                                     const std::string& configFolder, bool demo) {
  MakeFolders(configFolder);
  DeviceLayerOptions options;
  options.configFolder = configFolder;
  options.demo = demo;
  std::unique_ptr<DeviceLayer> layer = DeviceLayer::Create(host, hid, std::move(options), nullptr);
  Check(layer != nullptr);
  layer->Start();
  return layer;
}

}  // namespace velkor::fuzz
