/*
 * Tests PrepareFirmware, which takes firmware from a path, from given lines or from raw bytes. It
 * checks the file name with the target's parser and checks the image header against the target's
 * kind and identity. It fills the output image only when every check passes. The fixture stamps a
 * kind 3 image with version 0x0107 and end 0x9FFF, writes it as Intel HEX under a name built by
 * Name, and passes the path in. An accepted result carries text id 0, the version and the image
 * sum; each refusal shown carries kTextFirmwareFileError and leaves loaded_ blank.
 */
#include "core/firmware/firmware_check.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/util/text.h"
#include "image_fixtures.h"
#include "support/file_util.h"
#include "support/temp_dir.h"

namespace velkor {
namespace {

constexpr std::string_view kPrefix = "Velkor-TEST-K99A";
constexpr std::string_view kIdentity = "Velkor K99A TEST";
constexpr std::uint16_t kVersion = 0x0107;
constexpr std::uint16_t kEnd = 0x9FFF;

FirmwareTarget Kind3Target() {
  // The true flag selects the dated name form, so names carry a date and a major.minor field
  // before the version.
  return {LoaderKind::Kind3, kIdentity, [](std::string_view name) {
            return ParseFirmwareFileName(name, {kPrefix, true});
          }};
}

// Name(0x0107, 0x1234) gives "Velkor-TEST-K99A-230415-1.07-0107-1234.hex": the high byte in %X,
// the low byte in two digits, then the version and the checksum in four hex digits each.
std::string Name(std::uint16_t version, std::uint16_t checksum) {
  return FormatText("%s-230415-%X.%02X-%04X-%04X.hex", std::string(kPrefix).c_str(), version >> 8,
                    version & 0xFF, version, checksum);
}

class FirmwareCheckTest : public ::testing::Test {
 protected:
  // A kind 3 image, its HEX text and the path of a file named after it.
  std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = dir_.file(name);
    test::WriteText(path, text);
    return path;
  }
  // Writes 0x8000 through kEnd, the same range the image is stamped over.
  std::string Hex() const { return FormatIntelHex(image_, 0x8000, kEnd); }
  FirmwareCheck Check(const std::string& path) {
    // No lines and no raw bytes, so the file at path is the source.
    return PrepareFirmware({path, nullptr, nullptr, 0}, Kind3Target(), loaded_);
  }

  test::TempDir dir_;
  // Declared before sum_, so it is built first and sum_ can read it.
  const ImageBuffer image_ = test::StampedImage(LoaderKind::Kind3, kIdentity, kVersion, kEnd);
  const std::uint16_t sum_ = ImageSum(image_);
  ImageBuffer loaded_;
};

TEST_F(FirmwareCheckTest, AcceptsAFileWhoseNameMatchesItsImage) {
  const FirmwareCheck c = Check(WriteFile(Name(kVersion, sum_), Hex()));
  ASSERT_TRUE(c.accepted()) << FirmwareRefusalName(c.refusal);
  EXPECT_EQ(c.textId, 0);
  EXPECT_EQ(c.version, kVersion);
  EXPECT_EQ(c.imageSum, sum_);
  EXPECT_TRUE(loaded_ == image_);
}

TEST_F(FirmwareCheckTest, NameChecksum1234WithAnImageSummingOtherwiseIsRefusedWithText220) {
  // If the image happened to sum to 0x1234, the name would match and no mismatch would be tested.
  ASSERT_NE(sum_, 0x1234);
  const FirmwareCheck c = Check(WriteFile(Name(kVersion, 0x1234), Hex()));
  EXPECT_EQ(c.refusal, FirmwareRefusal::ChecksumMismatch);
  EXPECT_EQ(c.textId, kTextFirmwareFileError);
  EXPECT_EQ(c.nameChecksum, 0x1234);
  EXPECT_EQ(c.imageSum, sum_);
  EXPECT_TRUE(loaded_ == ImageBuffer());  // nothing left that could be sent
}

TEST_F(FirmwareCheckTest, EveryRefusalCarriesText220) {
  std::string nameNoSum = Name(kVersion, sum_);
  // The name ends "-VVVV-CCCC.hex", so the dash before the checksum is nine characters from the
  // end.
  nameNoSum.erase(nameNoSum.size() - 9, 5);  // drop "-CCCC"
  std::string hexName = Name(kVersion, sum_);
  // The name parser accepts ".Hex", but the image is then refused as Image, since only "hex" or
  // "HEX" endings load.
  hexName.replace(hexName.size() - 3, 3, "Hex");
  std::string brokenHex = Hex();
  // Adds an empty line after the first record, which the HEX reader refuses.
  brokenHex.insert(brokenHex.find('\n') + 1, "\n");

  struct Case {
    const char* what;
    std::string name;
    std::string text;
    FirmwareTarget target;
    FirmwareRefusal refusal;
    HeaderCheck header;
  };
  // The kind 3 image checked as kind 4 fails at its end address first.
  FirmwareTarget kind4 = Kind3Target();
  kind4.kind = LoaderKind::Kind4;
  FirmwareTarget otherIdentity = Kind3Target();
  otherIdentity.identity = "Velkor K98A TEST";
  FirmwareTarget noParser = Kind3Target();
  noParser.parseName = nullptr;
  const std::vector<Case> cases = {
      {"mixed-case extension", hexName, Hex(), Kind3Target(), FirmwareRefusal::Image,
       HeaderCheck::Ok},
      {"blank line", Name(kVersion, sum_), brokenHex, Kind3Target(), FirmwareRefusal::Image,
       HeaderCheck::Ok},
      {"other model's name", "Velkor-TEST-K98A-230415-1.07-0107-0000.hex", Hex(), Kind3Target(),
       FirmwareRefusal::FileName, HeaderCheck::Ok},
      {"no parser", Name(kVersion, sum_), Hex(), noParser, FirmwareRefusal::FileName,
       HeaderCheck::Ok},
      {"no checksum in the name", nameNoSum, Hex(), Kind3Target(), FirmwareRefusal::NoChecksum,
       HeaderCheck::Ok},
      {"version differs from the tag", Name(0x0108, sum_), Hex(), Kind3Target(),
       FirmwareRefusal::Header, HeaderCheck::VersionTag},
      {"other identity", Name(kVersion, sum_), Hex(), otherIdentity, FirmwareRefusal::Header,
       HeaderCheck::Identity},
      {"other kind", Name(kVersion, sum_), Hex(), kind4, FirmwareRefusal::Header,
       HeaderCheck::EndAddress},
  };
  // Each case writes its own file, and loaded_ must be blank after every refusal.
  for (const Case& c : cases) {
    const std::string path = WriteFile(c.name, c.text);
    const FirmwareCheck r = PrepareFirmware({path, nullptr, nullptr, 0}, c.target, loaded_);
    EXPECT_EQ(r.refusal, c.refusal) << c.what << ": " << FirmwareRefusalName(r.refusal);
    EXPECT_EQ(r.header, c.header) << c.what;
    EXPECT_EQ(r.textId, kTextFirmwareFileError) << c.what;
    EXPECT_TRUE(loaded_ == ImageBuffer()) << c.what;
  }
}

TEST_F(FirmwareCheckTest, ModelFirmwareFromItsLinesOrBuiltInImage) {
  // The model's own firmware: its file name is checked like a user's file.
  const std::string path = "/usr/share/velkor/firmware/" + Name(kVersion, sum_);
  std::vector<std::string> lines;
  std::istringstream in(Hex());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // With lines given, the image comes from the lines, and the path's file name is still checked.
  FirmwareCheck c = PrepareFirmware({path, &lines, nullptr, 0}, Kind3Target(), loaded_);
  EXPECT_TRUE(c.accepted()) << FirmwareRefusalName(c.refusal);
  EXPECT_TRUE(loaded_ == image_);

  // These are the first 0xE400 bytes from address 0. image_ is blank above its end at 0x9FFF, and
  // a raw load leaves everything past its size blank, so the result again equals image_. The raw
  // bytes take precedence over the lines.
  const Bytes raw(image_.View().begin(), image_.View().begin() + 0xE400);
  c = PrepareFirmware({path, &lines, raw.data(), raw.size()}, Kind3Target(), loaded_);
  EXPECT_TRUE(c.accepted()) << FirmwareRefusalName(c.refusal);
  EXPECT_TRUE(loaded_ == image_);
}

}  // namespace
}  // namespace velkor
