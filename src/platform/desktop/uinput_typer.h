// Typing a text through a virtual keyboard of the kernel (uinput), for
// sessions without an X server that would take synthetic keys (Wayland).
// The compositor turns the key codes into characters with its own layout,
// which is taken to be the one named by XKB_DEFAULT_LAYOUT and its
// siblings (the system's default otherwise). Characters that layout lacks
// cannot be typed this way and are left out; locks are taken to be off.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/desktop_actions/host_actions.h"

struct xkb_keymap;
struct xkb_context;

namespace velkor {

// Where the key events go: one Linux key code at a time, each followed by
// a report end.
class KeyEventSink {
 public:
  virtual ~KeyEventSink() = default;
  virtual bool Key(unsigned code, bool down) = 0;
};

// A virtual keyboard at `node`; nullptr when the node cannot be written
// (no module, no permission) or the device cannot be made.
std::unique_ptr<KeyEventSink> OpenUinputKeyboard(const std::string& node = "/dev/uinput");

class UinputTextTyper : public TextTyper {
 public:
  // A typer on the system's virtual keyboard and the environment's layout;
  // nullptr when either is missing.
  static std::unique_ptr<UinputTextTyper> Open();
  // `layout`, `variant`: XKB names ("de", ""); empty for the environment's.
  static std::unique_ptr<UinputTextTyper> Make(std::unique_ptr<KeyEventSink> sink,
                                               const std::string& layout,
                                               const std::string& variant = "");
  ~UinputTextTyper() override;
  UinputTextTyper(const UinputTextTyper&) = delete;
  UinputTextTyper& operator=(const UinputTextTyper&) = delete;

  // False when a character could not be typed (the others still are).
  bool Type(const WideText& text) override;

 private:
  struct Stroke {
    unsigned key = 0;                 // Linux key code
    std::vector<unsigned> modifiers;  // Linux key codes held around it
  };
  UinputTextTyper(std::unique_ptr<KeyEventSink> sink, xkb_context* context, xkb_keymap* keymap);
  bool StrokeOf(char32_t c, Stroke& out) const;
  void FindModifierKeys();

  std::unique_ptr<KeyEventSink> sink_;
  xkb_context* context_;
  xkb_keymap* keymap_;
  // For each modifier index of the keymap, a key that holds it.
  std::vector<unsigned> modifier_keys_;
};

}  // namespace velkor
