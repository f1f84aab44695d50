// V323 lighting: effects and the controls they allow, basic colours, the
// LED preview, and light synchronisation.
#include <gtest/gtest.h>

#include "core/registry/light_sync_all.h"
#include "v323_rig.h"

namespace velkor {
namespace {

using test::V323Rig;
namespace v323 = test::v323;

// Setting the effect replaces only the low bits of the effect byte, so bit 7 survives: 0x82 with
// effect 5 becomes 0x85. The new value is queued as a live send. Once it goes out, the device
// shows it as a preview, with bytes 51 and 52 carrying the preview mark, while its stored settings
// keep the old effect.
TEST(V323Lighting, EffectKeepsTheDeviceBitAndIsPreviewed) {
  V323Rig r;
  TMouseModel& m = r.model();
  // Bit 7 is set next to effect 2 so that the check below can see SetEffect keep it.
  r.block()[v323::kEffect] = 0x82;
  ASSERT_TRUE(m.SetEffect(5));
  EXPECT_EQ(r.block()[v323::kEffect], 0x85);
  EXPECT_TRUE(m.LiveSendPending());
  // Letting simulated time pass is what releases the pending live send to the device.
  r.rig.Settle(250);
  const Bytes shown = r.dev->ShownSettings();
  EXPECT_EQ(shown[v323::kEffect], 0x85);
  EXPECT_EQ(shown[51], feature::kLivePreviewMark);
  EXPECT_EQ(shown[52], feature::kLivePreviewMark);
  EXPECT_EQ(r.deviceSettings()[v323::kEffect], 2);  // previewed, not stored

  // The V323 accepts effects 0 to 7 only, so 8 is refused and the block keeps its byte.
  EXPECT_FALSE(m.SetEffect(8));
  EXPECT_EQ(r.block()[v323::kEffect], 0x85);
}

// Each effect decides whether speed and colour can be adjusted. Brightness and the preview stay
// allowed for every effect while lighting is on, and switching lighting off disables all four
// controls.
TEST(V323Lighting, ControlsFollowTheEffect) {
  V323Rig r(/*plug=*/false);
  TMouseModel& m = r.model();
  // Resetting the unplugged rig's current profile to defaults gives every case the same starting
  // block.
  m.Profiles().Default(m.CurrentProfile);
  struct Case {
    int effect;
    bool speed, colour;
  };
  const Case cases[] = {{0, false, true}, {1, true, true},  {2, true, false},  {3, true, false},
                        {4, true, true},  {5, true, false}, {6, false, false}, {7, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    ASSERT_TRUE(m.SetEffect(c.effect));
    const auto controls = m.Controls();
    EXPECT_EQ(controls.speed, c.speed);
    EXPECT_EQ(controls.colour, c.colour);
    EXPECT_TRUE(controls.brightness);
    EXPECT_TRUE(controls.preview);
  }
  ASSERT_TRUE(m.SetField(MouseField::LightingOn, 0));
  const auto off = m.Controls();
  EXPECT_FALSE(off.speed || off.brightness || off.colour || off.preview);
}

// Selecting a basic colour stores its index as a 32-bit little-endian value and copies that slot
// into the lighting colour. Editing the colour then writes both the selected slot and block bytes
// 6 to 8, and only that slot changes. Slot indexes stop before 7.
TEST(V323Lighting, BasicColoursAndTheColourEditMoveTogether) {
  V323Rig r(/*plug=*/false);
  TMouseModel& m = r.model();
  m.Profiles().Default(m.CurrentProfile);
  ASSERT_TRUE(m.SelectBasicColour(1));
  EXPECT_EQ(*readU32le(r.host(), v323::kBasicIndex), 1u);
  EXPECT_EQ(m.Colour(), (RgbColour{255, 127, 0}));
  ASSERT_TRUE(m.SetColour({1, 2, 3}));
  // Slot 1 sits 4 bytes after the table start, so each basic colour takes 4 bytes with red in the
  // low byte: {1, 2, 3} reads back as 0x030201.
  EXPECT_EQ(*readU32le(r.host(), v323::kBasicColours + 4), 0x030201u);
  EXPECT_EQ(Bytes(r.block().begin() + 6, r.block().begin() + 9), (Bytes{1, 2, 3}));
  EXPECT_EQ(m.BasicColour(0), (RgbColour{255, 0, 0}));  // the others stay
  EXPECT_TRUE(m.LiveSendPending());
  EXPECT_FALSE(m.SelectBasicColour(7));
}

// The preview reads its colours back from the device rather than recomputing them. With a fixed
// colour, both zones carry that colour, and brightness 1 maps to opacity 80.
TEST(V323Lighting, LedPreviewShowsWhatTheDeviceShows) {
  V323Rig r;
  TMouseModel& m = r.model();
  ASSERT_TRUE(m.SetEffect(0));
  ASSERT_TRUE(m.SetColour({10, 20, 30}));
  ASSERT_TRUE(m.SetField(MouseField::Brightness, 1));
  r.rig.Settle(250);  // the live send refreshes the preview
  EXPECT_TRUE(m.Leds().fromDevice);
  EXPECT_EQ(m.Leds().zones[0], (RgbColour{10, 20, 30}));
  EXPECT_EQ(m.Leds().zones[1], (RgbColour{10, 20, 30}));
  EXPECT_EQ(m.Leds().opacity, 80);

  // The DPI effect shows the current level's colour (level 2: green).
  ASSERT_TRUE(m.SetEffect(6));
  // The DPI effect colours the LEDs by the selected level, so changing the level alone changes the
  // preview.
  ASSERT_TRUE(m.SelectDpiLevel(2));
  r.rig.Settle(250);
  EXPECT_EQ(m.Leds().zones[0], (RgbColour{0, 255, 0}));

  // Lighting off: dark.
  ASSERT_TRUE(m.SetField(MouseField::LightingOn, 0));
  r.rig.Settle(250);
  EXPECT_EQ(m.Leds().zones[1], (RgbColour{}));

  // A report that cannot be read paints both zones green.
  r.dev->RefuseFeature(feature::kLedColours);
  m.PageShown(1);
  EXPECT_FALSE(m.Leds().fromDevice);
  EXPECT_EQ(m.Leds().zones[0], (RgbColour{0, 255, 0}));
  EXPECT_EQ(m.Leds().zones[1], (RgbColour{0, 255, 0}));
}

// Showing the window starts the preview and hiding it stops it. While running, the gate decides
// whether it polls at all: with the gate closed, 350 ms pass without a feature read, and once it
// opens, at least three reads follow in the same time.
TEST(V323Lighting, LedPreviewRunsOnlyWhileShownAndAllowed) {
  V323Rig r;
  TMouseModel& m = r.model();
  bool allowed = false;
  m.ledPreviewGate = [&] { return allowed; };
  EXPECT_FALSE(m.LedPreviewRunning());
  m.OnWindowShow(true);
  EXPECT_TRUE(m.LedPreviewRunning());
  r.rig.Settle(250);  // the profile selection's live send
  // The counters are cleared after the profile's live send, so only the preview's own reads are
  // counted.
  r.dev->ResetCounters();
  r.rig.Settle(350);
  EXPECT_EQ(r.dev->Counters().featureGets, 0u);
  allowed = true;
  r.rig.Settle(350);
  EXPECT_GE(r.dev->Counters().featureGets, 3u);
  m.OnWindowShow(false);
  EXPECT_FALSE(m.LedPreviewRunning());
}

// A light-sync record overwrites colour, effect, speed and brightness in the current block, and
// bit 7 of the effect byte survives. Record effects map to device codes 0→0, 1→1, 2→3, 3→4, and
// the unlisted 9 also gives 4. Leaving synchronisation restores the block saved before the first
// record, and it does so only once.
TEST(V323LightSync, RecordIsPreviewedAndTheProfileComesBack) {
  V323Rig r;
  TMouseModel& m = r.model();
  r.block()[v323::kEffect] = 0x80 | 5;
  const Bytes own(r.block().begin(), r.block().end());
  struct Case {
    std::uint8_t effect;
    std::uint8_t code;  // bits 0..6 afterwards
  };
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 3}, Case{3, 4}, Case{9, 4}}) {
    SCOPED_TRACE(int(c.effect));
    LightSyncRecord record;
    record.Effect = c.effect;
    // The packed colour's low byte is red, so the block receives bytes 0x11, 0x22, 0x33 in that
    // order.
    record.Color = 0x00332211;  // red 0x11, green 0x22, blue 0x33
    record.Speed = 1;
    record.Brightness = 2;
    m.ApplyLightSync(&record, false, true);
    EXPECT_EQ(Bytes(r.block().begin() + 6, r.block().begin() + 9), (Bytes{0x11, 0x22, 0x33}));
    EXPECT_EQ(r.block()[v323::kEffect], 0x80 | c.code);
    EXPECT_EQ(r.block()[v323::kSpeed], 1);
    EXPECT_EQ(r.block()[v323::kBrightness], 2);
  }
  r.rig.Settle(250);
  EXPECT_EQ(r.dev->ShownSettings()[v323::kColour], 0x11);
  // Applying a record asks the lighting page to refresh, so it is the last refresh requested.
  EXPECT_EQ(r.refreshes.back(), TMouseModel::kLightingPage);

  // Leaving synchronisation brings the profile's own block back, once.
  m.ApplyLightSync(nullptr, false, false);
  EXPECT_TRUE(std::equal(own.begin(), own.end(), r.block().begin()));
  r.rig.Settle(250);
  EXPECT_EQ(r.dev->ShownSettings()[v323::kEffect], 0x85);
  // Brightness is changed after the restore, so the second leave call can show that no saved block
  // is applied again.
  r.block()[v323::kBrightness] = 0;
  m.ApplyLightSync(nullptr, false, false);
  EXPECT_EQ(r.block()[v323::kBrightness], 0);
}

// Confirming a record with keep set makes it stay. Leaving synchronisation afterwards keeps its
// effect 0 and its red colour, 0x000000FF unpacking to {255, 0, 0}, instead of restoring the
// profile.
TEST(V323LightSync, KeepMakesTheRecordStay) {
  V323Rig r;
  TMouseModel& m = r.model();
  LightSyncRecord record;
  record.Effect = 0;
  record.Color = 0x000000FF;
  m.ApplyLightSync(&record, false, true);  // preview
  m.ApplyLightSync(&record, true, false);  // confirmed
  m.ApplyLightSync(nullptr, false, false);
  EXPECT_EQ(r.block()[v323::kEffect], 0);
  EXPECT_EQ(Bytes(r.block().begin() + 6, r.block().begin() + 9), (Bytes{255, 0, 0}));
}

// ApplyLightSyncAll passes the record only to devices whose category is in DeviceMask. A mask with
// just the keyboard category makes the mouse leave synchronisation, so its own block comes back.
TEST(V323LightSync, MiceOutsideTheMaskLeaveSynchronisation) {
  V323Rig r;
  const Bytes own(r.block().begin(), r.block().end());
  LightSyncRecord record;
  record.Color = 0x00FFFFFF;
  record.DeviceMask = kCategoryMouse;
  ApplyLightSyncAll(*r.rig.registry, &record, false, true, -1);
  EXPECT_EQ(r.block()[v323::kColour + 2], 0xFF);
  record.DeviceMask = kCategoryKeyboard;
  ApplyLightSyncAll(*r.rig.registry, &record, false, true, -1);
  EXPECT_TRUE(std::equal(own.begin(), own.end(), r.block().begin()));
}

}  // namespace
}  // namespace velkor
