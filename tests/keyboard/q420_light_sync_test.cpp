// A light-sync record applied to a bound Q420, and the keyboard's own
// lighting given back when it leaves the synchronisation.
#include <gtest/gtest.h>

#include "core/registry/light_sync_all.h"
#include "q420_rig.h"

namespace velkor {
namespace {

using namespace test::q420;

Bytes BlockA(test::Q420Rig& r) {
  MutableByteView a = r.image().subspan(kBlockA, kBlockALength);
  return Bytes(a.begin(), a.end());
}

TEST(Q420LightSync, RecordSetsTheCurrentSlotAndLeavingRestoresIt) {
  struct Case {
    std::uint8_t effect;  // light-sync effect
    int code;             // the keyboard's effect
    std::size_t colour;   // block offset of its first colour (0: none)
    std::size_t speed;    // block offset of its speed (0: none)
  };
  const Case cases[] = {
      {0, 2, 98, 0},            // All light
      {1, 3, 119, kPairs + 7},  // Breathe
      {2, 4, 0, kPairs + 9},    // Colorful cycle
      {3, 0, 56, kPairs + 1},   // Light trails
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.effect});
    test::Q420Rig r;
    TKeyboardModel& m = r.model();
    ASSERT_TRUE(m.SelectSlot(1));
    m.Profiles().SettingsBlock(m.CurrentProfile)[kLightingOn] = 0;
    r.rig.Settle(150);
    const Bytes own = BlockA(r);
    r.dev->ClearCommandLog();
    const int refreshes = r.refreshes;

    LightSyncRecord record;
    record.Effect = c.effect;
    record.Brightness = 1;
    record.Speed = 2;
    record.Color = 0x00332211;
    m.ApplyLightSync(&record, false, false);
    EXPECT_GT(r.refreshes, refreshes);
    EXPECT_EQ(r.commands(Command::LiveBegin), 1u);  // uploaded at once
    const Bytes a = BlockA(r);
    EXPECT_EQ(a[kSlotEffects + 1], c.code);
    EXPECT_EQ(a[kSlotEffects + 0], 0);  // other slots keep theirs
    EXPECT_EQ(a[kBrightness], 2);
    EXPECT_EQ(a[kLightingOn], 1);
    if (c.colour) {
      // The selected colour (index 0 by default) takes the record's colour.
      EXPECT_EQ(Bytes(a.begin() + c.colour, a.begin() + c.colour + 3), (Bytes{0x11, 0x22, 0x33}));
    }
    if (c.speed) {
      EXPECT_EQ(a[c.speed], 2);
    }
    EXPECT_EQ(r.dev->ShownSettings()[kSlotEffects + 1], c.code);

    m.ApplyLightSync(nullptr, false, false);
    EXPECT_EQ(BlockA(r), own);
    EXPECT_EQ(r.dev->ShownSettings()[kLightingOn], 0);
  }
}

TEST(Q420LightSync, PreviewsAreDeferredAndKeepMakesTheRecordTheKeyboardsOwn) {
  test::Q420Rig r;
  TKeyboardModel& m = r.model();
  const Bytes own = BlockA(r);
  r.dev->ClearCommandLog();

  LightSyncRecord record;
  record.Effect = 2;
  record.DeviceMask = 1;  // keyboards
  ASSERT_EQ(ApplyLightSyncAll(*r.rig.registry, &record, false, true, -1), 19);
  EXPECT_EQ(r.commands(Command::LiveBegin), 0u);  // a preview waits for the live timer
  r.rig.Settle(150);
  EXPECT_EQ(r.commands(Command::LiveBegin), 1u);
  EXPECT_EQ(r.dev->ShownSettings()[kSlotEffects + 3], 4);

  // A second preview does not replace the copy taken by the first.
  record.Effect = 0;
  m.ApplyLightSync(&record, false, true);
  // Outside the record's devices the keyboard leaves the preview.
  record.DeviceMask = 2;
  ApplyLightSyncAll(*r.rig.registry, &record, false, true, -1);
  EXPECT_EQ(BlockA(r), own);

  // Confirmed with keep: leaving afterwards has nothing to give back.
  record.DeviceMask = 1;
  m.ApplyLightSync(&record, true, false);
  const Bytes synced = BlockA(r);
  EXPECT_EQ(synced[kSlotEffects + 3], 2);
  m.ApplyLightSync(nullptr, false, false);
  EXPECT_EQ(BlockA(r), synced);
  EXPECT_EQ(r.dev->Commits(), 0u);  // shown, not stored
}

}  // namespace
}  // namespace velkor
