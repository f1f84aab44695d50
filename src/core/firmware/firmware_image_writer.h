// Writing firmware images: the header a loader checks, and Intel HEX text.
// These exist for simulated devices and tests, which need images that pass
// every check; images for real devices always come from their vendor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/firmware/firmware_image.h"
#include "core/hid/protocol.h"

namespace velkor {

// Writes the header of `kind` into `image`: for kinds 3 and 4 the end
// address `end` (ignored for kind 1), the marker, the identity text with
// its NUL, the version tag, and last the checksum over the summed range.
// Kind 2 images carry no header (true, nothing written). False, with
// nothing written, for an unknown kind, a kind 3/4 end outside its limits
// or an identity that would not fit below 0x10000.
bool StampFirmwareHeader(ImageBuffer& image, LoaderKind kind,
                         std::optional<std::string_view> identity, std::uint16_t version,
                         std::uint16_t end = 0);

// Data records of `perRecord` bytes (clamped to 1..64) for first..last
// (inclusive), then the end-of-file record; lines end in CR LF when `crlf`.
std::string FormatIntelHex(const ImageBuffer& image, std::uint16_t first, std::uint16_t last,
                           std::size_t perRecord = 16, bool crlf = false);

// One record line (without line end) of any type, with its checksum;
// empty when `data` holds more than 255 bytes.
std::string FormatHexRecord(std::uint8_t type, std::uint16_t address, ByteView data);

}  // namespace velkor
