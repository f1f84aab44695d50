// The commands. Each takes the words after its own name and returns the
// exit status (kExitOk, kExitFailed with the reason on stderr, kExitUsage).
#pragma once

#include <optional>
#include <span>
#include <string>

#include "tools/velkorctl/cli.h"

namespace velkor::cli {

using Words = std::span<const std::string>;

int RunModels(Cli& cli, Words words);
int RunDevices(Cli& cli, Words words);
int RunUdevRules(Cli& cli, Words words);
int RunProfile(Cli& cli, Words words);
int RunApply(Cli& cli, Words words);
int RunMacro(Cli& cli, Words words);
int RunFirmware(Cli& cli, Words words);
int RunLightSync(Cli& cli, Words words);

// Help texts: the whole tool, or one command ("profile"); empty for an
// unknown command.
std::string HelpText();
std::string CommandHelp(const std::string& command);

// Shared argument checks. Each prints its usage message on failure; the
// caller then returns kExitUsage.
// The MODEL operand: a code in any case ("q420"; "V655" names V650).
const ModelInfo* ModelOperand(Cli& cli, const std::string& word);
// The profile number operand (1..5) as an index 0..4.
std::optional<int> ProfileOperand(Cli& cli, const std::string& word);
// Splits the command's words into operands and its options.
bool CommandOptions(Cli& cli, Words words, std::span<const OptionSpec> spec, CommandArgs& out);
// The identity text a model's firmware images carry (the model object's
// answer, else the model table's); nullopt for none.
std::optional<std::string> FirmwareIdentityOf(const ModelInfo& model, TClassDevice* object);
// Exactly `count` operands; `form` shows the right form in the message.
bool OperandCount(Cli& cli, const CommandArgs& args, std::size_t count, const char* form);

}  // namespace velkor::cli
