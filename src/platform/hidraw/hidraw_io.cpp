#include "platform/hidraw/hidraw_io.h"

#include <fcntl.h>
#include <hidapi.h>
#include <linux/usb/ch9.h>
#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <mutex>

namespace velkor {

namespace {

constexpr unsigned kControlTimeoutMs = 1000;
constexpr std::uint16_t kEnglishUs = 0x0409;

class HidapiHandle final : public HidrawHandle {
 public:
  explicit HidapiHandle(hid_device* device) : device_(device) {}
  ~HidapiHandle() override { hid_close(device_); }
  HidapiHandle(const HidapiHandle&) = delete;
  HidapiHandle& operator=(const HidapiHandle&) = delete;

  int Read(MutableByteView buffer, int timeoutMs) override {
    return hid_read_timeout(device_, buffer.data(), buffer.size(), timeoutMs);
  }
  int Write(ByteView report) override { return hid_write(device_, report.data(), report.size()); }
  int GetFeature(MutableByteView report) override {
    return hid_get_feature_report(device_, report.data(), report.size());
  }
  int SendFeature(ByteView report) override {
    return hid_send_feature_report(device_, report.data(), report.size());
  }

 private:
  hid_device* device_;
};

// Closes a file descriptor on every way out.
class FdCloser {
 public:
  explicit FdCloser(int fd) : fd_(fd) {}
  ~FdCloser() {
    if (fd_ >= 0) ::close(fd_);
  }
  FdCloser(const FdCloser&) = delete;
  FdCloser& operator=(const FdCloser&) = delete;

 private:
  int fd_;
};

// GET_DESCRIPTOR(string) as a standard device request; the received
// length or -1 with errno set.
int GetStringDescriptor(int fd, int index, std::uint16_t language, MutableByteView buffer) {
  usbdevfs_ctrltransfer transfer{};
  transfer.bRequestType = USB_DIR_IN | USB_TYPE_STANDARD | USB_RECIP_DEVICE;
  transfer.bRequest = USB_REQ_GET_DESCRIPTOR;
  transfer.wValue = static_cast<std::uint16_t>((USB_DT_STRING << 8) | (index & 0xFF));
  transfer.wIndex = language;
  transfer.wLength = static_cast<std::uint16_t>(buffer.size());
  transfer.timeout = kControlTimeoutMs;
  transfer.data = buffer.data();
  int n;
  do {
    n = ::ioctl(fd, USBDEVFS_CONTROL, &transfer);
  } while (n < 0 && errno == EINTR);
  return n;
}

class SystemBackend final : public HidrawBackend {
 public:
  SystemBackend() {
    // hid_init is not thread-safe; all opens happen on the UI thread, but
    // make the first one explicit.
    static std::once_flag once;
    std::call_once(once, [] { hid_init(); });
  }

  std::unique_ptr<HidrawHandle> Open(const std::string& path, int& error) override {
    if (hid_device* device = hid_open_path(path.c_str()))
      return std::make_unique<HidapiHandle>(device);
    // hidapi keeps only a text; open the node once more for the errno, which
    // tells a missing permission from a vanished device.
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
      ::close(fd);
      error = EIO;
    } else {
      error = errno;
    }
    return nullptr;
  }

  std::optional<WideText> ReadString(const std::string& usbNode, int index, int& error) override {
    if (index < 0 || index > 255) {
      error = EINVAL;
      return std::nullopt;
    }
    // Control requests on usbfs need the node open for writing.
    const int fd = ::open(usbNode.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
      error = errno;
      return std::nullopt;
    }
    FdCloser closer(fd);
    std::array<std::uint8_t, 255> buffer{};
    // Strings are asked for in the device's first language.
    std::uint16_t language = kEnglishUs;
    if (index != 0) {
      const int n = GetStringDescriptor(fd, 0, 0, buffer);
      if (n >= 4 && buffer[1] == USB_DT_STRING) {
        language = static_cast<std::uint16_t>(buffer[2] | (buffer[3] << 8));
      }
    }
    const int n = GetStringDescriptor(fd, index, index == 0 ? 0 : language, buffer);
    if (n < 0) {
      error = errno;
      return std::nullopt;
    }
    auto text = DecodeStringDescriptor(ByteView(buffer.data(), static_cast<std::size_t>(n)));
    if (!text) error = EPROTO;
    return text;
  }
};

}  // namespace

std::unique_ptr<HidrawBackend> MakeSystemHidrawBackend() {
  return std::make_unique<SystemBackend>();
}

std::optional<WideText> DecodeStringDescriptor(ByteView descriptor) {
  auto length = readU8(descriptor, 0);
  auto type = readU8(descriptor, 1);
  if (!length || !type || *type != USB_DT_STRING || *length < 2 || *length > descriptor.size()) {
    return std::nullopt;
  }
  WideText text;
  for (std::size_t offset = 2; offset + 1 < *length; offset += 2) {
    text.push_back(static_cast<char16_t>(*readU16le(descriptor, offset)));
  }
  return text;
}

}  // namespace velkor
