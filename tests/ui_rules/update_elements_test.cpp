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

}  // namespace
}  // namespace velkor
