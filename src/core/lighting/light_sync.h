// Light synchronisation: the one common lighting record handed to every lit
// model, kept in "lightSyncData.bin" (the 48-byte record and a 16-bit sum
// seeded with 0x5678).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/util/bytes.h"

namespace velkor {

struct LightSyncRecord {
  static constexpr std::size_t kSize = 48;
  static constexpr std::size_t kFileSize = 50;
  static constexpr std::uint16_t kSumSeed = 0x5678;
  static constexpr std::uint32_t kEmptyColour = 0xFFFFFFFFu;

  // 0 "All light", 1 "Breathe", 2 "Colorful cycle", 3 "Light trails".
  std::uint8_t Effect = 1;
  std::uint8_t RgbMode = 0;  // 1 colour cycle, 0 single colour
  std::uint8_t Brightness = 3;
  std::uint8_t Speed = 3;
  std::uint32_t DeviceMask = 0;    // bit n: category n takes part
  std::uint32_t Color = 0xFF0000;  // 0x00BBGGRR
  std::array<std::uint32_t, 9> UserColors{0x0000FF, 0x007FFF, 0x00FFFF, 0x00FF00, 0xFF0000,
                                          0xFFFF00, 0xFF00FF, 0xFFFFFF, 0x000000};

  static std::optional<LightSyncRecord> Decode(ByteView bytes);  // 48 bytes or more
  Bytes Encode() const;                                          // 48 bytes
  // The 50-byte file contents: the record and its sum.
  Bytes EncodeFile() const;
  // The record of a file's contents; nullopt unless exactly 50 bytes with
  // the right sum.
  static std::optional<LightSyncRecord> DecodeFile(ByteView file);

  bool operator==(const LightSyncRecord&) const = default;
};

inline constexpr const char* kLightSyncFileName = "lightSyncData.bin";
// The colour dialog's own colours; they go with the light-sync record when
// the settings are reset.
inline constexpr const char* kCustomColoursFileName = "customDefineColor.txt";

// Reads "lightSyncData.bin" from the folder; a missing or damaged file gives
// the defaults, which are written back (a damaged file is kept aside as
// ".bad" first).
LightSyncRecord LoadLightSync(const std::string& configFolder);
bool SaveLightSync(const std::string& configFolder, const LightSyncRecord& record);

}  // namespace velkor
