#include "skin/modal_state.h"

namespace velkor {

void ModalState::Enter() {
  if (++count_ == 1 && listener_) listener_(true);
}

void ModalState::Leave() {
  // An unmatched Leave must not wrap the counter and hold switching off.
  if (count_ == 0) return;
  guard_ = true;
  if (--count_ == 0 && listener_) listener_(false);
}

bool ModalState::ButtonHeld(bool buttonDown, bool freshPress) {
  if (!buttonDown || freshPress) {
    guard_ = false;
    return buttonDown;
  }
  return !guard_;
}

ModalState& ProgramModalState() {
  static ModalState state;
  return state;
}

}  // namespace velkor
