// Reports and simulated time of a full firmware update per loader kind
// under the 1 ms latency model (one report per millisecond each way, as a
// full-speed HID interface polled every millisecond), against the fewest
// requests the kind's loader protocol allows for the image (LoaderFloor).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "core/layer/device_layer.h"
#include "core/models/device_ids.h"
#include "core/registry/registry.h"
#include "core/update/update_flow.h"
#include "core/util/bytes.h"
#include "sim/firmware_images.h"
#include "sim/updatable_device.h"
#include "sim/virtual_controller.h"
#include "sim/virtual_host.h"

namespace {

using namespace velkor;

// Remembers when the restart began, and the reports until then.
struct RestartClock : UpdatePage {
  RestartClock(sim::VirtualHost& h, const sim::UpdatableDevice& d) : host(h), device(d) {}
  void ShowStatus(const std::string&, int textId, const WideText&) override {
    if (textId != kTextRebooting) return;
    restartAt = host.Now();
    atRestart = device.Counters();
  }
  void SetProgressRange(const std::string&, int, int) override {}
  void SetProgressPosition(const std::string&, int) override {}
  int ProgressPosition(const std::string&) const override { return 0; }
  int ProgressMaximum(const std::string&) const override { return 0; }
  sim::VirtualHost& host;
  const sim::UpdatableDevice& device;
  std::uint64_t restartAt = 0;
  sim::TransferCounters atRestart;
};

std::uint64_t Requests(const sim::TransferCounters& c) {
  return c.outputWrites + c.featureSets + c.featureGets;
}

// ---- The loader protocols' floor: the fewest requests for an image ----
// Host-to-device reports up to and including the restart request.
// - Kind 1: the unlock (the opening report, then eight more when the loader
//   takes it, as these do); initialise; calibration, at least one timed
//   read for each padding count 0..3 followed by that many padding
//   packets (4 + 6); one erase per 4 KB block of the 0x7000-byte area; one
//   write and one read-and-compare per 57-byte chunk, with no padding when
//   calibration chose none; the restart.
// - Kind 2: per 512-byte sector of the 0x3800-byte area: enable, parameter,
//   address, erase, disable; then enable and parameter, per 32-byte chunk
//   the address and the program request (each chunk is programmed at the
//   address set just before it), disable; one read per chunk; leave.
// - Kinds 3 and 4: every exchange is a feature set and at least one get of
//   its answer (2): the unlock (1 + 8 sets), initialise, one erase of the
//   whole area, one write and one read-and-compare per 128-byte chunk from
//   the base to the end address the image names; the restart is a set that
//   nothing answers.
constexpr std::uint64_t kUnlock = 1 + 8;
constexpr std::uint64_t kCalibration = 4 + (0 + 1 + 2 + 3);
constexpr std::size_t kKind1Area = 0x7000, kKind1Block = 0x1000, kKind1Chunk = 57;
constexpr std::size_t kKind2Area = 0x3800, kKind2Sector = 512, kKind2Chunk = 32;
constexpr std::uint64_t kKind2EraseRequests = 5;
constexpr std::size_t kFeatureChunk = 128;
constexpr std::uint64_t kFeatureExchange = 2;
constexpr std::uint16_t kKind3Base = 0x8000, kKind4Base = 0x2400;
constexpr std::size_t kEndAddressAt = 4;  // after the base: the u16 last address

std::uint64_t Chunks(std::size_t bytes, std::size_t chunk) { return (bytes + chunk - 1) / chunk; }

std::uint64_t LoaderFloor(LoaderKind kind, const ImageBuffer& image) {
  switch (kind) {
    case LoaderKind::Kind1:  // unlock, initialise, calibration, erase, write + verify, restart
      return kUnlock + 1 + kCalibration + kKind1Area / kKind1Block +
             2 * Chunks(kKind1Area, kKind1Chunk) + 1;
    case LoaderKind::Kind2: {  // erase; enable, parameter, address + program, disable; reads; leave
      const std::uint64_t chunks = Chunks(kKind2Area, kKind2Chunk);
      return kKind2EraseRequests * (kKind2Area / kKind2Sector) + 2 + 2 * chunks + 1 + chunks + 1;
    }
    default: {  // unlock; initialise, erase, write + verify exchanges; restart
      const std::uint16_t base = kind == LoaderKind::Kind3 ? kKind3Base : kKind4Base;
      const std::uint16_t end = readU16le(image.View(), base + kEndAddressAt).value_or(base);
      const std::uint64_t exchanges = 2 + 2 * Chunks(std::size_t{end} - base + 1, kFeatureChunk);
      return kUnlock + kFeatureExchange * exchanges + 1;
    }
  }
}

void Measure(const char* code, std::uint16_t from, std::uint16_t to, const std::string& folder) {
  sim::VirtualHost host;
  sim::VirtualController hid(host);
  DeviceLayerOptions layerOptions;
  layerOptions.configFolder = folder;
  const std::unique_ptr<DeviceLayer> layer =
      DeviceLayer::Create(host, hid, std::move(layerOptions), nullptr);
  layer->Start();
  const DeviceIds& ids = layer->Ids();
  FirmwareUpdater& updater = layer->Updater();
  ModelRegistry& registry = layer->Registry();

  const ModelInfo& info = *FindModel(code);
  sim::UpdatableDevice::Options options;
  options.version = from;
  auto device = sim::UpdatableDevice::Create(hid, ids, info, "1-1", options);
  device->Plug();
  host.Advance(100);
  TClassDevice& model = *registry.ModelByCode(code);

  const ImageBuffer image = sim::SimFirmwareImage(info, to);
  const std::optional<TransferPlan> plan = PlanTransfer(image, info.loaderKind());
  RestartClock page(host, *device);
  updater.SetUpdateHooks(&page, {}, {});
  device->ResetCounters();
  const std::uint64_t start = host.Now();
  const TransferOutcome outcome = updater.RunFirmwareTransfer(model, image);
  const std::uint64_t total = host.Now() - start;

  // Until the restart: the loader protocol itself. In all: also the
  // restart and the model reading its settings from the device once back.
  const std::uint64_t requests = Requests(page.atRestart) + 1;  // and the restart request
  const sim::TransferCounters all = device->Counters();
  const std::uint64_t floor = LoaderFloor(info.loaderKind(), image);
  std::printf(
      "kind %d %-5s %3zu chunks  floor %4llu  requests %4llu  x%.2f  %5llu ms  |  "
      "in all %4llu reports %5llu ms  %s\n",
      info.updateKind, code, plan ? plan->chunks.size() : 0, static_cast<unsigned long long>(floor),
      static_cast<unsigned long long>(requests),
      static_cast<double>(requests) / static_cast<double>(floor),
      static_cast<unsigned long long>(page.restartAt - start),
      static_cast<unsigned long long>(Requests(all) + all.inputReports),
      static_cast<unsigned long long>(total), outcome.succeeded ? "ok" : "FAILED");
}

}  // namespace

int main() {
  const auto folder = std::filesystem::temp_directory_path() / "velkor-bench-firmware";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::printf(
      "Full firmware update under the 1 ms latency model, simulated time.\n"
      "requests: host-to-device reports (output reports, feature sets and gets) up to and\n"
      "including the restart request; floor: the fewest the kind's loader protocol allows.\n"
      "in all: every report both ways until the device is back and read again (it leaves\n"
      "the bus 20 ms after its restart request and is back 500 ms later).\n");
  Measure("Q420", 0x0100, 0x0105, folder.string() + "/");
  Measure("V100", 0x0008, 0x0009, folder.string() + "/");
  Measure("V430", 0x0011, 0x0012, folder.string() + "/");
  Measure("V323", 0x0006, 0x0007, folder.string() + "/");
  std::filesystem::remove_all(folder);
  return 0;
}
