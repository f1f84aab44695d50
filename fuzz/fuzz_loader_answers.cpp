// Loader answers from anywhere: a device (or something posing as one) may
// answer a firmware transfer with reports of any id, length and content.
// The transfer copies parts of them into its buffers, so every answer must
// be bounds-checked, and whatever arrives the transfer must end with one of
// its final texts, leave the update state clear, and claim success only
// when the device's flash really holds the image.
//
// The simulated devices answer correctly; the input only says which of
// their answers to damage and how, so that a run goes as far as the input
// lets it: initialise, erase, write, verify and restart. Input:
//   [0] loader kind (mod 4)
//   [1] faults: bit 0 the unlock is refused, bits 1-2 kind 1 answers lag,
//       bit 3 the device never returns after its restart (only with bit 4),
//       bits 5-7 the n-th write request pulls the plug
//   [2] kinds 3 and 4: which image length (they send only up to its end)
//   then up to kMaxDamages damage records (answer_damage.h)
//
// VELKOR_FUZZ_STEPS=1 prints at exit, per kind, how many runs reached each
// step of the transfer (from the device's log of what it was asked).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "answer_damage.h"
#include "check.h"
#include "core/registry/registry.h"
#include "core/update/loader_common.h"
#include "core/update/loader_kind2.h"
#include "core/update/update_flow.h"
#include "device_layer_start.h"
#include "sim/firmware_images.h"
#include "sim/updatable_device.h"
#include "sim/virtual_controller.h"
#include "sim/virtual_host.h"
#include "temp_folder.h"

namespace {

using namespace velkor;
using fuzz::Check;

constexpr std::size_t kHeaderBytes = 3;
// Each damage may cost a whole attempt; more would only make runs slow.
constexpr std::size_t kMaxDamages = 24;
constexpr std::size_t kImageChoices = 8;
// A restarted device is back within this (leave 20 ms, return 500 ms).
constexpr std::uint32_t kSettleMs = 1200;

struct KindSteps {
  std::uint64_t runs = 0, initialised = 0, erased = 0, written = 0, verified = 0, restarted = 0,
                done = 0;
};

// One program and one updatable device of each loader kind for all runs:
// binding a model costs more than a run. A run that left its device unable
// to run, or unbound, has it plugged in again with its first image.
struct World {
  static constexpr const char* kCodes[] = {"Q420", "V100", "V430", "V323"};

  World() {
    for (std::size_t k = 0; k < std::size(kCodes); ++k) {
      const ModelInfo& info = *FindModel(kCodes[k]);
      // The devices run firmware older than the program supports, the case
      // an update is for: the program then leaves their settings alone, so
      // binding one again after its restart costs little.
      const std::uint16_t version = static_cast<std::uint16_t>(info.minFirmware - 1);
      sim::UpdatableDevice::Options options;
      options.version = version;
      devices[k] =
          sim::UpdatableDevice::Create(hid, ids, info, "4-" + std::to_string(k + 1), options);
      devices[k]->Plug();
      flash[k] = sim::SimFirmwareImage(info, version);
      // Kinds 3 and 4 write only up to the end their image names: short
      // images (a few pages, some ending mid-page) keep a run short.
      for (std::size_t i = 0; i < kImageChoices; ++i) {
        std::optional<std::uint16_t> last;
        if (UsesFeatureLoader(info.loaderKind())) {
          last = static_cast<std::uint16_t>(sim::SimImageFirst(info) + 0x7F + 0x80 * (i % 4) +
                                            (i >= 4 ? 0x31 : 0));
        }
        images[k][i] = sim::SimFirmwareImage(info, version, last);
      }
    }
    host.Advance(kSettleMs);
    if (std::getenv("VELKOR_FUZZ_STEPS")) std::atexit(PrintSteps);
  }
  TClassDevice& Model(std::size_t k) { return *registry.ModelByCode(kCodes[k]); }

  // Back to a device running an image, bound to its model. What its flash
  // held before does not matter to a transfer (it erases first), so it is
  // put back only when the device cannot run from it.
  void Restore(std::size_t k) {
    sim::UpdatableDevice& d = *devices[k];
    d.Faults() = sim::LoaderFaults{};
    if (d.CurrentMode() != sim::UpdatableDevice::Mode::Running || !Model(k).IsAttached()) {
      d.PullPlug();
      d.Flash().Load(0, flash[k].View());
      d.Plug();
      host.Advance(kSettleMs);
    }
    d.ClearLog();
  }

  static void PrintSteps();

  fuzz::TempFolder folder;
  sim::VirtualHost host;
  sim::VirtualController hid{host};
  std::unique_ptr<DeviceLayer> layer = fuzz::StartDeviceLayer(host, hid, folder.Path(), false);
  DeviceEnvironment& env = layer->Env();
  const DeviceIds& ids = layer->Ids();
  FirmwareUpdater& updater = layer->Updater();
  ModelRegistry& registry = layer->Registry();
  std::array<std::shared_ptr<sim::UpdatableDevice>, std::size(kCodes)> devices;
  std::array<ImageBuffer, std::size(kCodes)> flash;
  std::array<std::array<ImageBuffer, kImageChoices>, std::size(kCodes)> images;
  std::array<KindSteps, std::size(kCodes)> steps;
  fuzz::AnswerDamage damage{hid};
};

World& TheWorld() {
  static World world;
  return world;
}

void World::PrintSteps() {
  const World& w = TheWorld();
  for (std::size_t k = 0; k < std::size(kCodes); ++k) {
    const KindSteps& s = w.steps[k];
    std::fprintf(
        stderr,
        "kind %zu (%s): runs %llu initialised %llu erased %llu written %llu verified %llu "
        "restarted %llu done %llu\n",
        k + 1, kCodes[k], static_cast<unsigned long long>(s.runs),
        static_cast<unsigned long long>(s.initialised), static_cast<unsigned long long>(s.erased),
        static_cast<unsigned long long>(s.written), static_cast<unsigned long long>(s.verified),
        static_cast<unsigned long long>(s.restarted), static_cast<unsigned long long>(s.done));
  }
}

// What the device was asked to do, from its log.
void CountSteps(KindSteps& s, const sim::LoaderLog& log, LoaderKind kind,
                const TransferOutcome& outcome) {
  ++s.runs;
  bool initialised = false, erased = false, written = false, verified = false;
  for (const sim::LoggedRequest& r : log.requests) {
    if (kind == LoaderKind::Kind2) {
      // Kind 2 programs through one of its control settings.
      initialised |= r.command == kIspControl;
      erased |= r.command == kIspErase;
      written |= r.command == kIspControl && r.flag == kIspProgram;
      verified |= r.command == kIspRead;
    } else {
      initialised |= r.command == kLoaderInitialise;
      erased |= r.command == kLoaderErase;
      written |= r.command == kLoaderWrite;
      // Kind 1 calibrates with one-byte reads; the verify reads chunks.
      verified |= r.command == kLoaderRead && r.length > 1;
    }
  }
  s.initialised += initialised;
  s.erased += erased;
  s.written += written;
  s.verified += verified;
  s.restarted += log.restarts > 0;
  s.done += outcome.succeeded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeaderBytes) return 0;
  World& w = TheWorld();
  const std::size_t k = data[0] % std::size(World::kCodes);
  const std::uint8_t faults = data[1];
  const ModelInfo& info = *FindModel(World::kCodes[k]);
  w.Restore(k);
  TClassDevice& model = w.Model(k);
  Check(model.IsAttached());

  sim::UpdatableDevice& device = *w.devices[k];
  sim::LoaderFaults& f = device.Faults();
  f.refuseUnlock = faults & 1;
  f.answerLag = (faults >> 1) & 3;
  f.neverReturn = (faults & 0x18) == 0x18;
  f.unplugAtWrite = faults >> 5;

  const ImageBuffer& image = w.images[k][data[2] % kImageChoices];
  w.damage.Arm(fuzz::AnswerDamage::Decode(ByteView(data, size).subspan(kHeaderBytes), kMaxDamages));
  const TransferOutcome outcome = w.updater.RunFirmwareTransfer(model, image);
  const std::uint32_t applied = w.damage.Applied();
  w.damage.Disarm();
  w.host.Advance(kSettleMs);

  const int text = outcome.finalText;
  Check(text == kTextInitialFailed || text == kTextWriteFailed || text == kTextVerifyFailed ||
        text == kTextRestartFailed || text == kTextUpdateDone);
  const FirmwareUpdateState& state = w.env.update;
  Check(!state.running && !state.transferRunning && state.target == nullptr);
  Check(!w.updater.Loaders().isp && !w.updater.Loaders().searchingIsp);
  // Success means the device runs what was sent.
  if (outcome.succeeded) {
    const std::optional<TransferPlan> plan = PlanTransfer(image, info.loaderKind());
    const ByteView sent = image.Range(plan->first, plan->size);
    const ByteView held = device.Flash().View().subspan(plan->first, plan->size);
    Check(std::equal(sent.begin(), sent.end(), held.begin()));
    Check(model.IsAttached());
  }
  // A device that answers correctly is updated.
  Check(applied != 0 || faults != 0 || outcome.succeeded);

  CountSteps(w.steps[k], device.Log(), info.loaderKind(), outcome);
  // The next run finds the world as this one found it, and this one frees
  // what it allocated: libFuzzer runs an input whose allocations outnumber
  // its frees a second time, to look for a leak.
  w.Restore(k);
  return 0;
}
