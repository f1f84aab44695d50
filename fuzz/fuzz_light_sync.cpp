// Light-sync files from anywhere ("lightSyncData.bin" in the configuration
// folder): the file must be taken only when whole and summed right, and
// then read back byte for byte; loading a damaged one must keep it aside and
// leave a good file with the defaults. Whatever record a file carries is
// then handed to every lit model (in demo mode, so without devices): no
// value may take a model out of its tables, and leaving the sync without
// keeping must give each model its lighting back. Input:
//   [0] bit 0 keep, bit 1 live, bits 2-5 category (15 = any)
//   then the file's bytes; the record handed to the models is those bytes
//   (padded with zeros to a record), whether or not the file was taken.
// Files go to a private temp folder.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "check.h"
#include "core/device/device_model.h"
#include "core/registry/light_sync_all.h"
#include "core/registry/registry.h"
#include "core/util/files.h"
#include "device_layer_start.h"
#include "sim/virtual_controller.h"
#include "sim/virtual_host.h"
#include "temp_folder.h"

namespace {

using namespace velkor;
using fuzz::Check;

struct World {
  World() { host.Advance(100); }

  fuzz::TempFolder temp;
  const std::string folder = temp.Path();
  sim::VirtualHost host;
  sim::VirtualController hid{host};
  std::unique_ptr<DeviceLayer> layer = fuzz::StartDeviceLayer(host, hid, folder + "config/", true);
  DeviceEnvironment& env = layer->Env();
  ModelRegistry& registry = layer->Registry();
};

// The lighting a model shows: the settings block of its current profile.
Bytes Lighting(TClassDevice& model) {
  auto* m = dynamic_cast<TDeviceModel*>(&model);
  if (!m) return {};
  const ByteView block = m->Profiles().SettingsBlock(m->CurrentProfile);
  return Bytes(block.begin(), block.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static World w;
  const bool keep = data[0] & 1;
  const bool live = data[0] & 2;
  const int category = (data[0] >> 2 & 15) == 15 ? -1 : data[0] >> 2 & 15;
  const ByteView file(data + 1, size - 1);

  // The file as it is.
  const std::optional<LightSyncRecord> taken = LightSyncRecord::DecodeFile(file);
  if (taken) {
    Check(taken->EncodeFile() == Bytes(file.begin(), file.end()));
    Check(LightSyncRecord::Decode(taken->Encode()) == taken);
  }
  const std::string path = w.folder + kLightSyncFileName;
  Check(WriteFileAtomic(path, file));
  const LightSyncRecord loaded = LoadLightSync(w.folder);
  Check(loaded == taken.value_or(LightSyncRecord{}));
  const std::optional<Bytes> after = ReadWholeFile(path);
  Check(after && LightSyncRecord::DecodeFile(*after) == loaded);
  Check(FileExists(path + ".bad") == !taken);
  RemoveFile(path + ".bad");

  // Its record handed to every lit model, and taken back.
  Bytes bytes(file.begin(), file.end());
  bytes.resize(std::max(bytes.size(), LightSyncRecord::kSize), 0);
  const LightSyncRecord record = *LightSyncRecord::Decode(bytes);
  ModelRegistry& registry = w.registry;
  std::vector<Bytes> before;
  for (int i = 0; i < registry.ModelCount(); ++i) before.push_back(Lighting(*registry.ModelAt(i)));
  ApplyLightSyncAll(registry, &record, keep, live, category);
  w.host.Advance(200);
  ApplyLightSyncAll(registry, nullptr, false, live, -1);
  w.host.Advance(200);
  if (!keep) {
    for (int i = 0; i < registry.ModelCount(); ++i) {
      Check(Lighting(*registry.ModelAt(i)) == before[static_cast<std::size_t>(i)]);
    }
  }
  return 0;
}
