/*
 * Keeps virtual devices in enumeration order and lends them to the program: plugging and
 * unplugging flip flags on the device and queue a change event on a host timer. A device object
 * stays held until it is both unplugged and checked in; only then does Release drop it and clear
 * its link to this controller. Input reports travel in pooled PendingInput records that are reused
 * after delivery, each holding a weak target so that a report for a vanished device is dropped.
 */
#include "sim/virtual_controller.h"

#include <algorithm>
#include <utility>

namespace velkor::sim {

VirtualController::VirtualController(VirtualHost& host) : host_(host) {}

// Every pending callback captures this controller, so change timers and queued input timers are
// stopped first. Devices may outlive it through their holders, so they are detached and left
// unplugged.
VirtualController::~VirtualController() {
  for (Host::TimerId id : timers_) host_.StopTimer(id);
  for (const auto& input : inputs_) {
    if (input->queued) host_.StopTimer(input->timer);
  }
  for (const auto& device : devices_) {
    device->controller_ = nullptr;
    device->plugged_ = false;
    device->checked_out_ = false;
  }
}

std::vector<HidDevice*> VirtualController::Devices() {
  std::vector<HidDevice*> present;
  for (const auto& device : devices_) {
    if (device->plugged_) present.push_back(device.get());
  }
  return present;
}

HidDevice* VirtualController::CheckOut(const Match& match) {
  // The match may talk to the device (a loader identity is read through a
  // feature report): the interface is open for it while it runs, as hidraw
  // opens the node. A device may unplug itself meanwhile: walk a copy.
  const std::vector<std::shared_ptr<VirtualDevice>> snapshot = devices_;
  for (const auto& device : snapshot) {
    if (!device->plugged_ || device->checked_out_ || device->controller_ != this) continue;
    device->matching_ = true;
    const bool accepted = match && match(*device);
    device->matching_ = false;
    // Checked again after the match, which may have unplugged or taken the device; the snapshot
    // keeps an unplugged one alive until this loop ends.
    if (accepted && device->plugged_ && !device->checked_out_) {
      device->checked_out_ = true;
      return device.get();
    }
  }
  return nullptr;
}

// An unknown pointer is ignored. A device unplugged while out is released only here, once its
// holder has stopped using it.
void VirtualController::CheckIn(HidDevice* device) {
  const std::shared_ptr<VirtualDevice> held = Find(device);
  if (!held) return;
  held->checked_out_ = false;
  if (!held->plugged_) Release(held.get());
}

// A device unplugged while still checked out elsewhere keeps its controller link until check-in,
// so it cannot be plugged again before then.
bool VirtualController::Plug(std::shared_ptr<VirtualDevice> device) {
  if (!device || device->controller_ != nullptr) return false;
  device->controller_ = this;
  device->plugged_ = true;
  device->checked_out_ = false;
  devices_.push_back(std::move(device));
  QueueChange();
  return true;
}

// A checked-out device stays in devices_ so that CheckIn can find it; Devices() already skips it
// because plugged_ is false.
bool VirtualController::Unplug(VirtualDevice& device) {
  if (device.controller_ != this || !device.plugged_) return false;
  device.plugged_ = false;
  if (!device.checked_out_) Release(&device);
  QueueChange();
  return true;
}

void VirtualController::UnplugAll() {
  // Unplug may erase from devices_ through Release, so the loop walks a copy.
  const std::vector<std::shared_ptr<VirtualDevice>> snapshot = devices_;
  for (const auto& device : snapshot) Unplug(*device);
}

// With `length` 63, ten data bytes are copied and padded with 53 zeros, and seventy bytes are cut
// to 63. A device not held here queues nothing.
void VirtualController::QueueInput(VirtualDevice& device, std::uint8_t reportId, ByteView data,
                                   std::size_t length, std::uint32_t delayMs) {
  std::shared_ptr<VirtualDevice> target = Find(&device);
  if (!target) return;
  PendingInput& input = TakeInput();
  input.target = target;
  input.reportId = reportId;
  input.data.assign(data.begin(),
                    data.begin() + static_cast<std::ptrdiff_t>(std::min(length, data.size())));
  input.data.resize(length, 0);
  // A rejected report goes straight back to the free list and never gets a timer.
  if (inputFilter && !inputFilter(device, input.reportId, input.data)) {
    input.target.reset();
    free_inputs_.push_back(&input);
    return;
  }
  // The address stays valid because each record lives in its own unique_ptr, which growth of
  // inputs_ does not move.
  PendingInput* pending = &input;
  pending->queued = true;
  pending->timer = host_.StartTimer(delayMs, false, [this, pending] { Deliver(*pending); });
}

// Records are never freed before the controller is destroyed; the pool only grows when every
// record is queued.
VirtualController::PendingInput& VirtualController::TakeInput() {
  if (free_inputs_.empty()) {
    inputs_.push_back(std::make_unique<PendingInput>());
    return *inputs_.back();
  }
  PendingInput* input = free_inputs_.back();
  free_inputs_.pop_back();
  return *input;
}

void VirtualController::Deliver(PendingInput& input) {
  input.queued = false;
  const std::shared_ptr<VirtualDevice> d = input.target.lock();
  input.target.reset();
  // Only an open interface is read; whatever arrives after the device
  // went away or was given back is lost, as on the real bus. The report
  // is free for reuse only once the program has taken it in (its handler
  // may queue further reports).
  if (d && d->controller_ == this && d->plugged_ && d->checked_out_ && onDeviceData) {
    onDeviceData(*d, input.reportId, input.data);
  }
  free_inputs_.push_back(&input);
}

void VirtualController::QueueChange() {
  // A zero delay still defers the event until the current call has returned; each plug or unplug
  // queues its own event.
  StartTracked(0, [this] {
    if (onDeviceChange) onDeviceChange();
  });
}

Host::TimerId VirtualController::StartTracked(std::uint32_t delayMs, std::function<void()> fn) {
  // The callback needs its own id, which is known only after StartTimer returns, so it is shared
  // through this pointer.
  auto id = std::make_shared<Host::TimerId>(0);
  *id = host_.StartTimer(delayMs, false, [this, id, fn = std::move(fn)] {
    // The id is dropped before fn runs, since the destructor must stop only timers that have not
    // fired.
    timers_.erase(*id);
    fn();
  });
  timers_.insert(*id);
  return *id;
}

std::shared_ptr<VirtualDevice> VirtualController::Find(const HidDevice* device) const {
  for (const auto& held : devices_) {
    if (held.get() == device) return held;
  }
  return nullptr;
}

void VirtualController::Release(const VirtualDevice* device) {
  const auto it = std::find_if(devices_.begin(), devices_.end(),
                               [device](const auto& held) { return held.get() == device; });
  if (it == devices_.end()) return;
  (*it)->controller_ = nullptr;
  devices_.erase(it);
}

}  // namespace velkor::sim
