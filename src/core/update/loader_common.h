// What every loader transfer works with, and the steps the four update
// kinds share: the attempt loop, progress in 1 KB marks, and the wait for a
// restarted device to come back.
//
// A transfer runs on the UI thread inside the update flow. It waits by
// processing events, so answers, hot-plug scans and timers run inside its
// waits; after every wait it looks at the devices again instead of trusting
// a pointer it read before (an unplugged loader device is checked in, and
// its object freed, by the scan that runs inside the wait).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/device/device.h"
#include "core/firmware/firmware_image.h"
#include "core/firmware/image_check.h"
#include "core/models/device_ids.h"
#include "core/update/update_hooks.h"

namespace velkor {

// Commands and statuses of the loaders of kinds 1, 3 and 4.
enum LoaderCommand : std::uint8_t {
  kLoaderInitialise = 0x80,
  kLoaderErase = 0x81,
  kLoaderWrite = 0x82,
  kLoaderRead = 0x83,  // read and compare
  kLoaderRestart = 0x84,
  kLoaderPadding = 0xFF,  // kind 1 only, never answered
};
enum LoaderStatus : int {
  kLoaderOk = 0,
  kLoaderBadChecksum = 1,
  kLoaderInitFailed = 2,
  kLoaderMismatch = 3,
  kLoaderProtectedArea = 4,
  kLoaderUnknownCommand = 255,
};
// Byte 2 of every restart request.
inline constexpr std::uint8_t kRestartMagic = 50;

// Times and counts the loaders are driven with.
inline constexpr std::uint32_t kLoaderAnswerTimeoutMs = 3000;  // kinds 1 and 2
inline constexpr std::uint32_t kKind1ReturnWaitMs = 30000;     // each of the two waits
inline constexpr std::uint32_t kFeatureReturnWaitMs = 60000;   // kinds 3 and 4, each wait
// Kind 2: for the programming device to appear after the switch, to go
// away after leaving, and for the device to come back. No wait is endless:
// a device that never shows up must not hold the program in an update.
inline constexpr std::uint32_t kIspWaitMs = 60000;
inline constexpr int kMaxAttempts = 5;
inline constexpr int kRestartTries = 5;
inline constexpr std::uint32_t kRestartPauseMs = 10;
inline constexpr std::uint32_t kProgressMark = 1024;

// The loader devices the update holds besides the models' own interfaces:
// kind 1's boot interface and kind 2's programming device. Each stays
// checked out until its transfer ends or, once unplugged, until the next
// hot-plug scan gives it back (FirmwareUpdater::UpdateOnDeviceChange).
struct LoaderDevices {
  HidDevice* boot = nullptr;
  HidDevice* isp = nullptr;
  // Kind 2: the scan looks for the programming device while this is set,
  // at this bus location (where the device being updated sits).
  bool searchingIsp = false;
  std::string ispLocation;
};

// How a transfer ended.
struct TransferOutcome {
  LoaderKind kind{};
  int finalText = 0;  // the last status text shown
  int attempts = 0;   // attempts made (kind 2 makes at most one)
  int padCount = -1;  // kind 1: padding packets chosen at initialisation
  bool restartSent = false;
  bool succeeded = false;  // the device came back with the new firmware running
};

struct TransferContext {
  DeviceEnvironment& env;
  const DeviceIds& ids;
  UpdateHooks& hooks;
  LoaderDevices& loaders;
  TClassDevice& model;
  const ImageBuffer& image;
  const TransferPlan& plan;
};

// Low 8 bits of the sum of `bytes`.
std::uint8_t LoaderChecksum(ByteView bytes);

// Progress of a walk: ProgressSet(done) each time `done` reaches the next
// multiple of 1024 bytes.
class ProgressMarks {
 public:
  explicit ProgressMarks(UpdateHooks& hooks) : hooks_(hooks) {}
  void Done(std::uint32_t done);

 private:
  UpdateHooks& hooks_;
  std::uint32_t next_ = kProgressMark;
};

class LoaderTransfer {
 public:
  explicit LoaderTransfer(TransferContext& context);
  virtual ~LoaderTransfer() = default;
  LoaderTransfer(const LoaderTransfer&) = delete;
  LoaderTransfer& operator=(const LoaderTransfer&) = delete;

  virtual TransferOutcome Run() = 0;
  // Every input report while the transfer runs.
  virtual void OnDeviceData(HidDevice& /*device*/, std::uint8_t /*reportId*/, ByteView /*data*/) {}

 protected:
  void Status(int textId);
  TransferOutcome Finish(int textId);
  bool Terminating() const { return ctx_.env.host.Terminating(); }
  // Runs what is pending in the event loop once.
  void ProcessMessages();
  void Pause(std::uint32_t ms);
  // Bus location of the model's interface; empty while it has none.
  std::string ModelLocation() const;
  // After a restart: waits until `loaderGone` holds and the model's binding
  // `bindCount` has ended, then until the model is bound anew to the device
  // at `location` (the same physical device, back from its restart). Each
  // wait gives up after `waitMs`.
  bool WaitForReturn(const std::function<bool()>& loaderGone, const std::string& location,
                     std::int32_t bindCount, std::uint32_t waitMs);

  TransferContext& ctx_;
  TransferOutcome outcome_;
};

// Kinds 1, 3 and 4: up to five attempts of initialise (until it once
// succeeded), erase and write, verify; then the restart.
class AttemptTransfer : public LoaderTransfer {
 public:
  using LoaderTransfer::LoaderTransfer;

 protected:
  // 0 = success; any other value is the loader status or -1.
  virtual int Initialise() = 0;
  virtual bool Erase() = 0;
  virtual bool Write() = 0;
  virtual bool Verify() = 0;
  virtual bool Restart() = 0;
  // The interface the attempts talk to is still there.
  virtual bool InterfaceOpen() const = 0;

  // The attempts and, when one succeeded, the restart.
  TransferOutcome RunAttempts();
};

}  // namespace velkor
