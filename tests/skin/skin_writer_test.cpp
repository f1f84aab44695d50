// The generator's writer, for what the default set does not use yet: the
// pages of a family share one picture folder, and each model's file names
// the pictures relatively, as the engine reads them.
#include "tools/skingen/skin_writer.h"

#include <gtest/gtest.h>

#include <set>

#include "core/util/files.h"
#include "qt_support.h"
#include "skin/skin.h"
#include "support/temp_dir.h"

namespace velkor::skingen {
namespace {

WindowSkin Page(const std::string& file) {
  WindowSkin s;
  s.file = file;
  s.stem = "backlight";
  s.pictureFolder = "family/full";
  s.size = {200, 120};
  s.background = [](QPainter& p) { FillWindow(p, {200, 120}); };
  s.elements = {{"Ok", QRect(20, 70, 100, 32), Look::Button, Glyph::None, std::nullopt}};
  return s;
}

TEST(SkinWriterTest, AFamilysPagesSharePicturesFromOneFolder) {
  test::App();
  velkor::test::TempDir dir;
  Output out(dir.path());
  std::set<std::string> stems, masks;
  ASSERT_TRUE(WriteWindowSkin(out, "skins", Page("Q420/skin_backlight.ini"), stems, masks));
  ASSERT_TRUE(WriteWindowSkin(out, "skins", Page("Q430/skin_backlight.ini"), stems, masks));
  // Five state pictures and one mask, once; two description files.
  EXPECT_EQ(out.FilesWritten(), 8);
  EXPECT_TRUE(FileExists(dir.path() + "/skins/family/full/backlight_normal.jpg"));
  EXPECT_NE(DescriptionText(Page("Q420/skin_backlight.ini"))
                .find("Normal=..\\family\\full\\backlight_normal.jpg\r\n"),
            std::string::npos)
      << DescriptionText(Page("Q420/skin_backlight.ini"));
  for (const char* file : {"Q420\\skin_backlight.ini", "Q430\\skin_backlight.ini"}) {
    const auto skin = TSkin::Load(dir.path() + "/skins", file);
    ASSERT_NE(skin, nullptr) << file;
    EXPECT_NE(skin->FindButton("Ok"), nullptr);
    EXPECT_EQ(skin->Width(), 200);
    // The hover picture came from the shared folder: the button lights up.
    const std::optional<Picture> over = skin->StatePictureOf(SkinState::Over);
    ASSERT_TRUE(over.has_value());
    EXPECT_NE(over->pixel(70, 86), skin->StatePictureOf(SkinState::Normal)->pixel(70, 86));
    EXPECT_TRUE(FileExists(skin->MaskFile()));
  }
}

}  // namespace
}  // namespace velkor::skingen
