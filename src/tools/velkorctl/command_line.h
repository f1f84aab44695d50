// Reading the command line (CLI11, set up from the command table). Global
// options stand anywhere on the line ("velkorctl profile list Q420 --json");
// "--" ends option parsing, for file names that start with a dash.
#pragma once

#include <string>

#include "tools/velkorctl/args.h"
#include "tools/velkorctl/command_table.h"

namespace velkor::cli {

struct ParsedLine {
  GlobalOptions options;
  // The command to run with its arguments; nullptr when the line asked for
  // help or the version (`output`) or was wrong (`usageError`).
  const CommandEntry* command = nullptr;
  CommandArgs args;
  std::string output;
  std::string usageError;
};

ParsedLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace velkor::cli
