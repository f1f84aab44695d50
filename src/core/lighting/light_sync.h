// Light synchronisation: one common lighting record handed to every lit
// model, kept in "lightSyncData.bin" (the 48-byte record and a 16-bit sum
// seeded with 0x5678), and the rules of the 10-second host stamp that keeps
// the devices' animations in step.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/devices/host.h"
#include "core/hostlib/bytes.h"

namespace velkor {

class ModelRegistry;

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
  std::uint32_t DeviceMask = 0;   // bit n: category n takes part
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

// Hands a record (or nullptr: leave synchronisation) to every available lit
// model of the category (-1: any category). Models outside the record's
// device mask leave synchronisation. Returns the number of registered models.
int ApplyLightSyncAll(ModelRegistry& registry, const LightSyncRecord* record, bool keep, bool live,
                      int category);

// The main window's stamp timer: every 10 s all models get the host tick;
// while the program is busy it tries again each second.
class LightSyncStampTimer {
 public:
  static constexpr std::uint32_t kIntervalMs = 10000;
  static constexpr std::uint32_t kRetryMs = 1000;

  LightSyncStampTimer(Host& host, ModelRegistry& registry);
  void Start() { timer_.Start(); }
  void Stop() { timer_.Stop(); }
  bool Enabled() const { return timer_.Enabled(); }
  std::uint32_t Interval() const { return timer_.Interval(); }
  // Called after every stamp (StampModels): back to 10 s from now.
  void Restart();

  // Why a stamp must wait: an update runs, the window is busy, a click
  // handler of a skinned window runs.
  std::function<bool()> postpone;

 private:
  void Fire();
  Host& host_;
  ModelRegistry& registry_;
  HostTimer timer_;
};

}  // namespace velkor
