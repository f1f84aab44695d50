// What the command line gives a run: the global options, and per command
// its operands (checked while the line is parsed) and its own options.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/model_info.h"
#include "core/models/model_list.h"

namespace velkor::cli {

struct GlobalOptions {
  std::optional<std::string> configDir;
  std::optional<std::string> simulate;     // model codes or "all"
  std::optional<std::string> firmwareDir;  // where installed firmware is looked for
  bool json = false;
  // --lang; without it the stored choice, else the locale's language.
  std::optional<int> language;
};

struct CommandArgs {
  // The operands in their order; an optional one that was not given is
  // left out.
  std::vector<std::string> operands;
  // The MODEL, N and LANG operands, as the parser checked them.
  const ModelInfo* model = nullptr;
  int profile = -1;  // N as an index 0..4
  int language = -1;
  // The command's own options that were given, by their first name; flags
  // map to "".
  std::map<std::string, std::string, std::less<>> options;

  bool Has(std::string_view name) const { return options.find(name) != options.end(); }
  std::optional<std::string> Value(std::string_view name) const;
};

// A profile number 1..5 as an index 0..4; nullopt otherwise.
std::optional<int> ParseProfileNumber(std::string_view text);

}  // namespace velkor::cli
