// The scroll bar rules without widgets: part rectangles and hit tests for
// chosen ranges, thumb drags with the snap-back area, steps, looks, the
// tracker's press repeat in virtual time, and the bar picture's cells,
// checks and three-slice thumb.
#include "skin/scroll_bar_rules.h"

#include <gtest/gtest.h>

#include <vector>

#include "scroll_bar_cells.h"
#include "sim/virtual_host.h"
#include "skin/scroll_bar_picture.h"
#include "support/temp_dir.h"

namespace velkor {
namespace {

const BarGeometry kVertical{{0, 0, 18, 200}, true, 18};  // track 18..182, 164 long
const BarGeometry kHorizontal{{0, 0, 100, 18}, false, 18};

PixelRect PartOf(const BarParts& parts, BarPart part) { return parts[static_cast<int>(part)]; }

TEST(ScrollBarRules, ThumbFollowsRangePageAndPosition) {
  struct Case {
    const char* what;
    BarGeometry bar;
    ScrollInfo info;
    PixelRect thumb;
  };
  const Case cases[] = {
      {"at the top", kVertical, {0, 49, 10, 0}, {0, 18, 18, 51}},
      {"half way", kVertical, {0, 49, 10, 20}, {0, 84, 18, 117}},
      {"at the end", kVertical, {0, 49, 10, 40}, {0, 149, 18, 182}},
      {"past the end is the end", kVertical, {0, 49, 10, 99}, {0, 149, 18, 182}},
      {"range within the page fills the track", kVertical, {0, 9, 10, 0}, {0, 18, 18, 182}},
      {"a long list keeps a grabbable thumb", kVertical, {0, 9999, 10, 0}, {0, 18, 18, 26}},
      {"arrows share a short bar", {{0, 0, 18, 20}, true, 18}, {0, 49, 10, 0}, {0, 10, 18, 10}},
      {"horizontal", kHorizontal, {0, 19, 10, 10}, {50, 0, 82, 18}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BarParts parts = PartRects(c.bar, c.info);
    EXPECT_EQ(PartOf(parts, BarPart::Thumb), c.thumb);
    // The five parts tile the bar in order.
    const auto start = [&](const PixelRect& r) { return c.bar.vertical ? r.top : r.left; };
    const auto end = [&](const PixelRect& r) { return c.bar.vertical ? r.bottom : r.right; };
    EXPECT_EQ(start(parts[0]), start(c.bar.rect));
    for (int i = 1; i < 5; ++i) EXPECT_EQ(start(parts[i]), end(parts[i - 1])) << i;
    EXPECT_EQ(end(parts[4]), end(c.bar.rect));
  }
}

TEST(ScrollBarRules, HitTestsArrowsTrackThenThumb) {
  const BarParts parts = PartRects(kVertical, {0, 49, 10, 20});  // thumb 84..117
  const std::pair<PixelPoint, BarPart> cases[] = {
      {{9, 5}, BarPart::FirstArrow},   {{9, 190}, BarPart::SecondArrow},
      {{9, 50}, BarPart::TrackBefore}, {{9, 150}, BarPart::TrackAfter},
      {{9, 100}, BarPart::Thumb},      {{18, 100}, BarPart::None},
      {{-1, 5}, BarPart::None},        {{9, 200}, BarPart::None},
  };
  for (const auto& [p, part] : cases) {
    EXPECT_EQ(HitPart(parts, kVertical, p), part) << p.x << "," << p.y;
  }
}

TEST(ScrollBarRules, ThumbDragTracksInsideTheAreaAndSnapsBackOutside) {
  // 131 free track pixels for 40 positions; the drag began at y 63, position 10.
  const ScrollInfo info{0, 49, 10, 10};
  const BarParts parts = PartRects(kVertical, info);
  const std::pair<PixelPoint, int> cases[] = {
      {{9, 96}, 20},    // 33 pixels down: 10 positions
      {{137, 96}, 20},  // 119 sideways: still tracking
      {{138, 96}, 10},  // 120 sideways: back where it began
      {{-121, 96}, 10},
      {{9, 229}, 40},  // beyond the end, within the margin: kept at the last position
      {{9, 230}, 10},
      {{9, -30}, 0},  // above the start: kept at the first position
      {{9, -31}, 10},
  };
  for (const auto& [p, pos] : cases) {
    EXPECT_EQ(ThumbDragPosition(kVertical, parts, info, 63, 10, p), pos) << p.x << "," << p.y;
  }
}

TEST(ScrollBarRules, StepsAndLooks) {
  const ScrollInfo info{0, 49, 10, 5};
  EXPECT_EQ(StepPosition(BarPart::FirstArrow, info), 4);
  EXPECT_EQ(StepPosition(BarPart::SecondArrow, info), 6);
  EXPECT_EQ(StepPosition(BarPart::TrackBefore, info), 0);
  EXPECT_EQ(StepPosition(BarPart::TrackAfter, info), 15);
  EXPECT_EQ(StepPosition(BarPart::SecondArrow, {0, 49, 10, 40}), 40);

  using B = BarPart;
  using L = BarLook;
  const std::tuple<B, B, bool, L> looks[] = {
      {B::None, B::Thumb, true, L::Normal},       {B::Thumb, B::Thumb, true, L::Pressed},
      {B::Thumb, B::Thumb, false, L::Hover},      {B::Thumb, B::FirstArrow, true, L::Normal},
      {B::Thumb, B::FirstArrow, false, L::Hover}, {B::Thumb, B::None, false, L::Hover},
  };
  for (const auto& [hot, pressed, down, look] : looks) {
    EXPECT_EQ(LookFor(hot, pressed, down), look) << int(hot) << " " << int(pressed) << " " << down;
  }
}

// A list seen through the tracker: it takes every request.
struct TrackedList {
  TrackedList() { tracker.SetGeometry(kVertical); }
  sim::VirtualHost host;
  ScrollInfo info{0, 49, 10, 0};
  std::vector<int> requests;
  int repaints = 0;
  ScrollBarTracker tracker{host,
                           {[this] { return info; },
                            [this](int pos) {
                              requests.push_back(pos);
                              info.pos = pos;
                            },
                            [this] { ++repaints; }}};
};

TEST(ScrollBarTracker, HoldingAnArrowStepsOnceThenOncePerTick) {
  TrackedList l;
  l.tracker.Press({9, 190});
  EXPECT_EQ(l.requests, std::vector<int>{1});
  EXPECT_EQ(l.tracker.Look(), BarLook::Pressed);
  l.host.Advance(kScrollRepeatMs - 1);
  EXPECT_EQ(l.info.pos, 1);
  l.host.Advance(1);
  EXPECT_EQ(l.info.pos, 2);
  l.host.Advance(kScrollRepeatMs);
  EXPECT_EQ(l.info.pos, 3);
  // Off the arrow with the button held: no steps, but coming back resumes.
  l.tracker.Move({9, 150}, true);
  l.host.Advance(4 * kScrollRepeatMs);
  EXPECT_EQ(l.info.pos, 3);
  l.tracker.Move({9, 190}, true);
  l.host.Advance(kScrollRepeatMs);
  EXPECT_EQ(l.info.pos, 4);
  l.tracker.Release({9, 190});
  EXPECT_FALSE(l.tracker.Repeating());
  l.host.Advance(10 * kScrollRepeatMs);
  EXPECT_EQ(l.requests, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(l.tracker.Look(), BarLook::Hover);
}

TEST(ScrollBarTracker, ThumbDragSnapsBackOutsideAndResumes) {
  TrackedList l;
  l.info.pos = 10;  // thumb 51..84
  l.tracker.Press({9, 63});
  EXPECT_TRUE(l.requests.empty());
  EXPECT_FALSE(l.tracker.Repeating());
  l.tracker.Move({9, 96}, true);
  l.tracker.Move({300, 96}, true);
  l.tracker.Move({9, 96}, true);
  l.tracker.Release({9, 96});
  EXPECT_EQ(l.requests, (std::vector<int>{20, 10, 20}));
  EXPECT_EQ(l.tracker.PressedPart(), BarPart::None);
}

TEST(ScrollBarTracker, RepaintsOnlyWhenTheLookChangesAndForgetsOnReset) {
  TrackedList l;
  l.tracker.Move({9, 5}, false);
  l.tracker.Move({10, 6}, false);
  EXPECT_EQ(l.repaints, 1);
  EXPECT_EQ(l.tracker.HotPart(), BarPart::FirstArrow);
  EXPECT_EQ(l.tracker.Look(), BarLook::Hover);
  l.tracker.Press({9, 5});
  ASSERT_TRUE(l.tracker.Repeating());
  l.tracker.Reset();
  EXPECT_FALSE(l.tracker.Repeating());
  EXPECT_EQ(l.tracker.HotPart(), BarPart::None);
  l.host.Advance(10 * kScrollRepeatMs);
  EXPECT_EQ(l.info.pos, 0);
}

TEST(ScrollBarPicture, CellsComeFromColumnAndStateRow) {
  const std::tuple<BarPart, bool, BarLook, PixelRect> cases[] = {
      {BarPart::FirstArrow, true, BarLook::Normal, {0, 0, 18, 18}},
      {BarPart::SecondArrow, true, BarLook::Hover, {18, 18, 36, 36}},
      {BarPart::TrackAfter, true, BarLook::Pressed, {54, 36, 72, 54}},
      {BarPart::Thumb, false, BarLook::Pressed, {108, 36, 126, 54}},
      {BarPart::TrackBefore, false, BarLook::Normal, {126, 0, 144, 18}},
  };
  for (const auto& [part, vertical, look, cell] : cases) {
    EXPECT_EQ(ScrollCell(part, vertical, look), cell) << int(part) << vertical << int(look);
  }
}

TEST(ScrollBarPicture, OnlyABmpOfTheFullGridIsUsed) {
  test::TempDir dir;
  const auto write = [&](const std::string& name, const Picture& p) {
    const std::string path = dir.path() + "/" + name;
    EXPECT_TRUE(SaveBitmapFile(path, p));
    return path;
  };
  const std::string good = write("ScrollBar.BMP", test::ScrollBarCells());
  const auto loaded = LoadScrollBarPicture(good);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->width, 144);
  EXPECT_EQ(LoadScrollBarPicture(good), loaded);  // one copy for every list
  EXPECT_EQ(LoadScrollBarPicture(write("narrow.bmp", test::ScrollBarCells(143, 54))), nullptr);
  EXPECT_EQ(LoadScrollBarPicture(write("low.bmp", test::ScrollBarCells(144, 53))), nullptr);
  EXPECT_EQ(LoadScrollBarPicture(write("bar.png", test::ScrollBarCells())), nullptr);
  EXPECT_EQ(LoadScrollBarPicture(dir.path() + "/missing.bmp"), nullptr);
}

TEST(ScrollBarPicture, DrawsPartsInTheirLooksAndLongThumbsInSlices) {
  const Picture cells = test::ScrollBarCells();
  Picture bar = *NewBitmap(18, 200);
  DrawScrollBar(bar, cells, kVertical, PartRects(kVertical, {0, 49, 10, 0}), BarPart::SecondArrow,
                BarLook::Pressed);
  EXPECT_EQ(bar.pixel(9, 5), test::CellColour(0, 0));
  EXPECT_EQ(bar.pixel(9, 190), test::CellColour(1, 2));
  EXPECT_EQ(bar.pixel(9, 100), test::CellColour(3, 0));
  // Thumb 18..51: four pixels of each end unstretched, the middle between.
  EXPECT_EQ(bar.pixel(9, 21), test::kThumbStart);
  EXPECT_EQ(bar.pixel(9, 22), test::CellColour(2, 0));
  EXPECT_EQ(bar.pixel(9, 46), test::CellColour(2, 0));
  EXPECT_EQ(bar.pixel(9, 47), test::kThumbEnd);

  Picture hbar = *NewBitmap(100, 18);
  DrawScrollBar(hbar, cells, kHorizontal, PartRects(kHorizontal, {0, 19, 10, 10}), BarPart::Thumb,
                BarLook::Hover);  // thumb 50..82
  EXPECT_EQ(hbar.pixel(53, 9), test::kThumbStart);
  EXPECT_EQ(hbar.pixel(54, 9), test::CellColour(6, 1));
  EXPECT_EQ(hbar.pixel(78, 9), test::kThumbEnd);
  EXPECT_EQ(hbar.pixel(5, 9), test::CellColour(4, 0));
}

}  // namespace
}  // namespace velkor
