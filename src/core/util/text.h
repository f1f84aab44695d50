// Text helpers: printf-style formatting, version texts, menu escaping and
// UTF-8/UTF-16 conversion. Visible texts are UTF-16 (`WideText`), as the
// stored file formats and the UI toolkit hold them; names, keys and format
// strings are 8-bit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velkor {

using WideText = std::u16string;

// printf-style formatting into a new string of whatever length the result
// needs. A format error yields an empty string.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Version word as "major.minor" from its four nibbles: the top nibble only
// when not 0, then the second, '.', the third and the fourth (0-9, A-F).
// 0x0105 -> "1.05", 0x1234 -> "12.34", 0 -> "0.00".
std::string FormatVersion(std::uint16_t version);

// Doubles every '&' so a menu shows it literally; "-" becomes "-&" so it is
// not taken for a separator.
WideText EscapeMenuText(const WideText& text);

// Conversions. Invalid input sequences become U+FFFD; never throws.
WideText Utf16FromUtf8(std::string_view text);
std::string Utf8FromUtf16(std::u16string_view text);

// Case-insensitive compare of ASCII letters (ini sections and keys, file
// name patterns); other bytes compare as they are.
bool EqualsNoCase(std::string_view a, std::string_view b);

// Text without the blanks (space, tab, CR, LF) at both ends.
std::string_view TrimBlanks(std::string_view text);

}  // namespace velkor
