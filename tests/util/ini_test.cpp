/*
 * Checks the INI parser and the integer helpers built on it. Lookups ignore case in section and
 * key names, the first of duplicate keys or sections wins, values are trimmed and lose one pair of
 * matching quotes, and edits keep every other line as it stood. ReadIniInt writes a missing or
 * empty key back with its default but never creates a file, and falls back to the default for text
 * that is not a whole number in range; WriteIniInt creates a missing file but not its folder.
 */
#include "core/util/ini.h"

#include <gtest/gtest.h>

#include "core/util/files.h"
#include "support/file_util.h"
#include "support/temp_dir.h"

namespace velkor {
namespace {

using test::ReadText;
using test::WriteText;

TEST(Ini, ParsesLikeThePrivateProfileReader) {
  const IniFile ini = IniFile::Parse(
      "; comment\r\n"
      "[Setting]\r\n"
      "  Language =  3  \r\n"
      "Name=\"  spaced  \"\r\n"
      "Single='x'\r\n"
      "Odd=\"unterminated\r\n"
      "language=9\r\n"  // duplicate key: the first wins
      "no equals sign\r\n"
      "[SETTING]\r\n"  // duplicate section: the first wins
      "Language=5\r\n"
      "[Other]\r\n"
      "Empty=\r\n");
  EXPECT_EQ(ini.Value("setting", "LANGUAGE"), "3");
  EXPECT_EQ(ini.Value("Setting", "Name"), "  spaced  ");
  EXPECT_EQ(ini.Value("Setting", "Single"), "x");
  // An unmatched quote is not stripped; the value keeps it.
  EXPECT_EQ(ini.Value("Setting", "Odd"), "\"unterminated");
  EXPECT_EQ(ini.Value("Other", "Empty"), "");
  EXPECT_FALSE(ini.Value("Other", "Language"));
  EXPECT_FALSE(ini.Value("Missing", "Language"));
  EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"Setting", "Other"}));
  // Keys keeps the file's spelling and order; the duplicate key and the line without an equals
  // sign add none.
  EXPECT_EQ(ini.Keys("Setting"), (std::vector<std::string>{"Language", "Name", "Single", "Odd"}));
}

TEST(Ini, SetValueKeepsEverythingElse) {
  IniFile ini = IniFile::Parse("; keep me\n[A]\nx=1\n\n[B]\ny = 2\n");
  ini.SetValue("a", "X", "10");  // existing key: spelling of the file kept
  ini.SetValue("A", "z", "3");   // new key: after the section's last key
  ini.SetValue("C", "w", "4");   // new section at the end
  // The new key goes before the blank line that ends section A.
  EXPECT_EQ(ini.Text(), "; keep me\n[A]\nx=10\nz=3\n\n[B]\ny = 2\n[C]\nw=4\n");
}

TEST(Ini, RemoveKeyDropsEveryLineOfItAndNothingElse) {
  IniFile ini = IniFile::Parse("[A]\nx=1\n; note\nX=2\ny=3\n[B]\nx=4\n");
  EXPECT_TRUE(ini.RemoveKey("a", "x"));
  EXPECT_FALSE(ini.RemoveKey("A", "x"));
  EXPECT_FALSE(ini.RemoveKey("Missing", "y"));
  // Both spellings of x in A go, while the comment and B's x stay.
  EXPECT_EQ(ini.Text(), "[A]\n; note\ny=3\n[B]\nx=4\n");
}

TEST(ReadIniInt, MissingFileGivesDefaultAndCreatesNothing) {
  test::TempDir dir;
  const std::string path = dir.file("config_main.ini");
  EXPECT_EQ(ReadIniInt(path, "Setting", "Language", -1), -1);
  EXPECT_FALSE(FileExists(path));
}

TEST(ReadIniInt, MissingOrEmptyKeyWritesDefaultBack) {
  test::TempDir dir;
  const std::string path = dir.file("s.ini");
  WriteText(path, "[Setting]\r\nOther=1\r\nEmpty=\r\n");
  EXPECT_EQ(ReadIniInt(path, "Setting", "Language", 2), 2);
  EXPECT_EQ(ReadIniInt(path, "setting", "EMPTY", 7), 7);
  // The empty value is filled where it stood and the missing key appended, in the file's CRLF
  // endings.
  EXPECT_EQ(ReadText(path), "[Setting]\r\nOther=1\r\nEmpty=7\r\nLanguage=2\r\n");
  // Once written, the stored 2 wins over a new default.
  EXPECT_EQ(ReadIniInt(path, "Setting", "Language", 4), 2);
}

TEST(ReadIniInt, ConvertsStoredText) {
  test::TempDir dir;
  const std::string path = dir.file("s.ini");
  WriteText(path,
            "[S]\nd=-12\nh=00FF\nbig=2147483648\nword=abc\nmixed=12abc\nhexneg=FFFFFFFF\n"
            "spaced=  42 \n");
  // 2147483648 is one past the int range and falls back to 99; FFFFFFFF read as hex gives -1;
  // surrounding spaces are trimmed.
  const struct {
    const char* key;
    bool hex;
    int expected;
  } cases[] = {
      {"d", false, -12},    {"h", true, 255},      {"h", false, 99},  // "00FF" is no decimal
      {"big", false, 99},   {"word", false, 99},   {"mixed", false, 99},
      {"hexneg", true, -1}, {"spaced", false, 42},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReadIniInt(path, "S", c.key, 99, c.hex), c.expected) << c.key;
  // A value that is not a number is left for the user to see.
  EXPECT_NE(ReadText(path).find("word=abc"), std::string::npos);
}

TEST(WriteIniInt, DecimalHexAndNewFile) {
  test::TempDir dir;
  const std::string path = dir.file("new.ini");
  EXPECT_TRUE(WriteIniInt(path, "Setting", "Language", 3));
  EXPECT_TRUE(WriteIniInt(path, "Setting", "Color", 0x1A, true));
  EXPECT_TRUE(WriteIniInt(path, "Setting", "Wide", 0x12345, true));
  // Hex is written upper case, padded to four digits but not cut when longer.
  EXPECT_EQ(ReadText(path), "[Setting]\r\nLanguage=3\r\nColor=001A\r\nWide=12345\r\n");
  EXPECT_EQ(ReadIniInt(path, "Setting", "Color", 0, true), 0x1A);
  // No folder, no file: refused.
  EXPECT_FALSE(WriteIniInt(dir.file("none/x.ini"), "S", "k", 1));
}

}  // namespace
}  // namespace velkor
