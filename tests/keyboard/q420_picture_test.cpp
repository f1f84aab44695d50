// The keyboard picture of a bound Q420: LEDs of the key positions, painting
// keys of the "Customize" layer, and the LED preview.
#include <gtest/gtest.h>

#include "core/keyboard/keyboard_picture.h"
#include "q420_rig.h"

namespace velkor {
namespace {

using namespace test::q420;

constexpr Rgb kBlack{}, kBlue{0, 0, 255}, kGreen{0, 255, 0};

// A keyboard whose LED map or geometry report can be changed.
class OddKeyboard : public sim::VirtualModelDevice {
 public:
  using VirtualModelDevice::VirtualModelDevice;
  int unmappedKey = -1;     // this key position reports no LED
  bool noGeometry = false;  // the LED geometry report fails

 protected:
  bool OnGetFeature(MutableByteView report) override {
    if (noGeometry && report[0] == feature::kLedGeometry) return false;
    const bool ok = VirtualModelDevice::OnGetFeature(report);
    if (ok && report[0] == feature::kLedMap && unmappedKey >= 0)
      report[1 + static_cast<std::size_t>(unmappedKey)] = 0;
    return ok;
  }
};

std::shared_ptr<OddKeyboard> MakeOdd(test::Q420Rig& r) {
  const ModelInfo& info = *FindModel("Q420");
  const UsbIdPair id = r.rig.ids.Of(info).id;
  return std::make_shared<OddKeyboard>(info, id.vendorId, id.productId, 0x0100);
}

Rgb LayerColour(ByteView image, int slot, int position, TKeyboardModel& m) {
  const LedPosition led = *m.LedOfKey(position);
  const std::size_t entry =
      static_cast<std::size_t>(led.row) * 18 + static_cast<std::size_t>(led.column);
  const std::size_t at = kBlockB + static_cast<std::size_t>(slot) * kLayer + entry;
  return {image[at], image[at + kLeds], image[at + 2 * kLeds]};
}

TEST(Q420Picture, DefaultCustomizeLayerShowsWasdBlueOnly) {
  test::Q420Rig r;
  TKeyboardModel& m = r.model();
  ASSERT_TRUE(m.Geometry().valid);
  EXPECT_EQ(m.LedOfKey(kW)->row, 2);
  EXPECT_EQ(m.LedOfKey(kW)->column, 2);
  ASSERT_TRUE(m.SelectSlot(1));  // slot 1 shows "Customize"
  r.rig.Settle(150);
  m.RefreshLedPreview();
  const KeyboardPreview p = m.Preview();
  ASSERT_TRUE(p.valid);
  int lit = 0;
  for (int k = 0; k < kKeyPositions; ++k) {
    if (!p.keys[static_cast<std::size_t>(k)]) continue;
    const bool wasd = k == kW || k == kA || k == kS || k == kD;
    EXPECT_EQ(*p.keys[static_cast<std::size_t>(k)], wasd ? kBlue : kBlack)
        << KeyPositionNames()[static_cast<std::size_t>(k)];
    lit += wasd;
  }
  EXPECT_EQ(lit, 4);
  EXPECT_EQ(p.keyOpacity, 120);  // brightness 4
}

TEST(Q420Picture, ClicksPaintTheCurrentLayerAndGoUpLive) {
  test::Q420Rig r;
  TKeyboardModel& m = r.model();
  ASSERT_TRUE(m.SelectSlot(1));
  r.rig.Settle(150);

  // A lit key goes dark, a dark one takes the selected "Customize" colour
  // (colour 4 of slot 1's list, green).
  ASSERT_TRUE(m.ClickKey(kW, false));
  EXPECT_EQ(LayerColour(r.image(), 1, kW, m), kBlack);
  ASSERT_TRUE(m.ClickKey(kW, false));
  EXPECT_EQ(LayerColour(r.image(), 1, kW, m), kGreen);
  EXPECT_EQ(m.DirtyMask() & TKeyboardModel::DirtyLayer(1), TKeyboardModel::DirtyLayer(1));
  r.rig.Settle(150);
  const Bytes shown = r.dev->ShownLayer(1);
  const std::size_t w = LedEntry(0x12);
  EXPECT_EQ(shown[w + kLeds], 255);
  EXPECT_EQ(shown[w + 2 * kLeds], 0);
  EXPECT_EQ(r.dev->Commits(), 0u);

  // Ctrl selects; a new colour recolours the selected keys only.
  ASSERT_TRUE(m.ClickKey(kQ, true));
  ASSERT_TRUE(m.ClickKey(kE, true));
  ASSERT_TRUE(m.ClickKey(kE, true));
  ASSERT_TRUE(m.ClickKey(kA, true));
  EXPECT_TRUE(m.KeySelected(kQ));
  EXPECT_FALSE(m.KeySelected(kE));
  const Rgb pink{250, 20, 147};
  ASSERT_TRUE(m.SetSelectedColour(pink));
  EXPECT_EQ(LayerColour(r.image(), 1, kQ, m), pink);
  EXPECT_EQ(LayerColour(r.image(), 1, kA, m), pink);
  EXPECT_EQ(LayerColour(r.image(), 1, kE, m), kBlack);
  EXPECT_EQ(LayerColour(r.image(), 1, kW, m), kGreen);
  EXPECT_EQ(LayerColour(r.image(), 0, kQ, m), kBlack);  // other slots' layers stay
  r.rig.Settle(150);
  m.RefreshLedPreview();
  EXPECT_EQ(m.Preview().keys[kQ], pink);

  // CANCEL drops the painting on the keyboard and in the profile.
  m.Revert(false);
  EXPECT_FALSE(r.dev->LiveShown());
  EXPECT_FALSE(m.KeySelected(kQ));
  EXPECT_EQ(LayerColour(r.image(), 1, kW, m), kBlue);
  EXPECT_EQ(LayerColour(r.image(), 1, kQ, m), kBlack);
}

TEST(Q420Picture, ClicksNeedCustomizeAndAKeyWithAnLed) {
  test::Q420Rig r(/*plug=*/false);
  auto dev = MakeOdd(r);
  dev->unmappedKey = kKey4;
  r.Plug(dev);
  TKeyboardModel& m = r.model();
  ASSERT_TRUE(m.Geometry().valid);
  EXPECT_FALSE(m.ClickKey(kW, false));  // slot 3 shows "Wave"
  ASSERT_TRUE(m.SelectSlot(1));
  r.rig.Settle(150);
  const Bytes before(r.image().begin(), r.image().end());
  EXPECT_FALSE(m.LedOfKey(kKey4));
  EXPECT_FALSE(m.ClickKey(kKey4, false));
  EXPECT_FALSE(m.ClickKey(kKey4, true));
  EXPECT_FALSE(m.KeySelected(kKey4));
  EXPECT_FALSE(m.ClickKey(kKeyPositions, false));
  EXPECT_EQ(Bytes(r.image().begin(), r.image().end()), before);
  EXPECT_EQ(m.DirtyMask(), 0);
}

TEST(Q420Picture, WithoutGeometryThePictureShowsNoColours) {
  test::Q420Rig r(/*plug=*/false);
  auto dev = MakeOdd(r);
  dev->noGeometry = true;
  r.Plug(dev);
  TKeyboardModel& m = r.model();
  ASSERT_TRUE(m.IsAttached());
  EXPECT_FALSE(m.Geometry().valid);
  ASSERT_TRUE(m.SelectSlot(1));
  m.RefreshLedPreview();
  EXPECT_FALSE(m.Preview().valid);
  EXPECT_FALSE(m.LedOfKey(kW));
  EXPECT_FALSE(m.ClickKey(kW, false));
}

TEST(Q420Picture, PreviewOpacityFollowsTheBrightness) {
  const struct {
    int brightness, key, indicator;
  } cases[] = {{0, 60, 80}, {1, 60, 80}, {2, 80, 80}, {3, 100, 100}, {4, 120, 120}, {9, 120, 120}};
  for (const auto& c : cases) {
    EXPECT_EQ(PreviewOpacity(c.brightness, false), c.key) << c.brightness;
    EXPECT_EQ(PreviewOpacity(c.brightness, true), c.indicator) << c.brightness;
  }
}

TEST(Q420Picture, PreviewPollsOnlyWhileAllowed) {
  test::Q420Rig r;
  TKeyboardModel& m = r.model();
  bool allowed = false;
  m.previewGate = [&] { return allowed; };
  r.dev->SetIndicatorColours({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  m.CheckPageIndex(1);
  ASSERT_TRUE(m.PreviewRunning());
  const auto gets = r.dev->Counters().featureGets;
  r.rig.Settle(200);
  EXPECT_EQ(r.dev->Counters().featureGets, gets);
  allowed = true;
  r.rig.Settle(200);
  EXPECT_GE(r.dev->Counters().featureGets, gets + 3);
  const KeyboardPreview p = m.Preview();
  ASSERT_TRUE(p.valid);
  EXPECT_EQ(p.indicators[0], (Rgb{1, 2, 3}));     // Num Lock
  EXPECT_EQ(p.indicators[3], (Rgb{10, 11, 12}));  // Win Lock
  EXPECT_EQ(IndicatorNames()[3], "STATE_LED_WIN_LOCK");
  m.Revert(true);
  EXPECT_FALSE(m.PreviewRunning());
  m.OnWindowShow(true);
  EXPECT_TRUE(m.PreviewRunning());
  m.OnWindowShow(false);
  EXPECT_FALSE(m.PreviewRunning());
}

}  // namespace
}  // namespace velkor
