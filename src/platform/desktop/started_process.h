// What /proc tells about a process that opened a window: the executable it
// runs and the argument that names a program run under a compatibility
// layer, whose executable is only the layer's loader.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "core/links/started_program.h"

namespace velkor {

// The arguments of /proc/PID/cmdline (NUL-separated).
std::vector<std::string> SplitCommandLine(const std::string& raw);

// The argument that names the program: the first argument, except that a
// loader which renames its process shows the program's Windows path in
// place of its own name; that path is taken when the first argument is
// not one.
std::string NamingArgument(const std::vector<std::string>& args);

// Reads `procRoot`/PID/exe and cmdline; nullopt when the process is gone
// or is not ours to read.
std::optional<StartedProgram> ReadStartedProgram(pid_t pid, const std::string& procRoot = "/proc");

}  // namespace velkor
