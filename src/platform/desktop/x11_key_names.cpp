#include "platform/desktop/x11_key_names.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <array>
#include <utility>

#include "core/util/keys.h"
#include "platform/desktop/linux_scan_codes.h"
#include "platform/desktop/x11_keymap.h"

namespace velkor {

namespace {

// Dead keys have no character; the layout's key cap shows the accent.
constexpr std::array<std::pair<KeySym, char16_t>, 13> kDeadKeys{{
    {XK_dead_grave, u'`'},
    {XK_dead_acute, u'\u00B4'},
    {XK_dead_circumflex, u'^'},
    {XK_dead_tilde, u'~'},
    {XK_dead_macron, u'\u00AF'},
    {XK_dead_breve, u'\u02D8'},
    {XK_dead_abovedot, u'\u02D9'},
    {XK_dead_diaeresis, u'\u00A8'},
    {XK_dead_abovering, u'\u00B0'},
    {XK_dead_doubleacute, u'\u02DD'},
    {XK_dead_caron, u'\u02C7'},
    {XK_dead_cedilla, u'\u00B8'},
    {XK_dead_ogonek, u'\u02DB'},
}};

WideText Utf16Of(char32_t c) {
  if (c < 0x10000) return WideText(1, static_cast<char16_t>(c));
  c -= 0x10000;
  return {static_cast<char16_t>(0xD800 + (c >> 10)), static_cast<char16_t>(0xDC00 + (c & 0x3FF))};
}

}  // namespace

WideText KeyNameOfKeysym(std::uint32_t keysym) {
  for (const auto& [dead, accent] : kDeadKeys) {
    if (dead == keysym) return WideText(1, accent);
  }
  if (keysym >= XK_KP_Space && keysym <= XK_KP_Equal) return {};
  KeySym lower = NoSymbol, upper = NoSymbol;
  XConvertCase(keysym, &lower, &upper);
  char32_t c = CharOfKeysym(static_cast<std::uint32_t>(upper));
  // Xlib gives some upper cases (that of sharp s) as a bare code point,
  // which is no keysym: such a key keeps its own character.
  if (c == 0) c = CharOfKeysym(keysym);
  if (c <= 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) return {};
  return Utf16Of(c);
}

std::unique_ptr<X11KeyNames> X11KeyNames::Open(const std::string& displayName) {
  Display* display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
  if (display == nullptr) return nullptr;
  int opcode = 0, event = 0, error = 0;
  int major = XkbMajorVersion, minor = XkbMinorVersion;
  if (!XkbQueryExtension(display, &opcode, &event, &error, &major, &minor)) {
    XCloseDisplay(display);
    return nullptr;
  }
  return std::unique_ptr<X11KeyNames>(new X11KeyNames(display));
}

X11KeyNames::X11KeyNames(Display* display)
    : display_(display), keymap_(std::make_unique<X11Keymap>(display)) {}

X11KeyNames::~X11KeyNames() {
  if (installed_) SetKeyNameProvider(nullptr);
  keymap_.reset();
  XCloseDisplay(display_);
}

WideText X11KeyNames::Name(std::uint8_t scan, bool extended) {
  const std::optional<unsigned> key = EvdevKeyOfScanCode(scan, extended);
  if (!key || !keymap_->Refresh()) return {};
  return KeyNameOfKeysym(keymap_->BaseKeysym(*key + kXKeycodeOffset));
}

void X11KeyNames::Install() {
  SetKeyNameProvider(
      [this](std::uint8_t scan, bool extended, bool) { return Name(scan, extended); });
  installed_ = true;
}

}  // namespace velkor
