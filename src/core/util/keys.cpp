/*
 * Turns key codes into display names. Two caches, one indexed by keyboard usage and one by
 * consumer usage, are built once from ScanCodeNames on first use and map each code to its
 * scan-code cell. For a keyboard code, KeyTextOfKeyCode asks the layout's name provider for that
 * cell's scan code and uses the table name when the provider gives nothing. Codes without a cell
 * are named through the virtual-key table instead. The provider is one function held for the whole
 * process; SetKeyNameProvider replaces it, and each later name lookup goes through it.
 */
#include "core/util/keys.h"

#include <utility>

namespace velkor {

namespace {

constexpr std::size_t kMaxKeyNameLength = 128;
constexpr std::uint8_t kRightShiftScan = 0x36;
constexpr std::uint8_t kRoScan = 0x73;
// Keypad Enter shares vk::kReturn with the main Enter key, so both directions of the virtual-key
// mapping handle it before any table search.
constexpr KeyCode kKeypadEnter = 0x58;
constexpr KeyCode kLang1 = 0x90;  // Hangul/English on Korean boards

WideText WideOf(const char* ascii) {
  WideText out;
  // The cast through unsigned char widens each byte to the UTF-16 unit of the same value, without
  // sign extension.
  for (const char* p = ascii; *p; ++p) out += static_cast<char16_t>(static_cast<unsigned char>(*p));
  return out;
}

// Usages 0x49..0x52 are Insert, Home, Page Up, Delete, End, Page Down and
// the four arrows: the cluster that sends the E0 prefix.
bool IsExtendedKey(KeyCode code) { return (code >= 0x49 && code <= 0x52) || code == kKeypadEnter; }

// The keypad key that produces a navigation code while Num Lock is off.
std::uint8_t KeypadOfNavigation(std::uint8_t key) {
  // Each navigation code is searched linearly and any other code is returned unchanged; for
  // example vk::kPrior (0x21) becomes kNumpad0 + 9 = 0x69.
  static constexpr std::pair<std::uint8_t, std::uint8_t> kKeypad[] = {
      {vk::kClear, vk::kNumpad0 + 5}, {vk::kPrior, vk::kNumpad0 + 9}, {vk::kNext, vk::kNumpad0 + 3},
      {vk::kEnd, vk::kNumpad0 + 1},   {vk::kHome, vk::kNumpad0 + 7},  {vk::kLeft, vk::kNumpad0 + 4},
      {vk::kUp, vk::kNumpad0 + 8},    {vk::kRight, vk::kNumpad0 + 6}, {vk::kDown, vk::kNumpad0 + 2},
      {vk::kInsert, vk::kNumpad0},    {vk::kDelete, vk::kDecimal},
  };
  for (const auto& [navigation, keypad] : kKeypad)
    if (key == navigation) return keypad;
  return key;
}

// Keyboard usages sit in 8 bits, so 256 entries cover them; consumer usages of 1024 and above are
// never cached.
constexpr std::size_t kKeyboardCacheSize = 256;
constexpr std::size_t kConsumerCacheSize = 1024;

struct KeyNameCaches {
  std::array<std::optional<CachedKey>, kKeyboardCacheSize> keyboard{};
  std::array<std::optional<CachedKey>, kConsumerCacheSize> consumer{};
};

// Rows are visited in ascending order with columns Plain, Extended, Media, so a later cell holding
// the same code overwrites an earlier one. Cells with code 0 are skipped.
KeyNameCaches BuildCaches() {
  KeyNameCaches caches;
  for (std::size_t scan = 0; scan < ScanCodeNames.size(); ++scan) {
    for (const auto column : {ScanColumn::Plain, ScanColumn::Extended, ScanColumn::Media}) {
      const KeyName& cell = ScanCodeNames[scan][column];
      if (cell.code == 0) continue;
      // The cast keeps the scan code whole because ScanCodeNames has 128 rows.
      const CachedKey entry{cell.name, {static_cast<std::uint8_t>(scan), column}};
      if (IsConsumerKey(cell.code)) {
        if (ConsumerUsageOf(cell.code) < kConsumerCacheSize)
          caches.consumer[ConsumerUsageOf(cell.code)] = entry;
      } else if (cell.code < kKeyboardCacheSize) {
        caches.keyboard[cell.code] = entry;
      }
    }
  }
  return caches;
}

const KeyNameCaches& Caches() {
  // A function-local static is initialised once, on the first call, even if several threads make
  // that first call together.
  static const KeyNameCaches caches = BuildCaches();
  return caches;
}

KeyNameProvider& Provider() {
  // Starts as an empty function, so AskProvider returns empty text until SetKeyNameProvider
  // installs one.
  static KeyNameProvider provider;
  return provider;
}

WideText AskProvider(std::uint8_t scan, bool extended, bool distinguishLeftRight) {
  const KeyNameProvider& provider = Provider();
  if (!provider) return {};
  WideText name = provider(scan, extended, distinguishLeftRight);
  if (name.size() > kMaxKeyNameLength) name.resize(kMaxKeyNameLength);
  return name;
}

}  // namespace

std::optional<VirtualKey> VirtualKeyOfKeyCode(KeyCode code) {
  // Code 0 means "no key", and the table search below must not match empty table entries.
  if (code == 0) return std::nullopt;
  if (code == kKeypadEnter) return VirtualKey{vk::kReturn, true};
  if (code == kLang1) return VirtualKey{vk::kHangul, false};
  // The first virtual key whose table code matches wins; for example, code 0x52 lies in 0x49..0x52
  // and so comes back extended.
  for (std::size_t key = 0; key < VirtualKeyNames.size(); ++key) {
    if (VirtualKeyNames[key].code == code)
      return VirtualKey{static_cast<std::uint8_t>(key), IsExtendedKey(code)};
  }
  return std::nullopt;
}

KeyCode KeyCodeOfScanCode(unsigned scan, unsigned flags) {
  if (scan >= ScanCodeNames.size()) return 0;
  return ScanCodeNames[scan][ScanColumnOfFlags(flags)].code;
}

KeyText KeyTextOfVirtualKey(std::uint8_t key, bool extended) {
  if (extended && key == vk::kReturn) return {u"NPAD Enter", kKeypadEnter};
  // A non-extended navigation code is renamed as its keypad key; for example, a plain kUp (0x26)
  // reads row kNumpad0 + 8.
  if (!extended) key = KeypadOfNavigation(key);
  // Because key is a uint8_t, the index always stays inside the 256-entry table.
  const KeyName& row = VirtualKeyNames[key];
  return {WideOf(row.name), row.code};
}

void SetKeyNameProvider(KeyNameProvider provider) { Provider() = std::move(provider); }

WideText KeyTextOfScanCode(std::uint8_t scan, bool extended, bool distinguishLeftRight) {
  WideText name = AskProvider(scan, extended, distinguishLeftRight);
  // Layouts name right Shift only under its plain code.
  if (name.empty() && scan == kRightShiftScan && extended)
    name = AskProvider(scan, false, distinguishLeftRight);
  if (scan == kRoScan && !extended &&
      (name.find(u'\\') != WideText::npos || name.find(u'\uFFE5') != WideText::npos))
    name = u"\uFF3C";
  return name;
}

std::optional<CachedKey> CachedKeyOfKeyCode(KeyCode code) {
  const KeyNameCaches& caches = Caches();
  if (IsConsumerKey(code)) {
    const std::uint16_t usage = ConsumerUsageOf(code);
    return usage < kConsumerCacheSize ? caches.consumer[usage] : std::nullopt;
  }
  return code < kKeyboardCacheSize ? caches.keyboard[code] : std::nullopt;
}

std::optional<KeyCodeText> KeyTextOfKeyCode(KeyCode code) {
  // A keyboard code prefers the layout's name, with left and right told apart and the E0 flag set
  // for any non-Plain column. An empty layout name, and any consumer code, fall back to the cell's
  // table name.
  if (const auto cached = CachedKeyOfKeyCode(code)) {
    if (!IsConsumerKey(code)) {
      WideText name =
          KeyTextOfScanCode(cached->key.scan, cached->key.column != ScanColumn::Plain, true);
      if (!name.empty()) return KeyCodeText{std::move(name), cached->key};
    }
    return KeyCodeText{WideOf(cached->name), cached->key};
  }
  // A code without a cached cell can still have a virtual key; its name then carries no scan cell.
  if (const auto key = VirtualKeyOfKeyCode(code)) {
    KeyText text = KeyTextOfVirtualKey(key->vk, key->extended);
    return KeyCodeText{std::move(text.name), std::nullopt};
  }
  return std::nullopt;
}

}  // namespace velkor
