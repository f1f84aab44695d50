#include "core/lighting/light_sync.h"

#include "core/devices/registry.h"
#include "core/hostlib/files.h"

namespace velkor {

std::optional<LightSyncRecord> LightSyncRecord::Decode(ByteView b) {
  if (b.size() < kSize) return std::nullopt;
  LightSyncRecord r;
  r.Effect = b[0];
  r.RgbMode = b[1];
  r.Brightness = b[2];
  r.Speed = b[3];
  r.DeviceMask = *readU32le(b, 4);
  r.Color = *readU32le(b, 8);
  for (std::size_t i = 0; i < r.UserColors.size(); ++i) r.UserColors[i] = *readU32le(b, 12 + 4 * i);
  return r;
}

Bytes LightSyncRecord::Encode() const {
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
  b.resize(kFileSize);
  StoreTrailingSum(b, kSumSeed);
  return b;
}

std::optional<LightSyncRecord> LightSyncRecord::DecodeFile(ByteView file) {
  if (file.size() != kFileSize || !VerifyTrailingSum(file, kSumSeed)) return std::nullopt;
  return Decode(file);
}

LightSyncRecord LoadLightSync(const std::string& configFolder) {
  const std::string path = configFolder + kLightSyncFileName;
  if (auto data = ReadWholeFile(path, LightSyncRecord::kFileSize + 1)) {
    if (auto record = LightSyncRecord::DecodeFile(*data)) return *record;
  }
  // A file too long to read is as damaged as one with a wrong sum, and as
  // much the user's: kept aside before the defaults replace it.
  if (FileExists(path)) KeepAside(path);
  const LightSyncRecord defaults;
  SaveLightSync(configFolder, defaults);
  return defaults;
}

bool SaveLightSync(const std::string& configFolder, const LightSyncRecord& record) {
  return WriteFileAtomic(configFolder + kLightSyncFileName, record.EncodeFile());
}

int ApplyLightSyncAll(ModelRegistry& registry, const LightSyncRecord* record, bool keep, bool live,
                      int category) {
  for (int i = 0; i < registry.ModelCount(); ++i) {
    TClassDevice* m = registry.ModelAt(i);
    if (!m || !m->IsAvailable(false) || !m->HasLighting()) continue;
    const int cat = m->DeviceCategory();
    const bool matches = category < 0 ? cat != 0 : (cat & (1 << category)) != 0;
    if (!matches) continue;
    if (!record || (static_cast<std::uint32_t>(cat) & record->DeviceMask) != 0) {
      m->ApplyLightSync(record, keep, live);
    } else {
      m->ApplyLightSync(nullptr, false, false);
    }
  }
  return registry.ModelCount();
}

LightSyncStampTimer::LightSyncStampTimer(Host& host, ModelRegistry& registry)
    : host_(host), registry_(registry), timer_(host, kIntervalMs, true, [this] { Fire(); }) {}

void LightSyncStampTimer::Restart() {
  timer_.SetInterval(kIntervalMs);
  timer_.Restart();
}

void LightSyncStampTimer::Fire() {
  if (host_.Terminating()) return;
  if (postpone && postpone()) {
    timer_.SetInterval(kRetryMs);
    timer_.Start();
    return;
  }
  registry_.StampModels(-1);  // the registry's listener restarts us at 10 s
  Restart();
}

}  // namespace velkor
