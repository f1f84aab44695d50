/*
 * Looks up a command's own options by name and turns a profile number into an index.
 */
#include "tools/velkorctl/args.h"

#include "core/texts/text_tables.h"
#include "core/util/decimal.h"
#include "core/util/text.h"

namespace velkor::cli {

std::optional<std::string> CommandArgs::Value(std::string_view name) const {
  const auto it = options.find(name);
  if (it == options.end()) return std::nullopt;
  return it->second;
}

std::optional<int> ParseProfileNumber(std::string_view text) {
  const std::optional<long> n = ParseDecimal(text, 1, 5);
  if (!n) return std::nullopt;
  // "3" gives index 2; text outside 1..5 gives nullopt.
  return static_cast<int>(*n - 1);
}

}  // namespace velkor::cli
