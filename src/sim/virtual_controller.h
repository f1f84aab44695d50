// A HidController over virtual devices on a virtual clock. Devices can be
// plugged and unplugged at any moment; the change event, like every input
// report, reaches the program as a queued event (a host timer), never from
// inside the call that caused it, just as hidraw and udev deliver them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "core/hid/hid.h"
#include "sim/virtual_device.h"
#include "sim/virtual_host.h"

namespace velkor::sim {

class VirtualController : public HidController {
 public:
  explicit VirtualController(VirtualHost& host);
  ~VirtualController() override;
  VirtualController(const VirtualController&) = delete;
  VirtualController& operator=(const VirtualController&) = delete;

  // ---- HidController ----
  std::vector<HidDevice*> Devices() override;
  HidDevice* CheckOut(const Match& match) override;
  void CheckIn(HidDevice* device) override;

  // Adds a device at the end of the enumeration order. False when it is
  // already plugged here or into another controller. The controller keeps
  // a reference until the device is unplugged and checked in.
  bool Plug(std::shared_ptr<VirtualDevice> device);
  // Takes a device away. A checked-out device stays valid (and reports
  // unplugged) until its holder checks it in. False when not plugged here.
  bool Unplug(VirtualDevice& device);
  void UnplugAll();

  VirtualHost& Clock() const { return host_; }
  // Device objects the controller still holds, present or waiting for
  // their check-in.
  std::size_t HeldCount() const { return devices_.size(); }

  // Called by devices: queues an input report for delivery in `delayMs`.
  void QueueInput(VirtualDevice& device, std::uint8_t reportId, ByteView data,
                  std::uint32_t delayMs) {
    QueueInput(device, reportId, data, data.size(), delayMs);
  }
  // The same, padded with zeros or cut to `length` bytes.
  void QueueInput(VirtualDevice& device, std::uint8_t reportId, ByteView data, std::size_t length,
                  std::uint32_t delayMs);

  // ---- Answer filters (fuzzing) ----
  // Devices that answer correctly, damaged where a fuzzer chooses: each
  // filter sees every answer of every device here before the program does
  // and may change it, or return false to lose it. Input reports are seen
  // as they are queued (id and data without it), feature reads as they
  // return (the whole report, id first; a lost one fails the read).
  using InputFilter = std::function<bool(VirtualDevice&, std::uint8_t& reportId, Bytes& data)>;
  using FeatureFilter = std::function<bool(VirtualDevice&, MutableByteView report)>;
  InputFilter inputFilter;
  FeatureFilter featureFilter;

 private:
  // An input report on its way. Every answer of a device passes through
  // one, thousands in a firmware transfer: they are kept and reused, so
  // that a report costs no allocation once the pool has grown.
  struct PendingInput {
    std::weak_ptr<VirtualDevice> target;
    std::uint8_t reportId = 0;
    Bytes data;
    Host::TimerId timer = 0;
    bool queued = false;
  };

  PendingInput& TakeInput();
  void Deliver(PendingInput& input);
  void QueueChange();
  Host::TimerId StartTracked(std::uint32_t delayMs, std::function<void()> fn);
  std::shared_ptr<VirtualDevice> Find(const HidDevice* device) const;
  void Release(const VirtualDevice* device);

  VirtualHost& host_;
  std::vector<std::shared_ptr<VirtualDevice>> devices_;  // enumeration order
  std::set<Host::TimerId> timers_;                       // pending events
  std::vector<std::unique_ptr<PendingInput>> inputs_;    // queued or free for reuse
  std::vector<PendingInput*> free_inputs_;
};

}  // namespace velkor::sim
