// The tray program's command line: the command words ("Destroy",
// "DestroyDelete", "Hide", "Demo", "Beta"; whole words, exact case; other
// words are ignored) and our options (--simulate, --config-dir, --sim,
// --help, --version).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/models/model_info.h"
#include "platform/instance/instance_message.h"

namespace velkor::ui {

struct CommandLine {
  bool help = false;
  bool version = false;
  bool destroy = false;
  // Only together with "Destroy": the running program deletes the
  // settings on its way out.
  bool destroyDelete = false;
  bool hide = false;
  bool demo = false;
  // Would pick the beta channel of an online update source; there is none.
  bool beta = false;
  // The models to simulate (--simulate CODES|all).
  std::optional<std::vector<const ModelInfo*>> simulate;
  std::optional<std::string> configDir;
  // --sim plug CODE | unplug CODE | key CODE N, for the running program.
  std::optional<SimCommand> sim;
};

// nullopt with the reason in `error` for a usage error (exit status 2).
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string* error);

std::string HelpText();

}  // namespace velkor::ui
