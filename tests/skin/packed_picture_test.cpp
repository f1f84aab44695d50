// Packed pictures come back byte for byte, whatever their pixels, and a
// flat skin picture packs small.
#include "skin/packed_picture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "skin/skin.h"
#include "support/filled_picture.h"

namespace velkor {
namespace {

using test::Filled;

TEST(PackedPicture, ComesBackExactly) {
  struct Case {
    const char* what;
    int width, height;
    std::function<std::uint32_t(int, int)> colour;
  };
  const Case cases[] = {
      {"one pixel", 1, 1, [](int, int) { return 0x123456u; }},
      {"one colour, runs longer than a packet", 300, 7, [](int, int) { return 0x0000FFu; }},
      {"no two neighbours alike", 257, 3,
       [](int x, int y) { return static_cast<std::uint32_t>(x * 40503 + y * 977); }},
      {"runs of two and single pixels mixed", 131, 5,
       [](int x, int y) { return static_cast<std::uint32_t>((x / 2) * (x % 5 == 0 ? 3 : 1) + y); }},
      {"flat steps, then noise running on into the next row", 200, 4,
       [](int x, int y) {
         return x > 150 ? static_cast<std::uint32_t>(x * 7 + y) : 0x808080u + (x / 60);
       }},
      {"empty", 0, 0, [](int, int) { return 0u; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Picture picture = Filled(c.width, c.height, c.colour);
    const PackedPicture packed(picture);
    const Picture back = packed.Unpack();
    EXPECT_EQ(back.width, picture.width);
    EXPECT_EQ(back.height, picture.height);
    EXPECT_EQ(back.rgb, picture.rgb);
  }
}

// The generated main window's normal picture packs to a small part of
// itself when the window is parked, its state pictures pack with it, and
// all come back as they were.
TEST(PackedPicture, ParkedWindowPacksItsNormalPicture) {
  const auto skin = TSkin::Load(VELKOR_SKIN_SET_DIR "/skins", "skin_main.ini");
  ASSERT_NE(skin, nullptr);
  const std::optional<Picture> normal = skin->StatePictureOf(SkinState::Normal);
  ASSERT_TRUE(normal);
  EXPECT_LT(PackedPicture(*normal).StoredBytes(), normal->rgb.size() / 10);
  const std::size_t statesWhileShown = skin->StatePictureBytes();
  skin->ParkComposite();
  EXPECT_TRUE(skin->NormalPacked());
  EXPECT_LT(skin->StatePictureBytes(), statesWhileShown / 2) << "the state pictures pack too";
  EXPECT_EQ(skin->Width(), normal->width);
  EXPECT_EQ(skin->Height(), normal->height);
  EXPECT_EQ(skin->Composite().rgb, normal->rgb);
  EXPECT_FALSE(skin->NormalPacked());
  EXPECT_EQ(skin->StatePictureOf(SkinState::Normal)->rgb, normal->rgb);
}

// A page with a colour mask packs the mask with its other pictures and
// gives it back as it was.
TEST(PackedPicture, ParkedPagePacksItsColourMask) {
  const auto skin = TSkin::Load(VELKOR_SKIN_SET_DIR "/skins/Q420", "skin_keyboard.ini");
  ASSERT_NE(skin, nullptr);
  ASSERT_NE(skin->ColorMaskPicture(), nullptr);
  const Picture mask = *skin->ColorMaskPicture();
  skin->ParkComposite();
  EXPECT_TRUE(skin->NormalPacked());
  ASSERT_NE(skin->ColorMaskPicture(), nullptr);
  EXPECT_EQ(skin->ColorMaskPicture()->width, mask.width);
  EXPECT_EQ(skin->ColorMaskPicture()->rgb, mask.rgb);
}

}  // namespace
}  // namespace velkor
