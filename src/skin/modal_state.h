// The program's modal-dialog counter and the click guard that follows a
// modal dialog. While any modal dialog runs, program-linked profile
// switching holds still (the listener learns when the first dialog opens
// and the last one closes). When a dialog closes with the mouse button
// still held, that press belonged to the dialog: no window beneath may
// take it for a press of its own until the button has been let go.
#pragma once

#include <functional>

namespace velkor {

class ModalState {
 public:
  void Enter();
  void Leave();
  int Count() const { return count_; }
  bool AnyOpen() const { return count_ > 0; }

  // Called with true when the first modal dialog opens and with false when
  // the last one closes.
  void SetListener(std::function<void(bool anyOpen)> listener) { listener_ = std::move(listener); }

  // Filters the held button of one mouse event of a window: false while
  // the press that closed a dialog is still held. A fresh press (the
  // button went down on this window) or a release ends the guard.
  bool ButtonHeld(bool buttonDown, bool freshPress);
  bool Guarding() const { return guard_; }

 private:
  int count_ = 0;
  bool guard_ = false;
  std::function<void(bool)> listener_;
};

// The one the program's dialogs and skinned windows share.
ModalState& ProgramModalState();

// Enter on construction, Leave on destruction.
class ModalScope {
 public:
  explicit ModalScope(ModalState& state) : state_(state) { state_.Enter(); }
  ~ModalScope() { state_.Leave(); }
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;

 private:
  ModalState& state_;
};

}  // namespace velkor
