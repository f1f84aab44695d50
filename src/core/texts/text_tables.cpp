#include "core/texts/text_tables.h"

#include <cstdlib>

#include "core/texts/text_lists.h"

namespace velkor {

const char16_t* const* TextList(int tag) {
  switch (tag) {
    case kEnglish:
      return texts::kEnglish;
    case kSimplifiedChinese:
      return texts::kSimplifiedChinese;
    case kTraditionalChinese:
      return texts::kTraditionalChinese;
    case kGerman:
      return texts::kGerman;
    case kJapanese:
      return texts::kJapanese;
    default:
      return nullptr;
  }
}

int LanguageOfLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  const std::size_t cut = locale.find_first_of(".@");
  if (cut != std::string_view::npos) locale = locale.substr(0, cut);
  std::string_view language = locale, territory;
  const std::size_t sep = locale.find_first_of("_-");
  if (sep != std::string_view::npos) {
    language = locale.substr(0, sep);
    territory = locale.substr(sep + 1);
  }
  if (EqualsNoCase(language, "zh")) {
    for (std::string_view t : {"TW", "HK", "MO", "SG", "Hant"}) {
      if (EqualsNoCase(territory, t)) return kTraditionalChinese;
    }
    return kSimplifiedChinese;
  }
  if (EqualsNoCase(language, "de")) return kGerman;
  if (EqualsNoCase(language, "ja")) return kJapanese;
  return kEnglish;
}

int LanguageOfEnvironment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return LanguageOfLocale(value);
  }
  return kEnglish;
}

void TextTables::ChooseTextList(int systemLanguage) {
  system_ = TextList(systemLanguage) ? systemLanguage : kEnglish;
  current_ = TextList(language_setting_) ? language_setting_ : system_;
}

WideText TextTables::TextById(int id) const {
  const char16_t* const* list = TextList(current_);
  if (!list) return {};
  if (id < 0) return u"[???]";
  if (id >= texts::kTextCount) return Utf16FromUtf8(FormatText("[%d]", id));
  return list[id];
}

TextTables& Texts() {
  static TextTables tables;
  return tables;
}

}  // namespace velkor
