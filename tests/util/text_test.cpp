/*
 * Tests the text helpers: version formatting, printf-style formatting into a growing buffer,
 * menu-text escaping, UTF-8/UTF-16 conversion with replacement of broken input, and ASCII-only
 * case-insensitive comparison.
 */
#include "core/util/text.h"

#include <gtest/gtest.h>

#include <string>

namespace velkor {
namespace {

// The high byte is printed as hex without padding and the low byte as two hex digits, so 0x1000
// gives "10.00" and 0x00F0 gives "0.F0".
TEST(FormatVersion, NibblesBecomeMajorAndMinor) {
  const struct {
    std::uint16_t version;
    const char* text;
  } cases[] = {
      {0x0105, "1.05"},  {0x1234, "12.34"}, {0x0000, "0.00"}, {0x0100, "1.00"},
      {0x1000, "10.00"}, {0xABCD, "AB.CD"}, {0x00F0, "0.F0"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatVersion(c.version), c.text) << std::hex << c.version;
}

TEST(FormatText, GrowsToAnyLength) {
  EXPECT_EQ(FormatText("%s-%04X-%05d", "Q420", 0x1A, 42), "Q420-001A-00042");
  // A 100000-character argument checks that nothing is truncated: the result must be exactly two
  // longer.
  const std::string big(100000, 'x');
  EXPECT_EQ(FormatText("[%s]", big.c_str()).size(), big.size() + 2);
  EXPECT_EQ(FormatText("%s", ""), "");
}

TEST(EscapeMenuText, DoublesAmpersandsAndGuardsSeparator) {
  EXPECT_EQ(EscapeMenuText(u"Tom & Jerry && co"), u"Tom && Jerry &&&& co");
  // A lone "-" gains a trailing '&', while "--" stays unchanged.
  EXPECT_EQ(EscapeMenuText(u"-"), u"-&");
  EXPECT_EQ(EscapeMenuText(u"--"), u"--");
  EXPECT_EQ(EscapeMenuText(u"&"), u"&&");
  EXPECT_EQ(EscapeMenuText(u""), u"");
}

TEST(Utf, RoundTripsAndReplacesBrokenInput) {
  const std::u16string wide = u"Profil 1 – 設定 𝄞";
  EXPECT_EQ(Utf16FromUtf8(Utf8FromUtf16(wide)), wide);
  // Truncated sequence, overlong form, lone surrogate.
  EXPECT_EQ(Utf16FromUtf8("a\xE4\xB8"), u"a\uFFFD\uFFFD");
  // The overlong two-byte form yields one U+FFFD per byte.
  EXPECT_EQ(Utf16FromUtf8("\xC0\xAF"), u"\uFFFD\uFFFD");
  EXPECT_EQ(Utf8FromUtf16(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(EqualsNoCase, FoldsAsciiOnly) {
  EXPECT_TRUE(EqualsNoCase("Setting", "SETTING"));
  EXPECT_FALSE(EqualsNoCase("Setting", "Settings"));
  // 0xC4 and 0xE4 differ only in the case bit but lie outside ASCII, so they must not compare
  // equal.
  EXPECT_FALSE(EqualsNoCase("\xC4", "\xE4"));
}

}  // namespace
}  // namespace velkor
