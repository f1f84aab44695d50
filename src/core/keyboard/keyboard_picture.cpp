/*
 * Holds the fixed element names of the keyboard picture: one per key position, where a name's
 * place in the array is its position, and one per lock indicator. It offers lookups from position
 * to name and from name to position. It also works out how strongly the LED preview tints keys and
 * indicators at a given brightness.
 */
#include "core/keyboard/keyboard_picture.h"

#include <algorithm>

namespace velkor {

namespace {

// clang-format off
constexpr std::array<std::string_view, kKeyPositions> kKeyNames = {
    "KEY_ESC", "KEY_F1", "KEY_F2", "KEY_F3", "KEY_F4", "KEY_F5", "KEY_F6", "KEY_F7", "KEY_F8",
    "KEY_F9", "KEY_F10", "KEY_F11", "KEY_F12", "KEY_PRINTSCREEN", "KEY_SCROLLLOCK",
    "KEY_PAUSEBREAK", "KEY_GRAVE_ACCENT", "KEY_1", "KEY_2", "KEY_3", "KEY_4", "KEY_5", "KEY_6",
    "KEY_7", "KEY_8", "KEY_9", "KEY_0", "KEY_DASH", "KEY_EQU", "KEY_BACKSPACE", "KEY_INSERT",
    "KEY_HOME", "KEY_PAGEUP", "KEY_NUMLOCK", "KEY_NDIV", "KEY_NMUL", "KEY_NSUB", "KEY_TAB",
    "KEY_Q", "KEY_W", "KEY_E", "KEY_R", "KEY_T", "KEY_Y", "KEY_U", "KEY_I", "KEY_O", "KEY_P",
    "KEY_LBRACKETS", "KEY_RBRACKETS", "KEY_BACK_OBLIQUELINE", "KEY_DELETE", "KEY_END",
    "KEY_PAGEDOWN", "KEY_N7", "KEY_N8", "KEY_N9", "KEY_NADD", "KEY_CAPSLOCK", "KEY_A", "KEY_S",
    "KEY_D", "KEY_F", "KEY_G", "KEY_H", "KEY_J", "KEY_K", "KEY_L", "KEY_SEMICOLON",
    "KEY_QUOTATION_MARK", "KEY_ENTER", "KEY_N4", "KEY_N5", "KEY_N6", "KEY_LSHIFT", "KEY_Z",
    "KEY_X", "KEY_C", "KEY_V", "KEY_B", "KEY_N", "KEY_M", "KEY_COMMA", "KEY_DOT",
    "KEY_OBLIQUELINE", "KEY_RSHIFT", "KEY_UP", "KEY_N1", "KEY_N2", "KEY_N3", "KEY_NENTER",
    "KEY_LCTRL", "KEY_LWIN", "KEY_LALT", "KEY_SPACE", "KEY_RALT", "KEY_FN", "KEY_APP",
    "KEY_RWIN", "KEY_RCTRL", "KEY_LEFT", "KEY_DOWN", "KEY_RIGHT", "KEY_N0", "KEY_NDOT",
    "KEY_NONUS_BACK_OBLIQUELINE", "KEY_BACK_OBLIQUELINE1", "KEY_WIN_LOCK", "KEY_KEY_LOCK",
    "KEY_MUTE", "KEY_BACK_NONUS_PRIME",
};
// clang-format on

constexpr std::array<std::string_view, kIndicators> kIndicatorNames = {
    "STATE_LED_NUM_LOCK", "STATE_LED_CAPS_LOCK", "STATE_LED_SCROLL_LOCK", "STATE_LED_WIN_LOCK"};

}  // namespace

// The span refers to static storage and stays valid for the program's lifetime.
std::span<const std::string_view> KeyPositionNames() { return kKeyNames; }

std::optional<int> KeyPositionOf(std::string_view elementName) {
  // A linear, exact-match search; a name's position is its offset in the array.
  const auto it = std::find(kKeyNames.begin(), kKeyNames.end(), elementName);
  if (it == kKeyNames.end()) return std::nullopt;
  return static_cast<int>(it - kKeyNames.begin());
}

std::span<const std::string_view> IndicatorNames() { return kIndicatorNames; }

int PreviewOpacity(int brightness, bool indicator) {
  // Out-of-range brightness is first pulled into the allowed range.
  const int level = std::clamp(brightness, kMinBrightness, kMaxBrightness);
  // Each level adds 20 to a base of 40. For example, level 2 gives 80 and level 4 gives 120.
  const int opacity = 40 + 20 * level;
  // Indicators get at least 80. At level 1 a key shows 60 but an indicator shows 80, and from
  // level 2 upward the two match.
  return indicator ? std::max(opacity, 80) : opacity;
}

}  // namespace velkor
