// The owner-drawn list and its skinned scroll bars on the offscreen
// platform: lines on the page picture with the selection and hover
// washes, the skin's line height, and bars drawn from the picture's state
// rows that scroll the list by arrow repeat (virtual time) and thumb drag,
// stay inert while the list is disabled, and give way to the native bar
// when the picture is too small.
#include "skin/skin_list.h"

#include <gtest/gtest.h>

#include <memory>

#include "qt_support.h"
#include "scroll_bar_cells.h"
#include "sim/virtual_host.h"
#include "skin/skin_scroll_bar.h"
#include "support/temp_dir.h"

namespace velkor {
namespace {

// Fifty lines of 20 pixels need 1000 pixels, against a list 7 lines (140 pixels) tall, so the
// vertical bar is always needed.
constexpr int kLines = 50;
constexpr int kLineHeight = 20;

TEST(ListLines, SelectedLinesTakeTheLightBlueWash) {
  // Each pair is a colour before the wash and the colour expected after it; kBack becomes the
  // selection colour checked again in the list test.
  const std::pair<SkinColour, SkinColour> cases[] = {
      {test::Rgb(0, 0, 0), test::Rgb(54, 66, 78)},
      {test::Rgb(255, 255, 255), test::Rgb(225, 237, 250)},
      {test::kBack, test::Rgb(67, 82, 100)},
  };
  for (const auto& [before, after] : cases) {
    Picture p = test::Solid(4, 2, before);
    // The rectangle's right and bottom edges are exclusive: (1, 0) is washed while (0, 0) and (1,
    // 1) are not, so it covers x 1 to 2 on row 0.
    TintSelectedArea(p, {1, 0, 3, 1});
    // On failure the original colour is printed in hex.
    EXPECT_EQ(p.pixel(1, 0), after) << std::hex << before;
    EXPECT_EQ(p.pixel(0, 0), before);  // only inside the rectangle
    EXPECT_EQ(p.pixel(1, 1), before);
  }
}

TEST(ListLines, LineHeightComesFromTheSkin) {
  test::SkinMaker m(200, 100);
  m.Add("BUTTON_List_MacroName", 10, 10, 150, 80);
  // The height of the "<list name> ItemHeight" element, 22, sets the line height; its position
  // does not matter.
  m.Add("BUTTON_List_MacroName ItemHeight", 0, 0, 10, 22);
  const auto skin = m.Build();
  ASSERT_TRUE(skin);
  EXPECT_EQ(ItemHeightFromSkin(*skin, "BUTTON_List_MacroName"), 22);
  // A list with no such element falls back to kDefaultItemHeight.
  EXPECT_EQ(ItemHeightFromSkin(*skin, "BUTTON_List_Other"), kDefaultItemHeight);
}

class SkinListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    picturePath = dir.path() + "/ScrollBar.bmp";
    ASSERT_TRUE(SaveBitmapFile(picturePath, test::ScrollBarCells()));
    // A global setting, cleared again in TearDown so later tests start with no picture.
    SetScrollBarPicture(picturePath);
    form = std::make_unique<QWidget>();
    // Owned by the form through Qt's parent, so resetting the form deletes it; the host supplies
    // the virtual clock used for arrow repeat.
    list = new SkinList(form.get(), &host);
    list->setGeometry(0, 0, 200, 7 * kLineHeight);
    list->SetItemHeight(kLineHeight);
    // The page region is 200 by 140 pixels, the same as the list.
    list->SetBackground(test::Solid(300, 300, test::kBack), {20, 20, 220, 160});
    for (int i = 0; i < kLines; ++i) list->addItem(QStringLiteral("Line %1").arg(i));
    form->resize(240, 200);
    form->show();
    // Lets layout run so the bar's visibility is settled before it is checked.
    QApplication::processEvents();
    bar = qobject_cast<SkinScrollBar*>(list->verticalScrollBar());
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
  }
  void TearDown() override {
    // The form and its list go first, then the picture setting is cleared.
    form.reset();
    SetScrollBarPicture({});
  }
  SkinColour BarAt(int x, int y) { return test::Shown(test::Grab(bar), x, y); }
  // Row under (5, 5), the first line the list shows, giving the scroll position in lines.
  int TopLine() { return list->indexAt(QPoint(5, 5)).row(); }
  QPoint ThumbCentre() {
    // Part 2 of the bar's rectangles is the one the drag test presses as the thumb.
    const PixelRect t = PartRects(bar->Tracker().Geometry(), bar->Info())[2];
    return {(t.left + t.right) / 2, (t.top + t.bottom) / 2};
  }

  test::TempDir dir;
  std::string picturePath;
  sim::VirtualHost host;
  std::unique_ptr<QWidget> form;
  SkinList* list = nullptr;
  SkinScrollBar* bar = nullptr;
};

TEST_F(SkinListTest, LinesLieOnThePageWithSelectionAndHoverWashes) {
  EXPECT_EQ(list->visualItemRect(list->item(0)).height(), kLineHeight);
  list->setCurrentRow(1);
  // y = 2 * 20 + 5 = 45 lies in row 2, which spans 40 to 59.
  test::MouseMove(list->viewport(), 100, 2 * kLineHeight + 5);
  EXPECT_EQ(list->HoverRow(), 2);
  const QImage shot = test::Grab(list->viewport());
  // Right of the short texts, so pixels show only the background and washes.
  const int x = 150;  // clear of the short texts
  EXPECT_EQ(test::Shown(shot, x, 5), test::kBack);
  EXPECT_EQ(test::Shown(shot, x, kLineHeight + 5), test::Rgb(67, 82, 100));
  Picture washed = test::Solid(1, 1, test::kBack);
  HoverWashArea(washed, {0, 0, 1, 1});
  EXPECT_EQ(test::Shown(shot, x, 2 * kLineHeight + 5), washed.pixel(0, 0));
  // Scrolled, another line lies under the mouse: no line is washed until it moves.
  list->verticalScrollBar()->setValue(1);
  EXPECT_EQ(list->HoverRow(), -1);
}

TEST_F(SkinListTest, BarIsDrawnFromTheThreeStateRows) {
  EXPECT_EQ(bar->width(), kScrollCell);
  const int x = kScrollCell / 2;
  // CellColour's first index picks the part (0 top arrow, 1 bottom arrow, 3 track); the second
  // picks the state: 0 idle, 1 hovered, 2 pressed.
  EXPECT_EQ(BarAt(x, 5), test::CellColour(0, 0));
  EXPECT_EQ(BarAt(x, bar->height() - 5), test::CellColour(1, 0));
  test::MouseMove(bar, x, 5);
  EXPECT_EQ(BarAt(x, 5), test::CellColour(0, 1));
  test::SendMouse(bar, QEvent::MouseButtonPress, x, 5, true);
  EXPECT_EQ(BarAt(x, 5), test::CellColour(0, 2));
  test::SendMouse(bar, QEvent::MouseButtonRelease, x, 5, false);
  EXPECT_EQ(BarAt(x, 5), test::CellColour(0, 1));
  // Where both bars meet, the track colour instead of the platform's grey.
  const QColor corner = list->palette().color(QPalette::Window);
  EXPECT_EQ(test::Rgb(corner.red(), corner.green(), corner.blue()), test::CellColour(3, 0));
}

TEST_F(SkinListTest, HoldingTheDownArrowScrollsALineThenOnePerTick) {
  const int x = kScrollCell / 2, y = bar->height() - 5;
  test::SendMouse(bar, QEvent::MouseButtonPress, x, y, true);
  // The press scrolls one line at once, before any repeat.
  EXPECT_EQ(TopLine(), 1);
  // One millisecond short of the repeat delay nothing moves; at the delay, and after each further
  // period, one more line.
  host.Advance(kScrollRepeatMs - 1);
  EXPECT_EQ(TopLine(), 1);
  host.Advance(1);
  EXPECT_EQ(TopLine(), 2);
  host.Advance(kScrollRepeatMs);
  EXPECT_EQ(TopLine(), 3);
  test::SendMouse(bar, QEvent::MouseButtonRelease, x, y, false);
  // After release no further repeats happen, however long the clock runs.
  host.Advance(10 * kScrollRepeatMs);
  EXPECT_EQ(TopLine(), 3);
}

TEST_F(SkinListTest, ThumbDraggedFarSidewaysSnapsBackAndResumesOnReturn) {
  const QPoint t = ThumbCentre();
  test::SendMouse(bar, QEvent::MouseButtonPress, t.x(), t.y(), true);
  test::MouseMove(bar, t.x(), t.y() + 40, true);
  const int dragged = bar->value();
  EXPECT_GT(dragged, 5);
  EXPECT_EQ(TopLine(), dragged);
  // 200 pixels to the side is far enough that the thumb returns to its value before the drag, 0.
  test::MouseMove(bar, t.x() + 200, t.y() + 40, true);
  EXPECT_EQ(bar->value(), 0);
  EXPECT_EQ(TopLine(), 0);
  // Back within reach, the drag resumes at the value for the pointer's position.
  test::MouseMove(bar, t.x(), t.y() + 40, true);
  EXPECT_EQ(bar->value(), dragged);
  test::SendMouse(bar, QEvent::MouseButtonRelease, t.x(), t.y() + 40, false);
  EXPECT_EQ(bar->value(), dragged);
}

TEST_F(SkinListTest, DisabledListLeavesTheBarInert) {
  list->setEnabled(false);
  EXPECT_FALSE(bar->isEnabled());
  const int x = kScrollCell / 2, y = bar->height() - 5;
  test::MouseMove(bar, x, y);
  test::SendMouse(bar, QEvent::MouseButtonPress, x, y, true);
  // Five repeat periods pass with the button held, yet the value stays 0 and the arrow stays in
  // its idle cell.
  host.Advance(5 * kScrollRepeatMs);
  test::SendMouse(bar, QEvent::MouseButtonRelease, x, y, false);
  EXPECT_EQ(bar->value(), 0);
  EXPECT_EQ(BarAt(x, y), test::CellColour(1, 0));
}

TEST_F(SkinListTest, BarAppearsOnceTheListNeedsIt) {
  // With a single line nothing needs scrolling, so the bar is hidden.
  list->clear();
  list->addItem(QStringLiteral("only"));
  QApplication::processEvents();
  EXPECT_FALSE(bar->isVisible());
  for (int i = 0; i < kLines; ++i) list->addItem(QStringLiteral("more"));
  QApplication::processEvents();
  EXPECT_TRUE(bar->isVisible());
  // A line too long for the list ends in an ellipsis; no horizontal bar.
  list->addItem(QString(200, QLatin1Char('W')));
  QApplication::processEvents();
  EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
}

TEST(SkinListBars, BarLongerThanAnyPictureDrawsNothing) {
  test::App();
  SkinScrollBar bar(Qt::Vertical, std::make_shared<const Picture>(test::ScrollBarCells()));
  bar.setGeometry(0, 0, kScrollCell, kMaxPictureSide + 1);
  bar.setRange(0, 100);
  // A bar taller than kMaxPictureSide still grabs as an image instead of failing.
  EXPECT_FALSE(test::Grab(&bar).isNull());
}

TEST(SkinListBars, PictureTooSmallLeavesTheNativeBar) {
  test::App();
  test::TempDir dir;
  const std::string path = dir.path() + "/ScrollBar.bmp";
  ASSERT_TRUE(SaveBitmapFile(path, test::ScrollBarCells(143, 54)));
  SetScrollBarPicture(path);
  SkinList list;
  EXPECT_EQ(qobject_cast<SkinScrollBar*>(list.verticalScrollBar()), nullptr);
  // With the picture too small, the list keeps the platform's bar and the call reports false.
  EXPECT_FALSE(SkinListScrollBars(&list));
  SetScrollBarPicture({});
}

}  // namespace
}  // namespace velkor
