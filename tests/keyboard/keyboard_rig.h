// A registry over the simulator with one keyboard model plugged and bound,
// the desktop settings kept in memory and the model's page refreshes
// counted.
#pragma once

#include <memory>
#include <string>

#include "core/device/desktop_settings.h"
#include "core/keyboard/keyboard_model.h"
#include "support/sim_rig.h"

namespace velkor::test {

struct KeyboardRig {
  explicit KeyboardRig(std::string modelCode, bool plug = true) : code(std::move(modelCode)) {
    rig.Env().desktop = &desktop;
    model().onPagesRefresh = [this] { ++refreshes; };
    if (plug) Plug(rig.set.Create(code));
  }

  void Plug(std::shared_ptr<sim::VirtualModelDevice> device) {
    dev = std::move(device);
    rig.hid.Plug(dev);
    rig.Settle();
  }

  TKeyboardModel& model() { return static_cast<TKeyboardModel&>(rig.Model(code)); }
  const ModelInfo& info() { return model().Model(); }
  MutableByteView image(int profile = -1) {
    return model().Profiles().Image(profile < 0 ? model().CurrentProfile : profile);
  }
  Bytes deviceBytes(std::uint32_t address, std::size_t count) const {
    return dev->Memory().Read(address, count);
  }
  std::size_t commands(Command command) const {
    std::size_t n = 0;
    for (const auto& c : dev->CommandLog()) n += c.code == command;
    return n;
  }

  std::string code;
  SimRig rig;
  MemoryDesktopSettings desktop;
  int refreshes = 0;
  std::shared_ptr<sim::VirtualModelDevice> dev;
};

}  // namespace velkor::test
