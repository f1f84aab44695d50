// A registry over the simulator with a Q420 plugged and bound, the desktop
// settings kept in memory and the model's page refreshes counted.
#pragma once

#include <memory>

#include "core/devices/desktop_settings.h"
#include "core/devices/keyboard_model.h"
#include "devices/sim_rig.h"
#include "q420_tables.h"

namespace velkor::test {

struct Q420Rig {
  explicit Q420Rig(bool plug = true) {
    rig.env.desktop = &desktop;
    model().onPagesRefresh = [this] { ++refreshes; };
    if (plug) Plug(rig.set.Create("Q420"));
  }

  void Plug(std::shared_ptr<sim::VirtualModelDevice> device) {
    dev = std::move(device);
    rig.hid.Plug(dev);
    rig.Settle();
  }

  TKeyboardModel& model() { return static_cast<TKeyboardModel&>(rig.Model("Q420")); }
  MutableByteView image(int profile = -1) {
    return model().Profiles().Image(profile < 0 ? model().CurrentProfile : profile);
  }
  Bytes deviceBytes(std::uint32_t address, std::size_t count) const {
    return dev->Memory().Read(address, count);
  }
  std::size_t commands(std::uint8_t code) const {
    std::size_t n = 0;
    for (const auto& c : dev->CommandLog()) n += c.code == code;
    return n;
  }

  SimRig rig;
  MemoryDesktopSettings desktop;
  int refreshes = 0;
  std::shared_ptr<sim::VirtualModelDevice> dev;
};

}  // namespace velkor::test
