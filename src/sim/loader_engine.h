// The device side of a firmware update, shared by the simulated loaders:
// the 64 KB flash (erase sets 0xFF, programming can only clear bits), the
// faults a test can ask for, a log of what the loader was asked to do, and
// the command engine of the loaders of kinds 1, 3 and 4 (unlock, initialise,
// erase, write, read and compare, restart).
//
// The simulator reads the application header with its own code, not the
// program's checks, so that a mistake in those cannot hide itself here.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/models/device_ids.h"
#include "core/models/model_info.h"
#include "core/util/bytes.h"

namespace velkor::sim {

class SimFlash {
 public:
  static constexpr std::size_t kSize = 0x10000;

  SimFlash() : bytes_(kSize, 0xFF) {}
  ByteView View() const { return bytes_; }
  std::uint8_t At(std::uint32_t address) const { return address < kSize ? bytes_[address] : 0xFF; }
  Bytes Read(std::uint32_t address, std::size_t count) const;
  // Copies up to `out.size()` bytes from `address` into `out`; how many.
  std::size_t ReadInto(std::uint32_t address, MutableByteView out) const;
  void Erase(std::uint32_t address, std::size_t count);
  // Programs like NOR flash: a byte becomes old AND new.
  void Program(std::uint32_t address, ByteView data);
  // Sets bytes as they are (a factory image, a test's set-up).
  void Load(std::uint32_t address, ByteView data);

 private:
  Bytes bytes_;
};

// Counters: 0 = off, n > 0 = the next n times, -1 = every time.
// Positions ("At"): 0 = off, n > 0 = once, at the n-th such request from
// now (1 = the next).
struct LoaderFaults {
  int silent = 0;            // requests the loader does not answer
  int silentAt = 0;          // position among all requests
  int wrongEcho = 0;         // kind 1: write answers that echo a changed byte
  int verifyMismatch = 0;    // read answers that report other bytes (kinds 1, 3, 4: status 3)
  int verifyMismatchAt = 0;  // position among read requests
  // Read answers with other bytes that look right: status 0 (kinds 1, 3,
  // 4), or the same sum (kind 2).
  int lyingReads = 0;
  int unplugAtWrite = 0;      // position among write requests: that one pulls the plug
  bool neverReturn = false;   // after a restart the device stays away
  int answerLag = 0;          // kind 1: an answer waits for this many further reports
  bool refuseUnlock = false;  // the opening unlock report is refused
  int badAnswerChecksum = 0;  // kinds 1, 3, 4: answers whose checksum is wrong
};

// Takes one from a fault counter; true when the fault applies now.
bool TakeFault(int& counter);
// Counts a fault position down; true when this request is the one.
bool TakeFaultAt(int& position);

struct LoggedRequest {
  std::uint8_t command = 0;
  std::uint8_t flag = 0;  // byte 2: kind 2's setting, 50 in a restart
  std::uint16_t address = 0;
  std::uint8_t length = 0;
  Bytes data;
};

struct LoaderLog {
  static constexpr std::size_t kLimit = 1u << 16;
  std::vector<LoggedRequest> requests;  // kinds 1, 3, 4 (padding not included)
  std::uint32_t unlockReports = 0;
  std::uint32_t padding = 0;
  std::uint32_t badChecksums = 0;
  std::uint32_t restarts = 0;
  std::uint32_t switches = 0;  // kind 2: string requests that sent the device to its loader

  std::size_t Count(std::uint8_t command) const;
  // Empties the log and keeps the room it had for requests.
  void Clear() {
    requests.clear();
    unlockReports = padding = badChecksums = restarts = switches = 0;
  }
  void Add(LoggedRequest request) {
    if (requests.size() < kLimit) requests.push_back(std::move(request));
  }
};

// What the application in flash says about itself.
struct AppImage {
  bool runs = false;                     // the device can start it
  std::optional<std::uint16_t> version;  // its version tag, when it has one
};
AppImage ReadAppImage(const ModelInfo& model, const SimFlash& flash);

// Where the simulated kind 2 firmware keeps its version tag (its loader
// checks nothing, so the simulator's own images carry one here).
inline constexpr std::uint16_t kSimKind2TagAt = 0xC010;

struct LoaderRequest {
  std::uint8_t command = 0;
  std::uint8_t flag = 0;  // byte 2 (50 in a restart)
  std::uint16_t address = 0;
  std::uint8_t length = 0;
  ByteView data;  // `length` bytes, or fewer when the packet is short
  bool checksumOk = true;
};

struct LoaderReply {
  // The most a request carries (its length is one byte).
  static constexpr std::size_t kMaxData = 255;

  bool answer = true;  // false: nothing comes back
  std::uint8_t status = 0;
  // Echoed or read bytes (`length` of the request), kept in place: every
  // request of a transfer makes a reply.
  std::array<std::uint8_t, kMaxData> bytes{};
  std::size_t size = 0;
  bool restart = false;  // the device leaves the loader
  bool unplug = false;   // the device is gone (fault)

  ByteView Data() const { return ByteView(bytes).first(size); }
};

class LoaderEngine {
 public:
  // `kind` 1, 3 or 4; the unlock code is taken from `ids`.
  LoaderEngine(const ModelInfo& model, const DeviceIds& ids, SimFlash& flash, LoaderFaults& faults,
               LoaderLog& log);

  // One 7-byte unlock payload; false refuses the report.
  bool Unlock(ByteView payload);
  LoaderReply Handle(const LoaderRequest& request);
  // A restart (or a fresh plug) forgets the unlock and the initialisation.
  void Reset();

  bool Unlocked() const { return unlocked_; }
  bool Initialised() const { return initialised_; }

 private:
  bool InArea(std::uint32_t address, std::size_t count) const;
  LoaderReply Erase(const LoaderRequest& request);

  const ModelInfo& model_;
  UnlockCode code_{};
  SimFlash& flash_;
  LoaderFaults& faults_;
  LoaderLog& log_;
  std::uint16_t area_first_ = 0;
  std::uint16_t area_last_ = 0;
  bool armed_ = false;
  std::size_t unlock_index_ = 0;
  bool unlocked_ = false;
  bool initialised_ = false;
};

// The firmware side of one simulated device, shared by every interface it
// shows (normal, boot, programming or loader interface) through its
// restarts: interfaces keep it alive, so none can outlive its flash.
struct FirmwareSide {
  FirmwareSide(const ModelInfo& m, const DeviceIds& deviceIds)
      : model(m), ids(deviceIds), engine(model, ids, flash, faults, log) {}
  FirmwareSide(const FirmwareSide&) = delete;
  FirmwareSide& operator=(const FirmwareSide&) = delete;

  const ModelInfo& model;
  const DeviceIds ids;
  SimFlash flash;
  LoaderFaults faults;
  LoaderLog log;
  LoaderEngine engine;
  // Set by the device the side belongs to.
  std::function<void()> restart;                 // leave the loader, come back
  std::function<void()> pullPlug;                // gone at once
  std::function<void(int index)> stringRequest;  // kind 2's switch
};

// Low 8 bits of the sum of `bytes`: the packets' checksum.
std::uint8_t PacketSum(ByteView bytes);

}  // namespace velkor::sim
