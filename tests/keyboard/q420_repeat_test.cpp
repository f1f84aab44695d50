// The desktop's key repeat that Q420 profiles carry: the slider captions,
// and when the desktop is told (and told to keep it).
#include <gtest/gtest.h>

#include "core/keyboard/keyboard_repeat.h"
#include "core/texts/text_tables.h"
#include "q420_rig.h"

namespace velkor {
namespace {

using Writes = std::vector<std::string>;

TEST(Q420Repeat, Captions) {
  const struct {
    int delay;
    const char* delayText;
    int speed;
    const char* speedText;
  } cases[] = {
      {3, "...1.00 Sec.", 0, "...2.50 T/S."},
      {0, "...0.25 Sec.", 31, "...30.00 T/S."},
      {1, "...0.50 Sec.", 15, "...15.81 T/S."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RepeatDelayValueText(c.delay), c.delayText);
    EXPECT_EQ(RepeatSpeedValueText(c.speed), c.speedText);
  }
  Texts().setLanguageSetting(kEnglish);
  Texts().ChooseTextList(kEnglish);
  EXPECT_EQ(Utf8FromUtf16(RepeatDelayCaption(3)), "Repeat Delay...1.00 Sec.");
  EXPECT_EQ(Utf8FromUtf16(RepeatSpeedCaption(0)), "Repeat Speed...2.50 T/S.");
}

TEST(Q420Repeat, BindingAppliesTheActiveProfileForGood) {
  test::Q420Rig r(/*plug=*/false);
  r.desktop.delay = 2;
  r.desktop.speed = 31;  // already right: left alone
  r.Plug(r.rig.set.Create("Q420"));
  EXPECT_EQ(r.desktop.writes, (Writes{"delay=1 persist"}));
}

TEST(Q420Repeat, SlidersTryValuesApplyKeepsThemRevertRestores) {
  test::Q420Rig r;
  TKeyboardModel& m = r.model();
  r.desktop.writes.clear();

  ASSERT_TRUE(m.SetRepeatDelay(3));
  ASSERT_TRUE(m.SetRepeatSpeed(0));
  ASSERT_TRUE(m.SetRepeatSpeed(0));  // unchanged: not written again
  EXPECT_EQ(r.desktop.writes, (Writes{"delay=3", "speed=0"}));
  EXPECT_EQ(m.AppliedRepeatDelay(), 1);

  // CANCEL returns the desktop to the values last applied.
  r.desktop.writes.clear();
  m.Revert(false);
  EXPECT_EQ(r.desktop.writes, (Writes{"delay=1", "speed=31"}));
  EXPECT_EQ(m.RepeatDelay(), 1);

  // APPLY keeps the profile's values; a later CANCEL returns to them.
  ASSERT_TRUE(m.SetRepeatDelay(0));
  r.desktop.delay = 2;  // changed elsewhere meanwhile
  r.desktop.writes.clear();
  m.Apply(true);
  EXPECT_EQ(r.desktop.writes, (Writes{"delay=0 persist"}));
  EXPECT_EQ(m.AppliedRepeatDelay(), 0);
  ASSERT_TRUE(m.SetRepeatDelay(2));
  r.desktop.writes.clear();
  m.Revert(false);
  EXPECT_EQ(r.desktop.writes, (Writes{"delay=0"}));
}

TEST(Q420Repeat, NothingIsWrittenUnlessAttachedAndEnabled) {
  {
    test::Q420Rig r(/*plug=*/false);
    ASSERT_TRUE(r.model().SetRepeatDelay(3));
    r.model().Revert(false);
    EXPECT_TRUE(r.desktop.writes.empty());
  }
  test::Q420Rig r(/*plug=*/false);
  const ModelInfo& info = *FindModel("Q420");
  const UsbIdPair id = r.rig.ids.Of(info).id;
  r.desktop.delay = 3;
  r.Plug(std::make_shared<sim::VirtualModelDevice>(info, id.vendorId, id.productId, 0x0200));
  ASSERT_TRUE(r.model().IsAttached());
  ASSERT_FALSE(r.model().Enabled);
  ASSERT_TRUE(r.model().SetRepeatDelay(0));
  EXPECT_TRUE(r.desktop.writes.empty());
}

}  // namespace
}  // namespace velkor
