// The assignment menu built from the core's table: every item in its place
// with its caption, and the items shown for a model.
#include "skin/assign_menu_builder.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/texts/text_tables.h"
#include "qt_support.h"
#include "support/sim_rig.h"

namespace velkor {
namespace {

using enum AssignItem;

class AssignMenuBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Texts().ChooseTextList(kEnglish);
    builder = std::make_unique<AssignMenuBuilder>(menu);
  }

  bool Visible(AssignItem id) const { return builder->Action(id)->isVisible(); }

  QApplication& app = test::App();
  SkinMenu menu;
  std::unique_ptr<AssignMenuBuilder> builder;
};

TEST_F(AssignMenuBuilderTest, EveryItemOfTheTableInItsPlace) {
  QList<QAction*> topLevel;
  for (const AssignMenuItem& item : AssignmentMenu()) {
    SCOPED_TRACE(std::string(item.name));
    QAction* action = builder->Action(item.id);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(AssignMenuBuilder::ItemOf(action), item.id);
    EXPECT_EQ(action->text(), QString::fromStdU16String(TextById(item.caption)));
    EXPECT_EQ(action->menu() != nullptr, !item.hasTemplate);  // submenus open, items assign
    EXPECT_EQ(action->isVisible(), item.designShown);
    if (item.parent) {
      QMenu* parent = builder->Action(*item.parent)->menu();
      ASSERT_NE(parent, nullptr);
      EXPECT_TRUE(parent->actions().contains(action));
      EXPECT_NE(qobject_cast<SkinMenu*>(parent), nullptr);  // drawn the same way
    } else {
      topLevel.push_back(action);
    }
  }
  EXPECT_EQ(menu.actions(), topLevel);  // the table's order
  EXPECT_EQ(AssignMenuBuilder::ItemOf(menu.addAction(QStringLiteral("foreign"))), std::nullopt);
  EXPECT_EQ(AssignMenuBuilder::ItemOf(nullptr), std::nullopt);

  const QString english = builder->Action(Copy)->text();
  Texts().ChooseTextList(kGerman);
  builder->ApplyTexts();
  EXPECT_EQ(builder->Action(Copy)->text(),
            QString::fromStdU16String(TextById(MenuItem(Copy).caption)));
  EXPECT_NE(builder->Action(Copy)->text(), english);
  Texts().ChooseTextList(kEnglish);
}

TEST_F(AssignMenuBuilderTest, ShowsWhatTheModelOffers) {
  test::SimRig rig;
  // The wheel: its own functions, no DPI and no mouse buttons.
  builder->ShowFor(&rig.Model("V650"));
  for (const AssignItem id : {WheelMode, Delete, ScreenShot}) EXPECT_TRUE(Visible(id));
  for (const AssignItem id : {Dpi, ReportRate, Shift, MouseBtnLeft, FireButton}) {
    EXPECT_FALSE(Visible(id));
  }

  // The same menu opened next for a mouse hides nothing the mouse offers.
  const TClassDevice& mouse = rig.Model("V323");
  builder->ShowFor(&mouse);
  for (const AssignItem id : {Dpi, ReportRate, MouseBtnLeft, MouseBtnRight, MouseBtnMid, MouseBtn4B,
                              MouseBtn5F, MouseBtnLDBClick, FireButton, MouseBtnRepeat}) {
    EXPECT_TRUE(Visible(id)) << MenuItem(id).name;
  }
  EXPECT_EQ(Visible(Shift), mouse.OffersShiftFunction());
  EXPECT_EQ(Visible(WheelMode), mouse.OffersWheelFunctions());
  for (const AssignMenuItem& item : AssignmentMenu()) {
    EXPECT_EQ(Visible(item.id), MenuVisibility(&mouse).Shown(item.id)) << item.name;
  }
}

}  // namespace
}  // namespace velkor
