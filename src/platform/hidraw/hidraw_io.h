// The system calls under the hidraw controller, behind a small interface so
// that the controller's bookkeeping (check-out, reader threads, hot-plug)
// can run against a fake in tests. The system implementation is thin glue:
// hidapi for hidraw nodes, a usbfs control transfer for string descriptors
// (hidapi's hidraw backend cannot read indexed strings).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/util/bytes.h"
#include "core/util/text.h"

namespace velkor {

// One open hidraw node. Calls on one handle come from one thread at a
// time; the controller gives the reader thread a handle of its own.
class HidrawHandle {
 public:
  virtual ~HidrawHandle() = default;
  // Waits up to `timeoutMs` for an input report: its length (report id
  // first when the device numbers its reports), 0 on time-out, -1 when the
  // node failed (unplugged).
  virtual int Read(MutableByteView buffer, int timeoutMs) = 0;
  // `report[0]` is the report id (0 when the device has none). Bytes
  // written or -1.
  virtual int Write(ByteView report) = 0;
  // `report[0]` is the report id; bytes received including it, or -1.
  virtual int GetFeature(MutableByteView report) = 0;
  virtual int SendFeature(ByteView report) = 0;
};

class HidrawBackend {
 public:
  virtual ~HidrawBackend() = default;
  // Opens a hidraw node for reading and writing; nullptr with an errno
  // value in `error` on failure.
  virtual std::unique_ptr<HidrawHandle> Open(const std::string& path, int& error) = 0;
  // Asks the USB device at a usbfs node for string descriptor `index`;
  // nullopt with an errno value in `error` on failure.
  virtual std::optional<WideText> ReadString(const std::string& usbNode, int index, int& error) = 0;
};

// hidapi and usbfs.
std::unique_ptr<HidrawBackend> MakeSystemHidrawBackend();

// Text of a USB string descriptor (bLength, type 3, UTF-16LE); nullopt when
// it is not one. String descriptor 0 (the language list) comes back as its
// 16-bit language ids.
std::optional<WideText> DecodeStringDescriptor(ByteView descriptor);

}  // namespace velkor
