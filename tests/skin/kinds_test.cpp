// Element kinds on the composite, without a display: slider fills and
// thumbs, percentage bars, swatches, the colour tint, spins, picture boxes,
// per-element picture sets and fitted captions. Pixels are compared at
// chosen points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "skin/skin.h"
#include "skin/skin_pixels.h"
#include "support/temp_dir.h"
#include "test_skins.h"

namespace velkor {
namespace {

using test::Rgb;
using test::SkinMaker;

SkinColour Px(const TSkin& s, int x, int y) { return s.Composite().pixel(x, y); }

TEST(SliderKind, FillWithoutThumbEndsAtThePositionsX) {
  SkinMaker m(200, 40);
  m.Add("S", 10, 10, 90, 12);  // track 10..100, no thumb pictures
  auto skin = m.Build();
  skin->SetTrackBar("S", 0, 3, 1, false, true, 0, 0, 0, 0, 0, false);
  TSkinButton& s = *skin->FindButton("S");
  EXPECT_FALSE(s.UseThumb);  // missing thumb picture: a fill slider
  EXPECT_EQ(s.ThumbPos.x, 10 + 30);
  skin->Redraw("S", false);
  EXPECT_EQ(Px(*skin, 10, 15), test::kDown);
  EXPECT_EQ(Px(*skin, 39, 15), test::kDown);
  EXPECT_EQ(Px(*skin, 40, 15), test::kNormal);
  EXPECT_EQ(Px(*skin, 99, 15), test::kNormal);

  // A disabled slider shows no fill unless asked to.
  skin->SetEnabled("S", false);
  EXPECT_EQ(Px(*skin, 20, 15), test::kNormal);
  skin->SetTrackBar("S", 0, 3, 2, false, false, 0, 0, 0, 0, 0, true);
  skin->Redraw("S", false);
  EXPECT_EQ(Px(*skin, 20, 15), test::kDown);
}

TEST(SliderKind, ThumbIsDrawnWithItsKeyColourLeftOut) {
  SkinMaker m(200, 60);
  m.Add("S", 20, 10, 101, 20);
  m.thumbs[0] = test::ThumbPicture(11, 20);
  auto skin = m.Build();
  skin->SetTrackBar("S", 0, 3, 3, true, true, 0, 0, 0, 0, 0, false);
  TSkinButton& s = *skin->FindButton("S");
  ASSERT_TRUE(s.UseThumb);
  // Reversed, at its maximum: the thumb sits at the left end.
  EXPECT_EQ(s.ThumbRect(), (PixelRect{20, 10, 31, 30}));
  skin->Redraw("S", false);
  EXPECT_EQ(Px(*skin, 25, 20), test::kThumbBody);
  // The key-coloured frame is left out: the fill up to the thumb's centre shows.
  EXPECT_EQ(Px(*skin, 20, 20), test::kDown);
  EXPECT_EQ(Px(*skin, 60, 20), test::kNormal);  // no fill beyond the thumb

  skin->SetTrackPos("S", 0);  // reversed minimum: right end, filled up to the thumb
  EXPECT_EQ(s.ThumbRect().right, 121);
  EXPECT_EQ(Px(*skin, 60, 20), test::kDown);
  EXPECT_EQ(Px(*skin, 115, 20), test::kThumbBody);
}

TEST(SliderKind, VerticalValueGrowsUpwardsAndMouseMapsBack) {
  SkinMaker m(60, 200);
  m.Add("V", 10, 10, 20, 110);
  m.thumbs[4] = test::ThumbPicture(20, 10);
  auto skin = m.Build();
  skin->SetTrackBar("V", 0, 10, 0, false, true, 0, 0, 0, 0, 0, false);
  TSkinButton& v = *skin->FindButton("V");
  ASSERT_TRUE(v.Vertical);
  EXPECT_EQ(v.ThumbPicture, 2);
  EXPECT_EQ(v.ThumbRect().bottom, 120);  // minimum at the bottom
  skin->SetTrackPos("V", 10);
  EXPECT_EQ(v.ThumbRect().top, 10);
  EXPECT_TRUE(v.TrackFromMouse(15, 115));
  EXPECT_EQ(v.Position, 0);
  EXPECT_TRUE(v.TrackFromMouse(15, 65));
  EXPECT_EQ(v.Position, 5);
  EXPECT_FALSE(v.TrackFromMouse(15, 64));
}

TEST(SliderKind, EmptyRangeHasNoThumb) {
  SkinMaker m(100, 40);
  m.Add("S", 0, 0, 50, 10);
  auto skin = m.Build();
  skin->SetTrackBar("S", 5, 5, 5, false, false, 0, 0, 0, 0, 0, false);
  EXPECT_TRUE(skin->FindButton("S")->ThumbRect().empty());
  EXPECT_FALSE(skin->FindButton("S")->TrackFromMouse(40, 5));
}

class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SkinMaker m(200, 200);
    m.Add("P", 0, 0, 100, 10);
    m.Add("V", 150, 0, 10, 100);
    skin = m.Build();
    skin->SetProgressBar("P", 0, 100, 0, 80, true, false);
    skin->SetProgressBar("V", 0, 100, 0, 80, false, false);
  }
  std::unique_ptr<TSkin> skin;
};

TEST_F(ProgressTest, CaptionAndFillFollowTheValue) {
  struct Case {
    int min, max, value;
    const char16_t* caption;
    int fillPercent;
  } cases[] = {
      {0, 100, 50, u"50%", 50},    {0, 100, -1, u"?", 0},  {0, 3, 1, u"33%", 34},
      {0, 100, 150, u"100%", 100}, {10, 10, 10, u"0%", 0}, {0, 100, 0, u"0%", 0},
  };
  TSkinButton& p = *skin->FindButton("P");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    skin->SetProgressRange("P", c.min, c.max, c.value);
    EXPECT_EQ(p.Caption, c.caption);
    EXPECT_EQ(p.ProgressFillPercent(), c.fillPercent);
    // The fill covers the left fillPercent of the 100-pixel bar.
    if (c.fillPercent > 0) {
      EXPECT_NE(Px(*skin, c.fillPercent - 1, 5), test::kNormal);
    }
    if (c.fillPercent < 100) {
      EXPECT_EQ(Px(*skin, c.fillPercent, 5), test::kNormal);
    }
  }
}

TEST_F(ProgressTest, ThresholdSwitchesTheFillPictureAbove) {
  skin->SetProgressPos("P", 80);
  EXPECT_EQ(Px(*skin, 10, 5), test::kDown);
  EXPECT_EQ(Px(*skin, 79, 5), test::kDown);
  skin->SetProgressPos("P", 81);
  EXPECT_EQ(Px(*skin, 10, 5), test::kOver);
  EXPECT_EQ(skin->FindButton("V")->Caption, u"");  // no text asked for
}

TEST_F(ProgressTest, TallBarFillsFromTheBottomOrTheTop) {
  skin->SetProgressPos("V", 30);
  EXPECT_EQ(Px(*skin, 155, 99), test::kDown);
  EXPECT_EQ(Px(*skin, 155, 70), test::kDown);
  EXPECT_EQ(Px(*skin, 155, 69), test::kNormal);
  skin->SetProgressBar("V", 0, 100, 30, 80, false, true);
  skin->Redraw("V", false);
  EXPECT_EQ(Px(*skin, 155, 0), test::kDown);
  EXPECT_EQ(Px(*skin, 155, 29), test::kDown);
  EXPECT_EQ(Px(*skin, 155, 30), test::kNormal);
}

TEST(SwatchKind, FillTintWhiteAndRainbow) {
  SkinMaker m(900, 60);
  m.Add("Fill", 0, 0, 20, 10, ",2,2,10,5");  // caption rectangle (2,2)-(12,7)
  m.Add("Tint", 30, 0, 20, 10);
  m.PaintAll({30, 0, 40, 10}, Rgb(235, 240, 250));
  m.Add("Rainbow", 60, 20, 768, 10);
  auto skin = m.Build();
  skin->SetColorButton("Fill", false);
  skin->SetButtonColor("Fill", Rgb(1, 2, 3), -1, true);
  EXPECT_EQ(Px(*skin, 5, 5), Rgb(1, 2, 3));
  EXPECT_EQ(Px(*skin, 15, 8), test::kNormal);  // outside the caption rectangle
  skin->SetButtonColor("Fill", kNoColour, -1, true);
  EXPECT_EQ(Px(*skin, 5, 5), test::kNormal);

  skin->SetColorButton("Tint", true);
  skin->SetButtonColor("Tint", Rgb(200, 0, 0), -1, true);
  EXPECT_EQ(Px(*skin, 35, 5), Rgb(200, 0, 0));  // near-white pixels take the colour
  EXPECT_EQ(Px(*skin, 45, 5), test::kNormal);   // others keep theirs

  skin->SetColorButton("Rainbow", false);
  skin->SetRainbow("Rainbow", true);
  // 768 pixels: one step per pixel inside each third, red -> blue -> green -> red.
  EXPECT_EQ(Px(*skin, 60, 20), Rgb(255, 0, 0));
  EXPECT_EQ(Px(*skin, 61, 20), Rgb(254, 0, 1));
  EXPECT_EQ(Px(*skin, 60 + 256, 20), Rgb(0, 0, 255));
  EXPECT_EQ(Px(*skin, 60 + 257, 20), Rgb(0, 1, 254));
  EXPECT_EQ(Px(*skin, 60 + 767, 20), Rgb(255, 0, 0));
  int largest = 0;
  for (int x = 61; x < 60 + 768; ++x) {
    const SkinColour a = Px(*skin, x - 1, 25), b = Px(*skin, x, 25);
    for (int ch = 0; ch < 3; ++ch) {
      const int d = std::abs(static_cast<int>((a >> (8 * ch)) & 0xFF) -
                             static_cast<int>((b >> (8 * ch)) & 0xFF));
      largest = std::max(largest, d);
    }
  }
  EXPECT_EQ(largest, 1);
  EXPECT_EQ(Px(*skin, 100, 29), Px(*skin, 100, 20));  // every row repeats the first
}

TEST(SwatchKind, TintWhiteFollowsTheLargestSlant) {
  // The largest right slant a skin file can give: the tinted area runs to
  // the picture's edge instead of wrapping round to nothing.
  SkinMaker m(100, 20);
  m.Add("Tint", 10, 0, 20, 10, ",0,2147483647");
  m.PaintAll({0, 0, 100, 20}, Rgb(235, 240, 250));
  auto skin = m.Build();
  skin->SetColorButton("Tint", true);
  skin->SetButtonColor("Tint", Rgb(200, 0, 0), -1, true);
  EXPECT_EQ(Px(*skin, 15, 5), Rgb(200, 0, 0));
  EXPECT_EQ(Px(*skin, 99, 5), Rgb(200, 0, 0));
}

TEST(TintKind, KeepsWhiteLegendsWithAndWithoutMask) {
  for (bool withMask : {true, false}) {
    SCOPED_TRACE(withMask);
    SkinMaker m(100, 60);
    m.Add("Key", 10, 10, 40, 40);
    m.PaintAll({10, 10, 50, 50}, Rgb(30, 30, 30));
    m.PaintAll({20, 20, 40, 40}, test::kWhite);  // the legend
    if (withMask) {
      Picture mask = test::Solid(100, 60, test::kWhite);
      test::Paint(mask, {10, 10, 30, 50}, Rgb(5, 5, 5));  // only the left half of the key
      test::Paint(mask, {20, 20, 40, 40}, test::kWhite);  // and never the legend
      m.colorMask = mask;
    }
    auto skin = m.Build();
    skin->SetColorMaskButton("Key", 255);
    skin->SetButtonColor("Key", Rgb(0, 160, 255), 255, true);
    const SkinColour tinted = Rgb(0, 159, 254);  // (255*c + 0*old) / 256
    EXPECT_EQ(Px(*skin, 12, 12), tinted);
    EXPECT_EQ(Px(*skin, 25, 25), test::kWhite);
    EXPECT_EQ(Px(*skin, 45, 12), withMask ? Rgb(30, 30, 30) : tinted);
    // Drawn even while hidden.
    skin->SetVisible("Key", false);
    EXPECT_EQ(Px(*skin, 12, 12), tinted);
  }
  // Alpha outside 0..255 means 100.
  Picture p = test::Solid(4, 4, Rgb(40, 40, 40));
  ColourTintArea(p, {0, 0, 4, 4}, Rgb(255, 255, 255), 999, nullptr);
  EXPECT_EQ(p.pixel(0, 0), Rgb((100 * 255 + 155 * 40) / 256, (100 * 255 + 155 * 40) / 256,
                               (100 * 255 + 155 * 40) / 256));
}

TEST(SpinKind, PartsAndPictures) {
  SkinMaker m(200, 60);
  m.Add("S", 10, 10, 80, 20);
  m.Add("C", 110, 10, 80, 20, ",110,10,50,20");
  auto skin = m.Build();
  skin->SetSpinButton("S", 1, 9, 12, true, {});
  skin->SetSpinButton("C", 1, 9, 4, false, u"four");
  const TSkinButton& s = *skin->FindButton("S");
  EXPECT_EQ(s.SpinValue, 9);  // clamped
  EXPECT_EQ(s.Caption, u"9");
  EXPECT_EQ(s.SpinAreas[0].Rect, (PixelRect{10, 10, 74, 30}));
  EXPECT_EQ(s.SpinAreas[1].Rect, (PixelRect{74, 10, 90, 20}));
  EXPECT_EQ(s.SpinAreas[2].Rect, (PixelRect{74, 20, 90, 30}));
  EXPECT_EQ(s.CaptionRect, s.SpinAreas[0].Rect);
  const TSkinButton& c = *skin->FindButton("C");
  EXPECT_EQ(c.Caption, u"four");
  EXPECT_EQ(c.SpinAreas[0].Rect.right, 160);
  // Hovering the up part shows "Over" there and "Normal" in the text part.
  skin->MouseDispatch(80, 12, false, true);
  EXPECT_EQ(Px(*skin, 80, 12), test::kOver);
  EXPECT_EQ(Px(*skin, 80, 25), test::kNormal);
  EXPECT_EQ(Px(*skin, 30, 12), test::kNormal);
}

TEST(PictureBox, LoadsItsPictureOrFallsBackToNormal) {
  test::TempDir dir;
  SkinMaker m(120, 80);
  m.Add("Box", 10, 10, 40, 30);
  m.Add("Src", 20, 0, 20, 10);
  auto skin = m.Build();
  Picture pic = test::Solid(100, 100, Rgb(0, 0, 200));
  test::Paint(pic, {20, 0, 40, 10}, Rgb(0, 200, 0));
  ASSERT_TRUE(SaveBitmapFile(dir.file("pic.bmp"), pic));
  ASSERT_TRUE(SaveBitmapFile(dir.file("small.bmp"), test::Solid(8, 6, Rgb(200, 0, 0))));

  skin->SetImageButton("Box", "Src");
  EXPECT_FALSE(skin->FindButton("Src")->Visible);
  EXPECT_FALSE(skin->FindButton("Box")->Enabled);
  skin->LoadImage("Box", dir.path(), "pic.bmp");
  // The source part (20,0)-(40,10) lands at the element's top-left, no more.
  EXPECT_EQ(Px(*skin, 10, 10), Rgb(0, 200, 0));
  EXPECT_EQ(Px(*skin, 29, 19), Rgb(0, 200, 0));
  EXPECT_EQ(Px(*skin, 31, 21), test::kNormal);

  skin->SetImageButton("Box", "");  // whole element from the picture's top-left
  skin->LoadImage("Box", dir.path(), "small.bmp");
  EXPECT_EQ(Px(*skin, 17, 15), Rgb(200, 0, 0));
  EXPECT_EQ(Px(*skin, 18, 15), Rgb(0, 200, 0));  // beyond the small picture: left as it was
  skin->LoadImage("Box", dir.path(), "missing.bmp");
  EXPECT_EQ(Px(*skin, 12, 12), test::kNormal);
  skin->Redraw("", false);  // never drawn by the general drawing
  EXPECT_EQ(Px(*skin, 12, 12), test::kNormal);
}

TEST(ButtonBitmaps, PaintIntoTheStatePictures) {
  test::TempDir dir;
  SkinMaker m(120, 80);
  m.withDisable = false;
  m.Add("B", 10, 10, 20, 10);
  auto skin = m.Build();
  ASSERT_TRUE(SaveBitmapFile(dir.file("b_normal.bmp"), test::Solid(20, 10, Rgb(1, 1, 1))));
  ASSERT_TRUE(SaveBitmapFile(dir.file("b_over.bmp"), test::Solid(20, 10, Rgb(2, 2, 2))));
  Picture whole = test::Solid(120, 80, Rgb(9, 9, 9));
  test::Paint(whole, {10, 10, 30, 20}, Rgb(3, 3, 3));
  ASSERT_TRUE(SaveBitmapFile(dir.file("w_down.bmp"), whole));
  skin->SetButtonBitmaps("B", dir.path(), "b_normal.bmp", "b_over.bmp", "", "", false);
  EXPECT_EQ(Px(*skin, 15, 15), Rgb(1, 1, 1));
  skin->SetButtonBitmaps("B", dir.path(), "", "", "w_down.bmp", "", true);
  skin->MouseDispatch(15, 15, false, true);
  EXPECT_EQ(Px(*skin, 15, 15), Rgb(2, 2, 2));
  skin->MouseDispatch(15, 15, true, true);
  EXPECT_EQ(Px(*skin, 15, 15), Rgb(3, 3, 3));
  // No "Disable" picture in the skin: a disabled element shows "Normal".
  skin->MouseDispatch(0, 0, false, true);
  skin->SetEnabled("B", false);
  EXPECT_EQ(Px(*skin, 15, 15), Rgb(1, 1, 1));
}

// Read from files, the state pictures are decoded when first drawn: what
// was painted into them before is there then, in order.
TEST(ButtonBitmaps, PaintIntoStatePicturesNotYetDecoded) {
  test::TempDir dir;
  SkinMaker m(120, 80);
  m.Add("B", 10, 10, 20, 10);
  ASSERT_TRUE(m.Write(dir.path()));
  auto skin = TSkin::Load(dir.path(), "skin.ini");
  ASSERT_TRUE(skin);
  ASSERT_TRUE(SaveBitmapFile(dir.file("b_over.bmp"), test::Solid(20, 10, Rgb(2, 2, 2))));
  ASSERT_TRUE(SaveBitmapFile(dir.file("b_over2.bmp"), test::Solid(10, 10, Rgb(4, 4, 4))));
  ASSERT_TRUE(SaveBitmapFile(dir.file("b_down.bmp"), test::Solid(20, 10, Rgb(3, 3, 3))));
  skin->SetButtonBitmaps("B", dir.path(), "", "b_over.bmp", "b_down.bmp", "", false);
  skin->SetButtonBitmaps("B", dir.path(), "", "b_over2.bmp", "", "", false);
  skin->MouseDispatch(25, 15, false, true);
  EXPECT_EQ(Px(*skin, 15, 15), Rgb(4, 4, 4));  // the later paint over the earlier
  EXPECT_EQ(Px(*skin, 25, 15), Rgb(2, 2, 2));
  skin->MouseDispatch(25, 15, true, true);
  EXPECT_EQ(Px(*skin, 15, 15), Rgb(3, 3, 3));
}

TEST(Captions, AutoFitFollowsTheTextAndTruncationIsMeasured) {
  SkinMaker m(300, 60);
  m.Add("Box", 10, 10, 200, 20, ",40,10,170,20");  // a check box left of its caption
  auto skin = m.Build();
  const TSkinFont f[4] = {{8, 0, 0}, {8, 0, 0}, {8, 0, 0}, {8, 0, 0}};
  // Fixed metrics: 6 pixels a character at size 8.
  skin->SetCaptionStyle("Box", u"abcd", -1, f, false, false, true);
  const TSkinButton& b = *skin->FindButton("Box");
  EXPECT_EQ(b.Area.Rect, (PixelRect{10, 14, 40 + 4 + 24, 26}));
  EXPECT_FALSE(b.Truncated);
  skin->SetCaptionStyle("Box", u"", -1, f, false, false, true);
  EXPECT_EQ(b.Area.Rect, (PixelRect{10, 10, 40, 30}));  // just the box
  skin->SetCaptionStyle("Box", std::u16string(40, u'x'), 0, f, false, false, false);
  EXPECT_TRUE(b.Truncated);
  EXPECT_EQ(b.Area.Rect, b.SkinRect);
  skin->SetCaptionStyle("Box", u"one two three four five six seven", 0, f, false, true, false);
  EXPECT_TRUE(b.Truncated);  // wraps to more lines than the 20 pixels hold
}

}  // namespace
}  // namespace velkor
