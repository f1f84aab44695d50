// What the hot-plug scan tells the window, the tray and the other parts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/sim_rig.h"

namespace velkor {
namespace {

// Records each listener call as a short string, so tests can check with Has which notifications a
// scan sent. SelectDevice answers with `selectable`, which lets a test make selection fail.
// lightMask starts at -1 so that "never set" differs from a mask of 0.
struct Recorder : RegistryListener {
  std::vector<std::string> calls;
  int lightMask = -1;
  bool selectable = true;
  bool SelectDevice(int index, bool force) override {
    calls.push_back("select " + std::to_string(index) + (force ? " force" : ""));
    return selectable;
  }
  void NextDevice() override { calls.push_back("next"); }
  void ShowConfigWindow(bool show, bool force) override {
    calls.push_back(std::string("show ") + (show ? "1" : "0") + (force ? " force" : ""));
  }
  void CloseMainWindow() override { calls.push_back("close"); }
  void RefreshDeviceCaptions() override { calls.push_back("captions"); }
  void RefreshTray() override { calls.push_back("tray"); }
  void SetTrayNoDevice() override { calls.push_back("tray none"); }
  void RecheckUpdates() override { calls.push_back("updates"); }
  void SetLightSyncCategories(int mask) override { lightMask = mask; }
};

// The device layer with the recorder as the window's side of the registry.
struct RecordingRig {
  // Passing false leaves the layer unstarted; NothingHappensBeforeStartUpCompletes depends on
  // that.
  explicit RecordingRig(bool start = true) {
    if (start) layer->Start();
  }
  DeviceLayerOptions Options() {
    DeviceLayerOptions options;
    options.configFolder = dir.path() + "/";
    options.listener = &rec;
    return options;
  }
  test::TempDir dir;
  sim::VirtualHost host;
  sim::VirtualController hid{host};
  Recorder rec;
  // The members are built in declaration order. Options() runs here and reads dir and rec, so
  // those two must be declared above this line. registry and env are references into layer, so
  // they must come after it.
  std::unique_ptr<DeviceLayer> layer = DeviceLayer::Create(host, hid, Options(), nullptr);
  ModelRegistry& registry = layer->Registry();
  DeviceEnvironment& env = layer->Env();
  sim::SimulatedSet set{hid};
};

bool Has(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// The plugged V323 is expected to be selected at index 15 and shown with force. ShowOnFirstDevice
// ends up false, so a later first-device scan does not reopen the window.
TEST(HotPlugScan, FirstDeviceIsSelectedAndShownOnce) {
  RecordingRig rig;
  rig.set.Plug("V323");
  rig.host.Advance(50);
  EXPECT_TRUE(Has(rig.rec.calls, "select 15"));
  EXPECT_TRUE(Has(rig.rec.calls, "show 1 force"));
  EXPECT_TRUE(Has(rig.rec.calls, "tray"));
  EXPECT_TRUE(Has(rig.rec.calls, "updates"));
  EXPECT_EQ(rig.rec.lightMask, kCategoryMouse);
  EXPECT_FALSE(rig.registry.ShowOnFirstDevice);

  // A second device leaves the window where it is.
  rig.registry.CurrentIndex = 15;
  rig.rec.calls.clear();
  rig.set.Plug("Q420");
  rig.host.Advance(50);
  // Index 1 is the Q420 (see the host-function check below), so the second device is not selected.
  // The light mask now combines both categories.
  EXPECT_FALSE(Has(rig.rec.calls, "select 1"));
  EXPECT_TRUE(Has(rig.rec.calls, "captions"));
  EXPECT_EQ(rig.rec.lightMask, kCategoryMouse | kCategoryKeyboard);
}

TEST(HotPlugScan, HideKeepsTheWindowClosedOnTheFirstDevice) {
  RecordingRig rig;
  rig.registry.ShowOnFirstDevice = false;
  rig.set.Plug("Q420");
  rig.host.Advance(50);
  EXPECT_TRUE(Has(rig.rec.calls, "show 0 force"));
}

TEST(HotPlugScan, UnplugMovesOnThenHidesWhenNothingIsLeft) {
  RecordingRig rig;
  auto keyboard = rig.set.Plug("Q420");
  auto mouse = rig.set.Plug("V323");
  rig.host.Advance(50);
  // The current model is the keyboard that is about to be unplugged. With selection refused, the
  // scan is expected to fall back to NextDevice.
  rig.registry.CurrentIndex = 1;
  rig.rec.calls.clear();
  rig.rec.selectable = false;  // the shown model is gone
  keyboard->UnplugSelf();
  rig.host.Advance(20);
  EXPECT_TRUE(Has(rig.rec.calls, "select 1"));
  EXPECT_TRUE(Has(rig.rec.calls, "next"));
  EXPECT_EQ(rig.rec.lightMask, kCategoryMouse);

  rig.rec.calls.clear();
  mouse->UnplugSelf();
  rig.host.Advance(20);
  // Once nothing is attached, the tray is told there is no device, the window closes and the light
  // mask drops to 0.
  EXPECT_TRUE(Has(rig.rec.calls, "tray none"));
  EXPECT_TRUE(Has(rig.rec.calls, "close"));
  EXPECT_EQ(rig.rec.lightMask, 0);
}

TEST(HotPlugScan, NothingHappensBeforeStartUpCompletes) {
  RecordingRig rig(/*start=*/false);
  // The controller's events reach the registry, but start-up is not over.
  rig.registry.Connect();
  rig.set.Plug("Q420");
  rig.host.Advance(50);
  EXPECT_TRUE(rig.rec.calls.empty());
  EXPECT_FALSE(rig.registry.AnyAttached());
}

TEST(Registry, LookupsAndDeviceData) {
  RecordingRig rig;
  // The valid indices are 0 to 18, and out-of-range lookups on either side give nullptr. The
  // lower-case code still finds V650, at index 18.
  EXPECT_EQ(rig.registry.ModelCount(), 19);
  EXPECT_EQ(rig.registry.ModelAt(19), nullptr);
  EXPECT_EQ(rig.registry.ModelAt(-1), nullptr);
  EXPECT_EQ(rig.registry.ModelByCode("v650")->Model().index, 18);
  EXPECT_FALSE(rig.registry.IsAvailableAt(false, 19));
  // Host-function events reach the owning model's handler with its index.
  int seen_model = -1, seen_code = -1;
  rig.env.hostFunction = [&](int model, std::uint8_t code) {
    seen_model = model;
    seen_code = code;
  };
  auto dev = rig.set.Plug("Q420");
  rig.host.Advance(50);
  dev->SendHostKeyEvent(0x85);
  rig.host.Advance(5);
  // The host-key event from the plugged Q420 arrives with model index 1 and the code that was
  // sent.
  EXPECT_EQ(seen_model, 1);
  EXPECT_EQ(seen_code, 0x85);
}

}  // namespace
}  // namespace velkor
