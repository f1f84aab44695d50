#include "platform/hidraw/hidraw_controller.h"

#include <libudev.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "core/util/text.h"

namespace velkor {

namespace {

// Larger than any report the kernel passes through hidraw.
constexpr std::size_t kReadBufferSize = 16384;
// Reports waiting for the UI thread; beyond this the oldest are dropped,
// as the kernel does with its own queue when nobody reads.
constexpr std::size_t kMaxQueuedReports = 4096;
// Udev events handled per ProcessEvents call; the rest wake the loop again.
constexpr int kMaxUdevEventsPerCall = 256;

}  // namespace

// Input reports from the reader threads, waiting for the UI thread.
struct HidrawInputQueue {
  struct Event {
    std::uint64_t serial = 0;
    Bytes bytes;
    bool failed = false;  // the reader stopped on an error (device gone)
  };

  std::mutex mutex;
  std::deque<Event> events;
  int wakeFd = -1;

  void Push(Event event) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (events.size() >= kMaxQueuedReports) events.pop_front();
      events.push_back(std::move(event));
    }
    const std::uint64_t one = 1;
    if (::write(wakeFd, &one, sizeof one) < 0) {
      // The counter is saturated: the loop is already woken.
    }
  }
  bool Pop(Event& out) {
    std::lock_guard<std::mutex> lock(mutex);
    if (events.empty()) return false;
    out = std::move(events.front());
    events.pop_front();
    return true;
  }
  void Drop(std::uint64_t serial) {
    std::lock_guard<std::mutex> lock(mutex);
    std::erase_if(events, [serial](const Event& e) { return e.serial == serial; });
  }
  void ClearWake() {
    std::uint64_t count;
    while (::read(wakeFd, &count, sizeof count) > 0) {
    }
  }
};

struct HidrawUdevMonitor {
  udev* context = nullptr;
  udev_monitor* monitor = nullptr;

  HidrawUdevMonitor() = default;
  HidrawUdevMonitor(const HidrawUdevMonitor&) = delete;
  HidrawUdevMonitor& operator=(const HidrawUdevMonitor&) = delete;
  ~HidrawUdevMonitor() {
    if (monitor) udev_monitor_unref(monitor);
    if (context) udev_unref(context);
  }

  // Events after udev has applied its rules, so a new node already has the
  // permissions it will keep.
  bool Start() {
    context = udev_new();
    if (!context) return false;
    monitor = udev_monitor_new_from_netlink(context, "udev");
    if (!monitor) return false;
    return udev_monitor_filter_add_match_subsystem_devtype(monitor, "hidraw", nullptr) >= 0 &&
           udev_monitor_enable_receiving(monitor) >= 0 && udev_monitor_get_fd(monitor) >= 0;
  }
  int Fd() const { return udev_monitor_get_fd(monitor); }
};

class HidrawDevice final : public HidDevice {
 public:
  HidrawDevice(HidrawController& owner, const HidrawNode& node, std::size_t collection,
               std::uint64_t serial)
      : owner_(owner),
        info_(node.collections[collection]),
        key_(node.sysPath + "#" + std::to_string(collection)),
        usb_node_(node.usbNode),
        node_number_(node.number),
        collection_(collection),
        serial_(serial),
        uses_report_ids_(node.usesReportIds) {}
  ~HidrawDevice() override { Close(); }
  HidrawDevice(const HidrawDevice&) = delete;
  HidrawDevice& operator=(const HidrawDevice&) = delete;

  const HidInfo& Info() const override { return info_; }
  bool PluggedIn() const override { return plugged_; }
  bool CheckedOut() const override { return checked_out_; }
  // Read for onSourceData, never checked out.
  bool IsSource() const { return source_; }
  void MakeSource() { source_ = true; }

  std::optional<WideText> IndexedString(int index) override {
    return owner_.ReadString(*this, index);
  }

  bool GetFeature(MutableByteView report) override {
    if (report.empty() || !Usable()) return false;
    const int n = io_->GetFeature(report);
    if (n <= 0) return false;
    // A shorter answer leaves no stale bytes behind it.
    if (static_cast<std::size_t>(n) < report.size()) {
      std::fill(report.begin() + n, report.end(), std::uint8_t{0});
    }
    return true;
  }
  bool SetFeature(ByteView report) override {
    return !report.empty() && Usable() && io_->SendFeature(report) > 0;
  }
  int WriteOutput(ByteView report) override {
    if (report.empty() || !Usable()) return -1;
    return io_->Write(report);
  }

  // While a match test looks at this interface, its first transfer opens
  // the node (hidraw has no I/O on a closed node); EndMatch closes it again
  // unless the interface was taken.
  void BeginMatch() { matching_ = true; }
  void EndMatch(bool taken) {
    matching_ = false;
    if (!taken && !checked_out_) io_.reset();
  }
  bool Probed() const { return io_ != nullptr; }

  // `io` may be empty when a match test opened the node already.
  bool Start(std::unique_ptr<HidrawHandle> io, std::unique_ptr<HidrawHandle> reader,
             HidrawInputQueue& queue, int sliceMs) {
    if (io) io_ = std::move(io);
    if (!reader) return true;
    reader_ = std::move(reader);
    stop_ = false;
    try {
      thread_ = std::thread(ReaderLoop, reader_.get(), &queue, serial_, &stop_, sliceMs);
    } catch (const std::system_error&) {
      Close();
      return false;
    }
    return true;
  }

  // Stops the reader (within one read slice) and closes the node.
  void Close() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    reader_.reset();
    io_.reset();
  }

  const std::string& Key() const { return key_; }
  const std::string& UsbNode() const { return usb_node_; }
  std::uint64_t Serial() const { return serial_; }
  bool UsesReportIds() const { return uses_report_ids_; }
  bool OrderBefore(const HidrawDevice& other) const {
    if (node_number_ != other.node_number_) return node_number_ < other.node_number_;
    if (collection_ != other.collection_) return collection_ < other.collection_;
    return serial_ < other.serial_;
  }

  void SetPlugged(bool on) { plugged_ = on; }
  void SetCheckedOut(bool on) { checked_out_ = on; }

 private:
  // The UI-thread handle, opened on demand while a match test runs.
  bool Usable() {
    if (!io_ && matching_ && plugged_) io_ = owner_.OpenProbe(*this);
    return io_ != nullptr;
  }

  static void ReaderLoop(HidrawHandle* reader, HidrawInputQueue* queue, std::uint64_t serial,
                         const std::atomic<bool>* stop, int sliceMs) {
    Bytes buffer(kReadBufferSize);
    while (!stop->load()) {
      const int n = reader->Read(buffer, sliceMs);
      if (n > 0) {
        const std::size_t length = std::min(static_cast<std::size_t>(n), buffer.size());
        queue->Push({serial,
                     Bytes(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(length)),
                     false});
      } else if (n < 0) {
        if (!stop->load()) queue->Push({serial, {}, true});
        return;
      }
    }
  }

  HidrawController& owner_;
  HidInfo info_;
  std::string key_;
  std::string usb_node_;
  int node_number_;
  std::size_t collection_;
  std::uint64_t serial_;
  bool uses_report_ids_;
  bool plugged_ = true;
  bool checked_out_ = false;
  bool source_ = false;
  bool matching_ = false;
  std::unique_ptr<HidrawHandle> io_;      // UI thread only
  std::unique_ptr<HidrawHandle> reader_;  // reader thread only
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

std::string PermissionWarning(const std::string& node, const HidInfo& info) {
  return FormatText(
      "cannot open %s (%s, %04X:%04X): permission denied. Your user needs access to the device "
      "through a udev rule: run `velkorctl udev-rules | sudo tee "
      "/etc/udev/rules.d/70-velkor.rules` "
      "and replug the device.",
      node.c_str(), Utf8FromUtf16(info.product).c_str(), info.vendorId, info.productId);
}

HidrawController::HidrawController(HidrawControllerOptions options)
    : options_(std::move(options)), queue_(std::make_unique<HidrawInputQueue>()) {
  if (!options_.backend) options_.backend = MakeSystemHidrawBackend();
  if (options_.readSliceMs <= 0) options_.readSliceMs = 100;
  queue_->wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (options_.hotPlug) {
    monitor_ = std::make_unique<HidrawUdevMonitor>();
    if (!monitor_->Start()) monitor_.reset();
  }
  Rescan();
}

HidrawController::~HidrawController() {
  // Devices first: their reader threads push into the queue.
  devices_.clear();
  monitor_.reset();
  if (queue_->wakeFd >= 0) ::close(queue_->wakeFd);
}

std::vector<HidDevice*> HidrawController::Devices() {
  std::vector<HidDevice*> out;
  for (auto& d : devices_) {
    if (d->PluggedIn() && !d->IsSource()) out.push_back(d.get());
  }
  return out;
}

HidDevice* HidrawController::CheckOut(const Match& match) {
  // By index: a match callback may warn, and a warning handler may call back.
  for (std::size_t i = 0; i < devices_.size(); ++i) {
    HidrawDevice* d = devices_[i].get();
    if (d->CheckedOut() || !d->PluggedIn() || d->IsSource()) continue;
    // A match may read a report (a loader names its model in a feature
    // report), which needs the node open.
    const std::uint64_t serial = d->Serial();
    d->BeginMatch();
    const bool accepted = match(*d);
    if (i >= devices_.size() || devices_[i].get() != d) {
      // The list changed under the match: leave this round, closing what
      // the match opened if the interface is still known.
      if (HidrawDevice* still = FindSerial(serial)) still->EndMatch(false);
      break;
    }
    const bool taken = accepted && d->PluggedIn() && Open(*d);
    d->EndMatch(taken);
    if (!taken) continue;
    d->SetCheckedOut(true);
    return d;
  }
  return nullptr;
}

void HidrawController::CheckIn(HidDevice* device) {
  auto it = std::find_if(devices_.begin(), devices_.end(),
                         [device](const auto& d) { return d.get() == device; });
  if (it == devices_.end() || !(*it)->CheckedOut()) return;
  HidrawDevice& d = **it;
  d.Close();
  queue_->Drop(d.Serial());
  d.SetCheckedOut(false);
  if (!d.PluggedIn()) devices_.erase(it);
}

std::unique_ptr<HidrawHandle> HidrawController::OpenProbe(HidrawDevice& device) {
  const HidInfo& info = device.Info();
  int error = 0;
  auto io = options_.backend->Open(info.path, error);
  if (!io) ReportOpenFailure(info.path, info, error);
  return io;
}

bool HidrawController::Open(HidrawDevice& device) {
  const HidInfo& info = device.Info();
  int error = 0;
  // The match may have opened the node for the UI thread already.
  std::unique_ptr<HidrawHandle> io;
  if (!device.Probed()) {
    io = OpenProbe(device);
    if (!io) return false;
  }
  // The reader gets a handle of its own: hidapi handles are not safe for
  // use from two threads at once.
  std::unique_ptr<HidrawHandle> reader;
  if (info.inputLength > 0) {
    reader = options_.backend->Open(info.path, error);
    if (!reader) {
      ReportOpenFailure(info.path, info, error);
      return false;
    }
  }
  return device.Start(std::move(io), std::move(reader), *queue_, options_.readSliceMs);
}

void HidrawController::AddInputSource(std::uint16_t usagePage, std::uint16_t usage) {
  if (!source_usages_.emplace(usagePage, usage).second) return;
  for (std::size_t i = 0; i < devices_.size(); ++i) {
    HidrawDevice& d = *devices_[i];
    if (d.PluggedIn() && !d.CheckedOut() && !d.IsSource() && IsSourceUsage(d.Info())) {
      d.MakeSource();
      OpenSource(d);
    }
  }
}

bool HidrawController::IsSourceUsage(const HidInfo& info) const {
  return source_usages_.count({info.usagePage, info.usage}) > 0;
}

bool HidrawController::OpenSource(HidrawDevice& device) {
  const HidInfo& info = device.Info();
  if (info.inputLength == 0) return false;
  int error = 0;
  std::unique_ptr<HidrawHandle> reader = options_.backend->Open(info.path, error);
  if (!reader) {
    ReportOpenFailure(info.path, info, error);
    return false;
  }
  return device.Start(nullptr, std::move(reader), *queue_, options_.readSliceMs);
}

std::optional<WideText> HidrawController::ReadString(HidrawDevice& device, int index) {
  if (!device.PluggedIn() || device.UsbNode().empty()) return std::nullopt;
  int error = 0;
  auto text = options_.backend->ReadString(device.UsbNode(), index, error);
  // Only a refused open is worth a word; a stalled request just means the
  // device has no such string.
  if (!text && (error == EACCES || error == EPERM)) {
    ReportOpenFailure(device.UsbNode(), device.Info(), error);
  }
  return text;
}

void HidrawController::ReportOpenFailure(const std::string& node, const HidInfo& info, int error) {
  // A node that vanished is a plug change, which the next scan reports.
  if (error == ENOENT || error == ENODEV || error == ENXIO) return;
  if (!warned_.insert(node).second) return;
  if (error == EACCES || error == EPERM) {
    Warn(PermissionWarning(node, info));
  } else {
    Warn(FormatText("cannot open %s (%s, %04X:%04X): %s", node.c_str(),
                    Utf8FromUtf16(info.product).c_str(), info.vendorId, info.productId,
                    std::strerror(error)));
  }
}

void HidrawController::Warn(const std::string& text) {
  if (onWarning) {
    auto callback = onWarning;
    callback(text);
  }
}

std::vector<int> HidrawController::EventFds() const {
  std::vector<int> fds;
  if (queue_->wakeFd >= 0) fds.push_back(queue_->wakeFd);
  if (monitor_) fds.push_back(monitor_->Fd());
  return fds;
}

bool HidrawController::HotPlugWorks() const { return monitor_ != nullptr; }

HidrawDevice* HidrawController::FindSerial(std::uint64_t serial) {
  for (auto& d : devices_) {
    if (d->Serial() == serial) return d.get();
  }
  return nullptr;
}

void HidrawController::DrainUdev(bool& changed) {
  if (!monitor_) return;
  for (int i = 0; i < kMaxUdevEventsPerCall; ++i) {
    udev_device* event = udev_monitor_receive_device(monitor_->monitor);
    if (!event) break;
    udev_device_unref(event);
    changed = true;
  }
}

void HidrawController::ProcessEvents() {
  queue_->ClearWake();
  bool changed = false;
  DrainUdev(changed);
  // One event at a time: a handler may wait for events and so run this
  // again, which then continues with the next report in order.
  HidrawInputQueue::Event event;
  while (queue_->Pop(event)) {
    if (event.failed) {
      changed = true;
    } else {
      Deliver(event.serial, event.bytes);
    }
  }
  if (changed) Rescan();
}

void HidrawController::Deliver(std::uint64_t serial, const Bytes& bytes) {
  HidrawDevice* d = FindSerial(serial);
  if (d && d->IsSource()) {
    DeliverSource(*d, bytes);
    return;
  }
  if (!d || !d->CheckedOut() || !onDeviceData) return;
  std::uint8_t id = 0;
  ByteView data(bytes);
  if (d->UsesReportIds()) {
    if (data.empty()) return;
    id = data[0];
    data = data.subspan(1);
    // The node carries the reports of all its collections; this interface
    // gets only its own.
    if (!d->Info().HasReport(HidReportType::Input, id)) return;
  }
  auto callback = onDeviceData;
  callback(*d, id, data);
}

void HidrawController::DeliverSource(HidrawDevice& d, const Bytes& bytes) {
  if (!onSourceData || bytes.empty()) return;
  auto callback = onSourceData;
  if (!d.UsesReportIds()) {
    // Raw input puts report id 0 before the reports of such a device.
    Bytes numbered{0};
    numbered.insert(numbered.end(), bytes.begin(), bytes.end());
    callback(d.Info(), ByteView(numbered));
    return;
  }
  // Only the source collection's own reports of a node shared with others.
  if (!d.Info().HasReport(HidReportType::Input, bytes[0])) return;
  callback(d.Info(), ByteView(bytes));
}

void HidrawController::Rescan() {
  const std::vector<HidrawNode> nodes = EnumerateHidrawNodes(options_.sysRoot);
  std::set<std::string> present;
  for (const HidrawNode& node : nodes) {
    for (std::size_t i = 0; i < node.collections.size(); ++i)
      present.insert(node.sysPath + "#" + std::to_string(i));
  }

  bool changed = false;
  for (auto it = devices_.begin(); it != devices_.end();) {
    HidrawDevice& d = **it;
    if (!d.PluggedIn() || present.count(d.Key())) {
      ++it;
      continue;
    }
    changed = true;
    d.SetPlugged(false);
    d.Close();
    queue_->Drop(d.Serial());
    // A checked-out interface stays valid until its model checks it in.
    if (d.CheckedOut()) {
      ++it;
    } else {
      it = devices_.erase(it);
    }
  }

  for (const HidrawNode& node : nodes) {
    for (std::size_t i = 0; i < node.collections.size(); ++i) {
      const std::string key = node.sysPath + "#" + std::to_string(i);
      const bool known = std::any_of(devices_.begin(), devices_.end(), [&](const auto& d) {
        return d->PluggedIn() && d->Key() == key;
      });
      if (known) continue;
      devices_.push_back(std::make_unique<HidrawDevice>(*this, node, i, next_serial_++));
      HidrawDevice& added = *devices_.back();
      if (IsSourceUsage(added.Info())) {
        added.MakeSource();
        OpenSource(added);
      }
      changed = true;
    }
  }
  std::stable_sort(devices_.begin(), devices_.end(),
                   [](const auto& a, const auto& b) { return a->OrderBefore(*b); });

  if (changed && onDeviceChange) {
    auto callback = onDeviceChange;
    callback();
  }
}

}  // namespace velkor
