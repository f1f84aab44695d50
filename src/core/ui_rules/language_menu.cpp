/*
 * Builds each language's font list and the language menu from the text lists. Header entries of a
 * list give its caption and preferred fonts, and a script family and a Unicode fallback are
 * appended without duplicates.
 */
#include "core/ui_rules/language_menu.h"

#include <algorithm>
#include <string_view>

#include "core/texts/text_tables.h"

namespace velkor {

namespace {

// Header entries of every text list.
constexpr int kDisplayNameEntry = 1;
constexpr int kFirstFontEntry = 3;
constexpr int kSecondFontEntry = 4;

// What fontconfig offers for each language's script on a desktop without
// the lists' own fonts.
std::string_view ScriptFont(int tag) {
  switch (tag) {
    case kSimplifiedChinese:
      return "Noto Sans CJK SC";
    case kTraditionalChinese:
      return "Noto Sans CJK TC";
    case kJapanese:
      return "Noto Sans CJK JP";
    default:
      return {};
  }
}

void AddFont(std::vector<std::string>& fonts, std::string_view name) {
  // Skips empty names, such as a script without its own family, and names already listed, so the
  // order stays best first.
  if (name.empty() || std::find(fonts.begin(), fonts.end(), name) != fonts.end()) return;
  fonts.emplace_back(name);
}

}  // namespace

std::vector<std::string> LanguageFonts(int tag) {
  const char16_t* const* list = TextList(tag);
  // An unknown tag yields no fonts at all, not even the fallback.
  if (list == nullptr) return {};
  std::vector<std::string> fonts;
  AddFont(fonts, Utf8FromUtf16(list[kFirstFontEntry]));
  AddFont(fonts, Utf8FromUtf16(list[kSecondFontEntry]));
  AddFont(fonts, ScriptFont(tag));
  AddFont(fonts, kUnicodeFallbackFont);
  return fonts;
}

std::vector<LanguageMenuItem> LanguageMenu() {
  std::vector<LanguageMenuItem> items;
  for (int tag = 0; tag < kLanguageCount; ++tag) {
    items.push_back({tag, WideText(TextList(tag)[kDisplayNameEntry]), LanguageFonts(tag)});
  }
  return items;
}

}  // namespace velkor
