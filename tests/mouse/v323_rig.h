// A registry over the simulator with a V323 plugged and bound, the desktop
// settings kept in memory, and the model's page refreshes recorded.
#pragma once

#include <memory>
#include <vector>

#include "core/device/desktop_settings.h"
#include "core/mouse/mouse_model.h"
#include "support/sim_rig.h"
#include "v323_tables.h"

namespace velkor::test {

struct V323Rig {
  // The desktop and the callbacks are wired before plugging, so binding during Settle already
  // writes to the in-memory desktop and is recorded. With plug false, dev stays null, so
  // deviceSettings and commands must not be used.
  explicit V323Rig(bool plug = true) {
    rig.Env().desktop = &desktop;
    rig.Env().busyUi = [this](bool done) { busy.push_back(done); };
    model().onPagesRefresh = [this](unsigned pages) { refreshes.push_back(pages); };
    if (plug) {
      dev = rig.set.Plug("V323");
      rig.Settle();
    }
  }

  TMouseModel& model() { return static_cast<TMouseModel&>(rig.Model("V323")); }
  // A negative profile means the model's current profile.
  MutableByteView block(int profile = -1) {
    return model().Profiles().SettingsBlock(profile < 0 ? model().CurrentProfile : profile);
  }
  MutableByteView host(int profile = -1) {
    MutableByteView image =
        model().Profiles().Image(profile < 0 ? model().CurrentProfile : profile);
    // The 46-byte host area inside the profile image.
    return image.subspan(v323::kHost, 46);
  }
  Bytes deviceSettings() const {
    return Bytes(dev->Memory().BlockBytes(*dev->Memory().Block(sim::BlockKind::Settings)).begin(),
                 dev->Memory().BlockBytes(*dev->Memory().Block(sim::BlockKind::Settings)).end());
  }
  std::size_t commands(Command code) const {
    std::size_t n = 0;
    // Counts every logged command whose code matches.
    for (const auto& c : dev->CommandLog()) n += c.code == code;
    return n;
  }

  SimRig rig;
  MemoryDesktopSettings desktop;
  std::vector<bool> busy;
  std::vector<unsigned> refreshes;
  std::shared_ptr<sim::VirtualModelDevice> dev;
};

}  // namespace velkor::test
