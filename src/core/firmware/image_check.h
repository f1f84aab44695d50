// What a firmware image must carry before it may be sent to a device of a
// given update kind, and which addresses a loader of that kind erases and
// writes for it.
//
// Kinds 1, 3 and 4 images carry at fixed addresses a 32-bit checksum, a
// 5-byte marker, the model's identity text with its NUL and a 7-byte
// version tag; kinds 3 and 4 also carry the last address their loader
// writes. Kind 2 images carry nothing that can be checked.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/firmware/firmware_image.h"
#include "core/hid/protocol.h"
#include "core/util/bytes.h"

namespace velkor {

// Header layout of kinds 1, 3 and 4.
struct ImageLayout {
  LoaderKind kind;
  std::uint16_t base;      // first address the loader writes; the checksum lies here
  std::uint16_t sumFrom;   // first summed byte (base + 4)
  std::uint16_t fixedEnd;  // last written and summed address when fixed, else 0
  std::uint16_t endAt;     // where the image holds its end address (u16 LE), else 0
  std::uint16_t endAbove;  // the end address must be greater than this...
  std::uint16_t endBelow;  // ...and less than this
  std::uint16_t markerAt;
  std::array<std::uint8_t, 5> marker;
  std::uint16_t identityAt;  // identity text, its NUL, then the version tag
};

// The layout of kinds 1, 3 and 4; nullptr for kind 2 and unknown kinds.
const ImageLayout* LayoutOfKind(LoaderKind kind);

// 02, the four hex digits of `version` (most significant first, each as
// 0x30 | digit) with '.' after the second, then 00. 0x0107 gives
// 02 30 31 2E 30 37 00.
std::array<std::uint8_t, 7> VersionTag(std::uint16_t version);

// The last address a loader of `kind` writes for this image: fixed for
// kinds 1 and 2, read from the image for kinds 3 and 4. nullopt when the
// kind is unknown or the image's end address lies outside its limits.
std::optional<std::uint16_t> ImageEndAddress(const ImageBuffer& image, LoaderKind kind);

// Plain 32-bit sum of the bytes first..last, both included; 0 when last < first.
std::uint32_t ImageRangeSum(const ImageBuffer& image, std::uint16_t first, std::uint16_t last);

enum class HeaderCheck : std::uint8_t {
  Ok,
  UnknownKind,  // not 1..4
  EndAddress,   // kinds 3, 4: end address outside its limits
  Checksum,     // the stored 32-bit checksum differs from the sum
  Marker,
  Identity,    // the identity text or its NUL differ (or would pass 0xFFFF)
  VersionTag,  // the tag after the identity is not that of `version`
};

const char* HeaderCheckName(HeaderCheck check);

// The header check of `kind`. `identity` is the model's identity text;
// nullopt (or empty) expects an empty text, a single NUL. `version` is the
// version from the firmware file's name. Kind 2 always passes.
HeaderCheck ValidateFirmwareImage(const ImageBuffer& image, LoaderKind kind,
                                  std::optional<std::string_view> identity, std::uint16_t version);

// One write (and verify) step of a loader.
struct TransferChunk {
  std::uint16_t address = 0;
  std::uint16_t length = 0;

  bool operator==(const TransferChunk&) const = default;
};

// What a loader of one kind erases and writes for an image.
struct TransferPlan {
  LoaderKind kind{};
  std::uint16_t first = 0;  // first address written
  std::uint16_t last = 0;   // last address written (inclusive)
  std::uint32_t size = 0;   // last - first + 1: the progress range of the write
  std::uint16_t chunkSize = 0;
  // The write walk, in order; the verify walk uses the same chunks.
  std::vector<TransferChunk> chunks;
  // Kinds 1 and 2: one erase command per entry (block or sector start).
  // Kinds 3 and 4: one erase command at the base address.
  std::vector<std::uint16_t> eraseAddresses;
  std::uint16_t eraseUnit = 0;  // bytes one block, sector or page holds
  // Kinds 3 and 4: whole 128-byte pages from the base, size >> 7 (a last
  // partial page is written but not counted), and that count as the erase
  // command's data: one byte for kind 3, u16 LE for kind 4.
  std::uint16_t erasePages = 0;
  Bytes eraseData;
};

// Chunk sizes of the loaders.
inline constexpr std::uint16_t kKind1ChunkSize = 57;
inline constexpr std::uint16_t kKind2ChunkSize = 32;
inline constexpr std::uint16_t kBlockChunkSize = 128;  // kinds 3 and 4

// The plan for `image` under `kind`; nullopt for an unknown kind or a kind
// 3/4 image whose end address lies outside its limits.
std::optional<TransferPlan> PlanTransfer(const ImageBuffer& image, LoaderKind kind);

}  // namespace velkor
