/*
 * Decides whether the keyboard grab is wanted from window facts and a remembered leave, which an
 * outside click during the grab sets.
 */
#include "core/macro/keyboard_grab.h"

namespace velkor {

bool KeyboardGrab::Wanted(const GrabFacts& facts, bool holding) const {
  if (!facts.open || !facts.keyboardCaptured) return false;
  if (!facts.recording && !facts.captureField) return false;
  return holding || (facts.windowActive && !left_);
}

bool KeyboardGrab::ButtonPressed(bool onOurWindows, bool holding) {
  if (onOurWindows || !holding) return false;
  left_ = true;
  return true;
}

}  // namespace velkor
