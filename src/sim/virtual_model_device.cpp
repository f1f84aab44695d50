/*
 * Simulates one model's configuration interface. Output reports are parsed into commands, logged
 * and applied to a DeviceMemory image. Answers go back as input reports through a fault stage that
 * can drop or delay them. Across commands the device keeps state: the BeginStore/EndStore flag,
 * the live-session flag, and live settings and layers that overlay stored memory in what the
 * device shows. Status answers and status events are built from the shown settings unless a
 * StatusBuilder is set.
 */
#include "sim/virtual_model_device.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/device/model_defaults.h"
#include "core/mouse/mouse_layout.h"

namespace velkor::sim {

namespace {

// The command log stops growing at 65536 entries; later commands are still handled but not
// recorded.
constexpr std::size_t kLogLimit = 1u << 16;
// The byte carried by each calibration progress event before the final result event.
constexpr std::uint8_t kCalibrationStep = 1;

// The payload length of the live feature report: one colour layer for keyboards, the whole
// settings block for mice.
std::uint16_t LiveFeatureLength(const ModelInfo& model) {
  return model.isKeyboard() ? model.colourLayer : model.settingsBlock.length;
}

HidInfo ModelInfoToHid(const ModelInfo& model, std::uint16_t vendorId, std::uint16_t productId,
                       std::uint16_t version, std::string busLocation) {
  HidInfo info;
  info.vendorId = vendorId;
  info.productId = productId;
  info.version = version;
  // An empty display name falls back to "Velkor " plus the model code.
  info.product = Utf16FromUtf8(model.displayName.empty() ? "Velkor " + std::string(model.code)
                                                         : std::string(model.displayName));
  info.usagePage = info.usage = model.usagePage;
  // Input and output reports share one length and the model's single report id.
  info.inputLength = info.outputLength = kReportLength;
  info.inputIds = info.outputIds = {model.reportId};

  // Feature reports the protocol uses with this model, with their lengths
  // (without the id); the interface declares the longest.
  std::vector<std::pair<std::uint8_t, std::size_t>> features;
  if (model.isKeyboard()) features.emplace_back(feature::kFastSettings, model.settingsBlock.length);
  // Only keyboards with a colour block get the lighting reports and the kLiveLayers live layer
  // reports.
  if (model.isKeyboard() && model.colourBlock.length != 0) {
    const LedGeometry g = KeyboardLedGeometry(model);
    features.emplace_back(feature::kLedGeometry, feature::kLedGeometryLength);
    features.emplace_back(feature::kLedMap, feature::kLedMapLength);
    // The second map holds one byte per map cell, for example 6 rows by 22 columns gives 132
    // bytes.
    features.emplace_back(feature::kSecondMap, std::size_t{g.mapRows} * g.mapColumns);
    // Three colour bytes per LED, followed by the indicator colours.
    features.emplace_back(feature::kLedColours, g.Leds() * 3 + feature::kIndicatorColourBytes);
    features.emplace_back(feature::kFastColours, model.colourBlock.length);
    features.emplace_back(feature::kLayerAck, 1);
    for (int j = 0; j < feature::kLiveLayers; ++j) {
      features.emplace_back(feature::LiveLayer(j), model.colourLayer);
    }
  }
  if (!model.isKeyboard()) {
    features.emplace_back(feature::kLive, LiveFeatureLength(model));
    if (model.lighting) features.emplace_back(feature::kLedColours, kMouseLedZones * 3);
  }
  // A zero host-stamp id means the model has no stamp report.
  if (model.hostStampId != 0) features.emplace_back(model.hostStampId, 4);
  if (model.transport == Transport::B) {
    features.emplace_back(feature::kMemoryAck, 1);
    features.emplace_back(feature::kMemoryRequest, kMemoryHeader);
    features.emplace_back(feature::kMemoryData, kMemoryHeader + kFeatureMemoryPiece);
  }
  if (UsesFeatureLoader(model.loaderKind())) {
    // The list holds lengths without the id byte, so the loader reports enter as
    // kLoaderFeatureLength - 1.
    features.emplace_back(kLoaderBlockReport, kLoaderFeatureLength - 1);
    features.emplace_back(kLoaderShortReport, kLoaderFeatureLength - 1);
  }
  std::size_t longest = 0;
  for (const auto& [id, length] : features) {
    info.featureIds.push_back(id);
    longest = std::max(longest, length);
  }
  // The declared length adds the id byte back: a longest payload of 64 gives 65. It is 0 only when
  // every listed length is 0.
  info.featureLength = longest ? static_cast<std::uint16_t>(longest + 1) : 0;
  info.path = "sim:" + std::string(model.code) + ":" + busLocation;
  info.busLocation = std::move(busLocation);
  return info;
}

}  // namespace

// Flash-style function writes default to on for models that erase before writing; SetFlashWrites
// can change this later.
VirtualModelDevice::VirtualModelDevice(const ModelInfo& model, std::uint16_t vendorId,
                                       std::uint16_t productId, std::uint16_t firmwareVersion,
                                       FactoryProvider factory, std::string busLocation)
    : VirtualDevice(
          ModelInfoToHid(model, vendorId, productId, firmwareVersion, std::move(busLocation))),
      model_(&model),
      factory_(std::move(factory)),
      memory_(model),
      geometry_(KeyboardLedGeometry(model)),
      flash_writes_(model.eraseBeforeWrite) {
  SetString(1, u"Velkor");
  SetString(2, Info().product);
  // String 3 is "SIM-" plus the model code, so each simulated model gets a distinct string there.
  SetString(3, u"SIM-" + Utf16FromUtf8(model.code));
  // This runs last, once memory_ is built for the model, so a new device starts with factory
  // contents and no preview.
  ResetToFactory();
}

// ---- Memory ----

Bytes VirtualModelDevice::FactoryImage() const {
  if (factory_) {
    Bytes image = factory_(*model_);
    // A provider's image is used only when its size matches the model's memory image; otherwise
    // the model defaults apply.
    if (image.size() == MemoryImageSize(*model_)) return image;
  }
  // A new device holds the model's defaults, as a new profile does.
  return DefaultDeviceMemory(*model_);
}

void VirtualModelDevice::ResetToFactory() {
  // DropLive follows the load, so no earlier preview hides the restored memory.
  memory_.LoadImage(FactoryImage());
  DropLive();
}

Bytes VirtualModelDevice::ShownSettings() const {
  if (live_settings_) return *live_settings_;
  const ByteView stored = memory_.BlockBytes(model_->settingsBlock);
  return Bytes(stored.begin(), stored.end());
}

Bytes VirtualModelDevice::ShownLayer(int j) const {
  // Only layers 0 to 3 exist, and none for models without a colour block; both cases give an empty
  // result.
  if (j < 0 || j > 3 || model_->colourBlock.length == 0) return {};
  if (live_layers_[static_cast<std::size_t>(j)]) return *live_layers_[static_cast<std::size_t>(j)];
  const std::size_t layer = model_->colourLayer;
  // Layer j starts j layer lengths into the colour block. With a block at 0x400 and 128-byte
  // layers, layer 2 reads from 0x500.
  return memory_.Read(model_->colourBlock.address + static_cast<std::uint32_t>(j * layer), layer);
}

bool VirtualModelDevice::HasLiveLayers() const {
  return std::any_of(live_layers_.begin(), live_layers_.end(),
                     [](const auto& layer) { return layer.has_value(); });
}

void VirtualModelDevice::DropLive() {
  live_settings_.reset();
  for (auto& layer : live_layers_) layer.reset();
  // Dropping the preview also ends any live session.
  live_session_ = false;
}

// ---- Commands ----

void VirtualModelDevice::OnOutput(ByteView report) {
  // A device ignores reports it does not understand; the host then times out.
  if (report.size() < kCommandHeader || report[0] != model_->reportId) return;
  // Header layout: byte 0 report id, byte 1 command, bytes 2 and 3 a little-endian parameter, byte
  // 4 a count, then the data.
  const auto code = static_cast<Command>(report[1]);
  const std::uint16_t parameter = *readU16le(report, 2);
  const std::uint8_t count = report[4];
  // The data is clipped to the count and to what the report carries. A count of 40 with 30 bytes
  // after the header gives 30 bytes.
  const ByteView data =
      report.subspan(kCommandHeader, std::min<std::size_t>(count, report.size() - kCommandHeader));
  // Logging comes before handling, so commands whose answers are later dropped still appear in the
  // log.
  if (log_.size() < kLogLimit) log_.push_back(CommandRecord{code, parameter, count});
  HandleCommand(code, parameter, count, data);
}

void VirtualModelDevice::HandleCommand(Command code, std::uint16_t parameter, std::uint8_t count,
                                       ByteView data) {
  // The default answer echoes the command code in byte 0 with zeros after it; commands without a
  // case get exactly this.
  Bytes answer(kAnswerLength, 0);
  answer[0] = CodeOf(code);
  switch (code) {
    case Command::Status:
      // Status replaces the whole answer with the status report.
      answer = StatusReport();
      break;
    case Command::BeginStore:
      storing_ = true;
      break;
    case Command::ReadMemory: {
      // The count travels in the header although no data follows it.
      const Bytes bytes =
          memory_.Read(parameter, std::min<std::size_t>(count, kCommandMemoryPiece));
      writeU16le(answer, 1, parameter);
      answer[3] = static_cast<std::uint8_t>(bytes.size());
      std::copy(bytes.begin(), bytes.end(), answer.begin() + kMemoryHeader);
      break;
    }
    case Command::WriteFunction:
    case Command::WriteSettings:
      WriteMemory(code, parameter, data);
      writeU16le(answer, 1, parameter);
      // The echoed length is the clipped data length, not the header count.
      answer[3] = static_cast<std::uint8_t>(data.size());
      break;
    case Command::ErasePage:
      memory_.Erase(parameter, kErasePage);
      writeU16le(answer, 1, parameter);
      break;
    case Command::EndStore:
      storing_ = false;
      // Commits count every EndStore, including one without a preceding BeginStore.
      ++commits_;
      DropLive();  // the stored settings take over
      break;
    case Command::StartCalibration:
    // Both commands set the calibrating flag, but only StartCalibration schedules progress events,
    // after its answer below.
    case Command::EnterCalibration:
      calibrating_ = true;
      break;
    case Command::LeaveCalibration:
      calibrating_ = false;
      break;
    case Command::LiveBegin:
      live_session_ = true;
      break;
    case Command::LiveEnd:
      live_session_ = false;
      break;
    case Command::LiveDrop:
      DropLive();
      break;
    case Command::FactoryReset:
      ResetToFactory();
      break;
    default:
      break;
  }
  Answer(std::move(answer));
  // The answer is sent first, so the host sees the acknowledgement before any calibration event.
  if (code == Command::StartCalibration) StartCalibrationRun();
}

void VirtualModelDevice::WriteMemory(Command code, std::uint16_t address, ByteView data) {
  const MemoryBlock& settings = model_->settingsBlock;
  // Only WriteSettings is diverted during a live session; WriteFunction still goes to stored
  // memory.
  if (live_session_ && code == Command::WriteSettings) {
    // A preview: only what the device shows changes.
    if (address < settings.address || address >= settings.address + settings.length) return;
    // The first preview write copies the shown settings, so untouched bytes keep their stored
    // values.
    if (!live_settings_) live_settings_ = ShownSettings();
    const std::size_t offset = address - settings.address;
    // Writes are clipped at the block's end. Offset 10 in a 16-byte block with 8 data bytes copies
    // 6.
    const std::size_t n = std::min(data.size(), live_settings_->size() - offset);
    std::copy_n(data.begin(), n, live_settings_->begin() + static_cast<std::ptrdiff_t>(offset));
    return;
  }
  // Preview writes return earlier and so never count as unframed.
  if (!storing_) ++unframed_writes_;
  // Flash semantics apply only to WriteFunction, and only while flash writes are on.
  memory_.Write(address, data, flash_writes_ && code == Command::WriteFunction);
}

void VirtualModelDevice::Answer(Bytes answer) {
  const std::uint8_t code = answer[0];
  // Faults apply in order: blanket drops, then drops by code, then delays. Dropped answers use up
  // no delay.
  if (drop_next_ > 0) {
    --drop_next_;
    return;
  }
  // A negative count drops answers for that code forever, since it is never decremented; a count
  // of 0 turns the drop off.
  if (drop_code_ && CodeOf(*drop_code_) == code && drop_code_count_ != 0) {
    if (drop_code_count_ > 0) --drop_code_count_;
    return;
  }
  std::uint32_t delay = 0;
  if (delay_count_ > 0) {
    --delay_count_;
    delay = delay_ms_;
  }
  SendInput(model_->reportId, answer, delay);
}

// Events the device sends by itself bypass the fault stage.
void VirtualModelDevice::SendEvent(Bytes event, std::uint32_t delayMs) {
  SendInput(model_->reportId, event, delayMs);
}

Bytes VirtualModelDevice::StatusReport() const {
  Bytes report(kAnswerLength, 0);
  report[0] = CodeOf(DeviceEvent::Status);
  if (status_builder_) {
    status_builder_(*this, report);
  } else {
    DefaultStatus(*model_, ShownSettings(), report);
  }
  // Byte 0 is set again after the builder runs, so a builder cannot change the status code.
  report[0] = CodeOf(DeviceEvent::Status);
  return report;
}

void VirtualModelDevice::DefaultStatus(const ModelInfo& model, ByteView settings,
                                       MutableByteView answer) {
  // Offsets past the end of the settings read as 0.
  const auto at = [&](std::size_t offset) { return readU8(settings, offset).value_or(0); };
  if (model.isKeyboard()) {
    // The head of the settings block, without the checksum of a short block.
    const std::size_t payload = settings.size() >= 2 ? settings.size() - 2 : 0;
    const std::size_t n = std::min({kKeyboardStatusBytes, payload, answer.size() - 1});
    std::copy_n(settings.begin(), n, answer.begin() + 1);
    return;
  }
  // A mouse reports the values its status table lists, where it lists them.
  const MouseTables* tables = model.mouseTables();
  // A mouse without tables reports only the status code.
  if (!tables) return;
  for (const StatusField& f : tables->status) {
    const std::size_t offset = OffsetOf(tables->settings, f.value);
    // Status fields with no offset in the settings table stay zero.
    if (offset != kNoField) writeU8(answer, f.eventByte, at(offset));
  }
}

// ---- Events ----

void VirtualModelDevice::SendStatusEvent() { SendEvent(StatusReport()); }

void VirtualModelDevice::SendHostKeyEvent(std::uint8_t keyCode) {
  Bytes event(kAnswerLength, 0);
  event[0] = CodeOf(DeviceEvent::HostKey);
  event[1] = keyCode;
  SendEvent(std::move(event));
}

void VirtualModelDevice::SendSettingsChangedEvent() {
  Bytes event(kAnswerLength, 0);
  event[0] = CodeOf(DeviceEvent::SettingsChanged);
  SendEvent(std::move(event));
}

void VirtualModelDevice::ChangeSettingsOnDevice(std::size_t offset, ByteView bytes) {
  const MemoryBlock& block = model_->settingsBlock;
  // The last two bytes of the block are out of reach, and an offset at or past them is ignored.
  if (block.length < 2 || offset >= block.length - 2u) return;
  const std::size_t n = std::min<std::size_t>(bytes.size(), block.length - 2u - offset);
  memory_.Write(block.address + static_cast<std::uint32_t>(offset), bytes.first(n));
  // Sealing after the write keeps the block's checksum matching its new bytes.
  memory_.Seal(block);
  if (model_->isKeyboard()) {
    // A keyboard reports what it shows now (status event), then tells the
    // host that its stored settings changed.
    SendStatusEvent();
    SendSettingsChangedEvent();
    return;
  }
  // A mouse changes what it shows too (a preview included) and tells the
  // host with a status event carrying its current values.
  if (live_settings_)
    std::copy_n(bytes.begin(), n, live_settings_->begin() + static_cast<long>(offset));
  SendStatusEvent();
}

void VirtualModelDevice::StartCalibrationRun() {
  // Negative step counts act as 0, which sends only the result event.
  const int steps = std::max(0, calibration_.steps);
  // This sends steps + 1 events, event i due interval × (i + 1) later. The defaults of 5 steps at
  // 20 ms give progress at 20 to 100 ms and the result at 120 ms.
  for (int i = 0; i <= steps; ++i) {
    Bytes event(kAnswerLength, 0);
    event[0] = CodeOf(DeviceEvent::Calibration);
    event[1] = i < steps ? kCalibrationStep : calibration_.result;
    SendEvent(std::move(event), calibration_.intervalMs * static_cast<std::uint32_t>(i + 1));
  }
}

// ---- Faults ----

void VirtualModelDevice::DropAnswersTo(Command code, int count) {
  // A new call replaces any earlier code and count.
  drop_code_ = code;
  drop_code_count_ = count;
}

void VirtualModelDevice::DelayAnswers(std::uint32_t ms, int count) {
  delay_ms_ = ms;
  delay_count_ = count;
}

void VirtualModelDevice::ClearFaults() {
  drop_next_ = 0;
  drop_code_.reset();
  drop_code_count_ = 0;
  delay_ms_ = 0;
  delay_count_ = 0;
  // Clearing faults also calls the base class's transfer fault setters with 0.
  UnplugAtTransfer(0);
  LoseAnswerAtTransfer(0);
}

bool VirtualModelDevice::CorruptChecksum(BlockKind kind, int index) {
  const std::optional<MemoryBlock> block = memory_.Block(kind, index);
  if (!block || block->length < 2) return false;
  // The checksum is taken as the block's last two bytes.
  const std::uint32_t at = block->address + block->length - 2u;
  const Bytes sum = memory_.Read(at, 2);
  // XOR with a nonzero mask always changes the first byte; the second byte is kept.
  const Bytes broken = {static_cast<std::uint8_t>(sum[0] ^ 0x5A), sum[1]};
  memory_.Write(at, broken);
  return true;
}

}  // namespace velkor::sim
