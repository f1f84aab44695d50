// The current model's five profiles as the window offers them: the profile
// menu (the current profile bold, names shown as typed, ampersands too), the
// "Profile Select" caption and the program-link check box.
#pragma once

#include <array>

#include "core/util/text.h"

namespace velkor {

class TClassDevice;

// The profile's name, or "PROFILE" and its number (1..5) when it has none;
// empty for an index outside 0..4.
WideText ProfileDisplayName(TClassDevice& model, int profile);

struct ProfileMenuItem {
  int tag = 0;             // the profile index
  WideText caption;        // escaped for a menu, so '&' shows as itself
  bool isDefault = false;  // the current profile (drawn bold)
};
std::array<ProfileMenuItem, 5> ProfileMenu(TClassDevice& model);

// "Profile Management Enable": usable when the current profile has a linked
// program, ticked while that link is on.
struct LinkCheckBox {
  bool enabled = false;
  bool checked = false;
};
LinkCheckBox LinkCheckBoxState(TClassDevice& model);

}  // namespace velkor
