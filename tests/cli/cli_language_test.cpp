// The language of the texts: --lang for one run (a code or a number), the
// choice kept in "config_main.ini" that the tray program reads too, and
// "language set", the one command that keeps a choice.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "cli_runner.h"
#include "core/texts/text_tables.h"
#include "core/util/text.h"

namespace velkor::test {
namespace {

// The effect "Breathe" (text 128) as a language's list has it.
std::string Breathe(int tag) { return Utf8FromUtf16(TextList(tag)[128]); }

ino_t Inode(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

class CliLanguage : public ::testing::Test {
 protected:
  std::string Settings() const { return f.config() + "/config_main.ini"; }
  void Keep(const std::string& text) {
    std::filesystem::create_directories(f.config());
    WriteText(Settings(), text);
  }
  // The language this run's texts are in, as `language show` tells it.
  std::string Language(std::vector<std::string> args = {}) {
    args.insert(args.end(), {"language", "show", "--json"});
    return ParseOut(f.Run(args))["language"].text;
  }
  CliFixture f;
};

TEST_F(CliLanguage, KeptChoiceIsUsedWhenLangIsAbsent) {
  const struct {
    const char* settings;
    const char* locale;
    const char* language;
  } cases[] = {
      {"[Setting]\r\nLanguage=3\r\n", "C", "de"},
      {"; mine\n[setting]\nlanguage = 2\n", "C", "zh-Hant"},
      {"[Setting]\r\nLanguage=7\r\n", "ja_JP.UTF-8", "ja"},  // out of range: the locale
      {"[Setting]\r\nLanguage=de\r\n", "C", "en"},
      {"[Setting]\r\n", "de_DE.UTF-8", "de"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    Keep(c.settings);
    f.env()["LC_ALL"] = c.locale;
    EXPECT_EQ(Language(), c.language);
    // Read, never written: the program would add a missing key, the tool
    // leaves the file as the user has it.
    EXPECT_EQ(ReadText(Settings()), c.settings);
  }
  f.env()["LC_ALL"] = "C";
  Keep("[Setting]\r\nLanguage=3\r\n");
  const CliResult shown = f.Run({"lightsync", "show"});
  EXPECT_NE(shown.out.find(Breathe(kGerman)), std::string::npos) << shown.out;
  // --lang chooses for one run and keeps nothing.
  EXPECT_EQ(Language({"--lang", "ja"}), "ja");
  EXPECT_EQ(ReadText(Settings()), "[Setting]\r\nLanguage=3\r\n");
}

TEST_F(CliLanguage, LangTakesCodesAndNumbers) {
  const char* const codes[] = {"en", "zh-Hans", "zh-Hant", "de", "ja"};
  for (int tag = 0; tag < kLanguageCount; ++tag) {
    EXPECT_EQ(Language({"--lang", codes[tag]}), codes[tag]);
    EXPECT_EQ(Language({"--lang=" + std::to_string(tag)}), codes[tag]);
    const CliResult shown = f.Run({"--lang", codes[tag], "lightsync", "show"});
    EXPECT_NE(shown.out.find("Effect:     " + Breathe(tag) + " (breathe)"), std::string::npos)
        << shown.out;
  }
  EXPECT_EQ(Language({"--lang", "ZH-hant"}), "zh-Hant");
  EXPECT_FALSE(std::filesystem::exists(f.config()));
}

TEST_F(CliLanguage, LanguageSetKeepsTheChoiceForLaterRuns) {
  const CliResult set = f.Run({"language", "set", "de"});
  ASSERT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(ReadText(Settings()), "[Setting]\r\nLanguage=3\r\n");
  const Json shown = ParseOut(f.Run({"language", "show", "--json"}));
  EXPECT_EQ(shown["language"].text, "de");
  EXPECT_EQ(shown["source"].text, "stored");
  EXPECT_EQ(shown["stored"].text, "de");

  // The kept language again, whatever this run's --lang: nothing written.
  const ino_t before = Inode(Settings());
  const Json again = ParseOut(f.Run({"--lang", "ja", "language", "set", "3", "--json"}));
  EXPECT_FALSE(again["changed"].boolean);
  EXPECT_EQ(Inode(Settings()), before);

  // "system" forgets the choice: the locale's language again.
  ASSERT_EQ(f.Run({"language", "set", "system"}).status, 0);
  EXPECT_EQ(ReadText(Settings()), "[Setting]\r\nLanguage=-1\r\n");
  const Json locale = ParseOut(f.Run({"language", "show", "--json"}));
  EXPECT_EQ(locale["language"].text, "en");
  EXPECT_EQ(locale["source"].text, "locale");
  EXPECT_EQ(locale["stored"].type, Json::Type::Null);
}

}  // namespace
}  // namespace velkor::test
