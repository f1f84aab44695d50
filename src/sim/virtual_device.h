// A virtual HID interface: the identity a real hidraw node would show
// (ids, usages, report lengths and ids, strings, bus location) and the
// device side of its reports. Subclasses answer output reports and feature
// requests; answers travel back as input reports through the controller,
// which delivers them as queued events after the interface's latency.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>

#include "core/hid/hid.h"
#include "core/util/bytes.h"
#include "core/util/text.h"
#include "sim/virtual_host.h"

namespace velkor::sim {

class VirtualController;

// Reports each way, for benchmarks and for tests that count exchanges.
struct TransferCounters {
  std::uint64_t outputWrites = 0;
  std::uint64_t inputReports = 0;
  std::uint64_t featureGets = 0;
  std::uint64_t featureSets = 0;
};

class VirtualDevice : public HidDevice {
 public:
  // Full-speed USB HID polled every millisecond: one report per ms.
  static constexpr std::uint32_t kDefaultLatencyMs = 1;

  explicit VirtualDevice(HidInfo info);
  ~VirtualDevice() override;
  VirtualDevice(const VirtualDevice&) = delete;
  VirtualDevice& operator=(const VirtualDevice&) = delete;

  // ---- HidDevice ----
  // Reports go only through an open interface, as on hidraw: one checked
  // out, or one a match test is looking at (the controller opens the node
  // for it). String descriptors come from the USB device itself and need
  // no open interface.
  const HidInfo& Info() const override { return info_; }
  bool PluggedIn() const override { return plugged_; }
  bool CheckedOut() const override { return checked_out_; }
  std::optional<WideText> IndexedString(int index) override;
  bool GetFeature(MutableByteView report) override;
  bool SetFeature(ByteView report) override;
  int WriteOutput(ByteView report) override;

  // ---- Set-up (before plugging; the controller does not watch changes) ----
  HidInfo& MutableInfo() { return info_; }
  void SetString(int index, WideText text) { strings_[index] = std::move(text); }
  // Time between a report that asks and the input report that answers, and
  // the time one feature transfer blocks the caller. 0 = instant (answers
  // still arrive as queued events, never inside the write).
  void SetLatency(std::uint32_t ms) { latency_ms_ = ms; }
  std::uint32_t Latency() const { return latency_ms_; }

  const TransferCounters& Counters() const { return counters_; }
  void ResetCounters() { counters_ = {}; }

  // ---- Faults ----
  // Feature requests with this id fail, as a stalled control transfer does.
  void RefuseFeature(std::uint8_t id, bool refuse = true);
  // The n-th transfer from now (1 = the next; output writes and feature
  // gets and sets all count) finds the device gone: it unplugs itself, the
  // transfer fails and the change event follows. 0 switches this off.
  void UnplugAtTransfer(std::uint32_t n) { unplug_countdown_ = n; }
  // The n-th transfer from now (counted the same way) loses its answer on
  // the way back: a command is carried out but its answer never arrives, a
  // feature report is taken but the transfer fails, a feature request is
  // served but its data never reaches the host. 0 switches this off.
  void LoseAnswerAtTransfer(std::uint32_t n) { lose_countdown_ = n; }

  // ---- Device side ----
  // Queues an input report (`data` without the id, padded or cut to the
  // declared input length) for delivery after the latency plus
  // `extraDelayMs`. False when the device is not plugged into a controller.
  bool SendInput(std::uint8_t reportId, ByteView data, std::uint32_t extraDelayMs = 0);
  // Unplugs the device from its controller (as pulling the cable would).
  void UnplugSelf();
  VirtualController* Controller() const { return controller_; }
  // The clock of the controller; nullptr while not plugged in.
  VirtualHost* Clock() const;

 protected:
  // Handlers of the device side; `report[0]` is the report id. The base
  // class has already checked that the device is present, the id declared
  // and not refused, and has let the transfer time pass.
  virtual void OnOutput(ByteView report);
  // Fill `report[1..]`; false fails the request.
  virtual bool OnGetFeature(MutableByteView report);
  virtual bool OnSetFeature(ByteView report);

 private:
  friend class VirtualController;

  bool Open() const;
  // Counts down the unplug fault; true when this transfer unplugs.
  bool TransferUnplugs();
  // Counts down the lost-answer fault; true when this transfer's answer is lost.
  bool TransferLosesAnswer();
  bool FeatureAllowed(std::uint8_t id) const;

  HidInfo info_;
  std::map<int, WideText> strings_;
  std::set<std::uint8_t> refused_features_;
  std::uint32_t latency_ms_ = kDefaultLatencyMs;
  std::uint32_t unplug_countdown_ = 0;
  std::uint32_t lose_countdown_ = 0;
  bool lose_next_input_ = false;
  TransferCounters counters_;

  // Kept by the controller.
  VirtualController* controller_ = nullptr;
  bool plugged_ = false;
  bool checked_out_ = false;
  bool matching_ = false;  // offered to a match test right now
};

}  // namespace velkor::sim
