// The simulated models with the English texts: what the window rules are
// computed from.
#pragma once

#include <memory>

#include "core/texts/text_tables.h"
#include "support/sim_rig.h"

namespace velkor::test {

// Registry indexes of the models the tests plug.
inline constexpr int kQ310 = 0;
inline constexpr int kQ420 = 1;
inline constexpr int kV323 = 15;
inline constexpr int kV650 = 18;

struct UiRig {
  explicit UiRig(bool demo = false) : rig(demo) {
    Texts().setLanguageSetting(kEnglish);
    Texts().ChooseTextList(kEnglish);
  }
  // Plugs a device of the model with the given firmware version.
  std::shared_ptr<sim::VirtualModelDevice> Plug(std::string_view code, std::uint16_t version) {
    const ModelInfo& model = *FindModel(code);
    const UsbIdPair id = rig.ids.Of(model).id;
    auto dev = std::make_shared<sim::VirtualModelDevice>(model, id.vendorId, id.productId, version);
    rig.hid.Plug(dev);
    rig.Settle(100);
    return dev;
  }
  TClassDevice& Model(int index) { return *rig.registry->ModelAt(index); }
  ModelRegistry& Registry() { return *rig.registry; }

  SimRig rig;
};

}  // namespace velkor::test
