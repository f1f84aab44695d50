#include "platform/desktop/x11_keymap.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xkbcommon/xkbcommon.h>

#include <bit>

namespace velkor {

namespace {

constexpr unsigned kRealModCount = 8;

bool IsKeypadKeysym(KeySym keysym) { return keysym >= XK_KP_Space && keysym <= XK_KP_Equal; }

// The level a key type gives for a modifier state.
unsigned LevelOf(const XkbKeyTypeRec& type, unsigned mods) {
  mods &= type.mods.mask;
  for (int i = 0; i < type.map_count; ++i) {
    const XkbKTMapEntryRec& entry = type.map[i];
    if (entry.active && entry.mods.mask == mods) return entry.level;
  }
  return 0;
}

// Every modifier state made of bits of `mask`, `mask` itself first.
std::vector<unsigned> SubsetsOf(unsigned mask) {
  std::vector<unsigned> subsets;
  for (unsigned sub = mask;; sub = (sub - 1) & mask) {
    subsets.push_back(sub);
    if (sub == 0) break;
  }
  return subsets;
}

// Keysyms of keys that lock or switch rather than hold a modifier.
bool IsLockOrSwitch(KeySym keysym) {
  switch (keysym) {
    case XK_Caps_Lock:
    case XK_Shift_Lock:
    case XK_Num_Lock:
    case XK_Scroll_Lock:
    case XK_Mode_switch:
    case XK_ISO_Level3_Lock:
    case XK_ISO_Level5_Lock:
    case XK_ISO_Group_Lock:
    case XK_ISO_Next_Group:
      return true;
    default:
      return false;
  }
}

}  // namespace

char32_t CharOfKeysym(std::uint32_t keysym) { return xkb_keysym_to_utf32(keysym); }

std::uint32_t KeysymOfChar(char32_t ucs) {
  const xkb_keysym_t keysym = xkb_utf32_to_keysym(ucs);
  // Characters without a named keysym get the Unicode one.
  return keysym != XKB_KEY_NoSymbol ? keysym : 0x01000000u | static_cast<std::uint32_t>(ucs);
}

X11Keymap::X11Keymap(Display* display) : display_(display) {
  constexpr unsigned kMapEvents = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
  XkbSelectEvents(display_, XkbUseCoreKbd, kMapEvents, kMapEvents);
  constexpr unsigned long kStateDetails = XkbGroupStateMask | XkbModifierLockMask;
  XkbSelectEventDetails(display_, XkbUseCoreKbd, XkbStateNotify, kStateDetails, kStateDetails);
}

X11Keymap::~X11Keymap() {
  if (xkb_) XkbFreeKeyboard(xkb_, 0, True);
}

bool X11Keymap::Refresh() {
  // This connection has no windows: whatever arrives says that map, group
  // or locks changed (XKB notices, or the core MappingNotify every client
  // gets).
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    stale_ = true;
  }
  if (!stale_ && xkb_) return true;
  return Reload();
}

bool X11Keymap::Reload() {
  if (xkb_) XkbFreeKeyboard(xkb_, 0, True);
  xkb_ =
      XkbGetMap(display_, XkbKeyTypesMask | XkbKeySymsMask | XkbKeyActionsMask | XkbModifierMapMask,
                XkbUseCoreKbd);
  XkbStateRec state{};
  if (XkbGetState(display_, XkbUseCoreKbd, &state) == Success) {
    group_ = state.group;
    locked_ = state.locked_mods;
  }
  // Events about our own requests may still be on their way; they only
  // cause one more read.
  stale_ = false;
  return xkb_ != nullptr;
}

unsigned X11Keymap::GroupOf(unsigned keycode) const {
  const unsigned groups = XkbKeyNumGroups(xkb_, keycode);
  // Out-of-range groups wrap, XKB's default for a key.
  return groups == 0 ? 0 : group_ % groups;
}

std::optional<KeyStroke> X11Keymap::StrokeOf(char32_t ucs) const {
  if (!xkb_ || ucs == 0) return std::nullopt;
  std::optional<KeyStroke> best;
  int bestCost = 0;
  for (unsigned key = xkb_->min_key_code; key <= xkb_->max_key_code; ++key) {
    if (XkbKeyNumGroups(xkb_, key) == 0) continue;
    const unsigned group = GroupOf(key);
    const XkbKeyTypeRec& type = *XkbKeyKeyType(xkb_, key, group);
    for (unsigned level = 0; level < type.num_levels; ++level) {
      const KeySym keysym = XkbKeySymEntry(xkb_, key, level, group);
      if (keysym == NoSymbol || CharOfKeysym(keysym) != ucs) continue;
      // Every state of the type's modifiers, the locks as the user has
      // them: with Caps Lock on, a small letter needs Shift.
      for (unsigned mods : SubsetsOf(type.mods.mask)) {
        if (LevelOf(type, mods | locked_) != level) continue;
        const unsigned press = mods & ~locked_;
        if (press != 0 && !ModifierKeys(press)) continue;
        const int cost = std::popcount(press) * 2 + (IsKeypadKeysym(keysym) ? 1 : 0);
        if (!best || cost < bestCost) {
          best = KeyStroke{key, press};
          bestCost = cost;
        }
      }
    }
  }
  return best;
}

std::optional<unsigned> X11Keymap::ModifierKey(unsigned bit) const {
  std::optional<unsigned> loose;
  for (unsigned key = xkb_->min_key_code; key <= xkb_->max_key_code; ++key) {
    if (XkbKeyNumGroups(xkb_, key) == 0) continue;
    const unsigned group = GroupOf(key);
    if (IsLockOrSwitch(XkbKeySymEntry(xkb_, key, 0, group))) continue;
    unsigned sets = 0;
    const unsigned modmap = xkb_->map->modmap ? xkb_->map->modmap[key] : 0;
    if (!xkb_->server || !xkb_->server->key_acts) {
      // A map without actions: the modifier map says what a key holds.
      sets = modmap;
    } else if (XkbKeyHasActions(xkb_, key)) {
      const XkbAction* action = XkbKeyActionEntry(xkb_, key, 0, group);
      if (action && action->type == XkbSA_SetMods)
        sets = (action->mods.flags & XkbSA_UseModMapMods) ? modmap : action->mods.mask;
    }
    if (sets == bit) return key;
    if ((sets & bit) && !loose) loose = key;
  }
  return loose;
}

std::optional<std::vector<unsigned>> X11Keymap::ModifierKeys(unsigned mods) const {
  if (!xkb_) return std::nullopt;
  std::vector<unsigned> keys;
  for (unsigned i = 0; i < kRealModCount; ++i) {
    const unsigned bit = 1u << i;
    if (!(mods & bit)) continue;
    const std::optional<unsigned> key = ModifierKey(bit);
    if (!key) return std::nullopt;
    keys.push_back(*key);
  }
  return keys;
}

std::vector<unsigned> X11Keymap::SpareKeys() const {
  std::vector<unsigned> keys;
  if (!xkb_) return keys;
  for (unsigned key = xkb_->max_key_code; key >= xkb_->min_key_code && key > 0; --key) {
    bool empty = true;
    const int count = XkbKeyNumSyms(xkb_, key);
    for (int i = 0; i < count && empty; ++i) empty = XkbKeySymsPtr(xkb_, key)[i] == NoSymbol;
    if (empty) keys.push_back(key);
  }
  return keys;
}

std::uint32_t X11Keymap::BaseKeysym(unsigned keycode) const {
  if (!xkb_ || keycode < xkb_->min_key_code || keycode > xkb_->max_key_code) return 0;
  if (XkbKeyNumGroups(xkb_, keycode) == 0) return 0;
  return static_cast<std::uint32_t>(XkbKeySymEntry(xkb_, keycode, 0, GroupOf(keycode)));
}

}  // namespace velkor
