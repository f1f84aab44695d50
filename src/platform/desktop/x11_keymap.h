// The X server's keyboard map as XKB gives it, for typing and for key
// names: which key and modifiers give a character in the current group,
// which keys press a modifier, which key codes are free for a temporary
// symbol, and what a key shows unshifted. The map is read on first use and
// again after the server reports a change of map, group or locks.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

using Display = struct _XDisplay;
using XkbDescPtr = struct _XkbDesc*;

namespace velkor {

struct KeyStroke {
  unsigned keycode = 0;
  unsigned mods = 0;  // real modifiers to hold down while the key goes
};

class X11Keymap {
 public:
  // `display` must have the XKB extension (XkbQueryExtension succeeded);
  // it stays the caller's, and its XKB events are this object's.
  explicit X11Keymap(Display* display);
  ~X11Keymap();
  X11Keymap(const X11Keymap&) = delete;
  X11Keymap& operator=(const X11Keymap&) = delete;

  // Reads map and state again when they changed; false when the server
  // gives no map.
  bool Refresh();
  // Reads them again now (after this program changed the map itself).
  bool Reload();

  // The key and modifiers that type `ucs` in the current group with the
  // locks as they are; the stroke with the fewest modifiers, main keys
  // before keypad keys. nullopt when the layout has no such key or its
  // modifiers cannot be pressed.
  std::optional<KeyStroke> StrokeOf(char32_t ucs) const;
  // One key per modifier bit of `mods` that sets it while held; nullopt
  // when a bit has no such key.
  std::optional<std::vector<unsigned>> ModifierKeys(unsigned mods) const;
  // Key codes that carry no symbol at all, highest first.
  std::vector<unsigned> SpareKeys() const;
  // The symbol of `keycode` at the first level of the current group; 0
  // when there is none.
  std::uint32_t BaseKeysym(unsigned keycode) const;

 private:
  std::optional<unsigned> ModifierKey(unsigned bit) const;
  unsigned GroupOf(unsigned keycode) const;

  Display* display_;
  XkbDescPtr xkb_ = nullptr;
  unsigned group_ = 0;
  unsigned locked_ = 0;
  bool stale_ = true;
};

// The character a keysym types (U+0000 for none), and the keysym that
// stands for a character in a temporary mapping.
char32_t CharOfKeysym(std::uint32_t keysym);
std::uint32_t KeysymOfChar(char32_t ucs);

}  // namespace velkor
