// The caption looks of the function setup window's pages, from the skin
// contract: text captions light on the panels (the title white on its
// band), push buttons centred and bold.
#pragma once

#include <string_view>

#include "skin/skin.h"

namespace velkor::ui {

// Styles the captions and buttons `file`'s contract lists. Styling lets
// an element take clicks again: enable states come afterwards.
void StyleSetupPage(TSkin& page, std::string_view file);

}  // namespace velkor::ui
