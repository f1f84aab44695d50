/*
 * Small text utilities: printf-style formatting into a string sized to fit, version words as
 * hex-digit text, menu escaping, UTF-8 and UTF-16 converters that turn bad input into U+FFFD, and
 * ASCII-only comparison and trimming. Each function stands alone and keeps no state.
 */
#include "core/util/text.h"

#include <cstdarg>
#include <cstdio>

namespace velkor {

std::string FormatText(const char* format, ...) {
  if (!format) return {};
  va_list args;
  va_start(args, format);
  va_list again;
  // The first vsnprintf uses up args, so the second call reads this copy instead, and each list
  // gets its own va_end.
  va_copy(again, args);
  // With a null buffer and size 0 the call only measures. It returns the length without the
  // terminator, or a negative value on a format error, and a negative value leaves the result
  // empty.
  const int needed = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string out;
  if (needed > 0) {
    // The extra byte holds the terminator vsnprintf always writes, and the resize after it trims
    // the string back to the needed length. For "%d" with 42 the measure is 2, the call writes
    // "42\0" into 3 bytes, and the string ends at size 2.
    out.resize(static_cast<std::size_t>(needed) + 1);
    std::vsnprintf(out.data(), out.size(), format, again);
    out.resize(static_cast<std::size_t>(needed));
  }
  va_end(again);
  return out;
}

std::string FormatVersion(std::uint16_t version) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  const unsigned n3 = (version >> 12) & 0xF, n2 = (version >> 8) & 0xF;
  const unsigned n1 = (version >> 4) & 0xF, n0 = version & 0xF;
  if (n3 != 0) out += kDigits[n3];
  out += kDigits[n2];
  out += '.';
  out += kDigits[n1];
  out += kDigits[n0];
  return out;
}

WideText EscapeMenuText(const WideText& text) {
  if (text == u"-") return u"-&";
  WideText out;
  out.reserve(text.size());
  for (char16_t c : text) {
    out += c;
    if (c == u'&') out += u'&';
  }
  return out;
}

WideText Utf16FromUtf8(std::string_view text) {
  WideText out;
  out.reserve(text.size());
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  while (i < n) {
    unsigned c = byte(i);
    char32_t cp = 0xFFFD;
    std::size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if (c >= 0xC2 && c <= 0xF4) {
      // The lead byte sets the length: C2-DF means two bytes, E0-EF three and F0-F4 four. C0, C1
      // and bytes above F4 can only start overlong or out-of-range sequences, so they fall through
      // as a single U+FFFD.
      len = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      // The lead byte keeps 5, 4 or 3 payload bits. For C3 A9 that gives 0x03, then (0x03 << 6) |
      // 0x29 = 0xE9.
      char32_t v = c & (0x3F >> (len - 1));
      bool ok = i + len <= n;
      for (std::size_t k = 1; ok && k < len; ++k) {
        unsigned b = byte(i + k);
        if ((b & 0xC0) != 0x80) ok = false;
        v = (v << 6) | (b & 0x3F);
      }
      const char32_t min = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
      // Overlong forms, values past U+10FFFF and surrogate code points are rejected. On any
      // failure only the lead byte is consumed, so the next byte is decoded afresh.
      if (ok && v >= min && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
        cp = v;
      } else {
        len = 1;
      }
    }
    // Code points above the BMP become a surrogate pair. U+1F600 less 0x10000 is 0xF600, which
    // gives 0xD83D and 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += len;
  }
  return out;
}

std::string Utf8FromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    // A high surrogate followed by a low one joins into one code point and uses up both units. Any
    // other surrogate, paired wrongly or alone, becomes U+FFFD.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The result views the caller's characters, so it must not outlive them. An all-blank text gives
// an empty view.
std::string_view TrimBlanks(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace velkor
