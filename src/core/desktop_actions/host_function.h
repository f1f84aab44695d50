// Host functions: a device reports a button whose function runs on the
// computer (launch a program, type a text) with a one-byte code, either as
// the host-key event on its own interface or as a raw-input report of its
// vendor collection. The code is queued and carried out from the event
// loop, so that the device's report handling returns first.
//
// Code: bit 7 always set; bit 6 set types the button's text, clear launches
// its program; bits 0..5 the button slot. 0xF0..0xF3 (open driver and the
// profile switches) may arrive the same way and are the device's own
// business.
#pragma once

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "core/desktop_actions/host_actions.h"
#include "core/hid/host.h"
#include "core/models/device_ids.h"
#include "core/util/bytes.h"

namespace velkor {

class ModelRegistry;
class TClassDevice;
struct DeviceEnvironment;

namespace host_code {
inline constexpr std::uint8_t kNotification = 0x80;
inline constexpr std::uint8_t kTypeText = 0x40;
inline constexpr std::uint8_t kSlotMask = 0x3F;

constexpr bool IsNotification(std::uint8_t code) { return (code & kNotification) != 0; }
constexpr bool TypesText(std::uint8_t code) { return (code & kTypeText) != 0; }
constexpr int Slot(std::uint8_t code) { return code & kSlotMask; }
// Open driver, profile cycle, up and down.
constexpr bool IsDeviceFunction(std::uint8_t code) { return code >= 0xF0 && code <= 0xF3; }
}  // namespace host_code

// The vendor collection that carries host-function keys as raw input, and
// the one source it is accepted from.
struct RawInputSource {
  static constexpr std::uint16_t kUsagePage = 0xFFA5;
  static constexpr std::uint16_t kUsage = 0xC006;

  UsbIdPair id;
  std::uint8_t reportId = 6;
  std::uint8_t reportSize = 7;
};
// The source for a device table: the ids of the first model that sends its
// host keys as raw input (none: ids 0, which accept nothing).
RawInputSource RawInputSourceOf(const DeviceIds& ids);

// One raw-input delivery: the sending interface's ids and `reportCount`
// reports of `reportSize` bytes each.
struct RawInputPacket {
  UsbIdPair device;
  int reportCount = 0;
  int reportSize = 0;
  ByteView data;
};

// One 7-byte report: id, vendor (LE), product (LE), command byte, code.
struct RawHostKey {
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  std::uint8_t command = 0;
  std::uint8_t code = 0;
  bool operator==(const RawHostKey&) const = default;
};
// The host-key reports of a packet from `source`: reports with the source's
// id, non-zero ids and a notification code. Empty when the packet's sizes
// are off (no reports, a report size below 7 or 64 and above, or not the
// source's), it comes from another device, or its data is short of whole
// reports (only the whole ones count).
std::vector<RawHostKey> DecodeRawInput(const RawInputSource& source, const RawInputPacket& packet);

class HostFunctions {
 public:
  HostFunctions(ModelRegistry& registry, Host& host, ProgramLauncher& launcher, TextTyper& typer,
                RawInputSource rawSource = {});
  ~HostFunctions();
  HostFunctions(const HostFunctions&) = delete;
  HostFunctions& operator=(const HostFunctions&) = delete;

  // Takes the models' event-17 notices (replaces env.hostFunction).
  void Connect(DeviceEnvironment& env);

  // A raw-input delivery: every model that takes raw-input keys with the
  // report's command byte and ids gets the code posted; ignored until
  // `Initialised` and while the program ends.
  void RawInputData(const RawInputPacket& packet);

  // Queues the code for the model's registry index; false for a model the
  // registry does not hold.
  bool PostHostFunction(std::uint8_t code, const TClassDevice& model);
  void PostHostFunction(int modelIndex, std::uint8_t code);

  // Carries a code out now, in the model's active profile. Ignored for an
  // index the registry does not hold, a code without bit 7 and 0xF0..0xF3;
  // an empty path or text does nothing. True when the launcher or typer was
  // called.
  bool RunHostFunction(int modelIndex, std::uint8_t code);

  std::size_t Pending() const { return queue_.size(); }

  // Set once the program has started up.
  bool Initialised = false;

 private:
  void RunQueued();

  ModelRegistry& registry_;
  Host& host_;
  ProgramLauncher& launcher_;
  TextTyper& typer_;
  RawInputSource raw_source_;
  std::deque<std::pair<int, std::uint8_t>> queue_;
  Host::TimerId timer_ = 0;
  DeviceEnvironment* connected_ = nullptr;
};

}  // namespace velkor
