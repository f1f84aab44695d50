// Reports and simulated time of the main device passes under the 1 ms
// latency model (one report per millisecond, as a full-speed HID interface
// polled every millisecond): binding (full read), a forced full write, and
// an apply after one changed setting.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "core/models/device_ids.h"
#include "core/device/device_model.h"
#include "core/registry/registry.h"
#include "sim/simulated_set.h"
#include "sim/virtual_controller.h"
#include "sim/virtual_host.h"

namespace {

using namespace velkor;

struct Figures {
  std::uint64_t reports = 0;
  std::uint64_t ms = 0;
};

std::uint64_t Reports(const sim::VirtualDevice& d) {
  const auto& c = d.Counters();
  return c.outputWrites + c.inputReports + c.featureGets + c.featureSets;
}

void Measure(const char* code, const std::string& folder) {
  sim::VirtualHost host;
  sim::VirtualController hid(host);
  DeviceEnvironment env(host, hid);
  env.configFolder = folder;
  const DeviceIds ids = BuiltinDeviceIds();
  ModelRegistry registry(env, ids);
  registry.RegisterModels(false);
  registry.Connect();
  sim::SimulatedSet set(hid);
  auto dev = set.Plug(code);
  host.Advance(1);  // the plug event, before the registry is ready to scan
  registry.Ready = true;

  auto& model = static_cast<TDeviceModel&>(*registry.ModelByCode(code));
  auto run = [&](auto&& pass) {
    dev->ResetCounters();
    const std::uint64_t t0 = host.Now();
    pass();
    return Figures{Reports(*dev), host.Now() - t0};
  };
  const Figures bind = run([&] { model.Rebind(); });
  const Figures full = run([&] { model.WriteAll(false, true); });
  const Figures apply = run([&] {
    model.Profiles().SettingsBlock(model.CurrentProfile)[1] ^= 1;
    model.Apply(true);
  });
  std::printf("%-5s %-22s %8llu reports %8llu ms\n", code, "bind (full read)",
              static_cast<unsigned long long>(bind.reports), static_cast<unsigned long long>(bind.ms));
  std::printf("%-5s %-22s %8llu reports %8llu ms\n", code, "full write",
              static_cast<unsigned long long>(full.reports), static_cast<unsigned long long>(full.ms));
  std::printf("%-5s %-22s %8llu reports %8llu ms\n", code, "apply one setting",
              static_cast<unsigned long long>(apply.reports),
              static_cast<unsigned long long>(apply.ms));
}

}  // namespace

int main() {
  const auto folder = std::filesystem::temp_directory_path() / "velkor-bench-devices";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::printf("Device passes under the 1 ms latency model (simulated time)\n");
  for (const char* code : {"Q420", "V323"}) Measure(code, folder.string() + "/");
  std::filesystem::remove_all(folder);
  return 0;
}
