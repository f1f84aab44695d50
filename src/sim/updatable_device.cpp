/*
 * Keeps one simulated device alive through its firmware update. A FirmwareSide shared by every
 * interface holds flash, faults, log and loader engine, while UpdatableDevice chooses which
 * interfaces are plugged. Plug picks running or loader mode from the options or from the
 * application image in flash. The side's restart, unplug and string callbacks, wired by Create,
 * lead to UnplugAll and then, after timers, to plugging the application or the loader again. A
 * life counter raised on a pulled plug makes older timers do nothing, and memory and counters
 * carry over between interfaces.
 */
#include "sim/updatable_device.h"

#include <utility>

#include "sim/firmware_images.h"
#include "sim/simulated_set.h"
#include "sim/virtual_loader_device.h"

namespace velkor::sim {

namespace {

// The normal interface of a kind 2 device: reading the switch strings in
// their order sends it to its programming device.
class SwitchingModelDevice : public VirtualModelDevice {
 public:
  SwitchingModelDevice(std::shared_ptr<FirmwareSide> side, const ModelInfo& model,
                       std::uint16_t vendorId, std::uint16_t productId, std::uint16_t version,
                       std::string busLocation)
      : VirtualModelDevice(model, vendorId, productId, version, {}, std::move(busLocation)),
        side_(std::move(side)) {}

  // The string is read first, and the request is reported only while this interface is plugged in.
  std::optional<WideText> IndexedString(int index) override {
    std::optional<WideText> text = VirtualModelDevice::IndexedString(index);
    if (PluggedIn() && side_->stringRequest) side_->stringRequest(index);
    return text;
  }

 private:
  std::shared_ptr<FirmwareSide> side_;
};

void AddCounters(TransferCounters& sum, const TransferCounters& more) {
  sum.outputWrites += more.outputWrites;
  sum.inputReports += more.inputReports;
  sum.featureGets += more.featureGets;
  sum.featureSets += more.featureSets;
}

}  // namespace

UpdatableDevice::UpdatableDevice(VirtualController& controller, const DeviceIds& ids,
                                 const ModelInfo& model, std::string busLocation, Options options)
    : controller_(controller),
      side_(std::make_shared<FirmwareSide>(model, ids)),
      location_(std::move(busLocation)),
      options_(std::move(options)) {
  // A version of 0 in the options means the model's own image version.
  version_ = options_.version != 0 ? options_.version : model.imageVersion;
  // Only an image of exactly the flash size is loaded as given. Any other size, empty included,
  // loads the simulator's image for version_.
  if (options_.flash.size() == SimFlash::kSize) {
    side_->flash.Load(0, options_.flash);
  } else {
    side_->flash.Load(0, SimFirmwareImage(model, version_).View());
  }
  options_.flash.clear();
  memory_ = std::move(options_.memory);
  // One programmer serves both the application interface and the waiting loader interface, so
  // loader state survives the switch.
  if (UsesFeatureLoader(model.loaderKind())) {
    programmer_ = std::make_shared<FeatureLoaderProgrammer>(side_);
  }
}

UpdatableDevice::~UpdatableDevice() = default;

std::shared_ptr<UpdatableDevice> UpdatableDevice::Create(VirtualController& controller,
                                                         const DeviceIds& ids,
                                                         const ModelInfo& model,
                                                         std::string busLocation, Options options) {
  std::shared_ptr<UpdatableDevice> device(
      new UpdatableDevice(controller, ids, model, std::move(busLocation), std::move(options)));
  // Wiring needs weak_from_this, which works only once a shared_ptr owns the device, so it cannot
  // happen in the constructor.
  device->Wire();
  return device;
}

void UpdatableDevice::Wire() {
  // Weak handles keep the callbacks from extending the device's life; after it is gone they do
  // nothing.
  std::weak_ptr<UpdatableDevice> self = weak_from_this();
  side_->restart = [self] {
    if (auto d = self.lock()) d->ScheduleRestart();
  };
  side_->pullPlug = [self] {
    if (auto d = self.lock()) d->PullPlug();
  };
  side_->stringRequest = [self](int index) {
    if (auto d = self.lock()) d->OnStringRequest(index);
  };
}

void UpdatableDevice::After(std::uint32_t ms, std::function<void(UpdatableDevice&)> step) {
  std::weak_ptr<UpdatableDevice> self = weak_from_this();
  // A timer started before a pulled plug sees a different life_ and skips its step.
  const std::uint64_t life = life_;
  controller_.Clock().StartTimer(ms, false, [self, life, step = std::move(step)] {
    if (auto d = self.lock(); d && d->life_ == life) step(*d);
  });
}

bool UpdatableDevice::Plug() {
  if (mode_ != Mode::Away) return false;
  retired_.clear();
  side_->engine.Reset();
  // inLoader and running apply to the first plug only and are cleared here.
  const bool loader_first = options_.inLoader;
  const std::optional<std::uint16_t> running = options_.running;
  options_.inLoader = false;
  options_.running.reset();
  if (loader_first) return PlugLoader();
  if (running) {
    version_ = *running;
    return PlugRunning(false);
  }
  // Without those options, the flash decides: a runnable application is shown, otherwise the
  // loader.
  if (ReadAppImage(Model(), side_->flash).runs) return PlugRunning();
  return PlugLoader();
}

Bytes UpdatableDevice::Memory() const { return app_ ? app_->Memory().Image() : memory_; }

void UpdatableDevice::PullPlug() {
  ++life_;
  UnplugAll();
}

bool UpdatableDevice::Show(std::shared_ptr<VirtualDevice> device) {
  if (!controller_.Plug(device)) return false;
  shown_.push_back(std::move(device));
  return true;
}

bool UpdatableDevice::PlugRunning(bool versionFromFlash) {
  const ModelInfo& model = Model();
  const SimIdentity id = IdentityIn(side_->ids, model);
  if (versionFromFlash) {
    // An application with no version tag keeps the current version_.
    if (const std::optional<std::uint16_t> v = ReadAppImage(model, side_->flash).version) {
      version_ = *v;
    }
  }
  std::shared_ptr<VirtualModelDevice> app;
  if (model.loaderKind() == LoaderKind::Kind2) {
    app = std::make_shared<SwitchingModelDevice>(side_, model, id.vendorId, id.productId, version_,
                                                 location_);
  } else {
    app = std::make_shared<VirtualModelDevice>(model, id.vendorId, id.productId, version_,
                                               FactoryProvider{}, location_);
  }
  if (!memory_.empty()) app->Memory().LoadImage(memory_);
  if (programmer_) app->SetLoaderProtocol(programmer_);
  if (options_.adjust) options_.adjust(*app);
  if (!Show(app)) return false;
  app_ = app;
  mode_ = Mode::Running;
  // Running mode is set even if the boot interface fails to plug; loader_ is then left empty.
  if (model.loaderKind() == LoaderKind::Kind1) {
    auto boot = std::make_shared<VirtualBootInterface>(side_, app->Info());
    if (Show(boot)) loader_ = boot;
  }
  return true;
}

bool UpdatableDevice::PlugLoader() {
  const ModelInfo& model = Model();
  const SimIdentity id = IdentityIn(side_->ids, model);
  std::shared_ptr<VirtualDevice> loader;
  switch (model.loaderKind()) {
    case LoaderKind::Kind1: {
      HidInfo app;
      app.vendorId = id.vendorId;
      app.productId = id.productId;
      app.version = version_;
      app.busLocation = location_;
      loader = std::make_shared<VirtualBootInterface>(side_, app);
      break;
    }
    case LoaderKind::Kind2:
      loader = std::make_shared<VirtualIspDevice>(side_, location_);
      break;
    // Kinds 3 and 4 wait in a loader interface that carries both the loader ids and the normal
    // ids.
    default: {
      auto waiting = std::make_shared<VirtualLoaderDevice>(
          model, LoaderIdentity{id.loaderVendorId, id.loaderProductId, id.vendorId, id.productId},
          model.loaderKind(), location_);
      waiting->SetLoaderProtocol(programmer_);
      loader = waiting;
      break;
    }
  }
  if (!Show(loader)) return false;
  loader_ = loader;
  mode_ = Mode::Loader;
  return true;
}

void UpdatableDevice::UnplugAll() {
  // Memory is saved from the application before unplugging, so the next application starts from
  // it.
  if (app_) memory_ = app_->Memory().Image();
  for (const auto& device : shown_) {
    // Counters of each departing interface are added to past_ so totals survive the unplug.
    AddCounters(past_, device->Counters());
    controller_.Unplug(*device);
  }
  // Kept until the next plug: an interface may be inside one of its own
  // calls (a write that pulled the plug) when it goes.
  retired_ = std::move(shown_);
  shown_.clear();
  app_.reset();
  loader_.reset();
  mode_ = Mode::Away;
}

void UpdatableDevice::ScheduleRestart() {
  const std::uint32_t back = options_.returnMs;
  // With leaveMs 10 and returnMs 50, the interfaces go at 10 ms and the device returns at 60 ms.
  After(options_.leaveMs, [back](UpdatableDevice& d) {
    d.UnplugAll();
    d.After(back, [](UpdatableDevice& again) { again.ComeBack(); });
  });
}

void UpdatableDevice::ComeBack() {
  // With neverReturn the device stays Away until Plug is called.
  if (side_->faults.neverReturn) return;
  retired_.clear();
  side_->engine.Reset();
  if (ReadAppImage(Model(), side_->flash).runs) {
    PlugRunning();
  } else {
    PlugLoader();
  }
}

void UpdatableDevice::OnStringRequest(int index) {
  const auto& indices = side_->ids.isp.stringIndices;
  if (mode_ != Mode::Running || Model().loaderKind() != LoaderKind::Kind2) return;
  // The step advances only on the expected index. A wrong index restarts the sequence, at step 1
  // when it equals the first index. With indices 3, 5, 7, the reads 3, 3, 5, 7 still switch.
  if (index == indices[switch_step_]) {
    ++switch_step_;
  } else {
    switch_step_ = index == indices[0] ? 1 : 0;
  }
  if (switch_step_ < indices.size()) return;
  switch_step_ = 0;
  ++side_->log.switches;
  const std::uint32_t show = options_.switchMs;
  After(options_.leaveMs, [show](UpdatableDevice& d) {
    d.UnplugAll();
    d.After(show, [](UpdatableDevice& again) {
      again.retired_.clear();
      again.PlugLoader();
    });
  });
}

TransferCounters UpdatableDevice::Counters() const {
  // The total includes interfaces already unplugged.
  TransferCounters sum = past_;
  for (const auto& device : shown_) AddCounters(sum, device->Counters());
  return sum;
}

void UpdatableDevice::ResetCounters() {
  // Retired interfaces keep their counts, but they no longer enter the totals.
  past_ = {};
  for (const auto& device : shown_) device->ResetCounters();
}

}  // namespace velkor::sim
