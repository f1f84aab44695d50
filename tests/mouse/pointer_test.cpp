// The performance page's sliders and the pointer settings the desktop gets
// from a V323 profile.
#include <gtest/gtest.h>

#include "core/mouse/mouse_rules.h"
#include "v323_rig.h"

namespace velkor {
namespace {

using test::V323Rig;
namespace v323 = test::v323;

// Positions 0 to 3 map to codes 1, 2, 4 and 8, and any other position falls back to 1. In reverse,
// an unknown code such as 6 maps to position 1, while code 0 maps to 0.
TEST(MouseSliders, ReportRate) {
  const std::pair<int, int> positionCode[] = {{0, 1}, {1, 2}, {2, 4}, {3, 8}, {4, 1}, {-1, 1}};
  for (auto [position, code] : positionCode) EXPECT_EQ(ReportRateCode(position), code) << position;
  const std::pair<int, int> codePosition[] = {{1, 0}, {2, 1}, {4, 2}, {8, 3}, {6, 1}, {0, 0}};
  for (auto [code, position] : codePosition) EXPECT_EQ(ReportRatePosition(code), position) << code;
}

// The time is 200 + 70 × position ms, so 5 gives 550. The reverse floors (time − 200) / 70 and
// clamps it to 0 to 10: 339 gives 1, 340 gives 2, 899 gives 9 and 1500 gives 10.
TEST(MouseSliders, DoubleClickTime) {
  const std::pair<int, int> positionTime[] = {{0, 200}, {1, 270}, {5, 550}, {10, 900}};
  for (auto [position, time] : positionTime) {
    EXPECT_EQ(DoubleClickTimeOf(position), time);
    EXPECT_EQ(ClickPositionOf(time), position);
  }
  const std::pair<int, int> timePosition[] = {{100, 0}, {200, 0}, {339, 1},
                                              {340, 2}, {899, 9}, {1500, 10}};
  for (auto [time, position] : timePosition) EXPECT_EQ(ClickPositionOf(time), position) << time;
}

// Speed is 10 + 2 × position, clamped to 1 to 20, so −5 gives 1 rather than 0. The reverse floors
// (speed − 10) / 2, so 9 gives −1 and 19 gives 4.
TEST(MouseSliders, CursorSpeed) {
  const std::pair<int, int> positionSpeed[] = {{-5, 1}, {-4, 2}, {-1, 8},
                                               {0, 10}, {4, 18}, {5, 20}};
  for (auto [position, speed] : positionSpeed) {
    EXPECT_EQ(PointerSpeedOf(position), speed) << position;
    EXPECT_EQ(CursorSpeedPositionOf(speed), position) << speed;
  }
  EXPECT_EQ(PointerSpeedOf(-9), 1);
  EXPECT_EQ(PointerSpeedOf(9), 20);
  // Odd speeds set outside the program show at the step below.
  EXPECT_EQ(CursorSpeedPositionOf(11), 0);
  EXPECT_EQ(CursorSpeedPositionOf(9), -1);
  EXPECT_EQ(CursorSpeedPositionOf(19), 4);
}

// The setters change only the host profile and the block: nothing is live-sent, and the desktop is
// not touched until Apply. Out-of-range lift-off 3 and angle 5 are refused. Apply writes the
// device first, then acceleration, pointer speed and double-click time to the desktop, each
// persisted.
TEST(V323Pointer, SlidersEditTheProfileOnly) {
  V323Rig r;
  TMouseModel& m = r.model();
  r.desktop.writes.clear();
  m.SetReportRatePosition(3);
  m.SetClickPosition(10);
  m.SetCursorSpeedPosition(-5);
  m.SetAcceleration(true);
  ASSERT_TRUE(m.SetField(MouseField::LiftOff, 0));
  ASSERT_TRUE(m.SetField(MouseField::AngleSnapping, 4));
  ASSERT_TRUE(m.SetField(MouseField::SleepMode, 1));
  ASSERT_TRUE(m.SetField(MouseField::WakeUpMode, 1));
  ASSERT_TRUE(m.SetField(MouseField::ComboKey, 0));
  EXPECT_FALSE(m.SetField(MouseField::LiftOff, 3));
  EXPECT_FALSE(m.SetField(MouseField::AngleSnapping, 5));

  EXPECT_EQ(r.block()[v323::kRate], 8);
  EXPECT_EQ(r.block()[v323::kLiftOff], 0);
  EXPECT_EQ(r.block()[v323::kAngle], 4);
  EXPECT_EQ(r.block()[v323::kSleep], 1);
  EXPECT_EQ(r.block()[v323::kWake], 1);
  EXPECT_EQ(r.block()[v323::kCombo], 0);
  // The double-click time and pointer speed are kept as 32-bit little-endian values in the host
  // area.
  EXPECT_EQ(*readU32le(r.host(), v323::kDoubleClick), 900u);
  EXPECT_EQ(*readU32le(r.host(), v323::kPointerSpeed), 1u);
  EXPECT_EQ(r.host()[v323::kAcceleration], 1);
  // Nothing reaches the device or the desktop before Apply.
  EXPECT_FALSE(m.LiveSendPending());
  EXPECT_TRUE(r.desktop.writes.empty());
  EXPECT_EQ(r.deviceSettings()[v323::kRate], 1);

  m.Apply(true);
  EXPECT_EQ(r.deviceSettings()[v323::kRate], 8);
  EXPECT_EQ(r.desktop.writes,
            (std::vector<std::string>{"acceleration=1 persist", "pointer=1 persist",
                                      "doubleclick=900 persist"}));
}

// On attach, only values that differ from the desktop are written: 550 against the desktop's 500.
// A later Apply with everything matching writes nothing. A pointer speed of 21 (above 20) and a
// double-click time of 950 (above 900) are skipped even though they differ.
TEST(V323Pointer, DesktopGetsOnlyWhatDiffers) {
  V323Rig r(/*plug=*/false);
  r.desktop.doubleClick = 500;  // the profile says 550
  r.dev = r.rig.set.Plug("V323");
  r.rig.Settle();
  ASSERT_TRUE(r.model().IsAttached());
  EXPECT_EQ(r.desktop.writes, std::vector<std::string>{"doubleclick=550 persist"});

  r.desktop.writes.clear();
  r.model().Apply(true);
  EXPECT_TRUE(r.desktop.writes.empty());

  // Values outside the ranges are never written.
  writeU32le(r.host(), v323::kPointerSpeed, 21);
  writeU32le(r.host(), v323::kDoubleClick, 950);
  r.desktop.pointerSpeed = 3;
  r.model().Apply(true);
  EXPECT_TRUE(r.desktop.writes.empty());
}

// Host settings reach the desktop only from a bound and enabled model. Nothing is written with no
// device, and nothing is written from an attached model that stays disabled.
TEST(V323Pointer, NothingIsWrittenUnboundOrDisabled) {
  {
    V323Rig r(/*plug=*/false);
    r.desktop.doubleClick = 500;
    r.model().Profiles().Default(-1);
    // Defaults are loaded first, so a write here would come only from missing the bound check.
    r.model().ApplyHostSettings(0);  // not bound
    EXPECT_TRUE(r.desktop.writes.empty());
  }
  {
    V323Rig r(/*plug=*/false);
    r.desktop.doubleClick = 500;
    const ModelInfo& info = *FindModel("V323");
    const UsbIdPair id = r.rig.ids.Of(info).id;
    r.dev = std::make_shared<sim::VirtualModelDevice>(info, id.vendorId, id.productId, 0x0100);
    r.rig.hid.Plug(r.dev);  // firmware 1.00 is beyond what this program drives
    r.rig.Settle();
    ASSERT_TRUE(r.model().IsAttached());
    ASSERT_FALSE(r.model().Enabled);
    r.model().Apply(true);
    EXPECT_TRUE(r.desktop.writes.empty());
  }
}

}  // namespace
}  // namespace velkor
