// The captions of the main window's frame and its page tabs.
#include "core/ui_rules/device_captions.h"

#include <gtest/gtest.h>

#include "core/registry/registry.h"
#include "core/ui_rules/screen_texts.h"
#include "ui_rules/ui_rig.h"

namespace velkor {
namespace {

using test::kQ420;
using test::kV323;

// Both inputs carry software version "0.1.0" and differ only in the first field, which the demo
// test below shows as the "DEMO" prefix and the "(Virtual Device)" firmware text.
const CaptionInputs kRelease{false, "0.1.0"};
const CaptionInputs kDemo{true, "0.1.0"};

TEST(MainCaptions, SupportedFirmware) {
  test::UiRig ui;
  // Five above the model's minimum firmware is the in-range case; the device is plugged and then
  // made current, since MainCaptions describes only the current model.
  const std::uint16_t version = FindModel("Q420")->minFirmware + 5;
  ui.Plug("Q420", version);
  ui.Registry().CurrentIndex = kQ420;
  const std::string fw = FormatVersion(version);

  const auto c = MainCaptions(ui.Registry(), kRelease);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->deviceName, ui.Model(kQ420).GetDisplayName());
  EXPECT_EQ(c->deviceNameColour, CaptionColour::Normal);
  EXPECT_EQ(c->firmwareText, fw);
  // swFwVersion joins the software and firmware lines with a newline, while swVersion keeps an
  // empty first line in release that the demo test fills with "DEMO".
  EXPECT_EQ(c->swFwVersion, Utf16FromUtf8("SW: 0.1.0\nFW: " + fw));
  EXPECT_EQ(c->swVersion, u"\n0.1.0");
  EXPECT_EQ(c->hwVersion, Utf16FromUtf8("FW: " + fw));
  EXPECT_EQ(c->hwVersionColour, CaptionColour::Normal);
  EXPECT_TRUE(c->notSupported.empty());
  EXPECT_EQ(c->pageName, TextById(ui.Model(kQ420).PageTextId(0)));
  // One device: nothing to switch to.
  EXPECT_FALSE(c->deviceSwitchEnabled);
  EXPECT_TRUE(c->lightSyncEnabled);

  // A second plugged model, once settled, gives the switch something to step to, so it turns on.
  ui.rig.set.Plug("V323");
  ui.rig.Settle(100);
  EXPECT_TRUE(MainCaptions(ui.Registry(), kRelease)->deviceSwitchEnabled);
}

TEST(MainCaptions, UnsupportedFirmwareWarnsInRed) {
  test::UiRig ui;
  // One above the maximum is outside the supported range, so the name and hardware captions both
  // take the warning colour and notSupported carries the text, while firmwareText still shows the
  // real version.
  const std::uint16_t version = FindModel("Q420")->maxFirmware + 1;
  ui.Plug("Q420", version);
  ui.Registry().CurrentIndex = kQ420;
  const auto c = MainCaptions(ui.Registry(), kRelease);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->deviceNameColour, CaptionColour::Warning);
  EXPECT_EQ(c->hwVersionColour, CaptionColour::Warning);
  EXPECT_EQ(c->notSupported, u"Unsupported firmware detected!");
  EXPECT_EQ(c->firmwareText, FormatVersion(version));
}

TEST(MainCaptions, DemoShowsVirtualDeviceUnlessAnUpdateRuns) {
  // Demo mode needs no Plug call: after settling, V323 can be made current and the switch is
  // already enabled.
  test::UiRig ui(/*demo=*/true);
  ui.rig.Settle(100);
  ui.Registry().CurrentIndex = kV323;
  auto c = MainCaptions(ui.Registry(), kDemo);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->firmwareText, "(Virtual Device)");
  EXPECT_EQ(c->swFwVersion, u"DEMO-SW: 0.1.0\nFW: (Virtual Device)");
  EXPECT_EQ(c->swVersion, u"DEMO\n0.1.0");
  EXPECT_EQ(c->hwVersion, u"FW: (Virtual Device)");
  EXPECT_TRUE(c->deviceSwitchEnabled);

  // The model waits for its device to come back from the loader.
  ui.rig.Env().update.running = true;
  // While an update runs the firmware text falls back to "---" even in demo, and the flag is
  // cleared again afterwards.
  EXPECT_EQ(MainCaptions(ui.Registry(), kDemo)->firmwareText, "---");
  ui.rig.Env().update.running = false;
}

TEST(MainCaptions, NoneWithoutACurrentModel) {
  test::UiRig ui;
  // Index 40 lies past every model the registry holds (the demo menu lists 19), so no captions are
  // returned.
  ui.Registry().CurrentIndex = 40;
  EXPECT_FALSE(MainCaptions(ui.Registry(), kRelease));
}

TEST(PageTabs, OnlyTheModelsPagesAreShown) {
  test::UiRig ui(/*demo=*/true);
  ui.rig.Settle(100);
  for (int i = 0; i < ui.Registry().ModelCount(); ++i) {
    const TClassDevice& model = ui.Model(i);
    const auto tabs = PageTabs(model);
    // Each model has four tab slots: the first PageCount() are visible with their page text and
    // the rest are hidden with an empty caption.
    for (int t = 0; t < 4; ++t) {
      const PageTab& tab = tabs[static_cast<std::size_t>(t)];
      EXPECT_EQ(tab.visible, t < model.PageCount()) << model.Model().code << " tab " << t;
      EXPECT_EQ(tab.caption, tab.visible ? TextById(model.PageTextId(t)) : WideText())
          << model.Model().code;
    }
  }
}

}  // namespace
}  // namespace velkor
