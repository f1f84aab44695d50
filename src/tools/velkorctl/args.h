// The command line: global options (taken out wherever they stand, so
// `velkorctl profile list Q420 --json` works), then per command its
// operands and its own options. "--" ends option parsing: everything after
// it is an operand, for file names that start with a dash.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/model_info.h"

namespace velkor::cli {

struct GlobalOptions {
  std::optional<std::string> configDir;
  std::optional<std::string> simulate;     // model codes or "all"
  std::optional<std::string> firmwareDir;  // where installed firmware is looked for
  bool json = false;
  int language = -1;  // --lang N; -1: the locale's language
  bool help = false;
  bool version = false;
};

struct CommandLine {
  GlobalOptions options;
  // Command words, operands and command options in their order; a "--"
  // that ended option parsing stays in place.
  std::vector<std::string> words;
};

// False with a message on a usage error (unknown global value, missing
// value). Unknown options are left to the command.
bool ParseCommandLine(int argc, char** argv, CommandLine& out, std::string* error);

// Options a command takes: flags, or options with one value
// ("--effect E" or "--effect=E").
struct OptionSpec {
  std::string_view name;  // "--yes"
  bool takesValue = false;
};

struct CommandArgs {
  std::vector<std::string> operands;
  std::map<std::string, std::string, std::less<>> options;  // flags map to ""

  bool Has(std::string_view name) const { return options.find(name) != options.end(); }
  std::optional<std::string> Value(std::string_view name) const;
};

// Splits the words after the command name. False with a message for an
// option the command does not take or a missing option value.
bool SplitCommandArgs(std::span<const std::string> words, std::span<const OptionSpec> spec,
                      CommandArgs& out, std::string* error);

// A model by its code in any case; the file code ("V655") names its model
// too. nullptr when unknown.
const ModelInfo* ResolveModel(std::string_view code);

// Models of a --simulate list ("Q420,V323", blanks also separate; "all").
// Unknown codes are returned in `unknown`.
std::vector<const ModelInfo*> ResolveModelList(std::string_view list,
                                               std::vector<std::string>* unknown);

// A profile number 1..5 as an index 0..4; nullopt otherwise.
std::optional<int> ParseProfileNumber(std::string_view text);

// A whole decimal number in min..max; nullopt otherwise.
std::optional<long> ParseNumber(std::string_view text, long min, long max);

}  // namespace velkor::cli
