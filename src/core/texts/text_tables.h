// Every visible text is fetched by its number from the current language's
// list. The language follows the "Language" setting (0..4) or, without a
// valid one, the language of the user's locale.
#pragma once

#include <string_view>

#include "core/util/text.h"

namespace velkor {

enum LanguageTag : int {
  kEnglish = 0,
  kSimplifiedChinese = 1,
  kTraditionalChinese = 2,
  kGerman = 3,
  kJapanese = 4,
};
inline constexpr int kLanguageCount = 5;

// The list of a language (kTextCount entries), or nullptr for a tag
// outside 0..4.
const char16_t* const* TextList(int tag);

// The language of a POSIX locale name such as "zh_TW.UTF-8" or "de_AT@euro".
// Chinese of Taiwan, Hong Kong, Macau and Singapore reads Traditional
// Chinese, other Chinese Simplified; "C", "POSIX" and anything unknown read
// English.
int LanguageOfLocale(std::string_view locale);
// The same for the process environment: the first non-empty of LC_ALL,
// LC_MESSAGES and LANG.
int LanguageOfEnvironment();

class TextTables {
 public:
  // LanguageSetting: the stored "Language" value, -1 when absent.
  int languageSetting() const { return language_setting_; }
  void setLanguageSetting(int value) { language_setting_ = value; }

  // Picks SystemTextList from `systemLanguage` and CurrentTextList from the
  // setting (0..4) or, for any other setting, the system list.
  void ChooseTextList(int systemLanguage);

  int systemTextList() const { return system_; }
  // -1 until ChooseTextList ran.
  int currentTextList() const { return current_; }

  // Entry `id` of the current list; "[id]" at or past the end, "[???]" for
  // a negative id, empty while no list is chosen.
  WideText TextById(int id) const;

 private:
  int language_setting_ = -1;
  int system_ = kEnglish;
  int current_ = -1;
};

// The process-wide tables the program's texts come from.
TextTables& Texts();
inline WideText TextById(int id) { return Texts().TextById(id); }

}  // namespace velkor
