// The whole default set: every window and engine picture, in a fixed
// order.
#pragma once

#include <vector>

#include "tools/skingen/output.h"
#include "tools/skingen/window_skin.h"

namespace velkor::skingen {

// The windows drawn so far.
std::vector<WindowSkin> AllWindowSkins();

// Writes "skins/" and the icons below the output's root; false after the
// first failure, with what failed on stderr.
bool GenerateSkinSet(Output& out);

}  // namespace velkor::skingen
