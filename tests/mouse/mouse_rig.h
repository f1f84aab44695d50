// A registry over the simulator with one mouse (any code) plugged and
// bound, the desktop settings kept in memory, and helpers to look at the
// device's memory and the commands it received.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/assign/assignment_menu.h"
#include "core/device/desktop_settings.h"
#include "core/mouse/mouse_model.h"
#include "core/records/function_record.h"
#include "support/sim_rig.h"

namespace velkor::test {

struct MouseRig {
  explicit MouseRig(std::string modelCode, bool plug = true) : code(std::move(modelCode)) {
    rig.Env().desktop = &desktop;
    if (plug) {
      dev = rig.set.Plug(code);
      rig.Settle();
    }
  }

  TMouseModel& model() { return static_cast<TMouseModel&>(rig.Model(code)); }
  const ModelInfo& info() { return *FindModel(code); }
  const MouseTables& tables() { return *model().Tables(); }
  MutableByteView block(int profile = -1) {
    return model().Profiles().SettingsBlock(profile < 0 ? model().CurrentProfile : profile);
  }
  Bytes deviceSettings() const {
    const ByteView b = dev->Memory().BlockBytes(*dev->Memory().Block(sim::BlockKind::Settings));
    return Bytes(b.begin(), b.end());
  }
  std::size_t commands(Command c) const {
    std::size_t n = 0;
    for (const auto& cmd : dev->CommandLog()) n += cmd.code == c;
    return n;
  }
  // Puts a menu item's function on a button index of the current profile.
  void assign(int index, AssignItem item) {
    TemplateOf(item)->Encode(
        model().ButtonFunction(index, -1).subspan(record_layout::kMacroHeaderSize));
  }

  std::string code;
  SimRig rig;
  MemoryDesktopSettings desktop;
  std::shared_ptr<sim::VirtualModelDevice> dev;
};

// The mice and the wheel device besides V323 (the mouse on feature
// transfers), which has tests of its own; from the model table, so that a
// new mouse is tested here without being listed.
inline const std::vector<std::string>& OtherMice() {
  static const std::vector<std::string> kCodes = [] {
    std::vector<std::string> codes;
    for (const ModelInfo& m : AllModels()) {
      if (m.mouseTables() && m.family != DeviceFamily::MouseB) codes.emplace_back(m.code);
    }
    return codes;
  }();
  return kCodes;
}

}  // namespace velkor::test
