// Macros found on a device reach the macro store while it is adopted.
#include <gtest/gtest.h>

#include "core/device/device_model.h"
#include "core/macro/macro_record.h"
#include "core/macro/macro_store.h"
#include "core/records/action_word.h"
#include "support/sim_rig.h"

namespace velkor {
namespace {

// Counts the calls binding makes to the adopt hook, so the test can check that the hook ran
// exactly once.
TEST(AdoptMacro, ADeviceMacroGetsANameInTheStore) {
  test::SimRig rig;
  MacroStore store(rig.Env().configFolder);
  store.LoadMacros(false);
  int handed = 0;
  rig.Env().adoptMacro = [&](const TClassDevice&, AssignmentRecord& record) {
    ++handed;
    store.AdoptAssignedMacro(record);
  };
  // A keyboard whose first key runs a macro recorded elsewhere.
  auto dev = rig.set.Create("Q420");
  FunctionRecord macro;
  macro.Kind = static_cast<std::uint8_t>(FunctionKind::Macro);
  macro.TextId = 7;
  macro.RepeatCount = 1;
  macro.ActionCount = 3;
  macro.Actions[0] = action::Key(0x04);
  macro.Actions[1] = action::Delay(20);
  macro.Actions[2] = action::Key(0x04, 0, true);
  auto block = dev->Memory().Block(sim::BlockKind::Function, 0);
  ASSERT_TRUE(block);
  // The record is encoded into a zeroed buffer, written at the start of the device's first
  // function block, and the block is sealed. Binding then reads it as valid device content rather
  // than as a damaged block.
  Bytes bytes(254);
  macro.Encode(bytes);
  dev->Memory().Write(block->address, bytes);
  dev->Memory().Seal(*block);
  rig.hid.Plug(dev);
  rig.Settle();

  auto& model = static_cast<TDeviceModel&>(rig.Model("Q420"));
  ASSERT_TRUE(model.IsAttached());
  EXPECT_EQ(handed, 1);
  EXPECT_EQ(store.count(), 1);
  // Button 0 of the active profile must now carry the macro, under the single name the store
  // holds.
  const auto assigned = AssignmentRecord::Decode(model.ButtonFunction(0, model.ActiveProfile));
  ASSERT_TRUE(assigned);
  EXPECT_EQ(assigned->Function.kind(), static_cast<int>(FunctionKind::Macro));
  EXPECT_FALSE(MacroName(*assigned).empty());
  EXPECT_EQ(MacroName(*assigned), store.name(0));
}

}  // namespace
}  // namespace velkor
