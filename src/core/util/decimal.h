// Whole decimal numbers as the command lines take them.
#pragma once

#include <optional>
#include <string_view>

namespace velkor {

// A whole decimal number in min..max with nothing around it; nullopt
// otherwise (empty, a sign or blank, other characters, out of range).
std::optional<long> ParseDecimal(std::string_view text, long min, long max);

}  // namespace velkor
