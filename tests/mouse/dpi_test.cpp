// DPI levels of the V323: how many are in use, the level-count menu,
// choosing a level, and the DPI edits from typing to the device.
#include <gtest/gtest.h>

#include "core/mouse/mouse_rules.h"
#include "v323_rig.h"

namespace velkor {
namespace {

using test::V323Rig;
namespace v323 = test::v323;

struct EntryCase {
  const char* typed;
  const char* shown;  // while typing
  int stored;         // after Apply
};

TEST(V323Dpi, EditsAreCappedWhileTypingAndNormalisedOnApply) {
  V323Rig r;
  TMouseModel& m = r.model();
  const EntryCase cases[] = {
      {"99999", "19000", 19000},
      {"10", "10", 50},
      {"1234", "1234", 1250},
      {"1224", "1224", 1200},
      {"18990", "18990", 19000},
      {"abc", "abc", 50},
      {"", "", 50},
      {"-300", "-300", 50},
      {"19000", "19000", 19000},
      {"123456789012", "19000", 19000},
      {" +20000", "19000", 19000},
      {" 800 ", " 800 ", 800},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(m.EditDpiText(3, c.typed), c.shown);
    EXPECT_EQ(m.DpiText(3), c.shown);
    m.Apply(true);
    EXPECT_EQ(m.DpiText(3), std::to_string(c.stored));
    const std::size_t at = v323::LevelAt(3) + 1;
    EXPECT_EQ(*readU16le(r.block(), at), c.stored);
    EXPECT_EQ(*readU16le(r.deviceSettings(), at), c.stored);  // and the device has it
  }
}

TEST(V323Dpi, ShowingThePerformancePageNormalisesAndRefreshingDropsTyping) {
  V323Rig r;
  TMouseModel& m = r.model();
  m.EditDpiText(0, "1234");
  m.PageShown(0);
  EXPECT_EQ(m.DpiText(0), "1250");
  EXPECT_EQ(m.DpiValue(0), 1250);
  m.EditDpiText(0, "7000");
  m.SelectProfile(m.CurrentProfile);  // the pages show the profile again
  EXPECT_EQ(m.DpiText(0), "1250");
}

struct CountCase {
  unsigned enabled;  // bit k: level k on
  int current;
  int count;
};

TEST(V323Dpi, LevelsInUse) {
  V323Rig r(/*plug=*/false);
  TMouseModel& m = r.model();
  m.Profiles().Default(m.CurrentProfile);
  const CountCase cases[] = {
      {0b000111, 4, 5},  // a current level beyond the enabled ones still counts
      {0b011111, 1, 5}, {0b111111, 0, 6}, {0b000011, 1, 2}, {0b000001, 0, 2},
      {0b000111, 5, 6}, {0b100111, 0, 6}, {0b001111, 2, 4},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.enabled << " level " << c.current);
    for (int k = 0; k < 6; ++k) r.block()[v323::LevelAt(k)] = (c.enabled >> k) & 1;
    r.block()[v323::kLevel] = static_cast<std::uint8_t>(c.current);
    EXPECT_EQ(m.DpiLevelCount(), c.count);
  }
}

TEST(V323Dpi, LevelCountMenuMovesOnlyALevelBeyondIt) {
  V323Rig r;
  TMouseModel& m = r.model();
  ASSERT_FALSE(m.LiveSendPending());
  ASSERT_TRUE(m.SelectDpiLevel(4));
  EXPECT_EQ(r.block()[v323::kLevel], 4);
  EXPECT_TRUE(m.LiveSendPending());
  r.rig.Settle(250);

  ASSERT_TRUE(m.SetDpiLevelCount(3));
  for (int k = 0; k < 6; ++k) EXPECT_EQ(r.block()[v323::LevelAt(k)], k < 3 ? 1 : 0) << k;
  EXPECT_EQ(m.CurrentDpiLevel(), 2);
  EXPECT_TRUE(m.LiveSendPending());
  r.rig.Settle(250);
  EXPECT_EQ(r.dev->ShownSettings()[v323::kLevel], 2);

  ASSERT_TRUE(m.SetDpiLevelCount(5));
  EXPECT_EQ(m.CurrentDpiLevel(), 2);
  EXPECT_FALSE(m.LiveSendPending());
  EXPECT_EQ(m.DpiLevelCount(), 5);

  EXPECT_FALSE(m.SetDpiLevelCount(1));
  EXPECT_FALSE(m.SetDpiLevelCount(6));  // not a menu entry
  EXPECT_FALSE(m.SelectDpiLevel(6));
}

TEST(DpiEntryRule, RoundingUpTakesTheNextStep) {
  const DpiEntryRule up{50, 16000, 50, true}, nearest{50, 16000, 50, false};
  EXPECT_EQ(NormaliseDpi(101, up), 150);
  EXPECT_EQ(NormaliseDpi(101, nearest), 100);
  EXPECT_EQ(NormaliseDpi(16000, up), 16000);
}

}  // namespace
}  // namespace velkor
