// Macro files written byte by byte from the documented layouts, so the
// tests do not lean on the encoder they check.
//
// Record (300 bytes): 0 name (UTF-16, 16 units), 32 PlayCount, 33 flags,
// 34 fixed delay (u32), 38/39/40 loop bytes, 41 NoModifier, 42..45 modifier
// checks, 46 Kind, 47 TextId, 48 RepeatCount, 49 ActionCount, 50 actions.
// Store: u16 count, 100 records, u16 sum from 0xDBDB. Export: one record,
// u16 sum from 0x9999.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velkor::test {

using RawBytes = std::vector<std::uint8_t>;

inline constexpr std::size_t kRecord = 300;
inline constexpr std::size_t kStoreSize = 30004;
inline constexpr std::size_t kExportSize = 302;

struct RawMacro {
  std::u16string name;
  std::vector<std::uint16_t> actions;
  std::uint8_t kind = 8;
  std::uint8_t textId = 7;
  std::uint8_t repeat = 1;
  std::uint8_t playCount = 1;
  std::uint8_t flags = 0x05;
  std::uint32_t fixedDelay = 20;
  std::uint8_t loop[3] = {1, 0, 0};
  std::uint8_t noModifier = 0;
  std::uint8_t checks[4] = {0, 0, 0, 0};
};

inline void Put16(RawBytes& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

inline std::uint16_t Get16(const RawBytes& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

inline void PutRecord(RawBytes& b, std::size_t at, const RawMacro& m) {
  for (std::size_t i = 0; i < m.name.size() && i < 16; ++i) Put16(b, at + 2 * i, m.name[i]);
  b[at + 32] = m.playCount;
  b[at + 33] = m.flags;
  for (std::size_t i = 0; i < 4; ++i)
    b[at + 34 + i] = static_cast<std::uint8_t>(m.fixedDelay >> (8 * i));
  for (std::size_t i = 0; i < 3; ++i) b[at + 38 + i] = m.loop[i];
  b[at + 41] = m.noModifier;
  for (std::size_t i = 0; i < 4; ++i) b[at + 42 + i] = m.checks[i];
  b[at + 46] = m.kind;
  b[at + 47] = m.textId;
  b[at + 48] = m.repeat;
  b[at + 49] = static_cast<std::uint8_t>(m.actions.size());
  for (std::size_t i = 0; i < m.actions.size(); ++i) Put16(b, at + 50 + 2 * i, m.actions[i]);
}

inline std::uint16_t ByteSum(const RawBytes& b, std::size_t n, std::uint16_t seed) {
  unsigned sum = seed;
  for (std::size_t i = 0; i < n; ++i) sum += b[i];
  return static_cast<std::uint16_t>(sum & 0xFFFF);
}

inline void SealStore(RawBytes& b) { Put16(b, 30002, ByteSum(b, 30002, 0xDBDB)); }

// A store holding `macros`; slots past them are zero unless `stale` fills
// them.
inline RawBytes StoreFile(const std::vector<RawMacro>& macros,
                          const std::vector<RawMacro>& stale = {}) {
  RawBytes b(kStoreSize, 0);
  Put16(b, 0, static_cast<std::uint16_t>(macros.size()));
  std::size_t slot = 0;
  for (const RawMacro& m : macros) PutRecord(b, 2 + kRecord * slot++, m);
  for (const RawMacro& m : stale) PutRecord(b, 2 + kRecord * slot++, m);
  SealStore(b);
  return b;
}

inline RawBytes ExportFile(const RawMacro& m) {
  RawBytes b(kExportSize, 0);
  PutRecord(b, 0, m);
  Put16(b, 300, ByteSum(b, 300, 0x9999));
  return b;
}

// Bytes of slot `i` of a store image.
inline RawBytes SlotBytes(const RawBytes& store, std::size_t i) {
  return RawBytes(store.begin() + static_cast<long>(2 + kRecord * i),
                  store.begin() + static_cast<long>(2 + kRecord * (i + 1)));
}

}  // namespace velkor::test
