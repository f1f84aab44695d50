/*
 * Parses a whole base-10 number with std::from_chars and returns it only if the parse uses every
 * character of the text and the value lies within min..max.
 */
#include "core/util/decimal.h"

#include <charconv>

namespace velkor {

std::optional<long> ParseDecimal(std::string_view text, long min, long max) {
  long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < min || value > max) return std::nullopt;
  return value;
}

}  // namespace velkor
