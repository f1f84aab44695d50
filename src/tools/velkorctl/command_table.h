// The one table of velkorctl's commands: the command line is built from it
// (sub-commands, operands, options), a parsed line is dispatched through it,
// and the help lists it. A command is a group word ("profile") and, for
// groups, a sub-command word ("list").
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "tools/velkorctl/args.h"

namespace velkor::cli {

class Cli;

enum class OperandKind : std::uint8_t {
  Text,      // taken as it is (a file, a macro name)
  Model,     // a model code: CommandArgs::model
  Profile,   // 1..5: CommandArgs::profile
  Language,  // a language code, 0..4 or "system": CommandArgs::language
};

struct OperandSpec {
  std::string_view name{};  // as the help shows it: "MODEL"
  OperandKind kind = OperandKind::Text;
  bool optional = false;
};

struct CommandOption {
  std::string_view names{};  // "--color,--colour": the first is the key in CommandArgs
  std::string_view value{};  // the value's name in messages; empty for a flag
};

using CommandRunner = int (*)(Cli&, const CommandArgs&);

inline constexpr std::size_t kMaxOperands = 3;
inline constexpr std::size_t kMaxOptions = 7;

struct CommandEntry {
  std::string_view group{};
  std::string_view name{};  // empty: the group word is the whole command
  // The form as the help shows it, after "velkorctl "; a long form goes on
  // over lines that carry their own indentation.
  std::string_view usage{};
  // What it does, one line per help line.
  std::string_view summary{};
  CommandRunner run = nullptr;
  std::array<OperandSpec, kMaxOperands> operands{};  // up to the first without a name
  std::array<CommandOption, kMaxOptions> options{};

  bool grouped() const { return !name.empty(); }
};

std::span<const CommandEntry> CommandTable();

// The form of a command on one line ("profile show MODEL N"), for messages.
std::string UsageLine(const CommandEntry& entry);

// The help of the whole tool, or of one group ("profile"); empty for a
// word that is no command.
std::string HelpText();
std::string CommandHelp(std::string_view group);

}  // namespace velkor::cli
