#include "platform/desktop/uinput_typer.h"

#include <fcntl.h>
#include <linux/uinput.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/desktop/linux_scan_codes.h"
#include "platform/desktop/xtest_typer.h"

namespace velkor {

namespace {

constexpr const char* kUinputNode = "/dev/uinput";
// Keys the virtual keyboard offers: the PC keyboard's.
constexpr unsigned kLastKey = 255;
// Left Shift, right Alt (AltGr), left Control, left Alt, left Super.
constexpr unsigned kPreferredModifierKeys[] = {42, 100, 29, 56, 125};
// Time the compositor needs to take a new input device into use; keys
// sent before are lost.
constexpr int kDeviceSettleMs = 200;

class UinputKeyboard : public KeyEventSink {
 public:
  explicit UinputKeyboard(int fd) : fd_(fd) {}
  ~UinputKeyboard() override {
    ::ioctl(fd_, UI_DEV_DESTROY);
    ::close(fd_);
  }
  UinputKeyboard(const UinputKeyboard&) = delete;
  UinputKeyboard& operator=(const UinputKeyboard&) = delete;

  bool Key(unsigned code, bool down) override {
    return Emit(EV_KEY, static_cast<std::uint16_t>(code), down ? 1 : 0) &&
           Emit(EV_SYN, SYN_REPORT, 0);
  }

 private:
  bool Emit(std::uint16_t type, std::uint16_t code, std::int32_t value) {
    input_event event{};
    event.type = type;
    event.code = code;
    event.value = value;
    return ::write(fd_, &event, sizeof event) == static_cast<ssize_t>(sizeof event);
  }

  int fd_;
};

// Made on the first key: a virtual keyboard that exists from the start
// would stand in the desktop's device lists for nothing.
class LazyUinputKeyboard : public KeyEventSink {
 public:
  bool Key(unsigned code, bool down) override {
    if (!keyboard_) keyboard_ = OpenUinputKeyboard(kUinputNode);
    return keyboard_ && keyboard_->Key(code, down);
  }

 private:
  std::unique_ptr<KeyEventSink> keyboard_;
};

}  // namespace

std::unique_ptr<KeyEventSink> OpenUinputKeyboard(const std::string& node) {
  if (::access(node.c_str(), W_OK) != 0) return nullptr;
  const int fd = ::open(node.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  bool ok = ::ioctl(fd, UI_SET_EVBIT, EV_KEY) == 0 && ::ioctl(fd, UI_SET_EVBIT, EV_SYN) == 0;
  for (unsigned key = 1; ok && key <= kLastKey; ++key) ok = ::ioctl(fd, UI_SET_KEYBIT, key) == 0;
  uinput_setup setup{};
  setup.id.bustype = BUS_VIRTUAL;
  std::strncpy(setup.name, "Velkor text typer", UINPUT_MAX_NAME_SIZE - 1);
  ok = ok && ::ioctl(fd, UI_DEV_SETUP, &setup) == 0 && ::ioctl(fd, UI_DEV_CREATE) == 0;
  if (!ok) {
    ::close(fd);
    return nullptr;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(kDeviceSettleMs));
  return std::make_unique<UinputKeyboard>(fd);
}

std::unique_ptr<UinputTextTyper> UinputTextTyper::Open() {
  if (::access(kUinputNode, W_OK) != 0) return nullptr;
  return Make(std::make_unique<LazyUinputKeyboard>(), "");
}

std::unique_ptr<UinputTextTyper> UinputTextTyper::Make(std::unique_ptr<KeyEventSink> sink,
                                                       const std::string& layout,
                                                       const std::string& variant) {
  if (!sink) return nullptr;
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (context == nullptr) return nullptr;
  xkb_rule_names names{};
  // Empty names: XKB_DEFAULT_RULES, _MODEL, _LAYOUT, _VARIANT, _OPTIONS,
  // else the system's defaults.
  if (!layout.empty()) {
    names.layout = layout.c_str();
    names.variant = variant.c_str();
  }
  xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (keymap == nullptr) {
    xkb_context_unref(context);
    return nullptr;
  }
  return std::unique_ptr<UinputTextTyper>(new UinputTextTyper(std::move(sink), context, keymap));
}

UinputTextTyper::UinputTextTyper(std::unique_ptr<KeyEventSink> sink, xkb_context* context,
                                 xkb_keymap* keymap)
    : sink_(std::move(sink)), context_(context), keymap_(keymap) {
  FindModifierKeys();
}

UinputTextTyper::~UinputTextTyper() {
  xkb_keymap_unref(keymap_);
  xkb_context_unref(context_);
}

void UinputTextTyper::FindModifierKeys() {
  // A key holds a modifier when pressing it alone sets that modifier as
  // depressed (Shift, AltGr), not locked or latched. The keys of a real
  // keyboard come first: a keymap also has stand-ins such as the level-3
  // key at code 84, which no keyboard has.
  std::vector<xkb_keycode_t> order;
  for (unsigned key : kPreferredModifierKeys) order.push_back(key + kXKeycodeOffset);
  for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap_); key <= xkb_keymap_max_keycode(keymap_);
       ++key) {
    order.push_back(key);
  }
  modifier_keys_.assign(xkb_keymap_num_mods(keymap_), 0);
  for (const xkb_keycode_t key : order) {
    if (key < kXKeycodeOffset || key - kXKeycodeOffset > kLastKey) continue;
    xkb_state* state = xkb_state_new(keymap_);
    if (state == nullptr) return;
    xkb_state_update_key(state, key, XKB_KEY_DOWN);
    const xkb_mod_mask_t held = xkb_state_serialize_mods(state, XKB_STATE_MODS_DEPRESSED);
    const xkb_mod_mask_t other = xkb_state_serialize_mods(
        state, static_cast<xkb_state_component>(XKB_STATE_MODS_LATCHED | XKB_STATE_MODS_LOCKED));
    xkb_state_unref(state);
    if (held == 0 || other != 0) continue;
    for (std::size_t i = 0; i < modifier_keys_.size(); ++i) {
      if ((held & (1u << i)) && modifier_keys_[i] == 0) modifier_keys_[i] = key - kXKeycodeOffset;
    }
  }
}

bool UinputTextTyper::StrokeOf(char32_t c, Stroke& out) const {
  bool found = false;
  std::size_t fewest = 0;
  const xkb_keycode_t min = xkb_keymap_min_keycode(keymap_);
  const xkb_keycode_t max = xkb_keymap_max_keycode(keymap_);
  for (xkb_keycode_t key = min; key <= max; ++key) {
    if (key < kXKeycodeOffset || key - kXKeycodeOffset > kLastKey) continue;
    // The first layout: which one the compositor has on is not known here.
    const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap_, key, 0);
    for (xkb_level_index_t level = 0; level < levels; ++level) {
      const xkb_keysym_t* syms = nullptr;
      if (xkb_keymap_key_get_syms_by_level(keymap_, key, 0, level, &syms) != 1 ||
          xkb_keysym_to_utf32(syms[0]) != c) {
        continue;
      }
      xkb_mod_mask_t masks[16];
      const std::size_t count =
          xkb_keymap_key_get_mods_for_level(keymap_, key, 0, level, masks, std::size(masks));
      for (std::size_t m = 0; m < count; ++m) {
        Stroke stroke{key - kXKeycodeOffset, {}};
        bool pressable = true;
        for (std::size_t i = 0; i < modifier_keys_.size() && pressable; ++i) {
          if (!(masks[m] & (1u << i))) continue;
          pressable = modifier_keys_[i] != 0;
          if (std::find(stroke.modifiers.begin(), stroke.modifiers.end(), modifier_keys_[i]) ==
              stroke.modifiers.end())
            stroke.modifiers.push_back(modifier_keys_[i]);
        }
        if (!pressable || (found && stroke.modifiers.size() >= fewest)) continue;
        out = std::move(stroke);
        fewest = out.modifiers.size();
        found = true;
      }
    }
  }
  return found;
}

bool UinputTextTyper::Type(const WideText& text) {
  bool all = true;
  for (const char32_t c : TypedCharacters(text)) {
    Stroke stroke;
    if (!StrokeOf(c, stroke)) {
      all = false;
      continue;
    }
    bool sent = true;
    for (unsigned key : stroke.modifiers) sent = sink_->Key(key, true) && sent;
    sent = sink_->Key(stroke.key, true) && sent;
    sent = sink_->Key(stroke.key, false) && sent;
    for (auto it = stroke.modifiers.rbegin(); it != stroke.modifiers.rend(); ++it)
      sent = sink_->Key(*it, false) && sent;
    all = all && sent;
  }
  return all;
}

}  // namespace velkor
