// Selecting the shown model, stepping through the models and the device menu.
#include "core/ui_rules/device_selection.h"

#include <gtest/gtest.h>

#include "core/registry/registry.h"
#include "ui_rules/ui_rig.h"

namespace velkor {
namespace {

using test::kQ310;
using test::kQ420;
using test::kV323;
using test::kV650;

// The fixture plugs three models and settles for 200 so their settings are read, which
// SelectDevice requires before it accepts an index.
struct ThreeDevices : ::testing::Test {
  void SetUp() override {
    for (const char* code : {"Q420", "V323", "V650"}) ui.rig.set.Plug(code);
    ui.rig.Settle(200);
  }
  test::UiRig ui;
  ModelRegistry& registry = ui.Registry();
};

TEST_F(ThreeDevices, SelectTakesOnlyModelsWhoseSettingsAreRead) {
  struct Case {
    int index;
    bool force;
    bool selected;
    bool modelChanged;
  };
  registry.CurrentIndex = kQ420;
  // The cases run in order on shared state: the first V323 pick changes the model, repeating it
  // selects without a change, and force reports a change even on the same index; unplugged Q310,
  // -1 and 19 are refused and leave the index as before.
  const Case cases[] = {
      {kV323, false, true, true},   {kV323, false, true, false}, {kV323, true, true, true},
      {kQ310, false, false, false}, {-1, false, false, false},   {19, false, false, false},
  };
  for (const Case& c : cases) {
    const int before = registry.CurrentIndex;
    const Selection s = SelectDevice(registry, c.index, c.force);
    EXPECT_EQ(s.selected, c.selected) << c.index;
    EXPECT_EQ(s.modelChanged, c.modelChanged) << c.index;
    EXPECT_EQ(registry.CurrentIndex, c.selected ? c.index : before) << c.index;
  }
}

TEST_F(ThreeDevices, NextAndPreviousWrapAround) {
  registry.CurrentIndex = kQ420;
  // From Q420 the plugged indexes 1, 15 and 18 are stepped in order, wrapping from 18 back to 1
  // and on to 15.
  const int forward[] = {kV323, kV650, kQ420, kV323};
  for (const int expected : forward) {
    EXPECT_TRUE(NextDevice(registry).selected);
    EXPECT_EQ(registry.CurrentIndex, expected);
  }
  // Backward starts where forward ended, at 15: 15 goes to 1, 1 wraps to 18, and 18 goes back to
  // 15.
  const int backward[] = {kQ420, kV650, kV323};
  for (const int expected : backward) {
    EXPECT_TRUE(PrevDevice(registry).selected);
    EXPECT_EQ(registry.CurrentIndex, expected);
  }
}

TEST_F(ThreeDevices, MenuListsTheAvailableModelsAndPickFallsToTheNext) {
  registry.CurrentIndex = kV323;
  // The menu lists only plugged models in index order, marking the current one.
  const auto menu = DeviceMenu(registry);
  ASSERT_EQ(menu.size(), 3u);
  EXPECT_EQ(menu[0].index, kQ420);
  EXPECT_EQ(menu[0].caption, ui.Model(kQ420).GetDisplayName());
  EXPECT_FALSE(menu[0].current);
  EXPECT_TRUE(menu[1].current);
  EXPECT_EQ(menu[2].index, kV650);

  // The V650 went away while the menu was open.
  ui.rig.hid.Unplug(*ui.rig.set.Plugged()[2]);
  ui.rig.Settle(100);
  const Selection s = PickDevice(registry, kV650);
  EXPECT_TRUE(s.selected);
  EXPECT_EQ(registry.CurrentIndex, kQ420);
}

TEST(DeviceSelection, OneDeviceStepsToItselfAndNoneRefuses) {
  test::UiRig ui;
  ModelRegistry& registry = ui.Registry();
  // With nothing plugged there is no model to step to, so NextDevice refuses and the count is
  // zero.
  EXPECT_FALSE(NextDevice(registry).selected);
  EXPECT_EQ(SelectableCount(registry), 0);

  ui.rig.set.Plug("V323");
  ui.rig.Settle(100);
  registry.CurrentIndex = kV323;
  // A lone device steps onto itself: selected, but modelChanged stays false.
  const Selection s = NextDevice(registry);
  EXPECT_TRUE(s.selected);
  EXPECT_FALSE(s.modelChanged);
  EXPECT_EQ(registry.CurrentIndex, kV323);
  EXPECT_EQ(SelectableCount(registry), 1);
}

TEST(DeviceSelection, DemoShowsAllNineteenModels) {
  test::UiRig ui(/*demo=*/true);
  ui.rig.Settle(100);
  // Demo mode lists all 19 models in index order, each with a non-empty caption, and all count as
  // selectable.
  const auto menu = DeviceMenu(ui.Registry());
  ASSERT_EQ(menu.size(), 19u);
  for (int i = 0; i < 19; ++i) {
    EXPECT_EQ(menu[static_cast<std::size_t>(i)].index, i);
    EXPECT_FALSE(menu[static_cast<std::size_t>(i)].caption.empty());
  }
  EXPECT_EQ(SelectableCount(ui.Registry()), 19);
}

}  // namespace
}  // namespace velkor
