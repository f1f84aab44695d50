// Key names of the current X keyboard layout for the key-name tables: a
// key that types a character is named by it as the layout has it (the key
// at the US "Y" position is "Z" in a German layout). Keys without a
// character of their own (Enter, the modifiers, the keypad, F-keys) get no
// name here, so the tables' names stay.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/util/text.h"

using Display = struct _XDisplay;

namespace velkor {

class X11Keymap;

class X11KeyNames {
 public:
  // Connects to `displayName` (the $DISPLAY one when empty); nullptr when
  // there is no X server there or it lacks XKB.
  static std::unique_ptr<X11KeyNames> Open(const std::string& displayName);
  // Takes the names away from the key tables again when installed.
  ~X11KeyNames();
  X11KeyNames(const X11KeyNames&) = delete;
  X11KeyNames& operator=(const X11KeyNames&) = delete;

  // The layout's name of a PC set-1 scan code (`extended`: with E0);
  // empty when the key types no character.
  WideText Name(std::uint8_t scan, bool extended);

  // Makes this the key tables' source of layout names (SetKeyNameProvider).
  void Install();

 private:
  explicit X11KeyNames(Display* display);

  Display* display_;
  std::unique_ptr<X11Keymap> keymap_;
  bool installed_ = false;
};

// The name of a key whose first-level symbol is `keysym`: its character,
// upper case where it has one, or the accent of a dead key; empty for
// symbols without a character of their own, space and keypad symbols.
WideText KeyNameOfKeysym(std::uint32_t keysym);

}  // namespace velkor
