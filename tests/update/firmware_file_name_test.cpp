/*
 * Tests ParseFirmwareFileName, which reads a version and an optional checksum from a file name
 * that must match a pattern's prefix and form. It also tests the mask and path helpers. A dated
 * pattern expects two dash-separated fields after the prefix, the second holding a dot, before the
 * version. An undated pattern expects the version right after the prefix. Any name that does not
 * match gives no result.
 */
#include "core/firmware/firmware_file_name.h"

#include <gtest/gtest.h>

#include <vector>

namespace velkor {
namespace {

constexpr FirmwareNamePattern kDated{"VelkorRgbKeyboardXK100-K99A", true};
constexpr FirmwareNamePattern kUndated{"Velkor-GamingMouse-M10A", false};

struct NameCase {
  const char* name;
  FirmwareNamePattern pattern;
  std::optional<FirmwareFileName> expected;
};

TEST(FirmwareFileNameTest, ReadsVersionAndChecksum) {
  const FirmwareFileName both{0x0107, 0x1234};
  // The prefix is compared literally and case-sensitively, even "Fw%d". Version and checksum take
  // exactly four hex digits of either case, the checksum may be missing, and the extension is hex
  // in any case. Extra fields, spaces, "0x", an empty field or a name of the other form are
  // refused.
  const std::vector<NameCase> cases = {
      {"VelkorRgbKeyboardXK100-K99A-230415-1.07-0107-1234.hex", kDated, both},
      {"VelkorRgbKeyboardXK100-K99A-230415-1.07-0107-1234.HEX", kDated, both},
      {"VelkorRgbKeyboardXK100-K99A-230415-1.07-0107-1234.Hex", kDated, both},
      {"VelkorRgbKeyboardXK100-K99A-2304-10.107b-0107-1234.hex", kDated, both},
      {"VelkorRgbKeyboardXK100-K99A-230415-1.07-01aB-fE09.hex", kDated,
       FirmwareFileName{0x01AB, 0xFE09}},
      {"VelkorRgbKeyboardXK100-K99A-230415-1.07-0107.hex", kDated,
       FirmwareFileName{0x0107, std::nullopt}},
      {"Velkor-GamingMouse-M10A-0008-BEEF.hex", kUndated, FirmwareFileName{0x0008, 0xBEEF}},
      {"Velkor-GamingMouse-M10A-0008.hex", kUndated, FirmwareFileName{0x0008, std::nullopt}},
      {"Fw%d-0001-0002.hex", {"Fw%d", false}, FirmwareFileName{1, 2}},

      {"VelkorRgbKeyboardXK100-K99A-230415-1.07-0107-1234.bin", kDated, std::nullopt},
      {"VelkorRgbKeyboardXK100-K99A-230415-1.07-0107-1234hex", kDated, std::nullopt},
      {"VelkorRgbKeyboardXK100-K99B-230415-1.07-0107-1234.hex", kDated, std::nullopt},
      {"velkorRgbKeyboardXK100-K99A-230415-1.07-0107-1234.hex", kDated, std::nullopt},
      {"VelkorRgbKeyboardXK100-K99A--1.07-0107-1234.hex", kDated, std::nullopt},
      {"VelkorRgbKeyboardXK100-K99A-230415-107-0107-1234.hex", kDated, std::nullopt},
      {"VelkorRgbKeyboardXK100-K99A-230415-1.-0107-1234.hex", kDated, std::nullopt},
      {"VelkorRgbKeyboardXK100-K99A-230415-1.07-107-1234.hex", kDated, std::nullopt},
      {"VelkorRgbKeyboardXK100-K99A-230415-1.07-0107-123.hex", kDated, std::nullopt},
      {"VelkorRgbKeyboardXK100-K99A-230415-1.07-0107-12345.hex", kDated, std::nullopt},
      {"VelkorRgbKeyboardXK100-K99A-230415-1.07-0107-12G4.hex", kDated, std::nullopt},
      {"VelkorRgbKeyboardXK100-K99A-230415-1.07- 107-1234.hex", kDated, std::nullopt},
      {"VelkorRgbKeyboardXK100-K99A-230415-1.07-0x07-1234.hex", kDated, std::nullopt},
      {"VelkorRgbKeyboardXK100-K99A-230415-1.07-0107-1234 .hex", kDated, std::nullopt},
      {"VelkorRgbKeyboardXK100-K99A-230415-1.07-0107-1234-5678.hex", kDated, std::nullopt},
      {"VelkorRgbKeyboardXK100-K99A-230415-1.07-0107-1234.5.hex", kDated, std::nullopt},
      {"VelkorRgbKeyboardXK100-K99A-230415-1.07-0107.5.hex", kDated, std::nullopt},
      {"VelkorRgbKeyboardXK100-K99A-230415-1.07-0107-1234.hex", kUndated, std::nullopt},
      {"Velkor-GamingMouse-M10A-230415-1.07-0008-BEEF.hex", kUndated, std::nullopt},
      {"Fw5-0001-0002.hex", {"Fw%d", false}, std::nullopt},
      {".hex", kDated, std::nullopt},
      {"", kDated, std::nullopt},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(ParseFirmwareFileName(c.name, c.pattern), c.expected) << c.name;
  }
}

TEST(FirmwareFileNameTest, MaskAndFileNamePart) {
  // "\?" keeps runs of question marks from reading as trigraphs.
  EXPECT_EQ(FirmwareFileMask({"P-X", true}), "P-X-\?\?\?\?\?\?-*.\?\?-\?\?\?\?-\?\?\?\?");
  EXPECT_EQ(FirmwareFileMask({"P-X", false}), "P-X-\?\?\?\?-\?\?\?\?");
  // FileNamePart keeps what follows the last slash: the whole string when there is no slash, and
  // nothing after a trailing slash.
  EXPECT_EQ(FileNamePart("/home/u/fw/P-0001-0002.hex"), "P-0001-0002.hex");
  EXPECT_EQ(FileNamePart("P-0001-0002.hex"), "P-0001-0002.hex");
  EXPECT_EQ(FileNamePart("/home/u/"), "");
}

}  // namespace
}  // namespace velkor
