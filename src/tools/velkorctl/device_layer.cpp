#include "tools/velkorctl/device_layer.h"

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "core/util/files.h"
#include "core/util/text.h"
#include "platform/hidraw/hidraw_controller.h"
#include "platform/loop/plain_host.h"
#include "sim/device_memory.h"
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

std::string VersionFileOf(const std::string& folder, const ModelInfo& model) {
  return folder + std::string(model.code) + ".fw";
}

// The firmware version a simulated device ran at the end of an earlier
// run: four hex digits; nullopt when there is no usable file.
std::optional<std::uint16_t> ReadSimVersion(const std::string& path) {
  const std::optional<Bytes> file = ReadWholeFile(path, 16);
  if (!file) return std::nullopt;
  const std::string raw(file->begin(), file->end());
  const std::string_view text = TrimBlanks(raw);
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value == 0 ||
      value > 0xFFFF) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

// Loader faults of the simulated devices from $VELKOR_SIM_FAULTS, such as
// "verify-mismatch=5,never-return" (a count, 1 when left out): how the
// reports of an update that went wrong are tried out end to end. Words it
// does not know are passed over. "unplug-at-report=N" pulls a device at the
// N-th report it gets once it is bound (1 = the command's first report).
void ApplySimFaults(sim::LoaderFaults& faults, std::uint32_t& unplugAtReport) {
  const char* env = std::getenv("VELKOR_SIM_FAULTS");
  std::string_view list = env ? env : "";
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    const std::string_view item = TrimBlanks(list.substr(0, comma));
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    const std::size_t eq = item.find('=');
    const std::string_view name = item.substr(0, eq);
    std::optional<long> count = 1;
    if (eq != std::string_view::npos) count = ParseNumber(item.substr(eq + 1), 0, 1 << 20);
    if (!count) continue;
    const int n = static_cast<int>(*count);
    if (name == "silent") faults.silent = n;
    if (name == "verify-mismatch") faults.verifyMismatch = n;
    if (name == "unplug-at-write") faults.unplugAtWrite = n;
    if (name == "never-return") faults.neverReturn = n != 0;
    if (name == "unplug-at-report") unplugAtReport = static_cast<std::uint32_t>(n);
  }
}

}  // namespace

std::string SimulatorStateFolder(const std::string& configFolder) {
  return configFolder + "simulator/";
}

DeviceLayer::~DeviceLayer() {
  // The registry and the updater check their interfaces back in while host
  // and controller live.
  checker_.reset();
  registry_.reset();
  listener_.reset();
  updater_.reset();
  sim_devices_.clear();
  if (plain_) CatchTerminateSignals(nullptr);
}

bool DeviceLayer::Register(const std::string& configFolder, const DeviceIds& ids,
                           std::string* error) {
  ids_ = ids;
  env_ = std::make_unique<DeviceEnvironment>(*host_, *hid_);
  env_->configFolder = configFolder;
  env_->identifier = &identifier_;
  env_->notice = [](const TClassDevice& model, DeviceNotice notice) {
    const std::string_view text = DeviceNoticeText(notice);
    std::fprintf(stderr, "%s: %s: %.*s\n", kProgramName, std::string(model.Model().code).c_str(),
                 static_cast<int>(text.size()), text.data());
  };
  env_->adoptMacro = [this, configFolder](const TClassDevice&, AssignmentRecord& record) {
    if (!macros_) {
      macros_ = std::make_unique<MacroStore>(configFolder);
      macros_->LoadMacros(false);
    }
    macros_->AdoptAssignedMacro(record);
  };
  updater_ = std::make_unique<FirmwareUpdater>(*env_, ids_);
  listener_ = std::make_unique<UpdateListener>(*updater_);
  registry_ = std::make_unique<ModelRegistry>(*env_, ids_, listener_.get());
  checker_ = std::make_unique<UpdateChecker>(*registry_, *updater_);
  listener_->recheck = [this] {
    if (checker_) checker_->CheckForUpdates();
  };
  if (!registry_->RegisterModels(false, error)) return false;
  registry_->Ready = true;
  return true;
}

std::optional<Bytes> DeviceLayer::HostProfileMemory(const ModelInfo& info) {
  TDeviceModel* model = Model(info);
  if (!model) return std::nullopt;
  const ProfileStore& store = model->Profiles();
  const ProfileLayout& layout = store.Layout();
  const std::optional<Bytes> file =
      ReadWholeFile(store.FileName(model->ActiveProfile), layout.size + 1);
  if (!file || !store.ChecksumValid(*file)) return std::nullopt;
  const ByteView image(*file);
  Bytes memory;
  const std::pair<std::size_t, std::size_t> blocks[] = {
      {layout.settingsBlock, info.settingsBlock.length},
      {layout.colourBlock, info.colourBlock.length},
      {layout.functionBlocks, std::size_t{info.functionCount} * info.functionSize}};
  for (const auto& [offset, length] : blocks) {
    const ByteView block = image.subspan(offset, length);
    memory.insert(memory.end(), block.begin(), block.end());
  }
  return memory;
}

TDeviceModel* DeviceLayer::Model(const ModelInfo& model) {
  return dynamic_cast<TDeviceModel*>(registry_->ModelAt(model.index));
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
  layer->registry_->Connect();
  // The controller enumerated before anyone listened: bind what is there.
  layer->registry_->HotPlugScan();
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
  layer->registry_->Connect();

  int port = 0;
  std::uint32_t unplug_at_report = 0;
  for (const ModelInfo* model : models) {
    // What the device kept from earlier runs, else what the host has, else
    // its factory contents; and the firmware it ran last, else the model's.
    const std::size_t size = sim::MemoryImageSize(*model);
    std::optional<Bytes> memory = ReadWholeFile(StateFileOf(stateFolder, *model), size);
    if (!memory || memory->size() != size) memory = layer->HostProfileMemory(*model);
    sim::UpdatableDevice::Options options;
    options.version = ReadSimVersion(VersionFileOf(stateFolder, *model)).value_or(0);
    if (memory) {
      // Only into the first interface: after a restart the device brings
      // back the memory it had.
      options.adjust = [memory = *memory, loaded = false](sim::VirtualModelDevice& app) mutable {
        if (!loaded) app.Memory().LoadImage(memory);
        loaded = true;
      };
    }
    std::shared_ptr<sim::UpdatableDevice> device = sim::UpdatableDevice::Create(
        controller, ids, *model, "1-" + std::to_string(++port), std::move(options));
    ApplySimFaults(device->Faults(), unplug_at_report);
    if (!device->Plug() || !device->App()) {
      if (error) *error = "cannot plug the simulated " + std::string(model->code);
      return nullptr;
    }
    layer->sim_devices_.push_back(
        {model, device, device->App()->Memory().Image(), device->Version()});
  }
  layer->Settle(kSimulatedBindMs);
  for (const SimDevice& d : layer->sim_devices_) {
    if (d.device->App()) d.device->App()->UnplugAtTransfer(unplug_at_report);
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
    // A device that is not running its firmware (away, or waiting in its
    // loader) has no memory to read: what was saved before stays.
    if (const auto& app = d.device->App()) {
      const Bytes now = app->Memory().Image();
      if (now != d.memoryAtStart && save(d, StateFileOf(state_folder_, *d.model), now)) {
        d.memoryAtStart = now;
      }
    }
    const std::uint16_t version = d.device->Version();
    if (version != d.versionAtStart) {
      const std::string text = FormatText("%04X\n", version);
      const ByteView bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
      if (save(d, VersionFileOf(state_folder_, *d.model), bytes)) d.versionAtStart = version;
    }
  }
  return ok;
}

}  // namespace velkor::cli
