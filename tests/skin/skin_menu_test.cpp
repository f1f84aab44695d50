// Skinned popup menus on the offscreen platform:
// width and place beside the element, the fixed colours of frame,
// highlight, disabled and default items, separators, check marks, submenu
// arrows, per-item fonts and the open/close signal.
#include "skin/skin_menu.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <functional>
#include <vector>

#include "qt_support.h"

namespace velkor {
namespace {

using test::Grab;
using test::Shown;

// Pixels of the item's inside (its outline left out) that pass `match`.
int CountIn(const QImage& shot, const QRect& item, const std::function<bool(SkinColour)>& match) {
  int n = 0;
  const QRect inside = item.adjusted(1, 1, -1, -1);
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) n += match(Shown(shot, x, y)) ? 1 : 0;
  return n;
}
bool Reddish(SkinColour c) { return (c & 0xFF) > 150 && ((c >> 8) & 0xFF) < 90; }
bool Exactly(SkinColour c, SkinColour want) { return c == want; }

class SkinMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QFont font = menu.font();
    font.setPixelSize(20);  // large enough for solid text pixels
    menu.setFont(font);
    plain = menu.addAction(QStringLiteral("Plain"));
    off = menu.addAction(QStringLiteral("Off"));
    off->setEnabled(false);
    SkinMenu* sub = menu.AddSubmenu(QStringLiteral("More"));
    sub->addAction(QStringLiteral("Inside"));
    more = sub->menuAction();
    menu.addSeparator();
    checked = menu.addAction(QStringLiteral("Checked"));
    checked->setCheckable(true);
    checked->setChecked(true);
    chosen = menu.addAction(QStringLiteral("Chosen"));
    menu.setDefaultAction(chosen);
  }
  void TearDown() override { menu.hide(); }

  QApplication& app = test::App();
  SkinMenu menu;
  QAction *plain = nullptr, *off = nullptr, *more = nullptr, *checked = nullptr, *chosen = nullptr;
  const SkinMenuColours colours{};
};

TEST_F(SkinMenuTest, OpensBelowTheElementAtLeastAsWideAsIt) {
  menu.PopupFor(QRect(100, 200, 200, 24));
  EXPECT_GE(menu.width(), 200);
  EXPECT_EQ(menu.pos(), QPoint(101, 224));
  menu.hide();
  EXPECT_EQ(menu.minimumWidth(), 0);  // only for that opening

  // Near the bottom of the screen it opens above the element.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const int top = screen.y() + screen.height() - 40;
  menu.PopupFor(QRect(100, top, 200, 24));
  EXPECT_EQ(menu.pos().x(), 101);
  EXPECT_EQ(menu.pos().y() + menu.height(), top);
  menu.hide();

  // Beside the element, one pixel to its right.
  menu.PopupFor(QRect(100, 200, 40, 24), true);
  EXPECT_EQ(menu.pos(), QPoint(141, 200));
}

TEST_F(SkinMenuTest, DrawsFrameItemsAndHighlightInTheFixedColours) {
  menu.PopupFor(QRect(100, 100, 200, 24));
  menu.setActiveAction(plain);
  QImage shot = Grab(&menu);
  EXPECT_EQ(Shown(shot, 0, 0), colours.frame);
  EXPECT_EQ(Shown(shot, 1, 1), colours.back);

  const QRect hot = menu.actionGeometry(plain);
  EXPECT_EQ(hot.height(), MenuItemHeight(false, QFontMetrics(menu.font()).height()));
  EXPECT_EQ(Shown(shot, hot.left(), hot.top()), colours.selectFrame);
  EXPECT_EQ(Shown(shot, hot.left() + 2, hot.top() + 2), colours.selectFill);
  EXPECT_GT(CountIn(shot, hot, Reddish), 10);  // red text

  // Not highlighted: plain background, no red.
  const QRect chosenRect = menu.actionGeometry(chosen);
  EXPECT_EQ(Shown(shot, chosenRect.left() + 2, chosenRect.top() + 2), colours.back);
  EXPECT_EQ(CountIn(shot, chosenRect, Reddish), 0);
  // The default item in its own colour.
  EXPECT_GT(
      CountIn(shot, chosenRect, [&](SkinColour c) { return Exactly(c, colours.defaultText); }), 10);

  // A separator line across the middle, inset by one pixel.
  const QRect sep = menu.actionGeometry(menu.actions()[3]);
  EXPECT_EQ(sep.height(), kMenuSeparatorHeight);
  const int mid = sep.top() + sep.height() / 2;
  EXPECT_EQ(Shown(shot, sep.left(), mid), colours.back);
  EXPECT_EQ(Shown(shot, sep.left() + 1, mid), colours.frame);
  EXPECT_EQ(Shown(shot, sep.left() + 40, mid - 1), colours.back);

  // The submenu's arrow: its tip ten pixels from the right edge.
  const QRect sub = menu.actionGeometry(more);
  const int subMid = sub.top() + sub.height() / 2;
  const int tip = sub.left() + sub.width() - kMenuArrowInset;
  EXPECT_EQ(Shown(shot, tip - 1, subMid), colours.text);
  EXPECT_EQ(Shown(shot, tip + 2, subMid), colours.back);

  // The check mark near the left edge.
  const QRect check = menu.actionGeometry(checked);
  const int checkMid = check.top() + check.height() / 2;
  EXPECT_EQ(Shown(shot, check.left() + 8, checkMid + 1), colours.text);
  EXPECT_EQ(Shown(shot, check.left() + 8, check.top() + 1), colours.back);
}

TEST_F(SkinMenuTest, DisabledItemStaysGreyWhenHighlighted) {
  menu.PopupFor(QRect(100, 100, 200, 24));
  menu.setActiveAction(off);
  ASSERT_EQ(menu.activeAction(), off);
  const QImage shot = Grab(&menu);
  const QRect r = menu.actionGeometry(off);
  EXPECT_EQ(Shown(shot, r.left() + 2, r.top() + 2), colours.selectFill);
  EXPECT_EQ(CountIn(shot, r, Reddish), 0);
  EXPECT_GT(CountIn(shot, r, [&](SkinColour c) { return Exactly(c, colours.disabled); }), 10);
}

TEST_F(SkinMenuTest, EachItemInItsOwnFont) {
  // As the language menu: every language named in its own font.
  SkinMenu languages;
  QAction* small = languages.addAction(QStringLiteral("English"));
  QAction* large = languages.addAction(QStringLiteral("Deutsch"));
  QFont smallFont = languages.font(), largeFont = languages.font();
  smallFont.setPixelSize(10);
  largeFont.setPixelSize(32);
  small->setFont(smallFont);
  large->setFont(largeFont);
  languages.PopupFor(QRect(10, 10, 50, 20));
  const QRect s = languages.actionGeometry(small);
  const QRect l = languages.actionGeometry(large);
  EXPECT_EQ(s.height(), kMenuMinItemHeight);
  EXPECT_EQ(l.height(), QFontMetrics(largeFont).height() + kMenuTextPadding);

  // The ink of each caption is as tall as its font.
  const QImage shot = Grab(&languages);
  auto inkRows = [&](const QRect& r) {
    int rows = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
      bool ink = false;
      for (int x = r.left() + kMenuTextLeft; x < r.right() - kMenuTextRight; ++x)
        ink = ink || Shown(shot, x, y) != colours.back;
      rows += ink ? 1 : 0;
    }
    return rows;
  };
  EXPECT_LE(inkRows(s), 10);
  EXPECT_GE(inkRows(l), 18);
  languages.hide();
}

TEST_F(SkinMenuTest, TellsWhenItOpensAndCloses) {
  std::vector<bool> heard;
  QObject::connect(&menu, &SkinMenu::trackingChanged, [&](bool open) { heard.push_back(open); });
  menu.PopupFor(QRect(100, 100, 200, 24));
  EXPECT_EQ(heard, (std::vector<bool>{true}));
  menu.hide();
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
  // A plain show of the menu is not a tracked opening.
  menu.popup(QPoint(10, 10));
  menu.hide();
  EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
}  // namespace velkor
