// A registry over the simulator with a Q420 plugged and bound.
#pragma once

#include "keyboard_rig.h"
#include "q420_tables.h"

namespace velkor::test {

struct Q420Rig : KeyboardRig {
  explicit Q420Rig(bool plug = true) : KeyboardRig("Q420", plug) {}
};

}  // namespace velkor::test
