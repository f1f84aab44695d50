/*
 * Builds BMP and JPEG files with the fixture builders, decodes them through the picture functions,
 * and compares every pixel, or sample pixels, with an expected colour function within a
 * per-channel tolerance. Colours are 0x00BBGGRR words built by Rgb, the same layout that
 * Picture::pixel returns. A table of BMP cases covers bit depths, header sizes and row orders.
 * Damaged-file tables patch single header fields of a valid file at fixed offsets and require each
 * decoder to refuse the result. The remaining tests cover how a file name selects the decoder,
 * cropping, blank bitmaps, out-of-range pixel access and the Rgb24 helper.
 */
#include "core/util/picture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/util/files.h"
#include "support/temp_dir.h"
#include "util/picture_fixtures.h"

namespace velkor {
namespace {

using test::BmpFixture;
using test::FileBytes;
using test::JpegFixture;
using test::MakeBmp;
using test::MakeJpeg;

using PixelFn = std::function<std::uint32_t(int x, int y)>;

// Rgb(1, 2, 3) gives 0x030201: red in the low byte and blue in bits 16 to 23.
std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return r | (g << 8) | (b << 16);
}

// Only the low three bytes are compared, so any top byte is ignored; each channel may differ by at
// most tolerance.
bool Near(std::uint32_t got, std::uint32_t want, int tolerance) {
  for (int c = 0; c < 3; ++c) {
    const int g = static_cast<int>((got >> (8 * c)) & 0xFF);
    const int w = static_cast<int>((want >> (8 * c)) & 0xFF);
    if (std::abs(g - w) > tolerance) return false;
  }
  return true;
}

// Every pixel of `p` against `expected`, each channel within `tolerance`.
void ExpectPixels(const Picture& p, int width, int height, const PixelFn& expected, int tolerance) {
  // A failing ASSERT here returns only from this helper, not from the calling test.
  ASSERT_EQ(p.width, width);
  ASSERT_EQ(p.height, height);
  ASSERT_EQ(p.rgb.size(), static_cast<std::size_t>(width * height * 3));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!Near(p.pixel(x, y), expected(x, y), tolerance)) {
        ADD_FAILURE() << std::hex << "pixel (" << x << "," << y << "): got " << p.pixel(x, y)
                      << ", want " << expected(x, y);
        // Stops at the first mismatch, so a bad decode reports one line instead of one per pixel.
        return;
      }
    }
  }
}

// A colour per pixel that differs between every row and column, so that a
// flipped, shifted or mis-padded row shows.
std::uint32_t Gradient(int x, int y) {
  // (0,0) gives Rgb(5, 10, 200) and (4,2) gives Rgb(205, 170, 60); every channel stays within a
  // byte for up to 5 columns and 4 rows.
  return Rgb(static_cast<std::uint32_t>(x * 50 + 5), static_cast<std::uint32_t>(y * 80 + 10),
             static_cast<std::uint32_t>(200 - x * 20 - y * 30));
}

// Widens a channel to 8 bits by repeating its top bits: 5-bit 31 gives 248 | 7 = 255, 5-bit 1
// gives 8, and 6-bit 63 gives 255. It is used only with 5 and 6 bits.
std::uint32_t Expand(std::uint32_t v, int bits) {
  return (v << (8 - bits)) | (v >> (2 * bits - 8));
}

// Green is 255 - i, so for counts up to 256 each index gets a different colour and a wrong index
// shows.
std::vector<std::uint32_t> Palette(int count) {
  std::vector<std::uint32_t> p;
  for (int i = 0; i < count; ++i) {
    p.push_back(Rgb(static_cast<std::uint32_t>(i * 13 % 256), static_cast<std::uint32_t>(255 - i),
                    static_cast<std::uint32_t>(i * 101 % 256)));
  }
  return p;
}

struct BmpCase {
  std::string label;
  BmpFixture fixture;
  PixelFn expected;
  // A tolerance of 0 requires exact colours.
  int tolerance = 0;
};

std::vector<BmpCase> BmpCases() {
  // At 5 pixels, a 1-bit row of 1 byte pads to 4, a 4-bit row of 3 bytes pads to 4, and a 24-bit
  // row of 15 bytes pads to 16.
  constexpr int kW = 5;  // odd, so every depth needs row padding
  constexpr int kH = 3;
  std::vector<BmpCase> cases;
  for (int bits : {1, 4, 8}) {
    for (bool top_down : {false, true}) {
      const int n = 1 << bits;
      const auto palette = Palette(n);
      // The largest index is 4 + 3 * 2 = 10, so the 1-bit cases use both entries and the 8-bit
      // case uses only the first 11.
      auto index = [n](int x, int y) { return static_cast<std::uint32_t>((x + 3 * y) % n); };
      cases.push_back({std::to_string(bits) + "-bit palette" + (top_down ? " top-down" : ""),
                       {kW, kH, bits, top_down, 40, 0, {}, palette, 0, index},
                       [palette, index](int x, int y) { return palette[index(x, y)]; }});
    }
  }
  {
    const auto palette = Palette(200);  // fewer entries than 8 bits allow
    // The largest index is 4 * 40 + 2 = 162, which is below the 200 entries written.
    auto index = [](int x, int y) { return static_cast<std::uint32_t>(x * 40 + y); };
    cases.push_back({"8-bit short palette from colours used",
                     {kW, kH, 8, false, 40, 0, {}, palette, 200, index},
                     [palette, index](int x, int y) { return palette[index(x, y)]; }});
    const auto core_palette = Palette(16);
    // A 12-byte header with 3-byte palette entries and 16-bit sizes.
    cases.push_back({"4-bit core header",
                     {kW,
                      kH,
                      4,
                      false,
                      12,
                      0,
                      {},
                      core_palette,
                      0,
                      [](int x, int y) { return static_cast<std::uint32_t>(x + 5 * y) % 16; }},
                     [core_palette](int x, int y) {
                       return core_palette[static_cast<std::size_t>(x + 5 * y) % 16];
                     }});
  }
  for (bool top_down : {false, true}) {
    cases.push_back({std::string("24-bit") + (top_down ? " top-down" : ""),
                     {kW, kH, 24, top_down, 40, 0, {}, {}, 0, Gradient},
                     Gradient});
  }
  cases.push_back(
      {"24-bit core header", {kW, kH, 24, false, 12, 0, {}, {}, 0, Gradient}, Gradient});

  // 16 bits: channel values that differ per pixel; the expected colour
  // expands them by bit replication (the decoder may round, hence 1).
  auto r5 = [](int x, int y) { return static_cast<std::uint32_t>((x * 7 + y) % 32); };
  // With 5x3 pixels red reaches at most 30, and blue runs from 31 down to 7, so none of these goes
  // negative or above 31.
  auto g5 = [](int x, int y) { return static_cast<std::uint32_t>((y * 9 + x + 3) % 32); };
  auto g6 = [](int x, int y) { return static_cast<std::uint32_t>((y * 21 + x * 5 + 1) % 64); };
  auto b5 = [](int x, int y) { return static_cast<std::uint32_t>(31 - (x + y) * 4); };
  for (bool top_down : {false, true}) {
    // Plain 16-bit layout: red in bits 10 to 14, green in bits 5 to 9, blue in bits 0 to 4, and a
    // clear top bit.
    cases.push_back({std::string("16-bit 5-5-5") + (top_down ? " top-down" : ""),
                     {kW,
                      kH,
                      16,
                      top_down,
                      40,
                      0,
                      {},
                      {},
                      0,
                      [=](int x, int y) { return (r5(x, y) << 10) | (g5(x, y) << 5) | b5(x, y); }},
                     [=](int x, int y) {
                       return Rgb(Expand(r5(x, y), 5), Expand(g5(x, y), 5), Expand(b5(x, y), 5));
                     },
                     1});
  }
  const PixelFn rgb565 = [=](int x, int y) {
    return (r5(x, y) << 11) | (g6(x, y) << 5) | b5(x, y);
  };
  const PixelFn want565 = [=](int x, int y) {
    return Rgb(Expand(r5(x, y), 5), Expand(g6(x, y), 6), Expand(b5(x, y), 5));
  };
  // A 40-byte header with compression 3, so the masks sit in the 12 bytes after it and the pixels
  // start at 66.
  cases.push_back({"16-bit 5-6-5 bitfields",
                   {kW, kH, 16, false, 40, 3, {0xF800, 0x07E0, 0x001F}, {}, 0, rgb565},
                   want565,
                   1});
  // A 108-byte header, where the three masks are the first words after its first 40 bytes.
  cases.push_back({"16-bit 5-6-5 bitfields in V4 header, top-down",
                   {kW, kH, 16, true, 108, 3, {0xF800, 0x07E0, 0x001F}, {}, 0, rgb565},
                   want565,
                   1});

  // 32 bits: the plain layout is blue, green, red, unused (here not zero).
  for (bool top_down : {false, true}) {
    cases.push_back({std::string("32-bit") + (top_down ? " top-down" : ""),
                     {kW,
                      kH,
                      32,
                      top_down,
                      40,
                      0,
                      {},
                      {},
                      0,
                      [](int x, int y) {
                        const std::uint32_t c = Gradient(x, y);
                        // Swaps red and blue so the file bytes are blue, green, red, A5:
                        // Gradient(0,0) = 0x00C80A05 becomes 0xA5050AC8, stored as C8 0A 05 A5.
                        return 0xA5000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
                      }},
                     Gradient});
  }
  // The stored word is Gradient itself with a 0x7F top byte that no mask covers, so it must be
  // ignored.
  cases.push_back({"32-bit bitfields, red in the low byte",
                   {kW,
                    kH,
                    32,
                    false,
                    40,
                    3,
                    {0x000000FF, 0x0000FF00, 0x00FF0000},
                    {},
                    0,
                    [](int x, int y) { return Gradient(x, y) | 0x7F000000u; }},
                   Gradient});
  return cases;
}

TEST(DecodeBmp, EveryDepthAndRowOrder) {
  for (const BmpCase& c : BmpCases()) {
    SCOPED_TRACE(c.label);
    // A null result ends the whole test, while a pixel mismatch only fails its case and the loop
    // goes on.
    const auto picture = DecodeBmp(MakeBmp(c.fixture));
    ASSERT_TRUE(picture);
    ExpectPixels(*picture, c.fixture.width, c.fixture.height, c.expected, c.tolerance);
  }
}

// Two palette entries with colours_used 2, and pixel 2 holds index 9, which fits in both 4 and 8
// bits; the test expects black for it.
TEST(DecodeBmp, PaletteIndexBeyondThePaletteIsBlack) {
  const std::vector<std::uint32_t> palette = {Rgb(10, 20, 30), Rgb(200, 100, 50)};
  for (int bits : {4, 8}) {
    SCOPED_TRACE(bits);
    BmpFixture fixture{3,    1,
                       bits, false,
                       40,   0,
                       {},   palette,
                       2,    [](int x, int) { return static_cast<std::uint32_t>(x == 2 ? 9 : x); }};
    const auto picture = DecodeBmp(MakeBmp(fixture));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixel(0, 0), palette[0]);
    EXPECT_EQ(picture->pixel(1, 0), palette[1]);
    EXPECT_EQ(picture->pixel(2, 0), 0u);
  }
}

// 4x4 at 24 bits: 12-byte rows need no padding, so the file is 54 + 48 = 102 bytes with the pixels
// at 54.
FileBytes ValidBmp() { return MakeBmp({4, 4, 24, false, 40, 0, {}, {}, 0, Gradient}); }

// base is taken by value, so each call patches its own copy, and nesting calls applies several
// patches.
FileBytes PatchedBmp(std::size_t at, std::uint32_t value, FileBytes base = ValidBmp()) {
  test::SetU32(base, at, value);
  return base;
}

FileBytes PatchedU16(std::size_t at, std::uint16_t value, FileBytes base = ValidBmp()) {
  base[at] = static_cast<std::uint8_t>(value);
  base[at + 1] = static_cast<std::uint8_t>(value >> 8);
  return base;
}

FileBytes Cut(FileBytes data, std::size_t size) {
  data.resize(size);
  return data;
}

// Appends the JPEG end-of-image marker FF D9.
FileBytes WithEnd(FileBytes jpeg) {
  jpeg.push_back(0xFF);
  jpeg.push_back(0xD9);
  return jpeg;
}

TEST(DecodeBmp, RefusesDamagedFiles) {
  const FileBytes valid = ValidBmp();
  ASSERT_TRUE(DecodeBmp(valid));
  // An 8-bit file that decodes, so that the RLE8 case changes only the compression field.
  const FileBytes eight_bit = MakeBmp({4, 2, 8, false, 40, 0, {}, Palette(4), 0, [](int x, int) {
                                         return static_cast<std::uint32_t>(x);
                                       }});
  ASSERT_TRUE(DecodeBmp(eight_bit));
  // Offsets: 10 pixel offset, 14 header size, 18 width, 22 height, 28 bits,
  // 30 compression.
  const struct {
    const char* label;
    FileBytes data;
  } cases[] = {
      {"empty", {}},
      {"magic only", {'B', 'M'}},
      {"wrong magic", PatchedU16(0, 0x4142)},
      {"truncated header", Cut(valid, 30)},
      {"truncated pixel data", Cut(valid, valid.size() - 5)},
      {"zero width", PatchedBmp(18, 0)},
      {"zero height", PatchedBmp(22, 0)},
      {"negative width", PatchedBmp(18, static_cast<std::uint32_t>(-4))},
      {"width too large", PatchedBmp(18, 16385)},
      {"height too large", PatchedBmp(22, 100000)},
      {"top-down height too large", PatchedBmp(22, static_cast<std::uint32_t>(-100000))},
      {"most negative height", PatchedBmp(22, 0x80000000u)},
      {"size beyond the file", PatchedBmp(22, 8192, PatchedBmp(18, 4096))},
      {"pixel offset beyond the file",
       PatchedBmp(10, static_cast<std::uint32_t>(valid.size() + 1))},
      {"pixel offset near 4 GiB", PatchedBmp(10, 0xFFFFFFF0u)},
      {"header size unknown", PatchedBmp(14, 20)},
      {"header size beyond the file", PatchedBmp(14, 0xFFFFFFF0u)},
      {"bit depth 0", PatchedU16(28, 0)},
      {"bit depth 2", PatchedU16(28, 2)},
      {"bit depth 7", PatchedU16(28, 7)},
      {"bit depth 64", PatchedU16(28, 64)},
      {"bitfields on 24 bits", PatchedBmp(30, 3)},
      {"RLE8", PatchedBmp(30, 1, eight_bit)},
      {"embedded PNG", PatchedBmp(30, 5)},
  };
  // The header is cut at 30, inside the 40-byte header that ends at 54. A size of 4096x8192 at 24
  // bits needs about 100 MB, far beyond the 102 bytes present. A height of 0x80000000 is the most
  // negative int, which cannot be negated. A pixel offset of 0xFFFFFFF0 wraps a 32-bit sum once
  // anything is added to it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_FALSE(DecodeBmp(c.data));
    // RegionFromBmp must refuse the same inputs.
    EXPECT_FALSE(RegionFromBmp(c.data, 0));
  }
}

PixelFn Quadrants(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, int w,
                  int h) {
  // The split is at integer halves: for 20x12, the top-left quadrant is x < 10 and y < 6.
  return [=](int x, int y) { return y < h / 2 ? (x < w / 2 ? a : b) : (x < w / 2 ? c : d); };
}

TEST(DecodeJpeg, ColourGreyAndCmykFilesComeOutAsRgb) {
  // Sizes that are not multiples of the 8x8 blocks; flat quadrants so that
  // the centres decode close to their colour.
  constexpr int kW = 20;
  constexpr int kH = 12;
  const std::uint32_t red = Rgb(230, 20, 20), green = Rgb(20, 200, 40), blue = Rgb(30, 40, 220),
                      grey = Rgb(128, 128, 128);
  const PixelFn colours = Quadrants(red, green, blue, grey, kW, kH);
  // Grey: one sample, expected equal in all channels.
  const PixelFn grey_samples = Quadrants(30, 90, 160, 230, kW, kH);
  // CMYK the Adobe way: 255 means no ink. Cyan + yellow, magenta, black, none.
  const PixelFn cmyk = Quadrants(0xFF00FF00u, 0xFFFF00FFu, 0x00FFFFFFu, 0xFFFFFFFFu, kW, kH);
  // CMYK samples are bytes C, M, Y, K, low first. 0xFF00FF00 has C = 0, M = FF, Y = 0, K = FF,
  // which is full cyan and yellow with no magenta or black, so it is expected as green.
  const struct {
    const char* label;
    JpegFixture fixture;
    PixelFn expected;
  } cases[] = {
      {"baseline RGB", {kW, kH, 3, false, 100, colours}, colours},
      {"progressive RGB", {kW, kH, 3, true, 100, colours}, colours},
      {"grey",
       {kW, kH, 1, false, 100, grey_samples},
       [&](int x, int y) { return grey_samples(x, y) * 0x010101u; }},
      {"CMYK",
       {kW, kH, 4, false, 100, cmyk},
       Quadrants(Rgb(0, 255, 0), Rgb(255, 0, 255), Rgb(0, 0, 0), Rgb(255, 255, 255), kW, kH)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto picture = DecodeJpeg(MakeJpeg(c.fixture));
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, kW);
    ASSERT_EQ(picture->height, kH);
    // The centre of each quadrant, away from colour edges; a tolerance of 6 absorbs lossy rounding
    // even at quality 100.
    for (auto [x, y] : {std::pair{5, 3}, {15, 3}, {5, 9}, {15, 9}}) {
      EXPECT_TRUE(Near(picture->pixel(x, y), c.expected(x, y), 6))
          << std::hex << "at " << x << "," << y << ": got " << picture->pixel(x, y) << ", want "
          << c.expected(x, y);
    }
  }
}

TEST(DecodeJpeg, RefusesDamagedFiles) {
  const FileBytes good = MakeJpeg({16, 16, 3, false, 90, Gradient});
  const FileBytes progressive = MakeJpeg({16, 16, 3, true, 90, Gradient});
  ASSERT_TRUE(DecodeJpeg(good));
  // Both source files must decode, so that each failure below comes from the damage alone.
  ASSERT_TRUE(DecodeJpeg(progressive));
  FileBytes garbage(300);
  for (std::size_t i = 0; i < garbage.size(); ++i)
    garbage[i] = static_cast<std::uint8_t>(i * 37 + 11);
  FileBytes garbage_after_start = garbage;
  // FF D8 is the JPEG start-of-image marker, placed in front of the garbage.
  garbage_after_start[0] = 0xFF;
  garbage_after_start[1] = 0xD8;
  // A header that claims the largest size the format allows.
  FileBytes huge = good;
  // Finds the FF C0 start-of-frame marker. Height and width follow at +5 and +7 as big-endian
  // 16-bit values, after the 2-byte length and 1-byte precision, so writing FF there claims
  // 65535x65535. The bound keeps i + 8 inside the data.
  for (std::size_t i = 0; i + 8 < huge.size(); ++i) {
    if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {  // start of frame
      huge[i + 5] = huge[i + 6] = huge[i + 7] = huge[i + 8] = 0xFF;
      break;
    }
  }
  const struct {
    const char* label;
    FileBytes data;
  } cases[] = {
      {"empty", {}},
      {"start marker only", {0xFF, 0xD8}},
      {"garbage", garbage},
      {"garbage after the start marker", garbage_after_start},
      {"header only", Cut(good, 200)},
      {"truncated scan", Cut(good, good.size() - 20)},
      {"truncated progressive scans", Cut(progressive, progressive.size() - 20)},
      {"scan cut short before the end marker", WithEnd(Cut(good, good.size() - 20))},
      {"absurd size", huge},
      {"a BMP", ValidBmp()},
  };
  // One case ends with a proper end marker after a shortened scan, so the decoder must notice
  // missing data even when the file ends correctly.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_FALSE(DecodeJpeg(c.data));
  }
}

// The cases expect a jpg or jpeg extension in any case to pick the JPEG decoder, and bmp or no
// extension to pick BMP. Only the last extension counts, a dot in a folder name is ignored, and
// .png loads nothing.
TEST(LoadBitmapFile, NameChoosesTheDecoder) {
  test::TempDir dir;
  const FileBytes bmp = MakeBmp({5, 4, 24, false, 40, 0, {}, {}, 0, Gradient});
  const FileBytes jpeg = MakeJpeg({8, 8, 3, false, 95, Gradient});
  const struct {
    const char* name;
    // A reference is enough because bmp and jpeg outlive the table.
    const FileBytes& data;
    bool loads;
  } cases[] = {
      {"skin.bmp", bmp, true},   {"skin", bmp, true},       {"skin.jpg", jpeg, true},
      {"skin.JPEG", jpeg, true}, {"skin.Jpg", jpeg, true},  {"skin.jpg.bmp", jpeg, false},
      {"skin.jpg", bmp, false},  {"skin.png", jpeg, false}, {"dot.jpg.d/skin", bmp, true},
  };
  // The folder must exist before the file inside it is written.
  ASSERT_TRUE(MakeFolders(dir.file("dot.jpg.d")));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(c.name);
    ASSERT_TRUE(WriteFileAtomic(path, c.data));
    EXPECT_EQ(LoadBitmapFile(path).has_value(), c.loads);
  }
  // A missing file loads nothing, whichever decoder its name selects.
  EXPECT_FALSE(LoadBitmapFile(dir.file("missing.bmp")));
  EXPECT_FALSE(LoadBitmapFile(dir.file("missing.jpg")));
  const std::string empty = dir.file("empty.bmp");
  ASSERT_TRUE(WriteFileAtomic(empty, FileBytes{}));
  EXPECT_FALSE(LoadBitmapFile(empty));
}

// The cases expect a zero or negative maximum to leave that side whole, a larger maximum to change
// nothing, and a smaller one to cut that side alone: 3x0 on 5x4 gives 3x4.
TEST(LoadBitmapFile, CropsToPositiveSmallerMaximum) {
  test::TempDir dir;
  const std::string path = dir.file("skin.bmp");
  ASSERT_TRUE(WriteFileAtomic(path, MakeBmp({5, 4, 24, false, 40, 0, {}, {}, 0, Gradient})));
  const struct {
    int max_w, max_h, want_w, want_h;
  } cases[] = {
      {0, 0, 5, 4}, {-1, -7, 5, 4}, {5, 4, 5, 4}, {9, 9, 5, 4},
      {3, 2, 3, 2}, {3, 0, 3, 4},   {0, 1, 5, 1}, {1, 1, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.max_w) + "x" + std::to_string(c.max_h));
    const auto picture = LoadBitmapFile(path, c.max_w, c.max_h);
    ASSERT_TRUE(picture);
    // Tolerance 0 against Gradient shows the crop keeps the top-left pixels at their own
    // coordinates.
    ExpectPixels(*picture, c.want_w, c.want_h, Gradient, 0);  // the top-left part
  }
}

TEST(NewBitmap, BlackPictureOfThatSize) {
  const auto picture = NewBitmap(3, 2);
  ASSERT_TRUE(picture);
  ExpectPixels(
      *picture, 3, 2, [](int, int) { return 0u; }, 0);
  for (auto [w, h] :
       {std::pair{0, 1}, {1, 0}, {-1, 5}, {5, -1}, {kMaxPictureSide + 1, 1}, {INT_MIN, INT_MIN}}) {
    EXPECT_FALSE(NewBitmap(w, h)) << w << "x" << h;
  }
}

// Pixels are stored row by row, three bytes each, low byte first, so pixel (1,0) = 0x123456 is
// bytes 3 to 5: 56 34 12. Writes outside the picture must leave every other byte zero.
TEST(Picture, PixelAccessIgnoresPointsOutside) {
  auto picture = *NewBitmap(2, 2);
  picture.setPixel(1, 0, 0x00123456);
  for (auto [x, y] : {std::pair{-1, 0}, {2, 0}, {0, -1}, {0, 2}}) {
    picture.setPixel(x, y, 0x00FFFFFF);
    EXPECT_EQ(picture.pixel(x, y), 0u);
  }
  EXPECT_EQ(picture.rgb, (std::vector<std::uint8_t>{0, 0, 0, 0x56, 0x34, 0x12, 0, 0, 0, 0, 0, 0}));
}

// A write returns the value it was given, top byte included, and changes only three bytes; a read
// returns the three bytes with a zero top byte.
TEST(Rgb24, ReadsAndWritesThreeBytesLowFirst) {
  std::uint8_t buffer[4] = {0xAA, 0xAA, 0xAA, 0xAA};
  EXPECT_EQ(Rgb24(buffer, 0x7F332211u), 0x7F332211u);
  EXPECT_EQ(buffer[0], 0x11);
  EXPECT_EQ(buffer[1], 0x22);
  EXPECT_EQ(buffer[2], 0x33);
  EXPECT_EQ(buffer[3], 0xAA);
  EXPECT_EQ(Rgb24(buffer, kRgb24Read), 0x00332211u);
  // Too short: nothing is read or written.
  EXPECT_EQ(Rgb24(MutableByteView(buffer, 2), kRgb24Read), 0u);
  EXPECT_EQ(Rgb24(MutableByteView(buffer, 2), 0x00FFFFFFu), 0x00FFFFFFu);
  EXPECT_EQ(buffer[0], 0x11);
}

}  // namespace
}  // namespace velkor
