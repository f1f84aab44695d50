// A window of the set written out: its five state pictures, its mask and
// its description file, checked against the contract first.
#pragma once

#include <set>
#include <string>

#include "tools/skingen/output.h"
#include "tools/skingen/window_skin.h"

namespace velkor::skingen {

// The description file's text (CRLF lines, as the skins were always
// written).
std::string DescriptionText(const WindowSkin& skin);

// Empty when the window's elements are exactly the contract's for its
// file (all but the omitted ones, each once); otherwise what is wrong.
std::string CheckAgainstContract(const WindowSkin& skin);

// Writes the window below `folder` of `out`; pictures of a stem already in
// `stemsWritten`, and masks of a size already in `masksWritten`, are
// shared, not written again.
bool WriteWindowSkin(Output& out, const std::string& folder, const WindowSkin& skin,
                     std::set<std::string>& stemsWritten, std::set<std::string>& masksWritten);

// The window's shape: white (the key colour the windows pass) outside the
// rounded outline, black inside.
QImage WindowMask(QSize size);

}  // namespace velkor::skingen
