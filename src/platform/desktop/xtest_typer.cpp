#include "platform/desktop/xtest_typer.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <xkbcommon/xkbcommon.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

#include "platform/desktop/x11_keymap.h"

namespace velkor {

namespace {

std::atomic<int> g_x_errors{0};

// Xlib's own handler ends the process; a refused request here only fails
// the typing.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display) : display_(display) {
    XSync(display_, False);
    g_x_errors = 0;
    previous_ = XSetErrorHandler([](Display*, XErrorEvent*) {
      ++g_x_errors;
      return 0;
    });
  }
  ~ErrorTrap() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
  }
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;
  bool Failed() {
    XSync(display_, False);
    return g_x_errors > 0;
  }

 private:
  Display* display_;
  XErrorHandler previous_;
};

// Spare keys carrying a temporary symbol; emptied again however the typing
// ends.
class TemporaryKeys {
 public:
  explicit TemporaryKeys(Display* display) : display_(display) {}
  ~TemporaryKeys() { Clear(); }
  TemporaryKeys(const TemporaryKeys&) = delete;
  TemporaryKeys& operator=(const TemporaryKeys&) = delete;

  // A letter with its capital; anything else on both levels, so that
  // Shift cannot change it.
  void Put(unsigned keycode, KeySym small, KeySym capital) {
    KeySym levels[2] = {small, capital};
    XChangeKeyboardMapping(display_, static_cast<int>(keycode), 2, levels, 1);
    keys_.push_back(keycode);
  }
  void Clear() {
    for (unsigned keycode : keys_) {
      KeySym none[2] = {NoSymbol, NoSymbol};
      XChangeKeyboardMapping(display_, static_cast<int>(keycode), 2, none, 1);
    }
    keys_.clear();
    XSync(display_, False);
  }
  bool Empty() const { return keys_.empty(); }

 private:
  Display* display_;
  std::vector<unsigned> keys_;
};

// The keysym of a character's small letter (the character's own keysym
// when it has no case).
std::uint32_t SmallKeysymOf(char32_t c) { return xkb_keysym_to_lower(KeysymOfChar(c)); }

}  // namespace

std::u32string TypedCharacters(const WideText& text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
        ++i;
      } else {
        continue;
      }
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      continue;
    }
    if (c == U'\r') {
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      out.push_back(U'\r');
    } else if (c == U'\n') {
      out.push_back(U'\r');
    } else if (c == U'\t' || (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0))) {
      out.push_back(c);
    }
  }
  return out;
}

std::unique_ptr<XTestTextTyper> XTestTextTyper::Open(const std::string& displayName, int settleMs) {
  Display* display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
  if (display == nullptr) return nullptr;
  int event = 0, error = 0, major = 0, minor = 0, opcode = 0;
  int xkbMajor = XkbMajorVersion, xkbMinor = XkbMinorVersion;
  if (!XTestQueryExtension(display, &event, &error, &major, &minor) ||
      !XkbQueryExtension(display, &opcode, &event, &error, &xkbMajor, &xkbMinor)) {
    XCloseDisplay(display);
    return nullptr;
  }
  return std::unique_ptr<XTestTextTyper>(new XTestTextTyper(display, settleMs));
}

XTestTextTyper::XTestTextTyper(Display* display, int settleMs)
    : display_(display), settle_ms_(settleMs), keymap_(std::make_unique<X11Keymap>(display)) {}

XTestTextTyper::~XTestTextTyper() {
  keymap_.reset();
  XCloseDisplay(display_);
}

void XTestTextTyper::Tap(unsigned keycode, unsigned mods) {
  const std::vector<unsigned> modifiers =
      keymap_->ModifierKeys(mods).value_or(std::vector<unsigned>{});
  for (unsigned key : modifiers) XTestFakeKeyEvent(display_, key, True, CurrentTime);
  XTestFakeKeyEvent(display_, keycode, True, CurrentTime);
  XTestFakeKeyEvent(display_, keycode, False, CurrentTime);
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
    XTestFakeKeyEvent(display_, *it, False, CurrentTime);
}

bool XTestTextTyper::Type(const WideText& text) {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  if (focus == None) return false;
  if (!keymap_->Refresh()) return false;

  ErrorTrap trap(display_);
  const std::u32string chars = TypedCharacters(text);
  const std::vector<unsigned> spares = keymap_->SpareKeys();
  bool all = true;
  std::size_t pos = 0;
  while (pos < chars.size()) {
    // The longest run whose missing characters fit on the spare keys; a
    // small and a capital letter share one key, as on a keyboard.
    std::map<std::uint32_t, unsigned> spareOf;  // by the small letter's keysym
    std::size_t end = pos;
    for (; end < chars.size(); ++end) {
      const char32_t c = chars[end];
      if (keymap_->StrokeOf(c)) continue;
      const std::uint32_t small = SmallKeysymOf(c);
      if (spareOf.count(small)) continue;
      if (spareOf.size() == spares.size()) break;
      spareOf[small] = spares[spareOf.size()];
    }
    if (end == pos) {
      // No spare key at all: this character cannot be typed.
      all = false;
      ++pos;
      continue;
    }
    TemporaryKeys temporary(display_);
    for (const auto& [small, key] : spareOf) temporary.Put(key, small, xkb_keysym_to_upper(small));
    XSync(display_, False);
    if (trap.Failed()) return false;
    // The temporary keys as the server sees them, so that Shift and Caps
    // Lock give their letters the right case.
    if (!temporary.Empty() && !keymap_->Reload()) return false;
    for (; pos < end; ++pos) {
      if (const std::optional<KeyStroke> stroke = keymap_->StrokeOf(chars[pos])) {
        Tap(stroke->keycode, stroke->mods);
      } else {
        all = false;
      }
    }
    XSync(display_, False);
    if (!temporary.Empty()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(settle_ms_));
      temporary.Clear();
      keymap_->Reload();
    }
  }
  return all && !trap.Failed();
}

}  // namespace velkor
