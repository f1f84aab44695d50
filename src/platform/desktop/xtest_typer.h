// Typing a text on an X server through the XTEST extension, as if the
// keys were pressed: the keyboard focus gets the text, whichever program
// has it. Characters of the current layout go out as their key with the
// modifiers they need (Shift, AltGr); any other character is put on a key
// code that carries no symbol, typed, and that key is emptied again.
#pragma once

#include <memory>
#include <string>

#include "core/desktop_actions/host_actions.h"

using Display = struct _XDisplay;

namespace velkor {

class X11Keymap;

// Time other programs get to read a temporary key map before it is taken
// back. They read the map when the change notice reaches them, not with
// the key press; a map taken back too early types the wrong character.
inline constexpr int kDefaultSettleMs = 100;

class XTestTextTyper : public TextTyper {
 public:
  // Connects to `displayName` (the $DISPLAY one when empty); nullptr when
  // there is no X server there or it lacks XTEST or XKB.
  static std::unique_ptr<XTestTextTyper> Open(const std::string& displayName,
                                              int settleMs = kDefaultSettleMs);
  ~XTestTextTyper() override;
  XTestTextTyper(const XTestTextTyper&) = delete;
  XTestTextTyper& operator=(const XTestTextTyper&) = delete;

  // False when no window has the focus, or when a character could not be
  // typed (the others still are).
  bool Type(const WideText& text) override;

 private:
  XTestTextTyper(Display* display, int settleMs);
  void Tap(unsigned keycode, unsigned mods);

  Display* display_;
  int settle_ms_;
  std::unique_ptr<X11Keymap> keymap_;
};

// The characters a text types, in order: UTF-16 decoded (lone surrogates
// dropped), a line end ("\r\n", "\r" or "\n") as one U+000D for Enter,
// tabs kept and every other control character dropped.
std::u32string TypedCharacters(const WideText& text);

}  // namespace velkor
