#include "core/texts/text_tables.h"

#include <gtest/gtest.h>

#include <set>

#include "core/texts/text_lists.h"
#include "support/scoped_env.h"

namespace velkor {
namespace {

TEST(TextTables, EveryListIsCompleteWithItsHeader) {
  const struct {
    int tag;
    const char16_t* name;
    const char16_t* display;
    const char16_t* font1;
    const char16_t* font2;
  } headers[] = {
      {kEnglish, u"英文", u"ENGLISH", u"Arial", u"Arial"},
      {kSimplifiedChinese, u"簡體中文", u"中文(简体)", u"宋体", u"SimSun"},
      {kTraditionalChinese, u"繁體中文", u"中文(繁體)", u"微軟正黑體", u"Microsoft JhengHei"},
      {kGerman, u"德文", u"DEUTSCH", u"Arial", u"Arial"},
      {kJapanese, u"日文", u"日本語", u"ＭＳ Ｐゴシック", u"MS PGothic"},
  };
  for (const auto& h : headers) {
    SCOPED_TRACE(h.tag);
    const char16_t* const* list = TextList(h.tag);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(std::u16string(list[0]), h.name);
    EXPECT_EQ(std::u16string(list[1]), h.display);
    EXPECT_EQ(std::u16string(list[2]), u"");
    EXPECT_EQ(std::u16string(list[3]), h.font1);
    EXPECT_EQ(std::u16string(list[4]), h.font2);
    for (int id = 5; id < texts::kTextCount; ++id) {
      ASSERT_NE(list[id], nullptr) << id;
      EXPECT_NE(std::u16string(list[id]), u"") << "empty text " << id;
    }
  }
  EXPECT_EQ(TextList(5), nullptr);
  EXPECT_EQ(TextList(-1), nullptr);
}

TEST(TextTables, TranslationsDifferFromEnglish) {
  // A list that copied the English texts would pass the completeness check;
  // most entries of a real translation differ.
  for (int tag : {kSimplifiedChinese, kTraditionalChinese, kGerman, kJapanese}) {
    int same = 0;
    for (int id = 5; id < texts::kTextCount; ++id) {
      same += std::u16string(TextList(tag)[id]) == texts::kEnglish[id];
    }
    EXPECT_LT(same, 60) << "tag " << tag;
  }
}

TEST(TextTables, EnglishTextsAsWritten) {
  TextTables t;
  t.setLanguageSetting(kEnglish);
  t.ChooseTextList(kGerman);
  EXPECT_EQ(t.TextById(5), u"Configuration");
  EXPECT_EQ(t.TextById(81), u"APPLY");
  EXPECT_EQ(t.TextById(222), u"Device initial…");
  EXPECT_EQ(t.TextById(240), u"AT LEAST ONE BUTTON MUST BE \"CLICK\"");
  EXPECT_EQ(t.TextById(327).substr(0, 36), u"This device supports Dynamic Lightin");
}

TEST(TextTables, TextByIdBounds) {
  TextTables t;
  EXPECT_EQ(t.TextById(5), u"");  // no list chosen yet
  t.ChooseTextList(kEnglish);
  EXPECT_EQ(t.TextById(327).empty(), false);
  EXPECT_EQ(t.TextById(328), u"[328]");
  EXPECT_EQ(t.TextById(100000), u"[100000]");
  EXPECT_EQ(t.TextById(-1), u"[???]");
}

TEST(TextTables, SettingOverridesSystemLanguage) {
  const struct {
    int setting, system, current;
  } cases[] = {
      {-1, kTraditionalChinese, kTraditionalChinese},
      {7, kJapanese, kJapanese},  // out of range: follow the system
      {3, kJapanese, kGerman},
      {0, kJapanese, kEnglish},
      {-1, 9, kEnglish},  // unknown system language
  };
  for (const auto& c : cases) {
    TextTables t;
    t.setLanguageSetting(c.setting);
    t.ChooseTextList(c.system);
    EXPECT_EQ(t.currentTextList(), c.current) << c.setting << "/" << c.system;
  }
}

TEST(TextTables, LocaleChoosesLanguage) {
  const struct {
    const char* locale;
    int tag;
  } cases[] = {
      {"zh_TW.UTF-8", kTraditionalChinese},
      {"zh_HK", kTraditionalChinese},
      {"zh_MO.UTF-8", kTraditionalChinese},
      {"zh_SG.GB2312", kTraditionalChinese},
      {"zh_CN.UTF-8", kSimplifiedChinese},
      {"zh", kSimplifiedChinese},
      {"de_AT@euro", kGerman},
      {"de_DE.UTF-8", kGerman},
      {"ja_JP.eucJP", kJapanese},
      {"en_US.UTF-8", kEnglish},
      {"C", kEnglish},
      {"POSIX", kEnglish},
      {"", kEnglish},
      {"fr_FR", kEnglish},
  };
  for (const auto& c : cases) EXPECT_EQ(LanguageOfLocale(c.locale), c.tag) << c.locale;
}

TEST(TextTables, EnvironmentOrder) {
  test::ScopedEnv env;
  env.Set("LC_ALL", "");
  env.Set("LC_MESSAGES", "ja_JP.UTF-8");
  env.Set("LANG", "de_DE.UTF-8");
  EXPECT_EQ(LanguageOfEnvironment(), kJapanese);
  env.Set("LC_ALL", "zh_TW.UTF-8");
  EXPECT_EQ(LanguageOfEnvironment(), kTraditionalChinese);
  env.Unset("LC_ALL");
  env.Unset("LC_MESSAGES");
  EXPECT_EQ(LanguageOfEnvironment(), kGerman);
}

}  // namespace
}  // namespace velkor
