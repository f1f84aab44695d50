// The V323 profile image, settings block and host settings as documented,
// written out here on their own (never taken from the code under test), and
// helpers that build profile files and device blocks from them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/util/bytes.h"

namespace velkor::test::v323 {

// Profile image.
inline constexpr std::size_t kImageSize = 43457;
inline constexpr std::uint16_t kSeed = 0xD4AC;     // profile file and device blocks alike
inline constexpr std::size_t kAssignments = 1084;  // 16 x 300, by slot
inline constexpr std::size_t kPages = 39228;       // 8 x 512, as on the device
inline constexpr std::size_t kSettings = 43324;    // 53
inline constexpr std::size_t kHost = 43377;        // 46
inline constexpr std::size_t kRecordHeader = 46;   // host header before the device record
inline constexpr std::size_t kAssignmentSize = 300;
inline constexpr std::size_t kRecordSize = 254;
inline constexpr std::size_t kPageSize = 512;

// Settings block bytes.
inline constexpr std::size_t kRate = 0, kLevel = 1, kLightOn = 2, kEffect = 3, kSpeed = 4,
                             kBrightness = 5, kColour = 6, kFnMask = 45, kAngle = 46, kLiftOff = 47,
                             kSleep = 48, kWake = 49, kCombo = 50;
// Level k's record: enabled, DPI (u16), red, green, blue.
inline constexpr std::size_t LevelAt(int k) { return 9 + 6 * static_cast<std::size_t>(k); }

// Host settings bytes.
inline constexpr std::size_t kPointerSpeed = 0, kAcceleration = 4, kDoubleClick = 5,
                             kBasicColours = 14, kBasicIndex = 42;

inline std::uint16_t Sum(ByteView bytes, std::uint16_t seed) {
  unsigned sum = seed;
  for (std::uint8_t b : bytes) sum += b;
  return static_cast<std::uint16_t>(sum);
}

// Stores the sum of everything before the last two bytes in them.
inline void Seal(MutableByteView block) {
  const std::uint16_t sum = Sum(block.first(block.size() - 2), kSeed);
  block[block.size() - 2] = static_cast<std::uint8_t>(sum);
  block[block.size() - 1] = static_cast<std::uint8_t>(sum >> 8);
}

// The documented default settings block, checksum included.
inline Bytes DefaultSettings() {
  // clang-format off
  Bytes block = {
      1, 1, 1, 2, 3, 3, 255, 0, 0,   // rate 1000/s, level 1, lit, "Breathe (Color)", speed, brightness, red
      1, 0x20, 0x03, 255, 0, 0,      // 800, red
      1, 0x40, 0x06, 0, 0, 255,      // 1600, blue
      1, 0xB8, 0x0B, 0, 255, 0,      // 3000, green
      1, 0xA0, 0x0F, 255, 0, 255,    // 4000, magenta
      1, 0x88, 0x13, 255, 255, 0,    // 5000, yellow
      0, 0x10, 0x27, 255, 255, 255,  // 10000, white, off
      0,                             // FN mask
      0, 1, 0, 0, 1,                 // angle snapping, lift-off low, sleep, wake-up, combo keys on
      0, 0};
  // clang-format on
  Seal(block);
  return block;
}

inline Bytes DefaultHost() {
  // clang-format off
  return {10, 0, 0, 0,         // pointer speed
          0,                   // acceleration off
          0x26, 0x02, 0, 0,    // double click 550 ms
          3, 0, 0, 0, 0,       // reserved
          255, 0, 0, 0,        // red
          255, 127, 0, 0,      // orange
          255, 255, 0, 0,      // yellow
          0, 255, 0, 0,        // green
          0, 255, 255, 0,      // cyan
          0, 0, 255, 0,        // blue
          255, 0, 255, 0,      // magenta
          0, 0, 0, 0};         // basic colour 0 selected
  // clang-format on
}

// A function record: kind, text id, repeat count, action count, actions.
inline Bytes Record(std::uint8_t kind, std::uint8_t text, std::uint8_t repeat,
                    std::vector<std::uint16_t> actions) {
  Bytes r(kRecordSize, 0);
  r[0] = kind;
  r[1] = text;
  r[2] = repeat;
  r[3] = static_cast<std::uint8_t>(actions.size());
  for (std::size_t i = 0; i < actions.size(); ++i) {
    r[4 + 2 * i] = static_cast<std::uint8_t>(actions[i]);
    r[5 + 2 * i] = static_cast<std::uint8_t>(actions[i] >> 8);
  }
  return r;
}

// Buttons 1..8 out of the box: left, right, middle, back, forward, DPI up,
// DPI down, off.
inline std::array<Bytes, 8> DefaultRecords() {
  return {Record(0, 13, 0, {0x2001}), Record(0, 14, 0, {0x2002}), Record(0, 15, 0, {0x2004}),
          Record(0, 20, 0, {0x2008}), Record(0, 21, 0, {0x2010}), Record(9, 31, 1, {0x3005}),
          Record(9, 32, 1, {0x3006}), Record(7, 77, 1, {})};
}

// A record for every slot (slot 2b: button b, slot 2b+1: its FN layer) in
// the assignment records and the pages, the pages sealed.
inline void PutRecord(MutableByteView image, int slot, const Bytes& record) {
  const std::size_t s = static_cast<std::size_t>(slot);
  std::copy(record.begin(), record.end(),
            image.begin() + static_cast<long>(kAssignments + s * kAssignmentSize + kRecordHeader));
  const std::size_t page = kPages + (s / 2) * kPageSize;
  std::copy(record.begin(), record.end(),
            image.begin() + static_cast<long>(page + (s % 2) * kRecordSize));
  Seal(image.subspan(page, kPageSize));
}

inline void SealImage(MutableByteView image) {
  Seal(image.subspan(kSettings, 53));
  Seal(image);
}

// The documented default image of profile `index` (0..4).
inline Bytes DefaultImage(int index) {
  Bytes image(kImageSize, 0);
  const std::string name = "PROFILE" + std::to_string(index + 1);
  for (std::size_t i = 0; i < name.size(); ++i) image[2 * i] = static_cast<std::uint8_t>(name[i]);
  const auto records = DefaultRecords();
  for (int slot = 0; slot < 16; ++slot)
    PutRecord(image, slot, records[static_cast<std::size_t>(slot / 2)]);
  const Bytes settings = DefaultSettings();
  std::copy(settings.begin(), settings.end(), image.begin() + static_cast<long>(kSettings));
  const Bytes host = DefaultHost();
  std::copy(host.begin(), host.end(), image.begin() + static_cast<long>(kHost));
  SealImage(image);
  return image;
}

}  // namespace velkor::test::v323
