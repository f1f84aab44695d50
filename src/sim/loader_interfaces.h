// The interfaces a simulated device shows for its firmware update:
//   kind 1  the boot interface beside its normal interfaces (64-byte
//           output requests, input answers, 8-byte unlock feature reports);
//   kind 2  the separate programming device it restarts into (37-byte
//           requests, 36-byte answers);
//   kinds 3, 4  the flash programmer behind feature reports 5 and 6 of its
//           normal interface and of the loader interface it waits in.
// All of them drive the device's FirmwareSide.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/update/loader_feature.h"
#include "core/update/loader_kind1.h"
#include "sim/loader_engine.h"
#include "sim/loader_protocol.h"
#include "sim/virtual_device.h"

namespace velkor::sim {

// How long a held kind 1 answer waits for further reports before the
// device sends it anyway.
inline constexpr std::uint32_t kBootLagFallbackMs = 20;

class VirtualBootInterface : public VirtualDevice {
 public:
  // `app`: the normal interface's identity (ids, version, bus location).
  VirtualBootInterface(std::shared_ptr<FirmwareSide> side, const HidInfo& app);

 protected:
  void OnOutput(ByteView report) override;
  bool OnSetFeature(ByteView report) override;

 private:
  using Answer = std::array<std::uint8_t, kBootPacketSize>;

  void Send(const Answer& answer);
  void Flush();

  std::shared_ptr<FirmwareSide> side_;
  std::optional<Answer> held_;
  int held_for_ = 0;
  std::uint64_t held_serial_ = 0;
  // Timers hold it weakly: they do nothing once the interface is gone.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

class VirtualIspDevice : public VirtualDevice {
 public:
  VirtualIspDevice(std::shared_ptr<FirmwareSide> side, std::string busLocation);

 protected:
  void OnOutput(ByteView report) override;

 private:
  std::shared_ptr<FirmwareSide> side_;
  bool enabled_ = false;
  std::uint16_t parameter_ = 0;
  std::uint16_t offset_ = 0;
};

class FeatureLoaderProgrammer : public LoaderProtocol {
 public:
  explicit FeatureLoaderProgrammer(std::shared_ptr<FirmwareSide> side);
  bool OnSetFeature(ByteView report) override;
  bool OnGetFeature(MutableByteView report) override;

 private:
  std::shared_ptr<FirmwareSide> side_;
  std::optional<std::array<std::uint8_t, kBlockPacketSize>> answer_;
};

}  // namespace velkor::sim
