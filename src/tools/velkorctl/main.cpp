// velkorctl: the command line over the core, for scripts, headless
// machines, support work and end-to-end tests.
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "tools/velkorctl/commands.h"

#ifndef VELKOR_VERSION
#define VELKOR_VERSION "0.0.0"
#endif

namespace velkor::cli {
namespace {

struct Command {
  std::string_view name;
  int (*run)(Cli&, Words);
};

constexpr Command kCommands[] = {
    {"models", RunModels},     {"devices", RunDevices},     {"udev-rules", RunUdevRules},
    {"profile", RunProfile},   {"apply", RunApply},         {"macro", RunMacro},
    {"firmware", RunFirmware}, {"lightsync", RunLightSync},
};

int Run(int argc, char** argv) {
  CommandLine line;
  std::string error;
  const bool parsed = ParseCommandLine(argc, argv, line, &error);
  Cli cli(line.options);
  if (!parsed) return cli.Usage(error);

  const GlobalOptions& options = cli.Options();
  if (options.version) {
    cli.Out(std::string(kProgramName) + " " + VELKOR_VERSION + "\n");
    return kExitOk;
  }
  if (line.words.empty() || line.words[0] == "help") {
    if (options.help || line.words.empty() || line.words.size() == 1) {
      if (line.words.empty() && !options.help) return cli.Usage("no command given");
      cli.Out(HelpText());
      return kExitOk;
    }
    const std::string text = CommandHelp(line.words[1]);
    if (text.empty()) return cli.Usage("unknown command \"" + line.words[1] + "\"");
    cli.Out(text);
    return kExitOk;
  }

  const std::string& name = line.words[0];
  const Command* command = nullptr;
  for (const Command& c : kCommands) {
    if (c.name == name) command = &c;
  }
  if (!command) return cli.Usage("unknown command \"" + name + "\"");
  if (options.help) {
    cli.Out(CommandHelp(name));
    return kExitOk;
  }
  if (options.simulate) {
    std::vector<std::string> unknown;
    ResolveModelList(*options.simulate, &unknown);
    if (!unknown.empty()) {
      return cli.Usage("--simulate: unknown model \"" + unknown.front() +
                       "\" (velkorctl models lists them)");
    }
  }
  const Words words(line.words.data() + 1, line.words.size() - 1);
  return cli.Finish(command->run(cli, words));
}

}  // namespace
}  // namespace velkor::cli

int main(int argc, char** argv) {
  // Failures are results everywhere below; this only keeps an unexpected
  // exception (out of memory) from ending in an abort with a core dump.
  try {
    return velkor::cli::Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("velkorctl: out of memory\n", stderr);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velkorctl: internal error: %s\n", e.what());
  } catch (...) {
    std::fputs("velkorctl: internal error\n", stderr);
  }
  return velkor::cli::kExitFailed;
}
