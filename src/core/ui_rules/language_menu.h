// The language menu: the five languages in a fixed order, each captioned in
// its own language and drawn in its own fonts. Picking one is
// SelectLanguage (core/texts/language_setting.h): a new choice is stored as
// "Language" and every window takes the new texts and fonts; the one
// already stored changes nothing.
#pragma once

#include <string>
#include <vector>

#include "core/util/text.h"

namespace velkor {

// The font the text lists fall back to when none of their own is there.
inline constexpr std::string_view kUnicodeFallbackFont = "Arial Unicode MS";

// Font families to draw a language's texts with, best first: the list's own
// first and second font, then a family that fontconfig installs for its
// script (Noto CJK for the Chinese and Japanese lists), then the Unicode
// fallback. Whatever none of them covers, fontconfig substitutes.
std::vector<std::string> LanguageFonts(int tag);

struct LanguageMenuItem {
  int tag = 0;       // what picking it stores
  WideText caption;  // the language's name in that language
  std::vector<std::string> fonts;
};
// English, Simplified Chinese, Traditional Chinese, German, Japanese.
std::vector<LanguageMenuItem> LanguageMenu();

}  // namespace velkor
