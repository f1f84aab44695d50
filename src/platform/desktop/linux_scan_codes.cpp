#include "platform/desktop/linux_scan_codes.h"

#include <array>
#include <utility>

namespace velkor {

namespace {

// Set-1 codes up to F12 are the Linux codes themselves, but for Pause.
constexpr std::uint8_t kLastPlainIdentity = 0x58;
constexpr std::uint8_t kPauseScan = 0x45;
constexpr unsigned kPauseKey = 119;

// The plain set-1 codes above F12 (Japanese, Brazilian keys).
constexpr std::array<std::pair<std::uint8_t, unsigned>, 6> kPlainHigh{{
    {0x70, 93},   // Katakana/Hiragana
    {0x73, 89},   // Ro
    {0x79, 92},   // Henkan
    {0x7B, 94},   // Muhenkan
    {0x7D, 124},  // Yen
    {0x7E, 121},  // keypad comma
}};

// E0-prefixed set-1 codes.
constexpr std::array<std::pair<std::uint8_t, unsigned>, 19> kExtended{{
    {0x1C, 96},  {0x1D, 97},  {0x35, 98},  {0x37, 99},  {0x38, 100}, {0x45, 69},  {0x47, 102},
    {0x48, 103}, {0x49, 104}, {0x4B, 105}, {0x4D, 106}, {0x4F, 107}, {0x50, 108}, {0x51, 109},
    {0x52, 110}, {0x53, 111}, {0x5B, 125}, {0x5C, 126}, {0x5D, 127},
}};

}  // namespace

std::optional<unsigned> EvdevKeyOfScanCode(std::uint8_t scan, bool extended) {
  if (extended) {
    for (const auto& [code, key] : kExtended) {
      if (code == scan) return key;
    }
    return std::nullopt;
  }
  if (scan == kPauseScan) return kPauseKey;
  if (scan >= 1 && scan <= kLastPlainIdentity) return scan;
  for (const auto& [code, key] : kPlainHigh) {
    if (code == scan) return key;
  }
  return std::nullopt;
}

std::optional<ScanCode> ScanCodeOfEvdevKey(unsigned key) {
  for (const auto& [code, evdev] : kExtended) {
    if (evdev == key) return ScanCode{code, true};
  }
  if (key == kPauseKey) return ScanCode{kPauseScan, false};
  for (const auto& [code, evdev] : kPlainHigh) {
    if (evdev == key) return ScanCode{code, false};
  }
  if (key >= 1 && key <= kLastPlainIdentity) return ScanCode{static_cast<std::uint8_t>(key), false};
  return std::nullopt;
}

}  // namespace velkor
