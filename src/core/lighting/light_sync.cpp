/*
 * Converts the light-sync record to and from its 48-byte little-endian layout, wraps that layout
 * in the 50-byte file with a trailing sum, and loads or saves that file in the config folder. In
 * the layout, bytes 0 to 3 hold the effect, RGB mode, brightness and speed, 4 holds the device
 * mask, 8 the colour, and 12 to 47 the nine user colours.
 */
#include "core/lighting/light_sync.h"

#include "core/util/files.h"

namespace velkor {

std::optional<LightSyncRecord> LightSyncRecord::Decode(ByteView b) {
  if (b.size() < kSize) return std::nullopt;
  LightSyncRecord r;
  r.Effect = b[0];
  r.RgbMode = b[1];
  r.Brightness = b[2];
  r.Speed = b[3];
  // The size check above guarantees that every read, up to the last one at offset 44, ends within
  // the first 48 bytes.
  r.DeviceMask = *readU32le(b, 4);
  r.Color = *readU32le(b, 8);
  // Slot i sits at 12 + 4i, so slot 8 ends at byte 48.
  for (std::size_t i = 0; i < r.UserColors.size(); ++i) r.UserColors[i] = *readU32le(b, 12 + 4 * i);
  return r;
}

Bytes LightSyncRecord::Encode() const {
  // Zero-filled to 48 bytes before the fields are written in.
  Bytes b(kSize, 0);
  b[0] = Effect;
  b[1] = RgbMode;
  b[2] = Brightness;
  b[3] = Speed;
  writeU32le(b, 4, DeviceMask);
  writeU32le(b, 8, Color);
  for (std::size_t i = 0; i < UserColors.size(); ++i) writeU32le(b, 12 + 4 * i, UserColors[i]);
  return b;
}

Bytes LightSyncRecord::EncodeFile() const {
  Bytes b = Encode();
  // Appends two zero bytes; StoreTrailingSum then writes the seeded sum into the file's tail.
  b.resize(kFileSize);
  StoreTrailingSum(b, kSumSeed);
  return b;
}

std::optional<LightSyncRecord> LightSyncRecord::DecodeFile(ByteView file) {
  // A file of any other length is rejected before its sum is looked at.
  if (file.size() != kFileSize || !VerifyTrailingSum(file, kSumSeed)) return std::nullopt;
  return Decode(file);
}

LightSyncRecord LoadLightSync(const std::string& configFolder) {
  const std::string path = configFolder + kLightSyncFileName;
  // The limit is one byte past the file size, so an oversized file is caught here instead of being
  // read in full.
  if (auto data = ReadWholeFile(path, LightSyncRecord::kFileSize + 1)) {
    if (auto record = LightSyncRecord::DecodeFile(*data)) return *record;
  }
  // A file too long to read is as damaged as one with a wrong sum, and as
  // much the user's: kept aside before the defaults replace it.
  if (FileExists(path)) KeepAside(path);
  // The member initialisers of LightSyncRecord.
  const LightSyncRecord defaults;
  // The defaults are returned whether or not this write succeeds.
  SaveLightSync(configFolder, defaults);
  return defaults;
}

bool SaveLightSync(const std::string& configFolder, const LightSyncRecord& record) {
  return WriteFileAtomic(configFolder + kLightSyncFileName, record.EncodeFile());
}

}  // namespace velkor
