// PC set-1 scan codes, the key numbers of the key tables, and the Linux
// input key codes an X server hands on (its key codes are these plus 8).
// Pause and Num Lock follow the tables: Pause is the plain 0x45, Num Lock
// the E0-prefixed one.
#pragma once

#include <cstdint>
#include <optional>

namespace velkor {

struct ScanCode {
  std::uint8_t scan = 0;
  bool extended = false;  // sent with the E0 prefix
  bool operator==(const ScanCode&) const = default;
};

// X key codes are Linux input codes shifted by the 8 codes the core
// protocol keeps free.
inline constexpr unsigned kXKeycodeOffset = 8;

// The Linux key code of a scan code; nullopt where there is none.
std::optional<unsigned> EvdevKeyOfScanCode(std::uint8_t scan, bool extended);
// The scan code of a Linux key code; nullopt for keys a PC keyboard does
// not send as a set-1 code.
std::optional<ScanCode> ScanCodeOfEvdevKey(unsigned key);

}  // namespace velkor
