// When the function setup window holds the whole session's keyboard, so
// that the keys the desktop binds for itself (Ctrl+Alt+Delete, Alt+Tab,
// the Super key) reach the recording or the key field and do nothing else:
// while recording, and while the key field of the hot-key and key-repeat
// pages has the focus, both only with our window in front.
//
// The grab never traps the user. It ends when the field loses the focus,
// when the window closes, and when a mouse button is pressed outside our
// windows: the user is leaving for another program, and the window takes
// that as the program losing the focus. After such a leave the grab comes
// back only once our window has had input of its own (a key or a click
// that reached it): while the desktop moves the focus away, releasing the
// grab may hand it back to us for a moment, which is no return.
#pragma once

namespace velkor {

struct GrabFacts {
  bool open = false;              // the window runs
  bool keyboardCaptured = false;  // the recorder's keyboard capture is on
                                  // (it is off while the program is inactive)
  bool recording = false;
  bool captureField = false;  // the key field is shown and has the window's focus
  bool windowActive = false;  // our window is in front
};

class KeyboardGrab {
 public:
  // Whether the grab should be held; `holding`: whether it is. Holding it
  // takes the focus from our window, so only taking it asks for the
  // window in front.
  bool Wanted(const GrabFacts& facts, bool holding) const;
  // A mouse button went down somewhere in the session. True when that was
  // outside our windows while the grab was held: the user leaves; the
  // caller releases the grab and takes the program as deactivated.
  bool ButtonPressed(bool onOurWindows, bool holding);
  // A key or a click reached our window itself: the user is here.
  void OwnInput() { left_ = false; }
  // The window opens.
  void Reset() { left_ = false; }
  bool left() const { return left_; }

 private:
  bool left_ = false;
};

}  // namespace velkor
