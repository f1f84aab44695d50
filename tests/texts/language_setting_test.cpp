// The kept language choice in "config_main.ini" and the language codes.
#include "core/texts/language_setting.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/util/files.h"
#include "support/file_util.h"
#include "support/temp_dir.h"

namespace velkor {
namespace {

using test::ReadText;
using test::WriteText;

ino_t Inode(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(LanguageSetting, ReadingAsTheProgramOrOnlyLooking) {
  test::TempDir dir;
  const std::string file = MainSettingsFile(dir.path());
  EXPECT_EQ(file, dir.path() + "/config_main.ini");
  EXPECT_EQ(PeekLanguageSetting(dir.path()), kFollowLocale);
  EXPECT_EQ(LoadLanguageSetting(dir.path()), kFollowLocale);
  EXPECT_FALSE(FileExists(file));  // no file is made for a missing one

  // A file without the key: the program writes the default back, a look
  // leaves the file alone.
  WriteText(file, "[Setting]\r\n");
  EXPECT_EQ(PeekLanguageSetting(dir.path()), kFollowLocale);
  EXPECT_EQ(ReadText(file), "[Setting]\r\n");
  EXPECT_EQ(LoadLanguageSetting(dir.path()), kFollowLocale);
  EXPECT_EQ(ReadText(file), "[Setting]\r\nLanguage=-1\r\n");

  const struct {
    const char* text;
    int value;
  } cases[] = {{"3", 3}, {" 4 ", 4}, {"7", 7}, {"de", kFollowLocale}, {"", kFollowLocale}};
  for (const auto& c : cases) {
    WriteText(file, std::string("[setting]\nlanguage=") + c.text + "\n");
    EXPECT_EQ(PeekLanguageSetting(dir.path()), c.value) << c.text;
  }
}

TEST(LanguageSetting, PickingSavesOnlyAChange) {
  test::TempDir dir;
  const std::string file = MainSettingsFile(dir.path());
  WriteText(file, "; kept\r\n[Setting]\r\nLanguage=3\r\n");
  TextTables tables;
  tables.setLanguageSetting(PeekLanguageSetting(dir.path()));
  tables.ChooseTextList(kJapanese);
  ASSERT_EQ(tables.currentTextList(), kGerman);

  // The language that is kept already: nothing chosen, nothing written.
  const ino_t before = Inode(file);
  EXPECT_EQ(SelectLanguage(tables, kGerman, dir.path()), LanguagePick::Unchanged);
  EXPECT_EQ(Inode(file), before);

  EXPECT_EQ(SelectLanguage(tables, kTraditionalChinese, dir.path()), LanguagePick::Saved);
  EXPECT_EQ(tables.currentTextList(), kTraditionalChinese);
  EXPECT_EQ(ReadText(file), "; kept\r\n[Setting]\r\nLanguage=2\r\n");

  // Back to the system's language.
  EXPECT_EQ(SelectLanguage(tables, kFollowLocale, dir.path()), LanguagePick::Saved);
  EXPECT_EQ(tables.currentTextList(), kJapanese);
  EXPECT_EQ(PeekLanguageSetting(dir.path()), kFollowLocale);

  TextTables elsewhere;
  elsewhere.ChooseTextList(kEnglish);
  EXPECT_EQ(SelectLanguage(elsewhere, kGerman, dir.file("no/such/folder")), LanguagePick::NotSaved);
}

TEST(LanguageSetting, CodesAndNumbers) {
  const struct {
    const char* text;
    std::optional<int> tag;
  } cases[] = {
      {"en", kEnglish},
      {"zh-Hans", kSimplifiedChinese},
      {"ZH-HANT", kTraditionalChinese},
      {"de", kGerman},
      {"ja", kJapanese},
      {"3", kGerman},
      {"0", kEnglish},
      {"5", std::nullopt},
      {"-1", std::nullopt},
      {"zh", std::nullopt},
      {"", std::nullopt},
      {"03", kGerman},
  };
  for (const auto& c : cases) EXPECT_EQ(LanguageOfCode(c.text), c.tag) << c.text;
  for (int tag = 0; tag < kLanguageCount; ++tag) {
    EXPECT_EQ(LanguageOfCode(LanguageCode(tag)), tag);
  }
  EXPECT_EQ(LanguageCode(kFollowLocale), "");
}

}  // namespace
}  // namespace velkor
