// A host's-eye view of the simulator: a virtual clock, a controller with
// its change and data events recorded, and the exchanges the device code
// makes (command report and answer, feature reports), driven only through
// the HidController / HidDevice interfaces.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/hid/protocol.h"
#include "core/models/model_info.h"
#include "sim/simulated_set.h"
#include "sim/virtual_controller.h"
#include "sim/virtual_host.h"
#include "sim/virtual_model_device.h"

namespace velkor::sim::testing {

struct Received {
  HidDevice* device = nullptr;
  std::uint8_t reportId = 0;
  Bytes data;
  std::uint64_t at = 0;
};

class SimFixture : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kTimeoutMs = 5000;

  SimFixture() {
    hid.onDeviceChange = [this] { ++changes; };
    hid.onDeviceData = [this](HidDevice& device, std::uint8_t id, ByteView data) {
      received.push_back(Received{&device, id, Bytes(data.begin(), data.end()), host.Now()});
    };
  }

  // The model's configuration interface, as the models recognise it.
  static HidController::Match ModelMatch(const ModelInfo& model, std::uint16_t vendorId,
                                         std::uint16_t productId) {
    return [&model, vendorId, productId](HidDevice& d) {
      const HidInfo& i = d.Info();
      return d.PluggedIn() && i.vendorId == vendorId && i.productId == productId &&
             i.usagePage == model.usagePage && i.usage == model.usagePage &&
             i.inputLength == kReportLength && i.outputLength == kReportLength &&
             i.HasReport(HidReportType::Input, model.reportId) &&
             i.HasReport(HidReportType::Output, model.reportId);
    };
  }

  // Plugs a model's device, lets the change event through and checks the
  // interface out.
  HidDevice* Attach(std::string_view code, std::shared_ptr<VirtualModelDevice>* out = nullptr) {
    std::shared_ptr<VirtualModelDevice> device = set.Plug(code);
    if (!device) return nullptr;
    host.Advance(0);
    const HidInfo& info = device->Info();
    HidDevice* held = hid.CheckOut(ModelMatch(device->Model(), info.vendorId, info.productId));
    if (out) *out = device;
    return held;
  }

  // Takes a device away for good (unplugged and checked in).
  void Detach(HidDevice* held, VirtualDevice& device) {
    hid.Unplug(device);
    hid.CheckIn(held);
    host.Advance(0);
    received.clear();
  }

  // The first input report whose byte 0 is `code` (an answer to that
  // command, or that event).
  bool WaitFor(std::uint8_t code, std::uint32_t timeoutMs = kTimeoutMs) {
    return host.WaitWithEvents([&] { return Answer(code).has_value(); }, timeoutMs);
  }
  bool WaitFor(Command command) { return WaitFor(CodeOf(command)); }
  bool WaitFor(DeviceEvent event) { return WaitFor(CodeOf(event)); }

  std::optional<Bytes> Answer(std::uint8_t code) const {
    for (const Received& r : received) {
      if (!r.data.empty() && r.data[0] == code) return r.data;
    }
    return std::nullopt;
  }
  std::optional<Bytes> Answer(Command command) const { return Answer(CodeOf(command)); }
  std::optional<Bytes> Answer(DeviceEvent event) const { return Answer(CodeOf(event)); }

  // Writes a command report (id, code, parameter, count, data) the way the
  // device code does: always the full output report length.
  int Write(HidDevice& device, Command command, std::uint16_t parameter = 0, ByteView data = {},
            std::uint8_t count = 0) {
    Bytes report(device.Info().outputLength, 0);
    report[0] = device.Info().outputIds.empty() ? 0 : device.Info().outputIds[0];
    report[1] = CodeOf(command);
    writeU16le(report, 2, parameter);
    report[4] = data.empty() ? count : static_cast<std::uint8_t>(data.size());
    std::copy(data.begin(), data.end(), report.begin() + kCommandHeader);
    return device.WriteOutput(report);
  }

  // One exchange: the answer, or nullopt when none came in time.
  std::optional<Bytes> Exchange(HidDevice& device, Command command, std::uint16_t parameter = 0,
                                ByteView data = {}, std::uint8_t count = 0) {
    received.clear();
    if (Write(device, command, parameter, data, count) != device.Info().outputLength)
      return std::nullopt;
    if (!WaitFor(command)) return std::nullopt;
    return Answer(command);
  }

  // Feature payload (without the id), or nullopt when the request failed.
  static std::optional<Bytes> GetFeature(HidDevice& device, std::uint8_t id, std::size_t length) {
    Bytes report(length + 1, 0);
    report[0] = id;
    if (!device.GetFeature(report) || report[0] != id) return std::nullopt;
    return Bytes(report.begin() + 1, report.end());
  }

  static bool SetFeature(HidDevice& device, std::uint8_t id, ByteView payload) {
    Bytes report(payload.size() + 1);
    report[0] = id;
    std::copy(payload.begin(), payload.end(), report.begin() + 1);
    return device.SetFeature(report);
  }

  VirtualHost host;
  VirtualController hid{host};
  SimulatedSet set{hid};
  std::vector<Received> received;
  int changes = 0;
};

}  // namespace velkor::sim::testing
