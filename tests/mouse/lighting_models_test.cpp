// Lighting of the mice besides V323: V430's own effects with their layer
// colours, user colour sets and direction; light synchronisation mapped to
// each model's effects; the wheel device without lighting.
#include <gtest/gtest.h>

#include "core/lighting/light_sync.h"
#include "mouse_rig.h"

namespace velkor {
namespace {

using test::MouseRig;

TEST(V430Lighting, FourteenEffectsInMenuOrder) {
  MouseRig r("V430", /*plug=*/false);
  const auto effects = r.model().Effects();
  const int texts[] = {118, 301, 303, 302, 128, 127, 125, 249, 309, 308, 304, 305, 306, 307};
  ASSERT_EQ(effects.size(), std::size(texts));
  for (std::size_t i = 0; i < effects.size(); ++i) {
    EXPECT_EQ(effects[i].textId, texts[i]) << i;
    EXPECT_EQ(effects[i].code, i);
  }
}

TEST(V430Lighting, ControlsFollowTheEffect) {
  MouseRig r("V430", /*plug=*/false);
  TMouseModel& m = r.model();
  m.Profiles().Load(-1);
  struct Case {
    int effect;
    bool colour, layers, speed, direction, brightness;
    int userSet;
  };
  const Case cases[] = {
      {0, false, false, false, false, false, -1},  // OFF
      {1, false, false, true, true, true, -1},     // Rainbow Wave
      {3, false, true, true, true, true, -1},      // Meteor
      {5, true, false, false, false, true, -1},    // All light
      {9, false, true, true, false, true, -1},     // Pulse
      {10, false, false, false, false, true, 0},   // Custom Static
      {13, false, false, true, true, true, 3},     // Condensed Wave
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    ASSERT_TRUE(m.SetEffect(c.effect));
    const auto k = m.Controls();
    EXPECT_EQ(k.colour, c.colour);
    EXPECT_EQ(k.layers, c.layers);
    EXPECT_EQ(k.speed, c.speed);
    EXPECT_EQ(k.direction, c.direction);
    EXPECT_EQ(k.brightness, c.brightness);
    EXPECT_EQ(k.userSet, c.userSet);
    EXPECT_TRUE(k.preview);
  }
  EXPECT_FALSE(m.SetEffect(14));
}

TEST(V430Lighting, LayerAndUserColoursArePreviewedAndStored) {
  MouseRig r("V430");
  TMouseModel& m = r.model();
  const MouseSettingsLayout& s = r.tables().settings;
  ASSERT_TRUE(m.HasEffectColours());
  EXPECT_EQ(m.ForegroundColour(), (RgbColour{255, 0, 0}));
  EXPECT_EQ(m.BackgroundColour(), (RgbColour{0, 0, 255}));
  EXPECT_EQ(m.UserColour(3, 8), (RgbColour{0, 255, 255}));

  ASSERT_TRUE(m.SetEffect(3));  // Meteor: foreground over background
  ASSERT_TRUE(m.SetForegroundColour({1, 2, 3}));
  ASSERT_TRUE(m.SetBackgroundColour({4, 5, 6}));
  ASSERT_TRUE(m.SetField(MouseField::Direction, 1));
  EXPECT_FALSE(m.SetField(MouseField::Direction, 2));
  EXPECT_TRUE(m.LiveSendPending());
  r.rig.Settle(250);
  Bytes shown = r.dev->ShownSettings();
  ASSERT_EQ(shown.size(), 301u);
  EXPECT_EQ(Bytes(shown.begin() + 51, shown.begin() + 57), (Bytes{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(shown[s.direction], 1);
  EXPECT_EQ(m.Leds().zones[0], (RgbColour{1, 2, 3}));
  EXPECT_EQ(m.Leds().zones[1], (RgbColour{4, 5, 6}));

  ASSERT_TRUE(m.SetEffect(12));  // 2-Layer Wave shows user set 3
  ASSERT_TRUE(m.SetUserColour(2, 0, {7, 8, 9}));
  ASSERT_TRUE(m.SetUserColour(2, 8, {10, 11, 12}));
  EXPECT_FALSE(m.SetUserColour(4, 0, {}));
  EXPECT_FALSE(m.SetUserColour(0, 16, {}));
  r.rig.Settle(250);
  EXPECT_EQ(m.Leds().zones[0], (RgbColour{7, 8, 9}));
  EXPECT_EQ(m.Leds().zones[1], (RgbColour{10, 11, 12}));
  const auto colourIn = [&](const Bytes& block) {
    const auto at = static_cast<long>(s.userColours + 3 * (2 * 16 + 8));
    return Bytes(block.begin() + at, block.begin() + at + 3);
  };
  EXPECT_EQ(colourIn(r.dev->ShownSettings()), (Bytes{10, 11, 12}));
  EXPECT_EQ(colourIn(r.deviceSettings()), (Bytes{0, 255, 255}));  // previewed, not stored
  m.Apply(true);
  EXPECT_EQ(colourIn(r.deviceSettings()), (Bytes{10, 11, 12}));

  ASSERT_TRUE(m.SetEffect(0));  // OFF
  r.rig.Settle(250);
  EXPECT_EQ(m.Leds().zones[0], (RgbColour{}));
}

TEST(MouseLighting, ModelsWithoutEffectColoursAnswerNothing) {
  MouseRig r("V540", /*plug=*/false);
  TMouseModel& m = r.model();
  m.Profiles().Load(-1);
  EXPECT_FALSE(m.HasEffectColours());
  EXPECT_FALSE(m.SetForegroundColour({1, 1, 1}));
  EXPECT_FALSE(m.SetUserColour(0, 0, {1, 1, 1}));
  EXPECT_FALSE(m.SetField(MouseField::Direction, 1));
  EXPECT_EQ(m.Field(MouseField::Direction), -1);
  ASSERT_TRUE(m.SetColour({9, 9, 9}));
  EXPECT_EQ(m.Colour(), (RgbColour{9, 9, 9}));
  EXPECT_EQ(r.block()[r.tables().settings.colour], 9);
}

TEST(MouseLightSync, EffectsMapToEachModelsCodes) {
  struct Case {
    const char* code;
    std::array<int, 4> codes;  // All light, Breathe, Colorful cycle, Light trails
  };
  for (const Case& c : {Case{"V430", {5, 4, 2, 6}}, Case{"V100", {0, 1, 2, 3}},
                        Case{"V540", {0, 1, 3, 4}}, Case{"V210", {0, 1, 3, 4}}}) {
    SCOPED_TRACE(c.code);
    MouseRig r(c.code);
    TMouseModel& m = r.model();
    const MouseSettingsLayout& s = r.tables().settings;
    const Bytes own(r.block().begin(), r.block().end());
    for (std::uint8_t effect = 0; effect < 4; ++effect) {
      LightSyncRecord record;
      record.Effect = effect;
      record.Color = 0x00030201;
      record.Speed = 2;
      record.Brightness = 1;
      m.ApplyLightSync(&record, false, true);
      EXPECT_EQ(m.Effect(), c.codes[effect]);
      EXPECT_EQ(m.Colour(), (RgbColour{1, 2, 3}));
      EXPECT_EQ(r.block()[s.effectSpeed], 2);
      EXPECT_EQ(r.block()[s.brightness], 1);
    }
    m.ApplyLightSync(nullptr, false, false);
    EXPECT_TRUE(std::equal(own.begin(), own.end(), r.block().begin()));
  }
}

TEST(WheelDevice, HasNoLightingAndLeavesTheDesktopAlone) {
  MouseRig r("V650", /*plug=*/false);
  r.desktop.acceleration = true;
  r.desktop.pointerSpeed = 3;
  r.dev = r.rig.set.Plug("V650");
  r.rig.Settle();
  TMouseModel& m = r.model();
  ASSERT_TRUE(m.IsAttached());
  EXPECT_TRUE(r.desktop.writes.empty());
  m.Apply(true);
  EXPECT_TRUE(r.desktop.writes.empty());

  EXPECT_FALSE(m.HasLighting());
  EXPECT_TRUE(m.Effects().empty());
  EXPECT_FALSE(m.SetEffect(0));
  EXPECT_FALSE(m.Controls().preview);
  const Bytes before(r.block().begin(), r.block().end());
  LightSyncRecord record;
  m.ApplyLightSync(&record, true, true);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), r.block().begin()));
  EXPECT_EQ(m.PageTable().size(), 1u);
  EXPECT_EQ(m.DeviceCategory(), 0x200);
}

TEST(WheelDevice, ButtonsNeedNoLeftClick) {
  MouseRig r("V650", /*plug=*/false);
  TMouseModel& m = r.model();
  m.Profiles().Load(-1);
  using C = TMouseModel::AssignCheck;
  EXPECT_EQ(m.CheckAssign(0), C::Allowed);
  EXPECT_EQ(m.CheckAssign(15), C::Allowed);
  EXPECT_FALSE(m.OffersShiftFunction());
  EXPECT_TRUE(m.OffersWheelFunctions());
  // Button 2's FN layer is slot 3: "Paste".
  EXPECT_EQ(m.ButtonFunction(9, -1)[record_layout::kMacroHeaderSize + record_layout::kTextId], 40);
  // A mouse still keeps one left click.
  MouseRig mouse("V100", /*plug=*/false);
  mouse.model().Profiles().Load(-1);
  EXPECT_EQ(mouse.model().CheckAssign(0), C::NeedsLeftClick);
}

}  // namespace
}  // namespace velkor
