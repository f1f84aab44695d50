// The five compiled-in text lists. Every list has kTextCount entries; the
// same id means the same text in every language. Entries 0..4 are a header:
// 0 the language's name, 1 its display name (the language menu's caption),
// 2 empty, 3 and 4 the first and second font to draw it with.
#pragma once

namespace velkor::texts {

inline constexpr int kTextCount = 328;

extern const char16_t* const kEnglish[kTextCount];
extern const char16_t* const kSimplifiedChinese[kTextCount];
extern const char16_t* const kTraditionalChinese[kTextCount];
extern const char16_t* const kGerman[kTextCount];
extern const char16_t* const kJapanese[kTextCount];

}  // namespace velkor::texts
