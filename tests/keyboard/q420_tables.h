// The Q420 profile image and settings block as documented, typed in here
// rather than taken from the code under test, so that the tests notice when
// the code puts something elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/util/bytes.h"

namespace velkor::test::q420 {

inline constexpr std::size_t kImageSize = 13566;
inline constexpr std::uint16_t kProfileSeed = 0xC4AC;
inline constexpr std::uint16_t kBlockSeed = 0x8032;

// Profile image.
inline constexpr std::size_t kAssignments = 1084;      // 4 x 300
inline constexpr std::size_t kFunctionBlocks = 10620;  // 4 x 256
inline constexpr std::size_t kBlockA = 11644;          // 274
inline constexpr std::size_t kBlockB = 11918;          // 1514
inline constexpr std::size_t kRepeatDelay = 13432;
inline constexpr std::size_t kRepeatSpeed = 13436;
inline constexpr std::size_t kCustomizeColours = 13440;  // 4 x 21
inline constexpr std::size_t kCustomizePairs = 13524;    // 4 x 2
inline constexpr std::size_t kLinkOff = 13532;
inline constexpr std::size_t kChecksum = 13564;

// Settings block A.
inline constexpr std::size_t kBlockALength = 274;
inline constexpr std::size_t kGameMode = 0, kGameOptions = 1, kBrightness = 2, kLightingOn = 3,
                             kCurrentSlot = 4, kSlotEffects = 5, kRollover = 13, kPairs = 14;
inline constexpr std::size_t kTwoColours = 266;
// Effects with a seven-colour list in block A and where it starts.
inline constexpr std::size_t kListEffects[10] = {0, 1, 2, 3, 6, 10, 11, 12, 14, 15};
inline constexpr std::size_t ListOffset(std::size_t n) { return 56 + 21 * n; }

// Colour block B: four planar layers of 7 x 18 LEDs.
inline constexpr std::size_t kLayer = 378, kLeds = 126;
inline constexpr std::size_t LedEntry(std::uint8_t code) { return (code & 7) * 18u + (code >> 3); }

// Key positions of the keyboard picture used in the tests.
inline constexpr int kKey4 = 20, kQ = 38, kW = 39, kE = 40, kA = 59, kS = 60, kD = 61;

inline std::uint16_t Sum(ByteView bytes, std::uint16_t seed) {
  std::uint32_t sum = seed;
  for (std::uint8_t b : bytes) sum += b;
  return static_cast<std::uint16_t>(sum);
}

// Stores the 16-bit sum of everything before the last two bytes there.
inline void Seal(MutableByteView block, std::uint16_t seed) {
  const std::uint16_t sum = Sum(block.first(block.size() - 2), seed);
  block[block.size() - 2] = static_cast<std::uint8_t>(sum);
  block[block.size() - 1] = static_cast<std::uint8_t>(sum >> 8);
}

inline bool Sealed(ByteView block, std::uint16_t seed) {
  const std::uint16_t sum = Sum(block.first(block.size() - 2), seed);
  return block[block.size() - 2] == (sum & 0xFF) && block[block.size() - 1] == (sum >> 8);
}

}  // namespace velkor::test::q420
