// The HID controller on Linux: hidraw nodes found through sysfs, one
// interface object per top-level collection, hot-plug through a udev
// monitor and input reports read by one thread per open interface.
//
// Everything except the reader threads runs on the UI thread. The readers
// only queue bytes and wake the event loop through an event fd; the event
// loop (PlainHost::AddFd, or a socket notifier in the GUI) watches
// EventFds() and calls ProcessEvents(), which delivers the queued reports
// and the plug changes through onDeviceData and onDeviceChange.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/hid/hid.h"
#include "platform/hidraw/hidraw_io.h"
#include "platform/hidraw/hidraw_sysfs.h"

namespace velkor {

class HidrawDevice;
struct HidrawInputQueue;
struct HidrawUdevMonitor;

struct HidrawControllerOptions {
  std::string sysRoot = kSysfsRoot;
  // Watch udev for plug changes. Without it, changes are seen on Rescan()
  // and when an open interface fails.
  bool hotPlug = true;
  // nullptr: hidapi and usbfs.
  std::unique_ptr<HidrawBackend> backend;
  // Longest a reader thread blocks before it looks at its stop flag; bounds
  // how long a check-in waits for the thread.
  int readSliceMs = 100;
};

// Warning for a node that exists but may not be opened: names the node and
// the udev rule that grants access.
std::string PermissionWarning(const std::string& node, const HidInfo& info);

class HidrawController final : public HidController {
 public:
  explicit HidrawController(HidrawControllerOptions options = {});
  ~HidrawController() override;
  HidrawController(const HidrawController&) = delete;
  HidrawController& operator=(const HidrawController&) = delete;

  std::vector<HidDevice*> Devices() override;
  HidDevice* CheckOut(const Match& match) override;
  void CheckIn(HidDevice* device) override;

  // File descriptors that become readable when ProcessEvents has work:
  // the input-report queue and, when hot-plug works, the udev monitor.
  std::vector<int> EventFds() const;
  // On the UI thread: delivers queued input reports and, after a plug
  // change, enumerates again. Re-entrant: a handler may wait for events.
  void ProcessEvents();
  // Enumerates again now; calls onDeviceChange when interfaces came or went.
  void Rescan();
  bool HotPlugWorks() const;

  // Collections of this usage are input sources from now on: opened while
  // present and read, never offered to CheckOut nor listed by Devices();
  // their input reports go to onSourceData. On Windows such a collection
  // is registered for raw input.
  void AddInputSource(std::uint16_t usagePage, std::uint16_t usage);
  // Called on the UI thread for every input report of an input source;
  // `report` starts with the report id when the device numbers them.
  std::function<void(const HidInfo& info, ByteView report)> onSourceData;

  // Problems worth telling the user (a node that may not be opened), each
  // at most once per node. Never printed by the library itself.
  std::function<void(const std::string&)> onWarning;

 private:
  friend class HidrawDevice;

  bool Open(HidrawDevice& device);
  bool IsSourceUsage(const HidInfo& info) const;
  // Starts reading an input source; false (after a warning where one is
  // due) when its node cannot be opened.
  bool OpenSource(HidrawDevice& device);
  // The UI-thread handle of a node; nullptr (after a warning where one is
  // due) when it cannot be opened.
  std::unique_ptr<HidrawHandle> OpenProbe(HidrawDevice& device);
  std::optional<WideText> ReadString(HidrawDevice& device, int index);
  void ReportOpenFailure(const std::string& node, const HidInfo& info, int error);
  void Warn(const std::string& text);
  void Deliver(std::uint64_t serial, const Bytes& bytes);
  void DeliverSource(HidrawDevice& device, const Bytes& bytes);
  HidrawDevice* FindSerial(std::uint64_t serial);
  void DrainUdev(bool& changed);

  HidrawControllerOptions options_;
  std::unique_ptr<HidrawInputQueue> queue_;
  std::unique_ptr<HidrawUdevMonitor> monitor_;
  std::vector<std::unique_ptr<HidrawDevice>> devices_;
  std::uint64_t next_serial_ = 1;
  std::set<std::string> warned_;
  std::set<std::pair<std::uint16_t, std::uint16_t>> source_usages_;
};

}  // namespace velkor
