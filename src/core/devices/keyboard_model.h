// The keyboard family: reading with the LED geometry, the nested write pass
// around the begin/end storing commands, live lighting uploads with a dirty
// mask, dropping live changes, the factory reset command and the re-read
// after the keyboard changed its own settings.
#pragma once

#include <array>
#include <cstdint>

#include "core/devices/device_model.h"

namespace velkor {

struct LedGeometry {
  bool valid = false;
  std::uint8_t rows = 0, columns = 0, mapRows = 0, mapColumns = 0;
  std::array<std::uint8_t, 256> keyMap{};  // per key position: LED code + 1, 0 = none
  Bytes map18;
  Bytes colours;  // last colours read (feature 19)
};

class TKeyboardModel : public TDeviceModel {
 public:
  static constexpr std::uint32_t kLiveUploadMs = 100;
  static constexpr std::uint32_t kDeviceChangeMs = 200;
  static constexpr std::uint32_t kLedPreviewMs = 50;
  static constexpr std::size_t kStatusBytes = 56;

  // Dirty mask bits of the live upload.
  static constexpr std::uint8_t kDirtySettings = 1;
  static constexpr std::uint8_t DirtyLayer(int j) { return static_cast<std::uint8_t>(2u << j); }

  TKeyboardModel(DeviceEnvironment& env, const ModelInfo& model, UsbIdPair id);

  std::uint8_t SuppressProfileWrite = 0;

  void OnAttached() override;
  void OnDetached() override;
  int ProfileChanged(int index) override;
  void Revert(bool keep) override;
  void Apply(bool makeActive) override;
  void ResetProfile() override;
  bool WriteAll(bool makeActive, bool force) override;

  // Marks blocks dirty and (re)starts the deferred live upload.
  void MarkDirty(std::uint8_t mask);
  // Runs the live upload now.
  void LiveUpdate();
  void RevertLive(bool noRead);
  void FactoryReset();

  const LedGeometry& Geometry() const { return geometry_; }
  std::uint8_t DirtyMask() const { return dirty_; }
  bool LiveChangesSent() const { return live_changes_; }

 protected:
  void OnStatusEvent(ByteView data) override;
  void OnDeviceEvent(std::uint8_t code, ByteView data) override;
  bool ReadGeometry();
  // Reads, then adopts the device or writes the host's profile.
  void ReadAdoptOrWrite();
  virtual void RefreshLedPreview() {}

  LedGeometry geometry_;
  std::uint8_t dirty_ = 0;
  bool live_changes_ = false;
  bool changed_during_write_ = false;
  int write_nesting_ = 0;
  HostTimer live_timer_;
  HostTimer change_timer_;
};

}  // namespace velkor
