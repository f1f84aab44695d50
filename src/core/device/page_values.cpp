/*
 * Converts between page field text and whole numbers, and checks the colour channel values typed
 * into edits.
 */
#include "core/device/page_values.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <system_error>

namespace velkor {

WideText PageNumber(int n) { return Utf16FromUtf8(std::to_string(n)); }

std::optional<int> ParseChannel(const WideText& text) {
  const std::string digits = Utf8FromUtf16(text);
  if (digits.empty()) return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // A number with too many digits for int saturates to 255. "300" clamps to 255 and "-5" clamps to
  // 0, while "12a" fails because of its trailing text.
  if (ec == std::errc::result_out_of_range) return kMaxChannel;
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return std::clamp(value, 0, kMaxChannel);
}

}  // namespace velkor
