// The HID seam between the device code and the system: a controller that
// enumerates HID interfaces (one per top-level collection), hands them to
// the models by a match test (check-out) and takes them back (check-in),
// and reports plug changes and input reports as events on the UI thread.
// The Linux backend implements it on hidraw; the simulator on virtual
// devices.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/util/bytes.h"
#include "core/util/text.h"

namespace velkor {

enum class HidReportType { Input = 0, Output = 1, Feature = 2 };

// What the system tells about one HID interface. Report lengths count the
// report-id byte, as the HID capabilities give them (a 64-byte command
// report with its id is 64).
struct HidInfo {
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  std::uint16_t version = 0;  // bcdDevice
  WideText product;
  std::uint16_t usagePage = 0;
  std::uint16_t usage = 0;
  std::uint16_t inputLength = 0;
  std::uint16_t outputLength = 0;
  std::uint16_t featureLength = 0;
  std::vector<std::uint8_t> inputIds, outputIds, featureIds;
  // Where the device sits on the bus ("busnum-port.port"); stays the same
  // when the device restarts into or out of its loader on the same port.
  std::string busLocation;
  // System path of the interface (hidraw node or simulator name).
  std::string path;

  bool HasReport(HidReportType type, std::uint8_t id) const;
};

class HidDevice {
 public:
  virtual ~HidDevice() = default;

  virtual const HidInfo& Info() const = 0;
  // The device is still connected.
  virtual bool PluggedIn() const = 0;
  // Checked out to a model.
  virtual bool CheckedOut() const = 0;

  // USB string descriptor by index; nullopt when it cannot be read.
  virtual std::optional<WideText> IndexedString(int index) = 0;

  // `report[0]` is the report id; the rest is filled. False on failure.
  virtual bool GetFeature(MutableByteView report) = 0;
  // `report[0]` is the report id.
  virtual bool SetFeature(ByteView report) = 0;
  // Writes an output report (`report[0]` = id); the number of bytes
  // written, or -1.
  virtual int WriteOutput(ByteView report) = 0;
};

class HidController {
 public:
  using Match = std::function<bool(HidDevice&)>;
  using DataEvent = std::function<void(HidDevice&, std::uint8_t reportId, ByteView data)>;

  virtual ~HidController() = default;

  // Interfaces currently present (checked out or not).
  virtual std::vector<HidDevice*> Devices() = 0;
  // Offers every free, plugged-in interface to `match` in enumeration order
  // and checks out the first it accepts; nullptr when none.
  virtual HidDevice* CheckOut(const Match& match) = 0;
  // Gives an interface back. An unplugged interface stays valid until it
  // is checked in; afterwards the pointer must not be used.
  virtual void CheckIn(HidDevice* device) = 0;

  // Called on the UI thread after interfaces came or went.
  std::function<void()> onDeviceChange;
  // Called on the UI thread for every input report of an open interface;
  // `data` excludes the report id.
  DataEvent onDeviceData;
};

// Presence tests on interface objects.
inline bool IsPresent(const HidDevice* d) { return d && d->PluggedIn(); }
inline bool IsAttached(const HidDevice* d) { return IsPresent(d) && d->CheckedOut(); }
inline bool IsSameAttached(const HidDevice* a, const HidDevice* b) {
  return a == b && IsAttached(a);
}

}  // namespace velkor
