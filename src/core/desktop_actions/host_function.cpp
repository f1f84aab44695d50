#include "core/desktop_actions/host_function.h"

#include "core/assign/host_slot_text.h"
#include "core/device/device.h"
#include "core/registry/registry.h"

namespace velkor {

namespace {
constexpr int kMinReportSize = 7;
constexpr int kMaxReportSize = 63;
}  // namespace

RawInputSource RawInputSourceOf(const DeviceIds& ids) {
  RawInputSource source;
  for (const ModelInfo& model : AllModels()) {
    if (model.rawInputKeys) {
      source.id = ids.Of(model).id;
      break;
    }
  }
  return source;
}

std::vector<RawHostKey> DecodeRawInput(const RawInputSource& source, const RawInputPacket& packet) {
  std::vector<RawHostKey> keys;
  if (packet.reportCount <= 0 || packet.reportSize < kMinReportSize ||
      packet.reportSize > kMaxReportSize || packet.data.empty()) {
    return keys;
  }
  // The one accepted source: its report size and its device.
  if (packet.reportSize != source.reportSize || source.id.vendorId == 0 ||
      !(packet.device == source.id)) {
    return keys;
  }
  const auto size = static_cast<std::size_t>(packet.reportSize);
  const std::size_t whole = packet.data.size() / size;
  const std::size_t count = std::min(static_cast<std::size_t>(packet.reportCount), whole);
  for (std::size_t i = 0; i < count; ++i) {
    const ByteView report = packet.data.subspan(i * size, size);
    RawHostKey key;
    key.vendorId = *readU16le(report, 1);
    key.productId = *readU16le(report, 3);
    key.command = report[5];
    key.code = report[6];
    if (report[0] != source.reportId || key.vendorId == 0 || key.productId == 0 ||
        !host_code::IsNotification(key.code)) {
      continue;
    }
    keys.push_back(key);
  }
  return keys;
}

HostFunctions::HostFunctions(ModelRegistry& registry, Host& host, ProgramLauncher& launcher,
                             TextTyper& typer, RawInputSource rawSource)
    : registry_(registry),
      host_(host),
      launcher_(launcher),
      typer_(typer),
      raw_source_(rawSource) {}

HostFunctions::~HostFunctions() {
  if (timer_ != 0) host_.StopTimer(timer_);
  if (connected_) connected_->hostFunction = nullptr;
}

void HostFunctions::Connect(DeviceEnvironment& env) {
  env.hostFunction = [this](int modelIndex, std::uint8_t code) {
    PostHostFunction(modelIndex, code);
  };
  connected_ = &env;
}

void HostFunctions::RawInputData(const RawInputPacket& packet) {
  if (!Initialised || host_.Terminating()) return;
  for (const RawHostKey& key : DecodeRawInput(raw_source_, packet)) {
    // Every model that claims the report posts; more than one may.
    for (int i = 0; i < registry_.ModelCount(); ++i) {
      const TClassDevice* model = registry_.ModelAt(i);
      if (model && model->UsesRawInputKeys() && model->RawInputKeyCommand() == key.command &&
          model->MatchesIds(key.vendorId, key.productId)) {
        PostHostFunction(i, key.code);
      }
    }
  }
}

bool HostFunctions::PostHostFunction(std::uint8_t code, const TClassDevice& model) {
  for (int i = 0; i < registry_.ModelCount(); ++i) {
    if (registry_.ModelAt(i) == &model) {
      PostHostFunction(i, code);
      return true;
    }
  }
  return false;
}

void HostFunctions::PostHostFunction(int modelIndex, std::uint8_t code) {
  queue_.emplace_back(modelIndex, code);
  if (timer_ == 0) timer_ = host_.StartTimer(0, false, [this] { RunQueued(); });
}

void HostFunctions::RunQueued() {
  timer_ = 0;
  while (!queue_.empty()) {
    const auto [index, code] = queue_.front();
    queue_.pop_front();
    RunHostFunction(index, code);
  }
}

bool HostFunctions::RunHostFunction(int modelIndex, std::uint8_t code) {
  if (modelIndex < 0 || modelIndex >= registry_.ModelCount()) return false;
  if (!host_code::IsNotification(code) || host_code::IsDeviceFunction(code)) return false;
  TClassDevice* model = registry_.ModelAt(modelIndex);
  if (!model) return false;
  const int slot = host_code::Slot(code);
  if (host_code::TypesText(code)) {
    const WideText text = SlotText(model->ButtonText(slot, model->ActiveProfile).text);
    if (text.empty()) return false;
    typer_.Type(text);
    return true;
  }
  const WideText path = SlotText(model->ButtonLaunchPath(slot, model->ActiveProfile).text);
  if (path.empty()) return false;
  launcher_.Launch(path);
  return true;
}

}  // namespace velkor
