// Pictures the engine and the windows take by fixed names rather than
// through a description file: the list scroll bar cells, the slider thumbs,
// the picture sets of the main window's "Update Tool", and the tray and
// desktop icons.
#pragma once

#include "tools/skingen/output.h"

namespace velkor::skingen {

// Below the skin folder.
bool WriteScrollBarPicture(Output& out, const std::string& folder);
bool WriteThumbPictures(Output& out, const std::string& folder);
bool WriteUpdateToolPictures(Output& out, const std::string& folder);

// "Icon.ico" and "IconUnplug.ico" at the root (beside the programs), and
// the icon theme's PNG and SVG files below "icons/hicolor/".
bool WriteIcons(Output& out);

}  // namespace velkor::skingen
