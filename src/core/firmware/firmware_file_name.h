// Firmware file names carry the firmware version and the 16-bit sum of the
// image they hold:
//   dated:   <prefix>-<build date, 6>-<version text, "1.07">-<VVVV>-<CCCC>.hex
//   undated: <prefix>-<VVVV>-<CCCC>.hex
// VVVV and CCCC are four hexadecimal digits each. The prefix is the model's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velkor {

struct FirmwareNamePattern {
  std::string_view prefix;
  bool dated = true;
};

struct FirmwareFileName {
  std::uint16_t version = 0;
  // A name may end after the version; such a name parses, but its image
  // can never be accepted because there is nothing to check it against.
  std::optional<std::uint16_t> checksum;

  bool operator==(const FirmwareFileName&) const = default;
};

// The file dialog's wildcard mask: prefix + "-??????-*.??-????-????"
// (dated) or prefix + "-????-????".
std::string FirmwareFileMask(const FirmwareNamePattern& pattern);

// Reads the version and checksum from a file name (no folder). The
// extension must be ".hex" in any case. What stands before it is read like
// the pattern prefix + "-%*[^-]-%*[^.].%*[^-]-%04x-%04x." with these
// tightenings: the prefix must match exactly (no '%' or blank has a special
// meaning in it), version and checksum must be exactly four hexadecimal
// digits, and nothing may stand between the checksum and ".hex". A name
// whose version is followed directly by ".hex" yields the version alone.
std::optional<FirmwareFileName> ParseFirmwareFileName(std::string_view name,
                                                      const FirmwareNamePattern& pattern);

// The part of `path` after its last '/'.
std::string_view FileNamePart(std::string_view path);

}  // namespace velkor
