#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/util/files.h"
#include "core/util/picture.h"
#include "support/temp_dir.h"
#include "util/picture_fixtures.h"

namespace velkor {
namespace {

using test::BmpFixture;
using test::MakeBmp;

// 'X' = opaque, '.' = transparent, top row first.
const std::vector<std::string> kShape = {
    "..XX.X",
    "......",
    "XXXXXX",
    "X.X..X",
};
const std::vector<RegionRect> kShapeRuns = {
    {2, 0, 4, 1}, {5, 0, 6, 1}, {0, 2, 6, 3}, {0, 3, 1, 4}, {2, 3, 3, 4}, {5, 3, 6, 4},
};
constexpr int kW = 6;
constexpr int kH = 4;

bool Opaque(int x, int y) {
  return kShape[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == 'X';
}

// Alternates between two stored values for the opaque pixels, so both have
// to count as opaque.
std::function<std::uint32_t(int, int)> Fill(std::uint32_t clear, std::uint32_t solid_a,
                                            std::uint32_t solid_b) {
  return [=](int x, int y) { return !Opaque(x, y) ? clear : (x + y) % 2 ? solid_a : solid_b; };
}

TEST(RegionFromPicture, OneRectanglePerRunComparingColoursExactly) {
  const std::uint32_t magenta = 0x00FF00FF;
  auto picture = *NewBitmap(kW, kH);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x)
      picture.setPixel(x, y, Fill(magenta, 0x00FE00FF, 0x00FF01FF)(x, y));
  }
  EXPECT_EQ(RegionFromPicture(picture, magenta), kShapeRuns);
  // Bits above the colour do not take part.
  EXPECT_EQ(RegionFromPicture(picture, 0x02000000 | magenta), kShapeRuns);
  EXPECT_TRUE(RegionFromPicture(*NewBitmap(3, 3), 0).empty());
  EXPECT_EQ(RegionFromPicture(*NewBitmap(3, 1), 0x00FFFFFF),
            (std::vector<RegionRect>{{0, 0, 3, 1}}));
}

TEST(RegionFromBmp, ComparesInTheFilesOwnPixelFormat) {
  // Palette: the transparent colour first at index 1 and again at index 3.
  // Only index 1 is transparent; index 3 is a separate, opaque entry.
  const std::vector<std::uint32_t> palette = {0x000000FF, 0x00FF00FF, 0x0000FF00, 0x00FF00FF};
  const struct {
    const char* label;
    BmpFixture fixture;
    std::uint32_t transparent;
  } cases[] = {
      {"8-bit compares palette indices",
       {kW, kH, 8, false, 40, 0, {}, palette, 0, Fill(1, 3, 0)},
       0x00FF00FF},
      {"4-bit top-down", {kW, kH, 4, true, 40, 0, {}, palette, 0, Fill(1, 3, 2)}, 0x00FF00FF},
      // 5-6-5 magenta against a colour that only 5-6-5 precision equates
      // with it; the opaque pixel 0xF83F differs in the sixth green bit only.
      {"16-bit 5-6-5",
       {kW, kH, 16, false, 40, 3, {0xF800, 0x07E0, 0x001F}, {}, 0, Fill(0xF81F, 0xF83F, 0x0000)},
       0x00FC03FA},
      {"16-bit 5-5-5, top-down",
       {kW, kH, 16, true, 40, 0, {}, {}, 0, Fill(0x7C1F, 0x7C3F, 0x7C1E)},
       0x00FF00FF},
      {"24-bit",
       {kW, kH, 24, false, 40, 0, {}, {}, 0, Fill(0x00FF00FF, 0x00FE00FF, 0x00FF00FE)},
       0x00FF00FF},
      // Stored blue, green, red, unused; the unused byte does not count.
      {"32-bit top-down",
       {kW, kH, 32, true, 40, 0, {}, {}, 0, Fill(0xFFFF00FF, 0x00FF00FE, 0x00FE00FF)},
       0x00FF00FF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto runs = RegionFromBmp(MakeBmp(c.fixture), c.transparent);
    ASSERT_TRUE(runs);
    EXPECT_EQ(*runs, kShapeRuns);
  }
}

TEST(RegionFromBmp, PaletteWithoutTheColourLeavesEverythingOpaque) {
  const auto runs =
      RegionFromBmp(MakeBmp({3,
                             2,
                             8,
                             false,
                             40,
                             0,
                             {},
                             {0x000000FF, 0x0000FF00},
                             0,
                             [](int x, int) { return static_cast<std::uint32_t>(x % 2); }}),
                    0x00FF00FF);
  ASSERT_TRUE(runs);
  EXPECT_EQ(*runs, (std::vector<RegionRect>{{0, 0, 3, 1}, {0, 1, 3, 2}}));
}

TEST(RegionFromBitmapFile, ReadsTheFileOrFails) {
  test::TempDir dir;
  const std::string path = dir.file("shape.bmp");
  ASSERT_TRUE(WriteFileAtomic(
      path,
      MakeBmp({kW, kH, 24, false, 40, 0, {}, {}, 0, Fill(0x00FF00FF, 0x00000000, 0x00FFFFFF)})));
  const auto runs = RegionFromBitmapFile(path, 0x00FF00FF);
  ASSERT_TRUE(runs);
  EXPECT_EQ(*runs, kShapeRuns);
  EXPECT_FALSE(RegionFromBitmapFile(dir.file("missing.bmp"), 0));
  const std::string text = dir.file("text.bmp");
  ASSERT_TRUE(WriteFileAtomic(text, Bytes{'h', 'e', 'l', 'l', 'o'}));
  EXPECT_FALSE(RegionFromBitmapFile(text, 0));
}

}  // namespace
}  // namespace velkor
