// Key codes and key names: translation between HID key usages, Windows
// virtual keys and PC set-1 scan codes, and the names the editors show.
//
// A KeyCode (16 bits) is either a HID keyboard usage (page 0x07) in bits
// 0..7, or, with bit 15 set, a HID consumer usage (page 0x0C) in bits 0..14.
// Profiles, macros and the assignment pages store keys in this form, and the
// virtual-key and scan-code numbers are kept because the stored files and the
// editors speak in them; on Linux they are only table indices.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/util/text.h"

namespace velkor {

using KeyCode = std::uint16_t;

inline constexpr KeyCode kConsumerKeyFlag = 0x8000;

constexpr bool IsConsumerKey(KeyCode code) { return (code & kConsumerKeyFlag) != 0; }
constexpr KeyCode ConsumerKey(std::uint16_t usage) {
  return static_cast<KeyCode>(kConsumerKeyFlag | (usage & 0x7FFF));
}
constexpr std::uint16_t ConsumerUsageOf(KeyCode code) { return code & 0x7FFF; }

// Action words (keyboard source 0, consumer source 1) and key codes.
// Words of other sources and delays have no key code (0).
constexpr KeyCode KeyCodeOfActionWord(std::uint16_t word) {
  if ((word & 0x8000) != 0) return 0;  // delay
  switch ((word >> 12) & 3) {
    case 0:
      return word & 0xFF;
    case 1:
      return (word & 0x0FFF) != 0 ? ConsumerKey(word & 0x0FFF) : 0;
    default:
      return 0;
  }
}
// The press word of a key code; 0 for codes that do not fit a word (consumer
// usages above 0xFFF).
constexpr std::uint16_t ActionWordOfKeyCode(KeyCode code) {
  if (!IsConsumerKey(code)) return code <= 0xFF ? code : 0;
  const std::uint16_t usage = ConsumerUsageOf(code);
  return usage <= 0x0FFF ? static_cast<std::uint16_t>(0x1000 | usage) : 0;
}

// One table cell: a display name (ASCII, never null; "" for an empty cell)
// and the key's code (0 when the key has none).
struct KeyName {
  const char* name;
  KeyCode code;
};

// Scan-code table columns and the flags that choose them.
enum class ScanColumn : std::uint8_t { Plain = 0, Extended = 1, Media = 2 };
inline constexpr unsigned kScanExtended = 0x01;  // the code came with the E0 prefix
inline constexpr unsigned kScanMedia = 0x02;     // E0 media key (wins over kScanExtended)

constexpr ScanColumn ScanColumnOfFlags(unsigned flags) {
  if (flags & kScanMedia) return ScanColumn::Media;
  return (flags & kScanExtended) ? ScanColumn::Extended : ScanColumn::Plain;
}
constexpr unsigned ScanFlagsOfColumn(ScanColumn column) {
  switch (column) {
    case ScanColumn::Extended:
      return kScanExtended;
    case ScanColumn::Media:
      return kScanExtended | kScanMedia;
    case ScanColumn::Plain:
      break;
  }
  return 0;
}

struct ScanCodeRow {
  KeyName columns[3];  // indexed by ScanColumn
  const KeyName& operator[](ScanColumn c) const { return columns[static_cast<int>(c)]; }
};

// Indexed by Windows virtual-key code. Keys without a display name carry the
// Windows constant name ("VK_LBUTTON") or "0x" and two hex digits.
extern const std::array<KeyName, 256> VirtualKeyNames;
// Indexed by PC set-1 scan code (make code, 0..127).
extern const std::array<ScanCodeRow, 128> ScanCodeNames;

// Well-known virtual-key codes the lookups need by number.
namespace vk {
inline constexpr std::uint8_t kClear = 0x0C, kReturn = 0x0D, kPrior = 0x21, kNext = 0x22,
                              kEnd = 0x23, kHome = 0x24, kLeft = 0x25, kUp = 0x26, kRight = 0x27,
                              kDown = 0x28, kInsert = 0x2D, kDelete = 0x2E, kNumpad0 = 0x60,
                              kDecimal = 0x6E, kHangul = 0x15;
}  // namespace vk

struct VirtualKey {
  std::uint8_t vk;
  bool extended;  // the key sends the E0 prefix (navigation cluster, keypad Enter)
  friend bool operator==(const VirtualKey&, const VirtualKey&) = default;
};

// The virtual key of a key code; nullopt when it has none.
std::optional<VirtualKey> VirtualKeyOfKeyCode(KeyCode code);

// The code in the column that `flags` choose; 0 for an empty cell or a scan
// code of 128 and above.
KeyCode KeyCodeOfScanCode(unsigned scan, unsigned flags);

struct KeyText {
  WideText name;
  KeyCode code = 0;
};

// Name and code of a virtual key. `extended` tells where the key sits, as the
// keyboard reports it: without it the navigation codes (Clear, Page Up/Down,
// End, Home, the arrows, Insert, Delete) came from the keypad with Num Lock
// off and are named as the keypad keys ("NPAD 9", ...); with it Enter is the
// keypad Enter ("NPAD Enter").
KeyText KeyTextOfVirtualKey(std::uint8_t vk, bool extended);

// The keyboard layout's own key names come from the desktop layer (X11/Qt),
// which sets a provider at start. It gets the scan code, the E0 flag and
// whether left and right modifier keys should be told apart, and returns an
// empty text when the layout has no name for the key.
using KeyNameProvider =
    std::function<WideText(std::uint8_t scan, bool extended, bool distinguishLeftRight)>;

// Replaces the provider (an empty function removes it).
void SetKeyNameProvider(KeyNameProvider provider);

// The layout's name of a key, at most 128 characters; empty without provider
// or name. Right Shift reported with E0 is asked again without it, and the
// JIS Ro key (0x73) names containing '\' or U+FFE5 become U+FF3C so they are
// not confused with the backslash and yen keys.
WideText KeyTextOfScanCode(std::uint8_t scan, bool extended, bool distinguishLeftRight);

struct ScanKey {
  std::uint8_t scan;
  ScanColumn column;
  friend bool operator==(const ScanKey&, const ScanKey&) = default;
};

// A key code's cached scan-code cell (built once from ScanCodeNames on the
// first request): keyboard usages below 256 and consumer usages below 1024.
// Where a code sits in several cells, the last cell in scan-code and column
// order is kept (right Shift: its E0 cell).
struct CachedKey {
  const char* name;
  ScanKey key;
};
std::optional<CachedKey> CachedKeyOfKeyCode(KeyCode code);

struct KeyCodeText {
  WideText name;
  std::optional<ScanKey> key;  // the cell the name came from, when a cell did
};

// The name to show for a key code: for a keyboard usage the layout's name of
// its cached scan code, else the table name; for a consumer code the table
// name. Codes without a cell are named through their virtual key. nullopt for
// codes that are no key.
std::optional<KeyCodeText> KeyTextOfKeyCode(KeyCode code);

}  // namespace velkor
