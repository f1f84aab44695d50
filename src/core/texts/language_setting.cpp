#include "core/texts/language_setting.h"

#include <charconv>

#include "core/util/files.h"
#include "core/util/ini.h"
#include "core/util/text.h"

namespace velkor {

namespace {

// BCP 47 tags, in the order of the language tags.
constexpr std::string_view kCodes[kLanguageCount] = {"en", "zh-Hans", "zh-Hant", "de", "ja"};

}  // namespace

std::string MainSettingsFile(const std::string& configFolder) {
  return WithTrailingSlash(configFolder) + std::string(kMainSettingsFileName);
}

int LoadLanguageSetting(const std::string& configFolder) {
  return ReadIniInt(MainSettingsFile(configFolder), kMainSettingsSection, kLanguageKey,
                    kFollowLocale);
}

int PeekLanguageSetting(const std::string& configFolder) {
  const std::optional<IniFile> ini = IniFile::Load(MainSettingsFile(configFolder));
  if (!ini) return kFollowLocale;
  const std::optional<std::string> text = ini->Value(kMainSettingsSection, kLanguageKey);
  if (!text) return kFollowLocale;
  return ParseIniInt(*text, false).value_or(kFollowLocale);
}

bool SaveLanguage(const TextTables& tables, const std::string& configFolder) {
  return WriteIniInt(MainSettingsFile(configFolder), kMainSettingsSection, kLanguageKey,
                     tables.languageSetting());
}

LanguagePick SelectLanguage(TextTables& tables, int tag, const std::string& configFolder) {
  if (tag == tables.languageSetting()) return LanguagePick::Unchanged;
  tables.setLanguageSetting(tag);
  tables.ChooseTextList(tables.systemTextList());
  return SaveLanguage(tables, configFolder) ? LanguagePick::Saved : LanguagePick::NotSaved;
}

std::string_view LanguageCode(int tag) {
  return tag >= 0 && tag < kLanguageCount ? kCodes[tag] : std::string_view();
}

std::optional<int> LanguageOfCode(std::string_view text) {
  for (int tag = 0; tag < kLanguageCount; ++tag) {
    if (EqualsNoCase(text, kCodes[tag])) return tag;
  }
  int tag = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), tag);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (tag < 0 || tag >= kLanguageCount) return std::nullopt;
  return tag;
}

}  // namespace velkor
