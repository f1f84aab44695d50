// Argument checks the commands share.
#include "tools/velkorctl/commands.h"

namespace velkor::cli {

const ModelInfo* ModelOperand(Cli& cli, const std::string& word) {
  const ModelInfo* model = ResolveModel(word);
  if (!model) cli.Usage("unknown model \"" + word + "\" (velkorctl models lists them)");
  return model;
}

std::optional<int> ProfileOperand(Cli& cli, const std::string& word) {
  const std::optional<int> index = ParseProfileNumber(word);
  if (!index) cli.Usage("profile number \"" + word + "\" is not 1..5");
  return index;
}

bool CommandOptions(Cli& cli, Words words, std::span<const OptionSpec> spec, CommandArgs& out) {
  std::string error;
  if (SplitCommandArgs(words, spec, out, &error)) return true;
  cli.Usage(error);
  return false;
}

bool OperandCount(Cli& cli, const CommandArgs& args, std::size_t count, const char* form) {
  if (args.operands.size() == count) return true;
  cli.Usage(std::string(args.operands.size() < count ? "missing arguments" : "too many arguments") +
            "; the form is: velkorctl " + form);
  return false;
}

}  // namespace velkor::cli
