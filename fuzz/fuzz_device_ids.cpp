// Device id files from anywhere (data/devices.ini can be edited by anyone
// who installs the program): the reader must refuse or take them without
// faults, say why it refused, and what it takes must keep the file's own
// rules (no two models share an id pair, no loader uses a model's pair,
// no id is 0) and give udev rules for every pair. The input is the file,
// written into a private temp folder.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "check.h"
#include "core/models/device_ids.h"
#include "core/util/text.h"
#include "temp_folder.h"

namespace {

using namespace velkor;
using fuzz::Check;

bool Usable(UsbIdPair p) { return p.vendorId != 0 && p.productId != 0; }

// Every pair the udev rules must name, with whether it is a model's.
std::vector<std::pair<UsbIdPair, bool>> Pairs(const DeviceIds& ids) {
  std::vector<std::pair<UsbIdPair, bool>> pairs;
  for (const ModelInfo& m : AllModels()) {
    pairs.emplace_back(ids.Of(m).id, true);
    if (ids.Of(m).alternate) pairs.emplace_back(*ids.Of(m).alternate, true);
  }
  pairs.emplace_back(ids.isp.id, false);
  pairs.emplace_back(ids.loader3.id, false);
  pairs.emplace_back(ids.loader4.id, false);
  return pairs;
}

struct TempFile {
  fuzz::TempFolder folder;
  std::string path = folder.Path() + "devices.ini";
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TempFile file;
  std::FILE* f = std::fopen(file.path.c_str(), "wb");
  if (!f) std::abort();
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);

  std::string error;
  const std::optional<DeviceIds> ids = LoadDeviceIds(file.path, &error);
  if (!ids) {
    Check(!error.empty() && error.find(file.path) != std::string::npos);
    return 0;
  }

  const auto pairs = Pairs(*ids);
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    Check(Usable(pairs[i].first));
    for (std::size_t j = 0; j < i; ++j) {
      // Models never share a pair; loaders may share one among themselves.
      if (pairs[i].first == pairs[j].first) Check(!pairs[i].second && !pairs[j].second);
    }
  }
  const std::string rules = UdevRulesText(*ids);
  for (const auto& [pair, isModel] : pairs) {
    const std::string rule = FormatText("ATTRS{idVendor}==\"%04x\", ATTRS{idProduct}==\"%04x\"",
                                        pair.vendorId, pair.productId);
    Check(rules.find(rule) != std::string::npos);
  }
  // What was taken reads back the same.
  std::string again;
  Check(LoadDeviceIds(file.path, &again) == ids);
  return 0;
}
