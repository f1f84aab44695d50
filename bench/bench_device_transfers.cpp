// Reports and simulated time of the main device passes under the 1 ms
// latency model (one report per millisecond, as a full-speed HID interface
// polled every millisecond): binding (full read), a forced full write, and
// an apply after one changed setting. Each line sets the count against the
// fewest reports the report protocol allows for that pass (ProtocolFloor).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "core/device/device_model.h"
#include "core/layer/device_layer.h"
#include "core/models/device_ids.h"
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

enum class Pass { Bind, FullWrite, ApplyOne };

// ---- The protocol's floor: the fewest reports each pass allows ----
// Counted both ways, as Reports() counts them:
// - a command is an output report and the answer it waits for: 2;
// - transport A moves memory in 59-byte pieces, one command each;
// - transport B moves it in 256-byte pieces: a write is the data report and
//   at least one acknowledge poll (2), a read the request, at least one
//   poll and the data get (3); a device still busy answers more polls;
// - a read takes the function blocks in one run; keyboards read their
//   settings and colour blocks with one feature get each;
// - a write pass is framed by begin (2) and end (7) storing; a keyboard's
//   also by a status command at either end;
// - a keyboard binds with status, its LED geometry (four gets), dropping
//   live changes (35), then the read, which starts with status; a mouse
//   only with the read;
// - binding ends with the host stamp (one feature set) where a model has
//   one.
// The LED preview is read only while a window shows it, so never here.
constexpr std::uint64_t kCommand = 2;
constexpr std::size_t kPieceA = kCommandMemoryPiece, kPieceB = kFeatureMemoryPiece;
constexpr std::uint64_t kWritePieceB = 2, kReadPieceB = 3;
constexpr std::uint64_t kGeometryGets = 4;

std::uint64_t Pieces(std::size_t bytes, std::size_t piece) { return (bytes + piece - 1) / piece; }

std::uint64_t ProtocolFloor(const ModelInfo& m, Pass pass) {
  const bool a = m.transport == Transport::A;
  const std::size_t piece = a ? kPieceA : kPieceB;
  const auto read = [&](std::size_t bytes) {
    return Pieces(bytes, piece) * (a ? kCommand : kReadPieceB);
  };
  const auto write = [&](std::size_t bytes) {
    return Pieces(bytes, piece) * (a ? kCommand : kWritePieceB);
  };
  const bool keyboard = m.isKeyboard();
  if (pass == Pass::Bind) {
    std::uint64_t n = kCommand;  // status, the read's first step
    if (keyboard) {
      n += kCommand + (m.lighting ? kGeometryGets : 0) + kCommand;  // status, geometry, 35
      n += 1 + (m.colourBlock.length ? 1 : 0);                      // settings, colours
    } else {
      n += read(m.settingsBlock.length);
    }
    n += read(std::size_t{m.functionCount} * m.functionSize);
    return n + (m.hostStampId ? 1 : 0);
  }
  const std::uint64_t frame = 2 * kCommand + (keyboard ? 2 * kCommand : 0);
  std::uint64_t n = frame + write(m.settingsBlock.length);
  if (pass == Pass::ApplyOne) return n;
  n += write(m.colourBlock.length);
  for (int page = 0; page < m.functionCount; ++page) {
    n += write(m.functionSize) + (m.eraseBeforeWrite ? kCommand : 0);
  }
  return n;
}

std::uint64_t Reports(const sim::VirtualDevice& d) {
  const auto& c = d.Counters();
  return c.outputWrites + c.inputReports + c.featureGets + c.featureSets;
}

void Measure(const char* code, const std::string& folder) {
  sim::VirtualHost host;
  sim::VirtualController hid(host);
  DeviceLayerOptions options;
  options.configFolder = folder;
  const std::unique_ptr<DeviceLayer> layer =
      DeviceLayer::Create(host, hid, std::move(options), nullptr);
  layer->Start();
  ModelRegistry& registry = layer->Registry();
  // The bind is measured on its own: the plug event does not scan.
  const auto scan = std::exchange(hid.onDeviceChange, nullptr);
  sim::SimulatedSet set(hid);
  auto dev = set.Plug(code);
  host.Advance(1);  // the plug event
  hid.onDeviceChange = scan;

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
  const ModelInfo& info = *FindModel(code);
  const auto line = [&](const char* what, const Figures& f, Pass pass) {
    const std::uint64_t floor = ProtocolFloor(info, pass);
    std::printf("%-5s %-18s %5llu reports  floor %5llu  x%.2f  %5llu ms\n", code, what,
                static_cast<unsigned long long>(f.reports), static_cast<unsigned long long>(floor),
                static_cast<double>(f.reports) / static_cast<double>(floor),
                static_cast<unsigned long long>(f.ms));
  };
  line("bind (full read)", bind, Pass::Bind);
  line("full write", full, Pass::FullWrite);
  line("apply one setting", apply, Pass::ApplyOne);
}

}  // namespace

int main() {
  const auto folder = std::filesystem::temp_directory_path() / "velkor-bench-devices";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::printf(
      "Device passes under the 1 ms latency model (simulated time).\n"
      "floor: the fewest reports (both ways) the report protocol allows for the pass;\n"
      "over it on V323: the simulated device answers the first acknowledge poll of\n"
      "every 256-byte piece with \"busy\".\n");
  for (const char* code : {"Q420", "V323"}) Measure(code, folder.string() + "/");
  std::filesystem::remove_all(folder);
  return 0;
}
