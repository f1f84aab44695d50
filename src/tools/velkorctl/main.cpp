// velkorctl: the command line over the core, for scripts, headless
// machines, support work and end-to-end tests.
#include <cstdio>
#include <exception>
#include <new>

#include "tools/velkorctl/command_line.h"
#include "tools/velkorctl/commands.h"

namespace velkor::cli {
namespace {

int Run(int argc, char** argv) {
  const ParsedLine line = ParseCommandLine(argc, argv);
  if (!line.usageError.empty()) return Cli::Usage(line.usageError);
  if (!line.command) {
    Cli::Out(line.output);
    return kExitOk;
  }
  Cli cli(line.options);
  return cli.Finish(line.command->run(cli, line.args));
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
