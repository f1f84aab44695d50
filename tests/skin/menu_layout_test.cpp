// The menu rules without widgets: text colours, item sizes, where a popup
// opens; and the modal counter with its click guard.
#include "skin/menu_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "skin/modal_state.h"

namespace velkor {
namespace {

TEST(MenuLayout, TextColourFollowsTheItemsState) {
  const SkinMenuColours c;
  struct Case {
    bool enabled, highlighted, isDefault;
    SkinColour expected;
  };
  const Case cases[] = {
      {true, false, false, c.text},       {true, true, false, c.hot},
      {true, false, true, c.defaultText}, {true, true, true, c.hot},
      {false, false, false, c.disabled},  {false, true, false, c.disabled},  // stays grey
      {false, true, true, c.disabled},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.enabled << k.highlighted << k.isDefault);
    EXPECT_EQ(MenuItemTextColour(c, {k.enabled, k.highlighted, k.isDefault}), k.expected);
  }
  EXPECT_EQ(c.hot, 0x0000FFu);  // red in the low byte
}

TEST(MenuLayout, ItemSizes) {
  EXPECT_EQ(MenuItemHeight(true, 40), kMenuSeparatorHeight);
  EXPECT_EQ(MenuItemHeight(false, 10), kMenuMinItemHeight);  // small fonts keep 18 px
  EXPECT_EQ(MenuItemHeight(false, 14), 18);
  EXPECT_EQ(MenuItemHeight(false, 30), 34);
  EXPECT_EQ(MenuItemWidth(100), 147);
  EXPECT_EQ(MenuItemWidth(-5), 47);
}

TEST(MenuLayout, PopupPlacement) {
  const PixelRect screen{0, 0, 800, 600};
  const PixelRect element{100, 200, 300, 224};  // 200 x 24
  struct Case {
    const char* what;
    PixelRect element;
    int w, h;
    bool beside;
    PixelPoint at;
  };
  const std::vector<Case> cases = {
      {"below, one pixel in", element, 220, 150, false, {101, 224}},
      {"no room below: above the element", {100, 500, 300, 524}, 220, 150, false, {101, 350}},
      {"no room either way: bottom of the screen",
       {100, 100, 300, 124},
       220,
       550,
       false,
       {101, 50}},
      {"taller than the screen: top stays on it", element, 220, 900, false, {101, 0}},
      {"no room right: pushed left", {700, 200, 780, 224}, 220, 150, false, {580, 224}},
      {"beside, one pixel out", element, 220, 150, true, {301, 200}},
      {"beside, no room right: on the left", {600, 200, 700, 224}, 220, 150, true, {380, 200}},
      {"beside, no room below: pushed up", {100, 500, 300, 524}, 220, 150, true, {301, 450}},
      {"screen not at the origin", {1300, 200, 1400, 224}, 100, 100, false, {1301, 224}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PixelRect s = c.element.left >= 1280 ? PixelRect{1280, 0, 2560, 1024} : screen;
    EXPECT_EQ(PlacePopup(c.element, c.w, c.h, s, c.beside), c.at);
  }
}

TEST(ModalStateTest, CounterTellsTheListenerAboutTheFirstAndTheLast) {
  ModalState state;
  std::vector<bool> heard;
  state.SetListener([&](bool open) { heard.push_back(open); });
  state.Enter();
  state.Enter();
  EXPECT_EQ(state.Count(), 2);
  state.Leave();
  EXPECT_TRUE(state.AnyOpen());
  state.Leave();
  state.Leave();  // unmatched: stays at zero
  EXPECT_EQ(state.Count(), 0);
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST(ModalStateTest, ButtonHeldAcrossAClosingDialogIsIgnoredUntilReleased) {
  ModalState state;
  EXPECT_TRUE(state.ButtonHeld(true, false));  // no dialog yet: held counts
  { const ModalScope scope(state); }
  EXPECT_FALSE(state.ButtonHeld(true, false));  // the dialog's press
  EXPECT_FALSE(state.ButtonHeld(true, false));
  EXPECT_FALSE(state.ButtonHeld(false, false));  // released
  EXPECT_TRUE(state.ButtonHeld(true, false));

  // A press made after the dialog closed is the user's own.
  state.Enter();
  state.Leave();
  EXPECT_TRUE(state.ButtonHeld(true, true));
  EXPECT_TRUE(state.ButtonHeld(true, false));
}

}  // namespace
}  // namespace velkor
