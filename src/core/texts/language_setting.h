// The language choice kept between runs: "Language" of [Setting] in
// "config_main.ini" in the configuration folder (0..4 a language; any other
// value, and none, follow the user's locale), and the short names people
// and scripts use for the five languages.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/texts/text_tables.h"

namespace velkor {

inline constexpr std::string_view kMainSettingsFileName = "config_main.ini";
inline constexpr std::string_view kMainSettingsSection = "Setting";
inline constexpr std::string_view kLanguageKey = "Language";
// The stored value that follows the locale.
inline constexpr int kFollowLocale = -1;

// "<configFolder>config_main.ini".
std::string MainSettingsFile(const std::string& configFolder);

// The stored value as the program reads it when it starts: kFollowLocale
// without a file; a file without the key gets kFollowLocale written back.
// A value that is not a number reads as kFollowLocale and stays as it is.
int LoadLanguageSetting(const std::string& configFolder);
// The same without ever writing, for tools that only look.
int PeekLanguageSetting(const std::string& configFolder);

// Writes the tables' setting as decimal "Language", keeping the rest of the
// file. False when it could not be written.
bool SaveLanguage(const TextTables& tables, const std::string& configFolder);

enum class LanguagePick : unsigned char {
  Unchanged,  // already the setting: nothing chosen, nothing written
  Saved,
  NotSaved,  // chosen, but the file could not be written
};

// The language menu's pick: a new setting chooses the text list again
// (with the system language the tables already know) and is saved.
LanguagePick SelectLanguage(TextTables& tables, int tag, const std::string& configFolder);

// "en", "zh-Hans", "zh-Hant", "de", "ja" for tags 0..4; empty otherwise.
std::string_view LanguageCode(int tag);
// The tag of a language code (any case) or of its number 0..4 in
// decimal; nullopt for anything else.
std::optional<int> LanguageOfCode(std::string_view text);

}  // namespace velkor
