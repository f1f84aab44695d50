// Lighting, game-mode and rollover edits of a bound Q420: where each lands
// in the profile, and that the keyboard shows it live without storing it.
#include <gtest/gtest.h>

#include "q420_rig.h"
#include "support/fake_pages.h"

namespace velkor {
namespace {

using namespace test::q420;

TEST(Q420Lighting, EditsAreShownLiveButNotStored) {
  test::Q420Rig r;
  TKeyboardModel& m = r.model();
  const Bytes stored = r.deviceBytes(0, kBlockALength);
  m.Profiles().SettingsBlock(m.CurrentProfile)[kLightingOn] = 0;
  r.dev->ClearCommandLog();

  ASSERT_TRUE(m.SetBrightness(2));
  ASSERT_TRUE(m.SetGameMode(true));
  ASSERT_TRUE(m.SetGameOption(kBlockAltTab, true));
  ASSERT_TRUE(m.SetGameOption(kBlockAltF4, true));
  ASSERT_TRUE(m.SetGameOption(kBlockAltTab, false));
  ASSERT_TRUE(m.SetAllKeyRollover(false));
  EXPECT_FALSE(m.SetBrightness(5));
  EXPECT_FALSE(m.SetBrightness(0));
  EXPECT_TRUE(r.dev->CommandLog().empty());  // one deferred upload for all of them
  r.rig.Settle(150);

  EXPECT_EQ(r.commands(Command::LiveBegin), 1u);
  EXPECT_EQ(r.commands(Command::LiveEnd), 1u);
  const Bytes shown = r.dev->ShownSettings();
  EXPECT_EQ(shown[kGameMode], 1);
  EXPECT_EQ(shown[kGameOptions], kBlockAltF4);
  EXPECT_EQ(shown[kBrightness], 2);
  EXPECT_EQ(shown[kLightingOn], 1);
  EXPECT_EQ(shown[kRollover], 0);
  EXPECT_TRUE(Sealed(shown, kBlockSeed));
  EXPECT_EQ(r.deviceBytes(0, kBlockALength), stored);
  EXPECT_EQ(r.dev->Commits(), 0u);
  EXPECT_TRUE(m.LiveChangesSent());
}

// Per effect: where its selected colour and its speed live (offsets in the
// profile image), or that it has none.
TEST(Q420Lighting, EffectParametersLandWhereTheEffectKeepsThem) {
  struct Case {
    int effect;
    int colours;        // entries of its list
    std::size_t list;   // image offset of the list (0: none)
    std::size_t index;  // image offset of the colour index
    std::size_t speed;  // image offset of the speed (0: none)
  };
  constexpr int slot = 2;
  const Case cases[] = {
      {0, 7, kBlockA + 56, kBlockA + kPairs, kBlockA + kPairs + 1},
      {2, 7, kBlockA + 98, kBlockA + kPairs + 4, 0},
      {4, 0, 0, 0, kBlockA + kPairs + 9},
      {7, 2, kBlockA + kTwoColours, kBlockA + kPairs + 14, 0},
      {8, 7, kCustomizeColours + 21 * slot, kCustomizePairs + 2 * slot, 0},
      {15, 7, kBlockA + 245, kBlockA + kPairs + 30, kBlockA + kPairs + 31},
      {20, 0, 0, 0, kBlockA + kPairs + 41},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    test::Q420Rig r;
    TKeyboardModel& m = r.model();
    ASSERT_TRUE(m.SelectSlot(slot));
    ASSERT_TRUE(m.SetCurrentEffect(c.effect));
    EXPECT_EQ(r.image()[kBlockA + kSlotEffects + slot], c.effect);
    const LightingControls controls = m.Controls();
    EXPECT_EQ(controls.colours, c.colours);
    EXPECT_EQ(controls.speed, c.speed != 0);
    EXPECT_EQ(controls.keys, c.effect == 8);

    const Rgb colour{0x21, 0x43, 0x65};
    EXPECT_EQ(m.SetColourIndex(1), c.colours != 0);
    EXPECT_EQ(m.SetSelectedColour(colour), c.colours != 0);
    if (c.colours != 0) {
      EXPECT_EQ(r.image()[c.index], 1);
      EXPECT_EQ(Bytes(r.image().begin() + c.list + 3, r.image().begin() + c.list + 6),
                (Bytes{0x21, 0x43, 0x65}));
      EXPECT_EQ(m.SelectedColour(), colour);
      EXPECT_EQ(m.ColourList().size(), static_cast<std::size_t>(c.colours));
    }
    EXPECT_EQ(m.SetSpeed(1), c.speed != 0);
    if (c.speed != 0) {
      EXPECT_EQ(r.image()[c.speed], 1);
      EXPECT_EQ(m.Speed(), 1);
    } else {
      EXPECT_FALSE(m.Speed());
    }
    EXPECT_FALSE(m.SetSpeed(4));
  }
}

TEST(Q420Lighting, OutOfRangeEditsChangeNothing) {
  test::Q420Rig r;
  TKeyboardModel& m = r.model();
  const Bytes before(r.image().begin(), r.image().end());
  EXPECT_FALSE(m.SelectSlot(4));
  EXPECT_FALSE(m.SetCurrentEffect(21));
  EXPECT_FALSE(m.SetRepeatDelay(4));
  EXPECT_FALSE(m.SetRepeatSpeed(32));
  EXPECT_EQ(Bytes(r.image().begin(), r.image().end()), before);
  EXPECT_EQ(m.DirtyMask(), 0);
}

TEST(Q420Lighting, KeyElementsFollowTheCustomizeEffectOnTheLightingPage) {
  test::Q420Rig r;
  TKeyboardModel& m = r.model();
  for (auto& page : m.Pages) page = std::make_unique<test::FakePage>();
  m.ShowPage(1);
  ASSERT_TRUE(m.SelectSlot(2));
  ASSERT_TRUE(m.SetCurrentEffect(8));
  EXPECT_TRUE(m.KeyElementsEnabled());
  ASSERT_TRUE(m.SetCurrentEffect(2));
  EXPECT_FALSE(m.KeyElementsEnabled());
  ASSERT_TRUE(m.SetCurrentEffect(8));
  m.ShowPage(2);  // the assignment page
  EXPECT_FALSE(m.KeyElementsEnabled());
}

}  // namespace
}  // namespace velkor
