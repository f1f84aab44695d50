#include "tools/velkorctl/device_layer.h"

#include <signal.h>

#include <algorithm>
#include <atomic>

#include "core/hostlib/files.h"
#include "platform/hidraw/hidraw_controller.h"
#include "platform/host/plain_host.h"
#include "sim/device_memory.h"
#include "sim/simulated_set.h"
#include "sim/virtual_controller.h"
#include "sim/virtual_host.h"
#include "sim/virtual_model_device.h"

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
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

std::string StateFileOf(const std::string& folder, const ModelInfo& model) {
  return folder + std::string(model.code) + ".mem";
}

}  // namespace

std::string SimulatorStateFolder(const std::string& configFolder) {
  return configFolder + "simulator/";
}

DeviceLayer::~DeviceLayer() {
  // The registry checks its interfaces back in while host and controller live.
  registry_.reset();
  set_.reset();
  sim_devices_.clear();
  if (plain_) CatchTerminateSignals(nullptr);
}

bool DeviceLayer::Register(const std::string& configFolder, const DeviceIds& ids,
                           std::string* error) {
  ids_ = ids;
  env_ = std::make_unique<DeviceEnvironment>(*host_, *hid_);
  env_->configFolder = configFolder;
  env_->identifier = &identifier_;
  env_->adoptMacro = [this, configFolder](const TClassDevice&, AssignmentRecord& record) {
    if (!macros_) {
      macros_ = std::make_unique<MacroStore>(configFolder);
      macros_->LoadMacros(false);
    }
    macros_->AdoptAssignedMacro(record);
  };
  registry_ = std::make_unique<ModelRegistry>(*env_, ids_);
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

  layer->set_ = std::make_unique<sim::SimulatedSet>(controller);
  layer->set_->SetIdentities(sim::IdentitiesFrom(ids));
  for (const ModelInfo* model : models) {
    std::shared_ptr<sim::VirtualModelDevice> device = layer->set_->Create(model->code);
    if (!device) {
      if (error) *error = "cannot simulate " + std::string(model->code);
      return nullptr;
    }
    // What the device kept from earlier runs, else what the host has, else
    // its factory contents.
    const std::size_t size = sim::MemoryImageSize(*model);
    std::optional<Bytes> memory = ReadWholeFile(StateFileOf(stateFolder, *model), size);
    if (!memory || memory->size() != size) memory = layer->HostProfileMemory(*model);
    if (memory) device->Memory().LoadImage(*memory);
    if (!controller.Plug(device)) {
      if (error) *error = "cannot plug the simulated " + std::string(model->code);
      return nullptr;
    }
    layer->sim_devices_.push_back({model, device, device->Memory().Image()});
  }
  layer->Settle(kSimulatedBindMs);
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
  for (SimDevice& d : sim_devices_) {
    const Bytes now = d.device->Memory().Image();
    if (now == d.memoryAtStart) continue;
    if (!MakeFolders(state_folder_) ||
        !WriteFileAtomic(StateFileOf(state_folder_, *d.model), now)) {
      if (error)
        *error = "cannot save the simulated " + std::string(d.model->code) + " in " + state_folder_;
      ok = false;
      continue;
    }
    d.memoryAtStart = now;
  }
  return ok;
}

}  // namespace velkor::cli
