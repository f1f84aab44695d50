// The mouse family (and the wheel device on its skeleton): reading on
// binding, the write pass with the optional page erase, live settings sent
// as one feature report, status events carrying the report rate and the DPI
// level, and the calibration events.
#pragma once

#include <cstdint>
#include <functional>

#include "core/devices/device_model.h"

namespace velkor {

class TMouseModel : public TDeviceModel {
 public:
  static constexpr std::uint32_t kLiveSendMs = 200;
  static constexpr std::uint8_t kLiveReport = 32;
  static constexpr std::uint8_t kPreviewMark = 0x32;

  TMouseModel(DeviceEnvironment& env, const ModelInfo& model, UsbIdPair id);

  void OnAttached() override;
  void OnDetached() override;
  int ProfileChanged(int index) override;
  void Revert(bool keep) override;
  void Apply(bool makeActive) override;
  void ResetProfile() override;
  bool WriteAll(bool makeActive, bool force) override;
  int SlotOfButton(int button) const override;

  // Schedules the deferred live send of the current settings block.
  void ScheduleLiveSend() { live_timer_.Start(); }
  // Sends the current settings block live now: a preview of unapplied edits
  // (checksum bytes 0x32 0x32) or the stored values (0, 0).
  bool SendLive(bool preview);

  // Calibration progress and results (event 10, byte 1).
  std::function<void(std::uint8_t)> onCalibration;

 protected:
  // Where the status event carries the report-rate code and the DPI level,
  // and where the settings block keeps them.
  struct StatusLayout {
    std::size_t rateByte = 1, levelByte = 2;
    std::size_t rateOffset = 0, levelOffset = 1;
  };
  virtual StatusLayout Status() const { return {}; }
  void OnStatusEvent(ByteView data) override;
  void OnDeviceEvent(std::uint8_t code, ByteView data) override;
  virtual void RefreshLedPreview() {}

  HostTimer live_timer_;
};

}  // namespace velkor
