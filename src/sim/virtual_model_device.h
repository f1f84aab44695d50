// The configuration interface of one model, simulated: the command report
// and its answers, the status and device events, the feature reports, and
// the device memory with its settings, colour and function blocks.
//
// Storing and previewing follow the device's two modes: between BeginStore
// and EndStore writes go to stored memory (EndStore takes them into use and
// drops any preview); between LiveBegin and LiveEnd a keyboard's settings
// writes (and at any time the live feature reports) only change what the
// device shows, until LiveDrop drops them. Memory reads always return
// stored memory.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/hid/protocol.h"
#include "core/models/model_info.h"
#include "sim/device_memory.h"
#include "sim/led_state.h"
#include "sim/loader_protocol.h"
#include "sim/virtual_device.h"

namespace velkor::sim {

class VirtualModelDevice : public VirtualDevice {
 public:
  // Fills a status answer or event (`answer[0]` is already the status code).
  using StatusBuilder = std::function<void(const VirtualModelDevice&, MutableByteView answer)>;

  struct CalibrationPlan {
    int steps = 5;  // progress events before the result
    std::uint32_t intervalMs = 20;
    std::uint8_t result =
        kCalibrationSucceeded;  // or kCalibrationSucceededAlso, kCalibrationFailed
  };

  struct CommandRecord {
    Command code{};
    std::uint16_t parameter = 0;
    std::uint8_t count = 0;
  };

  VirtualModelDevice(const ModelInfo& model, std::uint16_t vendorId, std::uint16_t productId,
                     std::uint16_t firmwareVersion, FactoryProvider factory = {},
                     std::string busLocation = "1-1");

  const ModelInfo& Model() const { return *model_; }

  // ---- Memory ----
  DeviceMemory& Memory() { return memory_; }
  const DeviceMemory& Memory() const { return memory_; }
  // Factory contents (what FactoryReset restores).
  Bytes FactoryImage() const;
  void ResetToFactory();
  // The settings block as the device shows it: a live preview if one is
  // up, else the stored block.
  Bytes ShownSettings() const;
  // Colour layer j (keyboards with lighting) as the device shows it.
  Bytes ShownLayer(int j) const;

  // ---- State seen from outside ----
  bool Storing() const { return storing_; }
  bool LiveSession() const { return live_session_; }
  bool LiveShown() const { return live_settings_.has_value() || HasLiveLayers(); }
  std::uint32_t Commits() const { return commits_; }
  // Memory writes that came outside a BeginStore .. EndStore bracket (and
  // outside a live session): a host that forgets to begin storing shows up
  // here.
  std::uint32_t UnframedWrites() const { return unframed_writes_; }
  std::optional<std::uint32_t> HostStamp() const { return host_stamp_; }
  bool Calibrating() const { return calibrating_; }
  const std::vector<CommandRecord>& CommandLog() const { return log_; }
  void ClearCommandLog() { log_.clear(); }

  // ---- Events the device sends by itself ----
  void SendStatusEvent();
  void SendHostKeyEvent(std::uint8_t keyCode);
  void SendSettingsChangedEvent();
  // The user changed settings on the device itself: stored settings bytes
  // at `offset` change (checksum kept valid); the device then sends a
  // status event with its current values, a keyboard also SettingsChanged.
  void ChangeSettingsOnDevice(std::size_t offset, ByteView bytes);

  // ---- Behaviour ----
  void SetStatusBuilder(StatusBuilder builder) { status_builder_ = std::move(builder); }
  void SetCalibrationPlan(CalibrationPlan plan) { calibration_ = plan; }
  // Transport B: how many acknowledge polls answer "busy" after a request.
  void SetMemoryBusyPolls(int polls) { busy_polls_ = polls; }
  // Function writes (WriteFunction) program like flash, which only clears bits;
  // on by default for models that erase pages before writing them.
  void SetFlashWrites(bool on) { flash_writes_ = on; }
  void SetIndicatorColours(const IndicatorColours& colours) { indicators_ = colours; }
  // Update kinds 3 and 4: loader traffic on the loader's feature reports.
  void SetLoaderProtocol(std::shared_ptr<LoaderProtocol> protocol) {
    loader_ = std::move(protocol);
  }

  // ---- Faults ----
  // The next `count` commands get no answer.
  void DropAnswers(int count) { drop_next_ = count; }
  // Commands with this code get no answer (`count` times; -1 = always).
  void DropAnswersTo(Command code, int count = -1);
  // The next `count` answers come `ms` later than they would.
  void DelayAnswers(std::uint32_t ms, int count = 1);
  void ClearFaults();
  // Breaks the stored checksum of a block; false when there is no such block.
  bool CorruptChecksum(BlockKind kind, int index = 0);

  // The default status content of a model.
  static void DefaultStatus(const ModelInfo& model, ByteView settings, MutableByteView answer);

 protected:
  void OnOutput(ByteView report) override;
  bool OnGetFeature(MutableByteView report) override;
  bool OnSetFeature(ByteView report) override;

 private:
  void HandleCommand(Command code, std::uint16_t parameter, std::uint8_t count, ByteView data);
  void WriteMemory(Command code, std::uint16_t address, ByteView data);
  void Answer(Bytes answer);
  void SendEvent(Bytes event, std::uint32_t delayMs = 0);
  Bytes StatusReport() const;
  void StartCalibrationRun();
  void DropLive();
  bool HasLiveLayers() const;
  bool IsLitKeyboard() const { return model_->isKeyboard() && model_->colourBlock.length != 0; }
  Bytes FeaturePayload(std::uint8_t id);
  bool TakeLiveFeature(std::uint8_t id, ByteView payload);
  void MemoryRequest(ByteView payload);
  void MemoryWriteB(ByteView payload);

  const ModelInfo* model_;
  FactoryProvider factory_;
  DeviceMemory memory_;
  LedGeometry geometry_;
  IndicatorColours indicators_{};
  StatusBuilder status_builder_;
  CalibrationPlan calibration_;
  std::shared_ptr<LoaderProtocol> loader_;

  bool storing_ = false;
  bool live_session_ = false;
  bool calibrating_ = false;
  bool flash_writes_ = false;
  bool layer_ack_ = false;
  std::uint32_t commits_ = 0;
  std::uint32_t unframed_writes_ = 0;
  std::optional<std::uint32_t> host_stamp_;
  std::optional<Bytes> live_settings_;
  std::array<std::optional<Bytes>, 4> live_layers_;
  std::vector<CommandRecord> log_;

  // Transport B.
  int busy_polls_ = 1;
  int busy_left_ = 0;
  Bytes read_reply_;

  // Faults.
  int drop_next_ = 0;
  std::optional<Command> drop_code_;
  int drop_code_count_ = 0;
  std::uint32_t delay_ms_ = 0;
  int delay_count_ = 0;
};

}  // namespace velkor::sim
