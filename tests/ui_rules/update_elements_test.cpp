// The update notice on the main window.
#include "core/ui_rules/update_elements.h"

#include <gtest/gtest.h>

#include "ui_rules/ui_rig.h"

namespace velkor {
namespace {

TEST(UpdateElements, CountPicturesHintAndTheFirmwareButton) {
  test::UiRig ui;
  ui.rig.set.Plug("V323");
  ui.rig.Settle(100);
  TClassDevice& v323 = ui.Model(test::kV323);
  TClassDevice& q420 = ui.Model(test::kQ420);  // not plugged

  UpdateElements e = UpdateElementsFor(0, u"ignored", &q420);
  EXPECT_EQ(e.toolPictures[0], "Main_UpdateToolButton_normal.bmp");
  EXPECT_EQ(e.toolHint, u"Version update");
  EXPECT_TRUE(e.toolCaption.empty());
  EXPECT_FALSE(e.toolEnabled);
  EXPECT_FALSE(e.buttonVisible);
  EXPECT_EQ(e.buttonCaption, u"Firmware update");

  e = UpdateElementsFor(2, u"V323(Hex file, V: 1.05)", &q420);
  EXPECT_EQ(e.toolPictures[2], "Main_UpdateToolButton-1_down.bmp");
  EXPECT_EQ(e.toolCaption, u"2");
  EXPECT_EQ(e.toolHint, u"Version update\nV323(Hex file, V: 1.05)");
  EXPECT_TRUE(e.toolEnabled);

  v323.UpdatePending = false;
  e = UpdateElementsFor(0, {}, &v323);
  EXPECT_TRUE(e.toolEnabled);  // an attached model can always look
  EXPECT_FALSE(e.buttonVisible);
  v323.UpdatePending = true;
  EXPECT_TRUE(UpdateElementsFor(0, {}, &v323).buttonVisible);
  EXPECT_FALSE(UpdateElementsFor(0, {}, nullptr).toolEnabled);
}

// The hint offers each newly due device once, waits while the program is
// busy and gives up when nothing is due any more.
TEST(UpdateHint, OffersEachNewlyDueDeviceOnce) {
  UpdateHint hint;
  EXPECT_FALSE(hint.Noticed({}));
  EXPECT_EQ(hint.Fire(0, false, false), UpdateHintStep::Drop);

  ASSERT_TRUE(hint.Noticed({3}));
  EXPECT_EQ(hint.Fire(1, false, true), UpdateHintStep::Wait);
  EXPECT_EQ(hint.Fire(1, true, false), UpdateHintStep::Drop);   // the program is ending
  EXPECT_EQ(hint.Fire(0, false, false), UpdateHintStep::Drop);  // gone meanwhile
  EXPECT_EQ(hint.Fire(1, false, false), UpdateHintStep::Open);
  hint.Offered({3});
  EXPECT_FALSE(hint.Pending());
  EXPECT_EQ(hint.Fire(1, false, false), UpdateHintStep::Drop);

  // The same device again (every later check and refresh): no new offer.
  EXPECT_FALSE(hint.Noticed({3}));
  // A second device joins: offered, together with the first.
  EXPECT_TRUE(hint.Noticed({3, 7}));
  hint.Offered({3, 7});
  EXPECT_FALSE(hint.Noticed({3, 7}));

  // Unplugged (no longer due) and found due again: offered anew; the one
  // that stayed is not.
  EXPECT_FALSE(hint.Noticed({7}));
  EXPECT_TRUE(hint.Noticed({3, 7}));
  EXPECT_TRUE(hint.Pending());
}

// Opening the window by hand counts as the offer: the hint does not follow.
TEST(UpdateHint, WindowOpenedByHandIsTheOffer) {
  UpdateHint hint;
  ASSERT_TRUE(hint.Noticed({0, 1}));
  hint.Offered({0, 1});
  EXPECT_FALSE(hint.Noticed({0, 1}));
  EXPECT_FALSE(hint.Noticed({1}));
}

TEST(UpdateElements, DueModelsFollowTheirUpdateMark) {
  test::UiRig ui;
  EXPECT_TRUE(DueModels(ui.Registry()).empty());
  ui.Model(test::kV323).UpdatePending = true;
  ui.Model(test::kQ420).UpdatePending = true;
  EXPECT_EQ(DueModels(ui.Registry()), (std::vector<int>{test::kQ420, test::kV323}));
}

}  // namespace
}  // namespace velkor
