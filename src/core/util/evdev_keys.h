// Linux key codes and key codes of the program: the recorder reads evdev or
// X11 key events, and the player sends evdev codes. Covers the keys of
// 104/105/106-key boards, the keypad, F13..F24, the Japanese and Korean
// keys, and the media and browser keys of the key tables.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "core/util/keys.h"

namespace velkor {

// X11 keycodes are the evdev codes shifted by this offset.
inline constexpr unsigned kX11KeycodeOffset = 8;

struct EvdevKey {
  std::uint16_t evdev;  // KEY_* of the kernel's input-event codes
  KeyCode code;
};

// The translation table, one row per key, each evdev code and each key code
// once.
std::span<const EvdevKey> EvdevKeys();

// nullopt for codes the program has no key for. Besides the table, the evdev
// codes KEY_CONFIG and KEY_FILE (which HID keyboards produce for the media
// select and "my computer" usages) are read as those keys, and the usage
// 0x32 (ISO '#' key) is sent as KEY_BACKSLASH, as the kernel reports it.
std::optional<KeyCode> KeyCodeOfEvdev(unsigned evdev);
std::optional<std::uint16_t> EvdevOfKeyCode(KeyCode code);

std::optional<KeyCode> KeyCodeOfX11Keycode(unsigned keycode);
std::optional<unsigned> X11KeycodeOfKeyCode(KeyCode code);

}  // namespace velkor
