// Reports and simulated time of a full firmware update per loader kind
// under the 1 ms latency model (one report per millisecond each way, as a
// full-speed HID interface polled every millisecond), against the smallest
// number of requests the loader protocol allows for the image: one write
// and one verify per chunk.
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/models/device_ids.h"
#include "core/registry/registry.h"
#include "core/update/update_flow.h"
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

void Measure(const char* code, std::uint16_t from, std::uint16_t to, const std::string& folder) {
  sim::VirtualHost host;
  sim::VirtualController hid(host);
  DeviceEnvironment env(host, hid);
  env.configFolder = folder;
  const DeviceIds ids = BuiltinDeviceIds();
  FirmwareUpdater updater(env, ids);
  UpdateListener listener(updater);
  ModelRegistry registry(env, ids, &listener);
  registry.RegisterModels(false);
  registry.Ready = true;
  registry.Connect();

  const ModelInfo& info = *FindModel(code);
  sim::UpdatableDevice::Options options;
  options.version = from;
  auto device = sim::UpdatableDevice::Create(hid, ids, info, "1-1", options);
  device->Plug();
  host.Advance(100);
  TClassDevice& model = *registry.ModelByCode(code);

  const ImageBuffer image = sim::SimFirmwareImage(info, to);
  const std::optional<TransferPlan> plan = PlanTransfer(image, info.updateKind);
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
  const std::uint64_t minimum = 2 * (plan ? plan->chunks.size() : 0);
  std::printf("kind %d %-5s %3zu chunks  minimum %4llu  requests %4llu  x%.2f  %5llu ms  |  "
              "in all %4llu reports %5llu ms  %s\n",
              info.updateKind, code, plan ? plan->chunks.size() : 0,
              static_cast<unsigned long long>(minimum), static_cast<unsigned long long>(requests),
              minimum ? static_cast<double>(requests) / static_cast<double>(minimum) : 0.0,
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
      "including the restart request; minimum: one write and one verify per chunk.\n"
      "in all: every report both ways until the device is back and read again (it leaves\n"
      "the bus 20 ms after its restart request and is back 500 ms later).\n");
  Measure("Q420", 0x0100, 0x0105, folder.string() + "/");
  Measure("V100", 0x0008, 0x0009, folder.string() + "/");
  Measure("V430", 0x0011, 0x0012, folder.string() + "/");
  Measure("V323", 0x0006, 0x0007, folder.string() + "/");
  std::filesystem::remove_all(folder);
  return 0;
}
