/*
 * Base of every virtual interface. Each transfer from the host checks that the interface is open,
 * runs the unplug and lost-answer countdowns, counts itself, charges the latency to the clock and
 * only then calls the subclass handler. Answers sent with SendInput go through the controller's
 * queue.
 */
#include "sim/virtual_device.h"

#include <algorithm>
#include <utility>

#include "sim/virtual_controller.h"

namespace velkor::sim {

VirtualDevice::VirtualDevice(HidInfo info) : info_(std::move(info)) {}

VirtualDevice::~VirtualDevice() = default;

std::optional<WideText> VirtualDevice::IndexedString(int index) {
  // Only presence is needed here, not an open interface.
  if (!plugged_) return std::nullopt;
  const auto it = strings_.find(index);
  if (it == strings_.end()) return std::nullopt;
  return it->second;
}

// With n = 2, the first transfer counts 2 to 1 and goes through; the second reaches 0, unplugs and
// fails. The countdown then stays at 0, so the fault strikes once.
bool VirtualDevice::TransferUnplugs() {
  if (unplug_countdown_ == 0) return false;
  if (--unplug_countdown_ != 0) return false;
  UnplugSelf();
  return true;
}

bool VirtualDevice::TransferLosesAnswer() {
  if (lose_countdown_ == 0) return false;
  // An unplugging transfer returns before this runs, so it does not tick this countdown.
  return --lose_countdown_ == 0;
}

bool VirtualDevice::FeatureAllowed(std::uint8_t id) const {
  return info_.HasReport(HidReportType::Feature, id) && refused_features_.count(id) == 0;
}

// matching_ lets a match test in CheckOut talk to a device it has not checked out.
bool VirtualDevice::Open() const { return plugged_ && (checked_out_ || matching_); }

bool VirtualDevice::GetFeature(MutableByteView report) {
  if (!Open() || report.empty()) return false;
  if (TransferUnplugs()) return false;
  const bool lose = TransferLosesAnswer();
  ++counters_.featureGets;
  // A control transfer blocks for its share of the bus time whether the
  // device answers or stalls.
  if (VirtualHost* clock = Clock()) clock->Consume(latency_ms_);
  if (!FeatureAllowed(report[0])) return false;
  // Bytes the handler leaves unwritten read as zero; on a loss they are zeroed again so none of
  // the served data reaches the caller.
  std::fill(report.begin() + 1, report.end(), std::uint8_t{0});
  const bool served = OnGetFeature(report);
  if (lose) {
    std::fill(report.begin() + 1, report.end(), std::uint8_t{0});
    return false;
  }
  if (!served) return false;
  // The handler may have unplugged the device.
  return controller_ == nullptr || !controller_->featureFilter ||
         controller_->featureFilter(*this, report);
}

bool VirtualDevice::SetFeature(ByteView report) {
  if (!Open() || report.empty()) return false;
  if (TransferUnplugs()) return false;
  const bool lose = TransferLosesAnswer();
  ++counters_.featureSets;
  if (VirtualHost* clock = Clock()) clock->Consume(latency_ms_);
  // A refused or undeclared id still counts and spends its bus time, like a stalled transfer.
  if (!FeatureAllowed(report[0])) return false;
  return OnSetFeature(report) && !lose;
}

int VirtualDevice::WriteOutput(ByteView report) {
  if (!Open() || report.empty() || info_.outputLength == 0) return -1;
  if (TransferUnplugs()) return -1;
  const bool lose = TransferLosesAnswer();
  // hidraw refuses an id the interface does not declare (when it declares
  // ids at all) and anything longer than the report.
  if (!info_.outputIds.empty() && !info_.HasReport(HidReportType::Output, report[0])) return -1;
  if (info_.outputLength != 0 && report.size() > info_.outputLength) return -1;
  ++counters_.outputWrites;
  // A lost answer does not drop the write itself. The first SendInput made inside the handler is
  // swallowed, and the flag is cleared afterwards so later inputs pass.
  lose_next_input_ = lose;
  OnOutput(report);
  lose_next_input_ = false;
  return static_cast<int>(report.size());
}

void VirtualDevice::RefuseFeature(std::uint8_t id, bool refuse) {
  if (refuse) {
    refused_features_.insert(id);
  } else {
    refused_features_.erase(id);
  }
}

bool VirtualDevice::SendInput(std::uint8_t reportId, ByteView data, std::uint32_t extraDelayMs) {
  if (!plugged_ || controller_ == nullptr) return false;
  if (lose_next_input_) {
    lose_next_input_ = false;
    return true;  // sent, and lost on the way
  }
  // inputLength includes the id byte, so 65 gives 64 payload bytes; 0 or 1 sends `data` at its own
  // size.
  const std::size_t length = info_.inputLength > 1 ? info_.inputLength - 1u : data.size();
  ++counters_.inputReports;
  controller_->QueueInput(*this, reportId, data, length, latency_ms_ + extraDelayMs);
  return true;
}

void VirtualDevice::UnplugSelf() {
  // Going through the controller queues the change event; without a controller nothing happens.
  if (controller_ != nullptr) controller_->Unplug(*this);
}

VirtualHost* VirtualDevice::Clock() const {
  return controller_ != nullptr ? &controller_->Clock() : nullptr;
}

// By default outputs are ignored and feature requests fail.
void VirtualDevice::OnOutput(ByteView) {}

bool VirtualDevice::OnGetFeature(MutableByteView) { return false; }

bool VirtualDevice::OnSetFeature(ByteView) { return false; }

}  // namespace velkor::sim
