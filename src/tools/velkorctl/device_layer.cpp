#include "tools/velkorctl/device_layer.h"

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "core/util/decimal.h"
#include "core/util/files.h"
#include "core/util/text.h"
#include "platform/hidraw/hidraw_controller.h"
#include "platform/loop/plain_host.h"
#include "sim/device_memory.h"
#include "sim/host_memory.h"
#include "sim/updatable_device.h"
#include "sim/virtual_controller.h"
#include "sim/virtual_host.h"
#include "sim/virtual_model_device.h"
#include "tools/velkorctl/args.h"
#include "tools/velkorctl/cli.h"

namespace velkor::cli {

namespace {

// Time for the plug events of simulated devices to arrive and bind; the
// exchanges of binding run inside it on the virtual clock.
constexpr std::uint32_t kSimulatedBindMs = 100;

std::atomic<PlainHost*> g_signal_host{nullptr};

extern "C" void OnTerminateSignal(int) {
  if (PlainHost* host = g_signal_host.load()) host->SetTerminating(true);
}

void CatchTerminateSignals(PlainHost* host) {
  g_signal_host.store(host);
  struct sigaction action {};
  action.sa_handler = host ? OnTerminateSignal : SIG_DFL;
  // The first signal ends the waits and lets the command say where it
  // stopped; a second one ends the tool at once, should anything not wait
  // on the flag.
  action.sa_flags = host ? SA_RESETHAND : 0;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

std::string StateFileOf(const std::string& folder, const ModelInfo& model) {
  return folder + std::string(model.code) + ".mem";
}

std::string FlashFileOf(const std::string& folder, const ModelInfo& model) {
  return folder + std::string(model.code) + ".flash";
}

std::string RunFileOf(const std::string& folder, const ModelInfo& model) {
  return folder + std::string(model.code) + ".fw";
}

// How a simulated device was left at the end of a run, one line in
// "<code>.fw": "running XXXX" (the version it runs, four hex digits),
// "loader" (it waits in its loader) or "unplugged" (its next start goes by
// what its flash holds). A bare version is what earlier builds wrote.
struct SimRunState {
  sim::UpdatableDevice::Mode mode = sim::UpdatableDevice::Mode::Away;
  std::uint16_t version = 0;
};

std::optional<std::uint16_t> ParseSimVersion(std::string_view text) {
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value == 0 ||
      value > 0xFFFF) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

std::optional<SimRunState> ReadSimRunState(const std::string& path) {
  using Mode = sim::UpdatableDevice::Mode;
  const std::optional<Bytes> file = ReadWholeFile(path, 64);
  if (!file) return std::nullopt;
  const std::string raw(file->begin(), file->end());
  const std::string_view text = TrimBlanks(raw);
  if (text == "loader") return SimRunState{Mode::Loader, 0};
  if (text == "unplugged") return SimRunState{Mode::Away, 0};
  constexpr std::string_view kRunning = "running ";
  const std::string_view version =
      text.starts_with(kRunning) ? TrimBlanks(text.substr(kRunning.size())) : text;
  if (const std::optional<std::uint16_t> v = ParseSimVersion(version)) {
    return SimRunState{Mode::Running, *v};
  }
  return std::nullopt;
}

std::string SimRunStateText(const sim::UpdatableDevice& device) {
  switch (device.CurrentMode()) {
    case sim::UpdatableDevice::Mode::Running:
      return FormatText("running %04X\n", device.Version());
    case sim::UpdatableDevice::Mode::Loader:
      return "loader\n";
    case sim::UpdatableDevice::Mode::Away:
      break;
  }
  return "unplugged\n";
}

ByteView TextBytes(const std::string& text) {
  return ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// The fault words of $VELKOR_SIM_FAULTS, one line each. A counted word
// takes "=N" (1 when left out); "-at" words place their fault at the N-th
// request of their sort from the start of the run.
struct SimFaultWord {
  std::string_view name;
  void (*apply)(sim::UpdatableDevice& device, int n);
  // Counted from the first report after binding (1 = the command's first).
  bool afterBinding = false;
};

constexpr SimFaultWord kSimFaultWords[] = {
    {"silent", [](sim::UpdatableDevice& d, int n) { d.Faults().silent = n; }},
    {"silent-at", [](sim::UpdatableDevice& d, int n) { d.Faults().silentAt = n; }},
    {"verify-mismatch", [](sim::UpdatableDevice& d, int n) { d.Faults().verifyMismatch = n; }},
    {"verify-mismatch-at", [](sim::UpdatableDevice& d, int n) { d.Faults().verifyMismatchAt = n; }},
    {"unplug-at-write", [](sim::UpdatableDevice& d, int n) { d.Faults().unplugAtWrite = n; }},
    {"never-return", [](sim::UpdatableDevice& d, int n) { d.Faults().neverReturn = n != 0; }},
    {"unplug-at-report",
     [](sim::UpdatableDevice& d, int n) {
       if (d.App()) d.App()->UnplugAtTransfer(static_cast<std::uint32_t>(n));
     },
     true},
};

struct SimFault {
  const SimFaultWord* word;
  int n;
};

// Faults of the simulated devices from $VELKOR_SIM_FAULTS, such as
// "verify-mismatch=5,never-return": how an update that went wrong is tried
// out end to end. nullopt with a message when a word or a count is wrong.
std::optional<std::vector<SimFault>> ParseSimFaults(std::string* error) {
  const char* env = std::getenv("VELKOR_SIM_FAULTS");
  std::string_view list = env ? env : "";
  std::vector<SimFault> faults;
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    const std::string_view item = TrimBlanks(list.substr(0, comma));
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    if (item.empty()) continue;
    const std::size_t eq = item.find('=');
    const std::string_view name = TrimBlanks(item.substr(0, eq));
    const SimFaultWord* word = nullptr;
    for (const SimFaultWord& w : kSimFaultWords) {
      if (w.name == name) word = &w;
    }
    std::optional<long> count = 1;
    if (eq != std::string_view::npos)
      count = ParseDecimal(TrimBlanks(item.substr(eq + 1)), 0, 1 << 20);
    if (!word || !count) {
      if (error) {
        std::string known;
        for (const SimFaultWord& w : kSimFaultWords) {
          known += (known.empty() ? "" : ", ") + std::string(w.name);
        }
        *error = "VELKOR_SIM_FAULTS: " +
                 (word ? "\"" + std::string(item) + "\" needs a count from 0 to 1048576"
                       : "unknown fault \"" + std::string(name) + "\" (known: " + known + ")");
      }
      return std::nullopt;
    }
    faults.push_back({word, static_cast<int>(*count)});
  }
  return faults;
}

}  // namespace

std::string SimulatorStateFolder(const std::string& configFolder) {
  return configFolder + "simulator/";
}

DeviceLayer::~DeviceLayer() {
  // The models check their interfaces back in while host and controller
  // live, and before the simulated devices go.
  core_.reset();
  sim_devices_.clear();
  if (plain_) CatchTerminateSignals(nullptr);
}

bool DeviceLayer::Register(const std::string& configFolder, const DeviceIds& ids,
                           std::string* error) {
  DeviceLayerOptions options;
  options.configFolder = configFolder;
  options.ids = ids;
  options.notice = [](const TClassDevice& model, DeviceNotice notice) {
    const std::string_view text = DeviceNoticeText(notice);
    std::fprintf(stderr, "%s: %s: %.*s\n", kProgramName, std::string(model.Model().code).c_str(),
                 static_cast<int>(text.size()), text.data());
  };
  core_ = velkor::DeviceLayer::Create(*host_, *hid_, std::move(options), error);
  return core_ != nullptr;
}

std::unique_ptr<DeviceLayer> DeviceLayer::Offline(const std::string& configFolder,
                                                  const DeviceIds& ids, std::string* error) {
  std::unique_ptr<DeviceLayer> layer(new DeviceLayer);
  auto host = std::make_unique<sim::VirtualHost>();
  layer->vhost_ = nullptr;  // nothing is ever plugged: not a simulation
  layer->hid_ = std::make_unique<sim::VirtualController>(*host);
  layer->host_ = std::move(host);
  if (!layer->Register(configFolder, ids, error)) return nullptr;
  return layer;
}

std::unique_ptr<DeviceLayer> DeviceLayer::Hidraw(const std::string& configFolder,
                                                 const DeviceIds& ids,
                                                 std::function<void(const std::string&)> warn,
                                                 std::string* error) {
  std::unique_ptr<DeviceLayer> layer(new DeviceLayer);
  auto host = std::make_unique<PlainHost>();
  auto hid = std::make_unique<HidrawController>();
  layer->plain_ = host.get();
  layer->hidraw_ = hid.get();
  hid->onWarning = std::move(warn);
  HidrawController* controller = hid.get();
  for (int fd : hid->EventFds()) host->AddFd(fd, [controller] { controller->ProcessEvents(); });
  layer->host_ = std::move(host);
  layer->hid_ = std::move(hid);
  CatchTerminateSignals(layer->plain_);
  if (!layer->Register(configFolder, ids, error)) return nullptr;
  layer->core_->Start();
  return layer;
}

std::unique_ptr<DeviceLayer> DeviceLayer::Simulated(const std::string& configFolder,
                                                    const std::string& stateFolder,
                                                    const DeviceIds& ids,
                                                    const std::vector<const ModelInfo*>& models,
                                                    std::string* error) {
  std::unique_ptr<DeviceLayer> layer(new DeviceLayer);
  auto host = std::make_unique<sim::VirtualHost>();
  auto hid = std::make_unique<sim::VirtualController>(*host);
  layer->vhost_ = host.get();
  sim::VirtualController& controller = *hid;
  layer->host_ = std::move(host);
  layer->hid_ = std::move(hid);
  layer->state_folder_ = stateFolder;
  if (!layer->Register(configFolder, ids, error)) return nullptr;
  // Nothing is plugged yet: the devices bind when their plug events run.
  layer->core_->Start();

  const std::optional<std::vector<SimFault>> faults = ParseSimFaults(error);
  if (!faults) return nullptr;

  int port = 0;
  for (const ModelInfo* model : models) {
    // What the device kept from earlier runs (settings memory, flash and
    // whether it ran or waited in its loader), else what the host has and
    // the model's firmware.
    sim::UpdatableDevice::Options options;
    const std::size_t size = sim::MemoryImageSize(*model);
    std::optional<Bytes> memory = ReadWholeFile(StateFileOf(stateFolder, *model), size);
    if (!memory || memory->size() != size) {
      TDeviceModel* bound = layer->Model(*model);
      memory = bound ? sim::HostProfileMemory(*bound) : std::nullopt;
    }
    if (memory) options.memory = *memory;
    std::optional<Bytes> flash =
        ReadWholeFile(FlashFileOf(stateFolder, *model), sim::SimFlash::kSize);
    const bool has_flash = flash && flash->size() == sim::SimFlash::kSize;
    if (has_flash) options.flash = *flash;
    if (const std::optional<SimRunState> run = ReadSimRunState(RunFileOf(stateFolder, *model))) {
      if (run->mode == sim::UpdatableDevice::Mode::Loader) {
        options.inLoader = true;
      } else if (run->mode == sim::UpdatableDevice::Mode::Running) {
        // Without a saved flash: the model's image of that version.
        if (has_flash) {
          options.running = run->version;
        } else {
          options.version = run->version;
        }
      }
    }
    std::shared_ptr<sim::UpdatableDevice> device = sim::UpdatableDevice::Create(
        controller, ids, *model, "1-" + std::to_string(++port), std::move(options));
    if (!device->Plug()) {
      if (error) *error = "cannot plug the simulated " + std::string(model->code);
      return nullptr;
    }
    // Once plugged, so that a word can reach the interface it shows; the
    // program binds it only when the plug events run.
    for (const SimFault& fault : *faults) {
      if (!fault.word->afterBinding) fault.word->apply(*device, fault.n);
    }
    const ByteView flash_now = device->Flash().View();
    layer->sim_devices_.push_back({model, device, device->Memory(),
                                   Bytes(flash_now.begin(), flash_now.end()),
                                   SimRunStateText(*device)});
  }
  layer->Settle(kSimulatedBindMs);
  for (const SimDevice& d : layer->sim_devices_) {
    for (const SimFault& fault : *faults) {
      if (fault.word->afterBinding) fault.word->apply(*d.device, fault.n);
    }
  }
  return layer;
}

void DeviceLayer::Settle(std::uint32_t ms) {
  if (vhost_) {
    vhost_->Advance(ms);
  } else if (plain_) {
    plain_->WaitWithMessages(ms);
  }
}

bool DeviceLayer::SaveSimulatorState(std::string* error) {
  bool ok = true;
  auto save = [&](const SimDevice& d, const std::string& path, ByteView bytes) {
    if (MakeFolders(state_folder_) && WriteFileAtomic(path, bytes)) return true;
    if (error)
      *error = "cannot save the simulated " + std::string(d.model->code) + " in " + state_folder_;
    ok = false;
    return false;
  };
  for (SimDevice& d : sim_devices_) {
    // A device that never ran its firmware here has no memory to give:
    // what was saved before stays.
    const Bytes memory = d.device->Memory();
    if (!memory.empty() && memory != d.memoryAtStart &&
        save(d, StateFileOf(state_folder_, *d.model), memory)) {
      d.memoryAtStart = memory;
    }
    const ByteView flash = d.device->Flash().View();
    const bool flash_changed =
        !std::equal(flash.begin(), flash.end(), d.flashAtStart.begin(), d.flashAtStart.end());
    if (flash_changed && save(d, FlashFileOf(state_folder_, *d.model), flash)) {
      d.flashAtStart.assign(flash.begin(), flash.end());
    }
    // With the flash goes how the device runs: firmware that goes on
    // running over a flash an update left half written must not be taken
    // for what that flash holds.
    const std::string run = SimRunStateText(*d.device);
    if ((flash_changed || run != d.runAtStart) &&
        save(d, RunFileOf(state_folder_, *d.model), TextBytes(run))) {
      d.runAtStart = run;
    }
  }
  return ok;
}

}  // namespace velkor::cli
