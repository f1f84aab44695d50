// An expectation of a fuzz target: a failed one ends the run as a crash
// (so that libFuzzer keeps the input) and names the line it failed on.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace velkor::fuzz {

// The defaults take the caller's place (std::source_location is not in
// every standard library the fuzz builds meet).
inline void Check(bool ok, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed at %s:%d\n", file, line);
  std::abort();
}

}  // namespace velkor::fuzz
