// Loader answers from anywhere: a device (or something posing as one) may
// answer a firmware transfer with reports of any id, length and content.
// The transfer copies parts of them into its buffers, so every answer must
// be bounds-checked, and whatever arrives the transfer must end with one of
// its final texts and leave the update state clear.
//
// Input: byte 0 picks the loader kind; the rest is the stream the fake
// loader answers from (report id, length, bytes ...; feature answers and
// "accepted" flags for kinds 3 and 4).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <vector>

#include "core/registry/registry.h"
#include "core/update/loader_kind1.h"
#include "core/update/loader_kind2.h"
#include "core/update/update_flow.h"
#include "sim/firmware_images.h"
#include "sim/loader_protocol.h"
#include "sim/simulated_set.h"
#include "sim/virtual_controller.h"
#include "sim/virtual_host.h"
#include "sim/virtual_model_device.h"

namespace {

using namespace velkor;

// The fake loader's answers. Once they run out the program is told to
// close, which ends every wait at once (time-outs would only cost time).
class Stream {
 public:
  Stream(const std::uint8_t* data, std::size_t size, sim::VirtualHost& host)
      : data_(data), size_(size), host_(host) {}
  bool Empty() {
    if (at_ < size_) return false;
    host_.SetTerminating(true);
    return true;
  }
  std::uint8_t Byte() { return Empty() ? 0 : data_[at_++]; }
  Bytes Take(std::size_t n) {
    Bytes out;
    while (out.size() < n && !Empty()) out.push_back(Byte());
    return out;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  sim::VirtualHost& host_;
  std::size_t at_ = 0;
};

// Answers every output report with a report made from the stream.
class FuzzOutputDevice : public sim::VirtualDevice {
 public:
  FuzzOutputDevice(HidInfo info, Stream& stream) : VirtualDevice(std::move(info)), stream_(stream) {}

 protected:
  void OnOutput(ByteView) override {
    if (stream_.Empty() || !Controller()) return;
    const std::uint8_t id = stream_.Byte();
    Bytes data = stream_.Take(stream_.Byte() % 80);
    Controller()->QueueInput(*this, id, std::move(data), 1 + stream_.Byte() % 4);
  }

 private:
  Stream& stream_;
};

// Kinds 3 and 4: feature requests accepted or not, answers from the stream.
class FuzzProtocol : public sim::LoaderProtocol {
 public:
  explicit FuzzProtocol(Stream& stream) : stream_(stream) {}
  bool OnSetFeature(ByteView) override { return stream_.Empty() || (stream_.Byte() & 0x0F) != 0; }
  bool OnGetFeature(MutableByteView report) override {
    if (stream_.Empty()) return false;
    const Bytes bytes = stream_.Take(report.size());
    std::copy(bytes.begin(), bytes.end(), report.begin());
    return true;
  }

 private:
  Stream& stream_;
};

}  // namespace

// One program and one device of each kind for all runs: binding a model
// (reading its profiles) costs far more than a run. A run adds the loader
// side and takes it away again.
struct World {
  World() {
    env.configFolder = "/nonexistent/";
    registry.RegisterModels(false);
    registry.Ready = true;
    registry.Connect();
    for (const char* code : kCodes) {
      apps.push_back(set.Plug(code));
      const ModelInfo& info = *FindModel(code);
      images.push_back(sim::SimFirmwareImage(info, info.imageVersion));
    }
    host.Advance(100);
  }
  static constexpr const char* kCodes[] = {"Q420", "V100", "V430", "V323"};
  sim::VirtualHost host;
  sim::VirtualController hid{host};
  DeviceEnvironment env{host, hid};
  const DeviceIds& ids = BuiltinDeviceIds();
  FirmwareUpdater updater{env, ids};
  UpdateListener listener{updater};
  ModelRegistry registry{env, ids, &listener};
  sim::SimulatedSet set{hid};
  std::vector<std::shared_ptr<sim::VirtualModelDevice>> apps;
  std::vector<ImageBuffer> images;
};

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static World world;
  sim::VirtualHost& host = world.host;
  sim::VirtualController& hid = world.hid;
  const DeviceIds& ids = world.ids;
  const std::size_t pick = data[0] % std::size(World::kCodes);
  const ModelInfo& info = *FindModel(World::kCodes[pick]);
  const std::shared_ptr<sim::VirtualModelDevice>& app = world.apps[pick];
  TClassDevice& model = *world.registry.ModelByCode(info.code);
  if (!model.IsAttached()) std::abort();

  Stream stream(data + 1, size - 1, host);
  auto protocol = std::make_shared<FuzzProtocol>(stream);
  if (UsesFeatureLoader(info.loaderKind())) app->SetLoaderProtocol(protocol);
  std::shared_ptr<FuzzOutputDevice> fake;
  HidInfo loader;
  loader.busLocation = app->Info().busLocation;
  if (info.loaderKind() == LoaderKind::Kind1) {
    loader.vendorId = app->Info().vendorId;
    loader.productId = app->Info().productId;
    loader.usagePage = ids.boot.usagePage;
    loader.usage = ids.boot.usage;
    loader.inputLength = loader.outputLength = kBootReportLength;
    loader.inputIds = loader.outputIds = loader.featureIds = {kBootReportId};
    fake = std::make_shared<FuzzOutputDevice>(loader, stream);
    hid.Plug(fake);
  } else if (info.loaderKind() == LoaderKind::Kind2) {
    loader.vendorId = ids.isp.id.vendorId;
    loader.productId = ids.isp.id.productId;
    loader.usagePage = kIspUsagePage;
    loader.inputLength = loader.outputLength = kIspReportSize;
    fake = std::make_shared<FuzzOutputDevice>(loader, stream);
    // Shows up once the transfer looks for it.
    host.StartTimer(5, false, [&] { hid.Plug(fake); });
  }

  const TransferOutcome outcome = world.updater.RunFirmwareTransfer(model, world.images[pick]);
  const int text = outcome.finalText;
  if (text != kTextInitialFailed && text != kTextWriteFailed && text != kTextVerifyFailed &&
      text != kTextRestartFailed && text != kTextUpdateDone) {
    std::abort();
  }
  const FirmwareUpdateState& state = world.env.update;
  if (state.running || state.transferRunning || state.target != nullptr) std::abort();

  // Nothing of this run may reach the next.
  app->SetLoaderProtocol(nullptr);
  host.SetTerminating(false);
  if (fake) hid.Unplug(*fake);
  host.Advance(20);
  if (!model.IsAttached() || world.updater.Loaders().boot || world.updater.Loaders().isp) {
    std::abort();
  }
  return 0;
}
