// Input reports and answers from anywhere, for every model: all nineteen
// bound to simulated devices, as the program runs them. A device (or
// something posing as one) may send reports of any id, length and content
// at any time, and answer the program's requests wrongly. The simulated
// devices answer correctly unless the input damages an answer
// (answer_damage.h); the input also sends reports of its own, lets the
// devices send their events, and drives the model through what the
// program asks of it (binding, which reads and adopts the device's memory;
// showing the window; applying, reverting and resetting profiles; the
// host stamp). Nothing may fault, and every exchange must have ended when
// the run is over.
//
// Input: [0] the model (mod 19), then operations of 5 bytes: op, a, b, c, d
//   op 0  a report: id a (xored with the model's report id, so 0 is its
//         own), b bytes (mod 65) taken from the input after the operation
//   op 1  damage the answer b after the next ones: how c, where d, value a
//   op 2  a device event: a mod 4 picks status, host key b, settings
//         changed, or settings changed on the device (offset b, byte c)
//   op 3  a request: a picks what (see Request), b its argument
//   op 4  let a * 4 ms pass
// Files go to a private temp folder.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "answer_damage.h"
#include "check.h"
#include "core/assign/identify.h"
#include "core/device/device_model.h"
#include "core/lighting/light_sync.h"
#include "core/macro/macro_store.h"
#include "core/registry/registry.h"
#include "device_layer_start.h"
#include "sim/simulated_set.h"
#include "sim/virtual_controller.h"
#include "sim/virtual_host.h"
#include "sim/virtual_model_device.h"
#include "temp_folder.h"

namespace {

using namespace velkor;
using fuzz::Check;

constexpr std::size_t kOpBytes = 5;
constexpr std::uint32_t kBindMs = 2000;

struct World {
  World() {
    for (const ModelInfo& m : AllModels()) devices.push_back(set.Plug(m.code));
    host.Advance(kBindMs);
    for (const ModelInfo& m : AllModels()) Check(registry.ModelByCode(m.code)->IsAttached());
  }

  fuzz::TempFolder temp;
  const std::string root = temp.Path();
  sim::VirtualHost host;
  sim::VirtualController hid{host};
  std::unique_ptr<DeviceLayer> layer = fuzz::StartDeviceLayer(host, hid, root, false);
  DeviceEnvironment& env = layer->Env();
  ModelRegistry& registry = layer->Registry();
  sim::SimulatedSet set{hid};
  std::vector<std::shared_ptr<sim::VirtualModelDevice>> devices;  // by registry index
  fuzz::AnswerDamage damage{hid};
};

// What the program asks of a model.
void Request(World& w, TClassDevice& model, sim::VirtualModelDevice& device, std::uint8_t what,
             std::uint8_t arg) {
  switch (what % 10) {
    case 0:  // pulled out and plugged in again: bound anew
      w.hid.Unplug(device);
      w.host.Advance(10);
      w.hid.Plug(w.devices[static_cast<std::size_t>(model.Model().index)]);
      w.host.Advance(kBindMs);
      break;
    case 1:  // the window shows the model for a while
      model.OnWindowShow(true);
      w.host.Advance(4u * arg);
      model.OnWindowShow(false);
      break;
    case 2:
      model.SelectProfile(arg % 5);
      break;
    case 3:
      model.Apply(arg & 1);
      break;
    case 4:
      model.Revert(arg & 1);
      break;
    case 5:
      model.ResetProfile();
      break;
    case 6:
      model.SendHostStamp();
      break;
    case 7:
      model.RestartPoll();
      break;
    case 8: {
      LightSyncRecord record;
      record.Effect = arg % 5;
      record.Brightness = arg >> 4 & 7;
      model.ApplyLightSync(&record, arg & 8, arg & 16);
      w.host.Advance(50);
      model.ApplyLightSync(nullptr, false, false);
      break;
    }
    default:
      model.CheckPageIndex(arg % 4);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static World w;
  const ModelInfo& info = AllModels()[data[0] % kModelCount];
  TClassDevice& model = *w.registry.ModelByCode(info.code);
  sim::VirtualModelDevice& device = *w.devices[static_cast<std::size_t>(info.index)];
  Check(model.IsAttached());

  w.damage.Arm({});
  for (std::size_t at = 1; at + kOpBytes <= size;) {
    const std::uint8_t op = data[at], a = data[at + 1], b = data[at + 2], c = data[at + 3],
                       d = data[at + 4];
    at += kOpBytes;
    switch (op % 5) {
      case 0: {
        const std::size_t n = std::min<std::size_t>(b % 65, size - at);
        w.damage.SendRaw(device, static_cast<std::uint8_t>(a ^ info.reportId),
                         Bytes(data + at, data + at + n), 0);
        at += n;
        w.host.Advance(2);
        break;
      }
      case 1: {
        fuzz::AnswerDamage::Damage damage;
        damage.how = static_cast<fuzz::AnswerDamage::How>(
            c % static_cast<int>(fuzz::AnswerDamage::How::Count));
        damage.where = d;
        damage.value = a;
        w.damage.AddAfter(b, damage);
        break;
      }
      case 2:
        switch (a % 4) {
          case 0:
            device.SendStatusEvent();
            break;
          case 1:
            device.SendHostKeyEvent(b);
            break;
          case 2:
            device.SendSettingsChangedEvent();
            break;
          default:
            device.ChangeSettingsOnDevice(b, ByteView(&c, 1));
            break;
        }
        w.host.Advance(5);
        break;
      case 3:
        Request(w, model, device, a, b);
        break;
      default:
        w.host.Advance(4u * a);
        break;
    }
  }
  w.damage.Disarm();
  model.OnWindowShow(false);  // no preview polls left running into the next run
  w.host.Advance(100);

  // Every exchange has ended, and the model is bound again (a damaged
  // binding may need the next scan).
  Check(model.Busy == 0 && !w.env.update.running);
  if (!model.IsAttached()) {
    w.host.Advance(kBindMs);
    Check(model.IsAttached());
  }
  device.ClearFaults();
  return 0;
}
