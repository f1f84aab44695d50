// BusyUi: while a model binds, releases or writes, or a long operation runs,
// the window takes no input: wait cursor, every control disabled, the tray
// icon deaf to the mouse, program links paused. Calls nest; only the
// outermost pair acts, so the window saves its controls' enabled states
// once and restores them once.
#pragma once

namespace velkor {

enum class BusyChange : unsigned char {
  None,        // a nested call: nothing to do
  BecameBusy,  // save the controls' states, disable them, wait cursor, tray off
  BecameFree,  // restore them, normal cursor, tray on
};

class BusyState {
 public:
  // `enabled` false marks busy, true ends one busy mark.
  BusyChange Set(bool enabled);
  bool Busy() const { return count_ > 0; }
  // The last value given to Set (true at start).
  bool UiEnabled() const { return ui_enabled_; }

 private:
  int count_ = 0;
  bool ui_enabled_ = true;
};

}  // namespace velkor
