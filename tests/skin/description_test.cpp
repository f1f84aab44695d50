// Skin files: reading of [BUTTONPOS] entries and [SCREEN] keys, element
// geometry, and loading from disk with missing or damaged parts.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "skin/skin.h"
#include "skin/skin_description.h"
#include "skin/skin_geometry.h"
#include "skin/skin_paths.h"
#include "support/file_util.h"
#include "support/temp_dir.h"
#include "test_skins.h"

namespace velkor {
namespace {

using test::SkinMaker;

struct EntryCase {
  const char* value;
  bool usable;
  const char* name;
  PixelRect rect;  // on a 500 x 400 picture without offsets
};

TEST(SkinEntry, ReadsLikeTheScanFormat) {
  const EntryCase cases[] = {
      {"Btn, 10,20,30,40", true, "Btn", {10, 20, 40, 60}},
      {"Btn,10,20,30,40", false, "", {}},  // no flag character before the digits
      {"Btn,ONCE, 1,2,3,4", true, "Btn", {1, 2, 4, 6}},
      {"My Btn , 1, 2, 3, 4", true, "My Btn ", {1, 2, 4, 6}},  // blanks before numbers skipped
      {"Btn, 1 ,2,3,4", false, "", {}},                        // the comma must follow the number
      {"Btn,-5,2,3,4", true, "Btn", {5, 2, 8, 6}},             // the minus belongs to the flags
      {"Btn, 1,-2,3,4", true, "Btn", {1, -2, 4, 2}},
      {", 1,2,3,4", false, "", {}},      // empty name
      {"Btn, 1,2,0,4", false, "", {}},   // width not positive
      {"Btn, 1,2,3,-4", false, "", {}},  // height not positive
      {"Btn, 1,2,3", false, "", {}},     // too few numbers
      {"Btn", false, "", {}},
      {"", false, "", {}},
      {"Btn, 480,0,40,10", true, "Btn", {480, 0, 499, 10}},  // ends at 499, not 500
      {"Btn, 0,390,10,40", true, "Btn", {0, 390, 10, 399}},
      {"Btn, 1,2,99999999999,4", true, "Btn", {1, 2, 499, 6}},  // clamped, no overflow
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.value);
    const auto e = ParseSkinEntry(c.value);
    ASSERT_EQ(e.has_value(), c.usable);
    if (!e) continue;
    EXPECT_EQ(e->name, c.name);
    EXPECT_EQ(GeometryFromEntry(*e, 0, 0, 500, 400).rect, c.rect);
  }
  // The value ends at a NUL, as a C string would.
  const auto nul = ParseSkinEntry(std::string("Btn, 1,2,3,4\0,5,6", 17));
  ASSERT_TRUE(nul);
  EXPECT_EQ(nul->count, 4);
  EXPECT_TRUE(ParseSkinEntry("Btn,ONCE, 1,2,3,4")->once());
  EXPECT_TRUE(ParseSkinEntry("Btn,ONCE,1,2,3,4")->once());
  EXPECT_FALSE(ParseSkinEntry("Btn, ONCE 1,2,3,4")->once());
  EXPECT_FALSE(ParseSkinEntry(std::string(260, 'n') + ", 1,2,3,4").has_value());
  EXPECT_TRUE(ParseSkinEntry(std::string(259, 'n') + ", 1,2,3,4").has_value());
}

TEST(SkinEntry, SlantNarrowsTheCaptionAndShapesTheHitTest) {
  const auto e = ParseSkinEntry("Btn, 0,0,100,20,10,-10");
  ASSERT_TRUE(e);
  const ElementGeometry g = GeometryFromEntry(*e, 0, 0, 500, 400);
  EXPECT_EQ(g.rect, (PixelRect{0, 0, 100, 20}));
  EXPECT_EQ(g.caption, (PixelRect{10, 0, 90, 20}));
  // Top row runs from x 10 to x 90 (exclusive).
  const RowSpan top = SlantRowSpan(g.rect, g.slantLeft, g.slantRight, 0);
  EXPECT_EQ(top.x0, 10);
  EXPECT_EQ(top.x1, 90);
  EXPECT_FALSE(HitShape(g.rect, g.slantLeft, g.slantRight, 9, 0));
  EXPECT_TRUE(HitShape(g.rect, g.slantLeft, g.slantRight, 10, 0));
  EXPECT_TRUE(HitShape(g.rect, g.slantLeft, g.slantRight, 89, 0));
  EXPECT_FALSE(HitShape(g.rect, g.slantLeft, g.slantRight, 90, 0));
  // Bottom row: shifted by one twentieth of the slant, plus the rounding.
  EXPECT_FALSE(HitShape(g.rect, g.slantLeft, g.slantRight, 0, 19));
  EXPECT_TRUE(HitShape(g.rect, g.slantLeft, g.slantRight, 1, 19));
  EXPECT_FALSE(HitShape(g.rect, g.slantLeft, g.slantRight, 50, 20));

  // One extra number slants both edges alike.
  const ElementGeometry one =
      GeometryFromEntry(*ParseSkinEntry("B, 0,0,100,20,-10"), 0, 0, 500, 400);
  EXPECT_EQ(one.slantLeft, -10);
  EXPECT_EQ(one.slantRight, -10);
  EXPECT_EQ(one.caption, (PixelRect{0, 0, 90, 20}));
}

TEST(SkinEntry, CaptionRectangleTakenPerDirection) {
  struct Case {
    const char* value;
    PixelRect caption;
  } cases[] = {
      {"B, 0,0,100,20,200,0,50,10", {0, 0, 100, 10}},  // horizontal part outside: ignored
      {"B, 0,0,100,20,10,5,50,10", {10, 5, 60, 15}},
      {"B, 0,0,100,20,10,5,0,10", {0, 5, 100, 15}},    // zero width keeps the element's edges
      {"B, 0,0,100,20,10,15,50,10", {10, 0, 60, 20}},  // vertical part reaches below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(GeometryFromEntry(*ParseSkinEntry(c.value), 0, 0, 500, 400).caption, c.caption);
  }
}

TEST(SkinEntry, OffsetsMoveElementsButNotExplicitCaptions) {
  const ElementGeometry g =
      GeometryFromEntry(*ParseSkinEntry("B, 0,0,100,20,10,0,50,20"), 5, 3, 500, 400);
  EXPECT_EQ(g.rect, (PixelRect{5, 3, 105, 23}));
  EXPECT_EQ(g.caption.left, 10);  // not moved by OffsetX
  EXPECT_EQ(g.caption.right, 60);
  // Vertically 0..20 no longer lies within 3..23: the element's edges stay.
  EXPECT_EQ(g.caption.top, 3);
}

TEST(SkinScreen, TransparentColourNeedsThreeNumbersInRange) {
  EXPECT_EQ(ParseTransparentColour("255,0,255"), std::optional<SkinColour>(0xFF00FF));
  EXPECT_EQ(ParseTransparentColour("1, 2, 3"), std::optional<SkinColour>(0x030201));
  for (const char* bad : {"255,0,300", "255,0", "-1,0,0", "a,b,c", "255 ,0,0", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseTransparentColour(bad).has_value());
  }
}

TEST(SkinScreen, KeysAreReadWithDefaults) {
  const SkinDescription d = ReadSkinDescription(IniFile::Parse(
      "[screen]\nnormal = \"n.bmp\"\nOffsetX=5\nOFFSETY=-2\nTransparentColor=255,0,300\n"
      "[Other]\nx=Btn, 1,1,1,1\n[ButtonPos]\nk1=Btn, 1,2,3,4\nk2=Bad,1,2,3,4\nk3=Two, 5,6,7,8\n"));
  EXPECT_EQ(d.normal, "n.bmp");
  EXPECT_EQ(d.over, "");
  EXPECT_EQ(d.offsetX, 5);
  EXPECT_EQ(d.offsetY, -2);
  ASSERT_EQ(d.entries.size(), 2u);
  EXPECT_EQ(d.entries[0].name, "Btn");
  EXPECT_EQ(d.entries[1].name, "Two");
}

TEST(SkinBuild, ElementsTakeColoursAndDuplicateNamesFindTheFirst) {
  SkinMaker m(200, 100);
  m.Add("Dup", 0, 0, 20, 20);
  m.Add("Dup", 50, 0, 20, 20);
  m.screen.push_back({"TransparentColor", "255,0,300"});
  auto skin = m.Build(true);
  ASSERT_TRUE(skin);
  ASSERT_EQ(skin->Buttons().size(), 2u);
  EXPECT_EQ(skin->FindButton("Dup"), skin->Buttons()[0].get());
  EXPECT_EQ(skin->FindButton("dup"), nullptr);  // names compare exactly
  const TSkinButton& b = *skin->Buttons()[0];
  EXPECT_EQ(b.BackColor, test::kNormal);
  EXPECT_EQ(b.FontColor, ComplementColour(test::kNormal));
  EXPECT_EQ(b.Fonts[3].Color, ComplementColour(test::kNormal));
  EXPECT_FALSE(skin->TransparentColour().has_value());

  SkinMaker valid(200, 100);
  valid.screen.push_back({"TransparentColor", "255,0,255"});
  EXPECT_EQ(valid.Build(true)->TransparentColour(), std::optional<SkinColour>(0xFF00FF));
  EXPECT_FALSE(valid.Build(false)->TransparentColour().has_value());  // no owner form
}

class SkinLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSkinDiagnostics([this](const std::string& m) { messages.push_back(m); });
  }
  void TearDown() override { SetSkinDiagnostics(nullptr); }
  bool Said(const std::string& part) const {
    for (const auto& m : messages)
      if (m.find(part) != std::string::npos) return true;
    return false;
  }
  test::TempDir dir;
  std::vector<std::string> messages;
};

TEST_F(SkinLoadTest, MissingFileOrNormalPictureGivesNoWindowAndSaysWhich) {
  EXPECT_EQ(TSkin::Load(dir.path(), "nothing.ini"), nullptr);
  EXPECT_TRUE(Said("nothing.ini"));

  SkinMaker m(100, 50);
  m.Add("B", 1, 1, 10, 10);
  ASSERT_TRUE(m.Write(dir.path()));
  RemoveFile(dir.file("normal.bmp"));
  EXPECT_EQ(TSkin::Load(dir.path(), "skin.ini"), nullptr);
  EXPECT_TRUE(Said("normal.bmp"));

  // A damaged picture counts as missing.
  test::WriteText(dir.file("normal.bmp"), "BM this is not a bitmap");
  messages.clear();
  EXPECT_EQ(TSkin::Load(dir.path(), "skin.ini"), nullptr);
  EXPECT_TRUE(Said("normal.bmp"));
}

TEST_F(SkinLoadTest, OptionalPicturesMayBeMissingOrSmaller) {
  SkinMaker m(100, 50);
  m.Add("B", 10, 10, 80, 30);
  ASSERT_TRUE(m.Write(dir.path()));
  RemoveFile(dir.file("over.bmp"));
  // A "Down" picture smaller than the window: drawing must stay inside it.
  ASSERT_TRUE(SaveBitmapFile(dir.file("down.bmp"), test::Solid(20, 20, test::kDown)));
  auto skin = TSkin::Load(dir.path(), "skin.ini");
  ASSERT_TRUE(skin);
  EXPECT_TRUE(Said("over.bmp"));
  EXPECT_FALSE(skin->StatePictureOf(SkinState::Over).has_value());
  skin->MouseDispatch(50, 20, false, true);  // hover without "Over": nothing copied
  EXPECT_EQ(skin->Composite().pixel(50, 20), test::kNormal);
  skin->MouseDispatch(50, 20, true, true);  // pressed: only the part "Down" has
  EXPECT_EQ(skin->Composite().pixel(15, 15), test::kDown);
  EXPECT_EQ(skin->Composite().pixel(50, 20), test::kNormal);
}

// State pictures are decoded when first drawn: a damaged one still
// counts as missing, said when the window first needs it.
TEST_F(SkinLoadTest, DamagedStatePictureCountsAsMissingWhenFirstNeeded) {
  SkinMaker m(100, 50);
  m.Add("B", 10, 10, 80, 30);
  ASSERT_TRUE(m.Write(dir.path()));
  test::WriteText(dir.file("over.bmp"), "BM this is not a bitmap");
  auto skin = TSkin::Load(dir.path(), "skin.ini");
  ASSERT_TRUE(skin);
  skin->MouseDispatch(50, 20, false, true);  // hover: nothing copied
  EXPECT_EQ(skin->Composite().pixel(50, 20), test::kNormal);
  EXPECT_TRUE(Said("over.bmp"));
  EXPECT_FALSE(skin->StatePictureOf(SkinState::Over).has_value());
  skin->MouseDispatch(50, 20, true, true);  // the others are there
  EXPECT_EQ(skin->Composite().pixel(50, 20), test::kDown);
}

TEST_F(SkinLoadTest, SubfolderWithBackslashAndLetterCase) {
  SkinMaker m(60, 40);
  m.Add("B", 1, 1, 10, 10);
  ASSERT_TRUE(m.Write(dir.file("Q420"), "Skin_Backlight.ini"));
  // The skin folder's own thumbs are used, not the model folder's.
  ASSERT_TRUE(SaveBitmapFile(dir.file("scroll_arrow_up.bmp"), test::ThumbPicture(7, 9)));
  auto skin = TSkin::Load(dir.path(), "q420\\skin_backlight.ini");
  ASSERT_TRUE(skin);
  EXPECT_EQ(skin->Width(), 60);
  ASSERT_NE(skin->ThumbPictureAt(0), nullptr);
  EXPECT_EQ(skin->ThumbPictureAt(0)->width, 7);
  EXPECT_EQ(skin->ThumbKey(0), test::kThumbKey);
  EXPECT_EQ(skin->ThumbPictureAt(1), nullptr);
  EXPECT_EQ(skin->ThumbKey(1), 0u);
}

TEST_F(SkinLoadTest, MaximumSizeCropsEveryStatePicture) {
  SkinMaker m(100, 80);
  m.Add("B", 70, 10, 20, 10);
  ASSERT_TRUE(m.Write(dir.path()));
  SkinLoadOptions o;
  o.maxWidth = 60;
  o.maxHeight = 50;
  auto skin = TSkin::Load(dir.path(), "skin.ini", o);
  ASSERT_TRUE(skin);
  EXPECT_EQ(skin->Width(), 60);
  EXPECT_EQ(skin->Height(), 50);
  EXPECT_EQ(skin->StatePictureOf(SkinState::Down)->width, 60);
  // The element beyond the cropped edge is empty and never hit.
  EXPECT_TRUE(skin->Buttons()[0]->Area.Rect.empty());
  skin->MouseDispatch(75, 15, true, true);
  EXPECT_FALSE(skin->IsAnyPressed());
}

TEST(SkinPaths, JoinAndFolder) {
  EXPECT_EQ(JoinSkinPath("/a/skins", "Q420\\x.ini"), "/a/skins/Q420/x.ini");
  EXPECT_EQ(JoinSkinPath("/a/skins/", "/abs.bmp"), "/a/skins//abs.bmp");
  EXPECT_EQ(FolderOf("/a/skins/Q420/x.ini"), "/a/skins/Q420/");
  EXPECT_EQ(FolderOf("x.ini"), "");
}

}  // namespace
}  // namespace velkor
