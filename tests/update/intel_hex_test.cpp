/*
 * Tests the Intel HEX reader, the record writer, LoadFirmwareImage's choice of source and
 * ImageBuffer's bounds. The reader fills a 64K image whose unwritten bytes read 0xFF. Data records
 * land at their 16-bit address, every other record type stores nothing, and any error clears the
 * image and reports an ImageError with the 1-based line. Many tests start from Dirty so that a
 * cleared image can be told apart from one that kept old bytes. Records typed from the format
 * check reader and writer against the format itself, and a written image must read back unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "core/firmware/firmware_image.h"
#include "core/firmware/firmware_image_writer.h"
#include "image_fixtures.h"
#include "support/file_util.h"
#include "support/temp_dir.h"

namespace velkor {
namespace {

// The end-of-file record: no data, type 01.
const std::string kEof = ":00000001FF";

std::string Data(std::uint16_t address, Bytes bytes) {
  return FormatHexRecord(0x00, address, bytes);
}
std::string Record(std::uint8_t type, std::uint16_t address, Bytes bytes) {
  return FormatHexRecord(type, address, bytes);
}

// Lower-cases the hex digits to show that the reader takes either case.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// An image that is not blank, to show that a failed parse clears it.
ImageBuffer Dirty() {
  ImageBuffer image;
  test::FillPattern(image, 0, 0xFFFF);
  return image;
}

// Records typed by hand from the format (":" count, address, type, data,
// two's-complement checksum), not made by our writer: the reader and the
// writer must both agree with them, not only with each other.
TEST(IntelHex, RecordsTypedFromTheFormat) {
  const std::string text =
      ":10010000214601360121470136007EFE09D2190140\r\n"  // 16 bytes at 0x0100
      ":0300300002337A1E\r\n"                            // 3 bytes at 0x0030
      ":02000004FFFFFC\r\n"                              // upper address 0xFFFF: ignored
      ":02FFFE00AA5502\r\n"                              // the last two bytes of 64K
      ":00000001FF\r\n";
  ImageBuffer image;
  const ImageLoadResult r = ParseIntelHex(text, image);
  ASSERT_TRUE(r.ok()) << ImageErrorName(r.error) << " line " << r.line;
  ImageBuffer expected;
  expected.Store(0x0100, Bytes{0x21, 0x46, 0x01, 0x36, 0x01, 0x21, 0x47, 0x01, 0x36, 0x00, 0x7E,
                               0xFE, 0x09, 0xD2, 0x19, 0x01});
  expected.Store(0x0030, Bytes{0x02, 0x33, 0x7A});
  expected.Store(0xFFFE, Bytes{0xAA, 0x55});
  EXPECT_TRUE(image == expected);

  EXPECT_EQ(FormatHexRecord(0x00, 0x0030, Bytes{0x02, 0x33, 0x7A}), ":0300300002337A1E");
  EXPECT_EQ(FormatHexRecord(0x00, 0xFFFE, Bytes{0xAA, 0x55}), ":02FFFE00AA5502");
  EXPECT_EQ(FormatHexRecord(0x04, 0x0000, Bytes{0xFF, 0xFF}), ":02000004FFFFFC");
  EXPECT_EQ(FormatHexRecord(0x01, 0x0000, Bytes{}), kEof);
  ImageBuffer small;
  small.Store(0x0030, Bytes{0x02, 0x33, 0x7A});
  // FormatIntelHex writes the inclusive range as records followed by the end record, with LF
  // endings here.
  EXPECT_EQ(FormatIntelHex(small, 0x0030, 0x0032), ":0300300002337A1E\n:00000001FF\n");

  // One digit off in the checksum, and the same record with a wrong count.
  EXPECT_EQ(ParseIntelHex(":0300300002337A1F\n", image).error, ImageError::LineChecksum);
  EXPECT_EQ(ParseIntelHex(":0400300002337A1D\n", image).error, ImageError::RecordLength);
}

TEST(IntelHex, StoresDataRecordsOverABlankImage) {
  // CR LF endings, a CR in the middle of a record, lower-case digits, a
  // record that ends exactly at 0xFFFF and a last line without LF.
  std::string withCr = Data(0x0100, {0x10, 0x20});
  // Index 5 is inside the address field, and the reader drops the CR wherever it sits.
  withCr.insert(5, "\r");
  const std::string text = Data(0x8000, {1, 2, 3}) + "\r\n" + withCr + "\n" +
                           Lower(Data(0x9ABC, {0xAB, 0xCD})) + "\n" + Data(0xFFFD, {7, 8, 9}) +
                           "\n" + kEof;
  ImageBuffer image = Dirty();
  const ImageLoadResult r = ParseIntelHex(text, image);
  ASSERT_TRUE(r.ok()) << ImageErrorName(r.error) << " line " << r.line;

  ImageBuffer expected;
  expected.Store(0x8000, Bytes{1, 2, 3});
  expected.Store(0x0100, Bytes{0x10, 0x20});
  expected.Store(0x9ABC, Bytes{0xAB, 0xCD});
  expected.Store(0xFFFD, Bytes{7, 8, 9});
  EXPECT_TRUE(image == expected);
  // 0xFF * 65536 wraps to 0; every stored byte replaces one 0xFF.
  std::uint32_t sum = 0;
  for (std::uint8_t b : {1, 2, 3, 0x10, 0x20, 0xAB, 0xCD, 7, 8, 9}) sum += b - 0xFFu;
  EXPECT_EQ(ImageSum(image), static_cast<std::uint16_t>(sum));
}

TEST(IntelHex, OnlyDataRecordsAreUsedAndAddressesWrapModulo64K) {
  const std::string text =
      Record(0x04, 0, {0x00, 0x01}) + "\n" +  // extended linear address 0x0001xxxx
      Data(0x1234, {0xA1, 0xA2}) + "\n" + Record(0x02, 0, {0x10, 0x00}) +
      "\n" +                                     // extended segment address
      Record(0x03, 0, {0, 0, 0, 0}) + "\n" +     // start segment address
      Record(0x05, 0, {0, 0, 0x80, 0}) + "\n" +  // start linear address
      Record(0x04, 0, {0x00, 0x02}) + "\n" + Data(0x1235, {0xB2}) +
      "\n" +                                      // 0x00021235 lands on 0x1235
      kEof + "\n" + Data(0x2000, {0xC0}) + "\n";  // still read after the end record
  ImageBuffer image;
  ASSERT_TRUE(ParseIntelHex(text, image).ok());
  EXPECT_EQ(image.At(0x1234), 0xA1);
  EXPECT_EQ(image.At(0x1235), 0xB2);
  EXPECT_EQ(image.At(0x2000), 0xC0);
  EXPECT_EQ(image.At(0x0000), 0xFF);
  EXPECT_EQ(image.At(0x1000), 0xFF);  // the segment and start records stored nothing
}

TEST(IntelHex, LineLengthLimitCountsCharactersWithoutCarriageReturns) {
  // 122 data bytes make a record of exactly 255 characters; 123 make 257.
  const std::string longest = Data(0x4000, Bytes(122, 0x5A));
  // One colon, 2 count, 4 address, 2 type, 244 data and 2 checksum digits make 255.
  ASSERT_EQ(longest.size(), 255u);
  ImageBuffer image;
  // The CR is not counted, so the 255-character record still passes.
  EXPECT_TRUE(ParseIntelHex(longest + "\r\n", image).ok());
  EXPECT_EQ(image.At(0x4000 + 121), 0x5A);

  const ImageLoadResult r = ParseIntelHex(Data(0x4000, Bytes(123, 0x5A)) + "\n", image);
  EXPECT_EQ(r.error, ImageError::LineTooLong);
  // A too-long line clears the image like any other error.
  EXPECT_TRUE(image == ImageBuffer());
}

struct BadHexCase {
  const char* name;
  std::string text;
  ImageError error;
  std::size_t line;
};

// Adds the bytes as pairs of digits and appends their two's complement; a sum of 0 gives 0x100,
// which wraps to "00".
std::string WithChecksum(std::string body) {  // body: digits after ':' without checksum
  std::uint8_t sum = 0;
  for (std::size_t i = 0; i + 1 < body.size(); i += 2) {
    sum = static_cast<std::uint8_t>(sum + std::stoi(body.substr(i, 2), nullptr, 16));
  }
  char cs[3];
  std::snprintf(cs, sizeof cs, "%02X", static_cast<std::uint8_t>(0x100 - sum));
  return ":" + body + cs;
}

TEST(IntelHex, RefusesBadFilesWholeAndLeavesTheImageBlank) {
  const std::string good = Data(0x8000, {1, 2, 3, 4}) + "\n";
  std::string badDigit = Data(0x8000, {1, 2});
  // Index 9 is the first data digit, after ':', two count, four address and two type digits.
  badDigit[9] = 'G';
  std::string badSum = Data(0x8000, {1, 2});
  // Any other last digit makes the checksum wrong by one digit.
  badSum.back() = badSum.back() == '0' ? '1' : '0';
  const std::vector<BadHexCase> cases = {
      {"blank line between records", good + "\n" + kEof + "\n", ImageError::NoColon, 2},
      {"line of only CR", good + "\r\n" + kEof, ImageError::NoColon, 2},
      {"leading blank", good + " " + kEof, ImageError::NoColon, 2},
      {"trailing empty line", good + kEof + "\n\n", ImageError::NoColon, 3},
      {"bad digit", good + badDigit, ImageError::BadDigit, 2},
      {"lone final digit", good + kEof + "0", ImageError::OddDigits, 2},
      {"line checksum", good + badSum, ImageError::LineChecksum, 2},
      {"colon alone", good + ":", ImageError::RecordLength, 2},
      {"fewer bytes than the count", good + WithChecksum("04800000010203"),
       ImageError::RecordLength, 2},
      {"more bytes than the count", good + WithChecksum("0280000001020304"),
       ImageError::RecordLength, 2},
      {"data past 0xFFFF", good + Data(0xFFF0, Bytes(17, 0xEE)), ImageError::PastEnd, 2},
      {"data past 0xFFFF by one byte", good + Data(0xFFFF, {1, 2}), ImageError::PastEnd, 2},
      {"empty file", "", ImageError::NoData, 0},
      {"only an end record", kEof + "\n", ImageError::NoData, 0},
  };
  // Each case starts from a dirty image and must leave it fully blank.
  for (const BadHexCase& c : cases) {
    ImageBuffer image = Dirty();
    const ImageLoadResult r = ParseIntelHex(c.text, image);
    EXPECT_EQ(r.error, c.error) << c.name << ": " << ImageErrorName(r.error);
    EXPECT_EQ(r.line, c.line) << c.name;
    EXPECT_TRUE(image == ImageBuffer()) << c.name;
  }
}

TEST(IntelHex, LinesFollowTheSameRules) {
  ImageBuffer image;
  // A trailing CR inside a line is accepted here too.
  const std::vector<std::string> good = {Data(0x8000, {9, 8}) + "\r", kEof};
  ASSERT_TRUE(ParseIntelHexLines(good, image).ok());
  EXPECT_EQ(image.At(0x8001), 8);

  const std::vector<std::string> blank = {Data(0x8000, {9, 8}), "", kEof};
  const ImageLoadResult r = ParseIntelHexLines(blank, image);
  EXPECT_EQ(r.error, ImageError::NoColon);
  EXPECT_EQ(r.line, 2u);
  EXPECT_TRUE(image == ImageBuffer());
  // No lines at all means no data.
  EXPECT_EQ(ParseIntelHexLines({}, image).error, ImageError::NoData);
}

TEST(IntelHex, WrittenHexReadsBackToTheSameImage) {
  const ImageBuffer image =
      test::StampedImage(LoaderKind::Kind3, "Velkor K99A TEST", 0x0107, 0x9123);
  for (bool crlf : {false, true}) {
    ImageBuffer back = Dirty();
    // With both line endings, the text must read back to an image equal to the stamped one,
    // including the blank bytes outside 0x8000..0x9123.
    ASSERT_TRUE(ParseIntelHex(FormatIntelHex(image, 0x8000, 0x9123, 32, crlf), back).ok());
    EXPECT_TRUE(back == image);
  }
}

// WriteHex puts text under a temp-dir name; text_ holds two data bytes at 0x8000 and the end
// record.
class FirmwareImageLoad : public ::testing::Test {
 protected:
  std::string WriteHex(const std::string& name, const std::string& text) {
    const std::string path = dir_.file(name);
    test::WriteText(path, text);
    return path;
  }
  test::TempDir dir_;
  const std::string text_ = Data(0x8000, {0x11, 0x22}) + "\n" + kEof + "\n";
};

// Only an exact "hex" or "HEX" as the last three characters passes; no dot is required, so "fwhex"
// loads.
TEST_F(FirmwareImageLoad, PathMustEndInHexOrHEX) {
  struct Case {
    const char* name;
    ImageError error;
  } cases[] = {
      {"fw.hex", ImageError::None},       {"fw.HEX", ImageError::None},
      {"fw.Hex", ImageError::NotHexName}, {"fw.hEx", ImageError::NotHexName},
      {"fw.heX", ImageError::NotHexName}, {"fw.hex.bak", ImageError::NotHexName},
      {"fwhex", ImageError::None},  // only the last three characters count
  };
  for (const Case& c : cases) {
    ImageBuffer image = Dirty();
    const ImageLoadResult r =
        LoadFirmwareImage(WriteHex(c.name, text_), nullptr, nullptr, 0, image);
    EXPECT_EQ(r.error, c.error) << c.name;
    // A refused name still leaves the dirty image cleared, so 0x8001 reads 0xFF.
    EXPECT_EQ(image.At(0x8001), c.error == ImageError::None ? 0x22 : 0xFF) << c.name;
  }
}

TEST_F(FirmwareImageLoad, ChoosesBetweenFileRawImageAndLines) {
  const std::string path = WriteHex("fw.hex", text_);
  const std::vector<std::string> lines = {Data(0x8000, {0x33}), kEof};
  const Bytes raw = {0xA0, 0xA1, 0xA2};
  ImageBuffer image;

  // No lines: the file.
  ASSERT_TRUE(LoadFirmwareImage(path, nullptr, raw.data(), raw.size(), image).ok());
  EXPECT_EQ(image.At(0x8000), 0x11);
  // Lines and a raw image: the raw image, at address 0 over 0xFF.
  ASSERT_TRUE(LoadFirmwareImage(path, &lines, raw.data(), raw.size(), image).ok());
  EXPECT_EQ(image.At(0x0002), 0xA2);
  EXPECT_EQ(image.At(0x0003), 0xFF);
  EXPECT_EQ(image.At(0x8000), 0xFF);
  // Lines alone.
  ASSERT_TRUE(LoadFirmwareImage(path, &lines, nullptr, 0, image).ok());
  EXPECT_EQ(image.At(0x8000), 0x33);
  // The path is checked whatever the source.
  EXPECT_EQ(LoadFirmwareImage(dir_.file("fw.bin"), &lines, raw.data(), raw.size(), image).error,
            ImageError::NotHexName);
  // A hex name that cannot be read gives Unreadable.
  EXPECT_EQ(LoadFirmwareImage(dir_.file("missing.hex"), nullptr, nullptr, 0, image).error,
            ImageError::Unreadable);
}

TEST_F(FirmwareImageLoad, RawImageSizeIsOneTo65535) {
  const std::vector<std::string> lines;
  const Bytes raw(0x10000, 0x42);
  ImageBuffer image;
  // Sizes 0 and 0x10000 are refused and leave the image blank, while 0xFFFF fills all but the last
  // byte.
  EXPECT_EQ(LoadFirmwareImage("fw.hex", &lines, raw.data(), 0, image).error, ImageError::RawSize);
  EXPECT_EQ(LoadFirmwareImage("fw.hex", &lines, raw.data(), 0x10000, image).error,
            ImageError::RawSize);
  EXPECT_TRUE(image == ImageBuffer());
  ASSERT_TRUE(LoadFirmwareImage("fw.hex", &lines, raw.data(), 0xFFFF, image).ok());
  EXPECT_EQ(image.At(0xFFFE), 0x42);
  EXPECT_EQ(image.At(0xFFFF), 0xFF);
  ASSERT_TRUE(LoadFirmwareImage("fw.hex", &lines, raw.data(), 1, image).ok());
  EXPECT_EQ(image.At(0x0000), 0x42);
  EXPECT_EQ(image.At(0x0001), 0xFF);
}

// Store refuses data that would pass 0xFFFF and leaves the image unchanged, and Range returns
// nothing rather than a shortened span.
TEST(ImageBufferTest, RangeAndStoreNeverPassTheTop) {
  ImageBuffer image;
  EXPECT_FALSE(image.Store(0xFFFF, Bytes{1, 2}));
  // An address past the top fails even with no bytes.
  EXPECT_FALSE(image.Store(0x10001, Bytes{}));
  EXPECT_TRUE(image == ImageBuffer());
  EXPECT_TRUE(image.Store(0xFFFF, Bytes{1}));
  EXPECT_EQ(image.Range(0xFFFF, 1).size(), 1u);
  EXPECT_TRUE(image.Range(0xFFFF, 2).empty());
  EXPECT_TRUE(image.Range(0x10000, 0).empty());
  // A copy is independent of its source (a transfer works on its own copy).
  ImageBuffer copy = image;
  image.Clear();
  EXPECT_EQ(copy.At(0xFFFF), 1);
  EXPECT_EQ(ImageSum(image), 0);
}

}  // namespace
}  // namespace velkor
