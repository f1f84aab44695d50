// What the hidraw layer reads about devices from sysfs, from anywhere: the
// HID device's uevent (HID_ID, HID_NAME), the USB device's uevent and
// attributes (ids, bcdDevice, busnum, devnum, devpath, product), the report
// descriptor, and the string descriptors it reads from the device. The
// files go into a small sysfs tree in a private temp folder, laid out as
// the kernel lays it out: a node below a USB device (hidraw0) and one
// below no USB device (hidraw1, as Bluetooth or uhid devices are).
//
// Input: [0..1] which files are left out (bit i: field i), then fields 0..9
// each as one length byte and its bytes, then the report descriptor:
//   0 HID uevent   1 USB uevent   2 idVendor   3 idProduct   4 bcdDevice
//   5 busnum   6 devpath   7 devnum   8 product   9 a string descriptor
// What the readers take must be what the files say, in the ranges the
// rest of the program relies on.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "core/util/text.h"
#include "platform/hidraw/hidraw_io.h"
#include "platform/hidraw/hidraw_sysfs.h"
#include "platform/hidraw/report_descriptor.h"
#include "temp_folder.h"

namespace {

using namespace velkor;
using fuzz::Check;
namespace fs = std::filesystem;

enum Field {
  kHidUevent,
  kUsbUevent,
  kIdVendor,
  kIdProduct,
  kBcdDevice,
  kBusnum,
  kDevpath,
  kDevnum,
  kProduct,
  kStringDescriptor,
  kFieldCount
};

constexpr const char* kUsbDevice = "devices/pci0000:00/0000:00:14.0/usb1/1-2";
constexpr const char* kUsbHid =
    "devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/0003:3A1E:1420.0001";
constexpr const char* kVirtualHid = "devices/virtual/misc/uhid/0005:3A1E:1420.0002";
constexpr const char* kUsbFiles[] = {"uevent", "idVendor", "idProduct", "bcdDevice",
                                     "busnum", "devpath",  "devnum",    "product"};

struct Tree {
  Tree() {
    Write(fs::path(kUsbHid).parent_path().string() + "/uevent", "DEVTYPE=usb_interface\n");
    fs::create_directories(Path("class/hidraw"));
    AddNode("hidraw0", kUsbHid);
    AddNode("hidraw1", kVirtualHid);
  }
  std::string Path(const std::string& rel) const { return root + "/" + rel; }
  void Write(const std::string& rel, std::string_view bytes) const {
    fs::create_directories(fs::path(Path(rel)).parent_path());
    std::FILE* f = std::fopen(Path(rel).c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  void Remove(const std::string& rel) const { std::remove(Path(rel).c_str()); }
  void AddNode(const std::string& name, const std::string& hid) const {
    const std::string node = hid + "/hidraw/" + name;
    Write(node + "/uevent", "MAJOR=243\nMINOR=0\nDEVNAME=" + name + "\n");
    fs::create_directory_symlink("../..", Path(node + "/device"));
    fs::create_directory_symlink(Path(node), Path("class/hidraw/" + name));
  }

  fuzz::TempFolder temp;
  std::string root = temp.Path().substr(0, temp.Path().size() - 1);
};

// Splits the input into the fields and the descriptor after them.
struct Input {
  std::optional<std::string> fields[kFieldCount];
  std::string descriptor;
};

Input Split(const std::uint8_t* data, std::size_t size) {
  Input in;
  const unsigned absent = size >= 2 ? data[0] | data[1] << 8 : 0;
  std::size_t at = 2;
  for (int i = 0; i < kFieldCount; ++i) {
    const std::size_t n = at < size ? std::min<std::size_t>(data[at], size - at - 1) : 0;
    const std::string text =
        at < size ? std::string(reinterpret_cast<const char*>(data + at + 1), n) : std::string();
    at += at < size ? n + 1 : 0;
    if (!(absent & (1u << i))) in.fields[i] = text;
  }
  if (at < size) in.descriptor.assign(reinterpret_cast<const char*>(data + at), size - at);
  return in;
}

bool ValidDevpath(std::string_view p) {
  if (p.empty() || p.front() == '.' || p.back() == '.' || p.find("..") != std::string_view::npos) {
    return false;
  }
  return p.find_first_not_of("0123456789.") == std::string_view::npos;
}

void CheckUevent(std::string_view uevent, std::string_view key) {
  if (const std::optional<std::string> v = UeventValue(uevent, key)) {
    Check(v->find('\n') == std::string::npos && (v->empty() || v->back() != '\r'));
    Check(uevent.find(std::string(key) + "=" + *v) != std::string_view::npos);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Tree tree;
  const Input in = Split(data, size);

  // The files of this run.
  const std::string usb = kUsbDevice;
  for (int i = kUsbUevent; i <= kProduct; ++i) {
    const std::string rel = usb + "/" + kUsbFiles[i - kUsbUevent];
    if (in.fields[i]) {
      tree.Write(rel, *in.fields[i]);
    } else {
      tree.Remove(rel);
    }
  }
  for (const char* hid : {kUsbHid, kVirtualHid}) {
    const std::string h = hid;
    if (in.fields[kHidUevent]) {
      tree.Write(h + "/uevent", *in.fields[kHidUevent]);
    } else {
      tree.Remove(h + "/uevent");
    }
    tree.Write(h + "/report_descriptor", in.descriptor);
  }

  // The text parsers on their own.
  const std::string hidUevent = in.fields[kHidUevent].value_or("");
  for (const char* key : {"HID_ID", "HID_NAME", "DEVTYPE"}) CheckUevent(hidUevent, key);
  CheckUevent(in.fields[kUsbUevent].value_or(""), "DEVTYPE");
  const std::optional<std::string> hidIdText = UeventValue(hidUevent, "HID_ID");
  const std::optional<HidIdFields> hidId = hidIdText ? ParseHidId(*hidIdText) : std::nullopt;
  if (hidId) {
    const std::string again =
        FormatText("%04X:%08X:%08X", hidId->bus, hidId->vendorId, hidId->productId);
    const std::optional<HidIdFields> back = ParseHidId(again);
    Check(back && back->bus == hidId->bus && back->vendorId == hidId->vendorId &&
          back->productId == hidId->productId);
  }
  if (in.fields[kStringDescriptor]) {
    const std::string& s = *in.fields[kStringDescriptor];
    const ByteView bytes(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
    if (const std::optional<WideText> text = DecodeStringDescriptor(bytes)) {
      Check(bytes.size() >= 2 && text->size() == (bytes[0] - 2u) / 2);
    }
  }

  // The USB device folder.
  std::string error;
  const std::optional<UsbDeviceAttributes> attributes =
      ReadUsbDeviceAttributes(tree.Path(usb), &error);
  if (attributes) {
    Check(attributes->busnum >= 1 && attributes->busnum <= 999);
    Check(attributes->devnum >= 0 && attributes->devnum <= 999);
    Check(ValidDevpath(attributes->devpath));
    // Trimmed of the line end the kernel adds (what is inside is the device's).
    Check(attributes->product.empty() || attributes->product.back() != '\n');
  } else {
    Check(!error.empty());
  }

  // The nodes as the controller enumerates them.
  HidDescriptorError why = HidDescriptorError::None;
  const ByteView descriptor(reinterpret_cast<const std::uint8_t*>(in.descriptor.data()),
                            in.descriptor.size());
  const std::optional<HidDescriptorInfo> parsed = ParseReportDescriptor(descriptor, &why);
  std::vector<std::string> skipped;
  const std::vector<HidrawNode> nodes = EnumerateHidrawNodes(tree.root, &skipped);
  Check(nodes.size() + skipped.size() == 2);
  for (const HidrawNode& node : nodes) {
    Check(hidId && parsed && !node.collections.empty());
    Check(node.collections.size() == std::max<std::size_t>(1, parsed->collections.size()));
    const bool onUsb = node.name == "hidraw0" && in.fields[kUsbUevent] &&
                       UeventValue(*in.fields[kUsbUevent], "DEVTYPE") == "usb_device";
    // A USB device whose attributes do not read leaves its node out.
    Check(!onUsb || attributes);
    for (const HidInfo& info : node.collections) {
      Check(info.vendorId == hidId->vendorId && info.productId == hidId->productId);
      Check(info.path == "/dev/" + node.name);
      if (onUsb) {
        Check(info.busLocation == BusLocation(attributes->busnum, attributes->devpath));
        Check(info.version == attributes->bcdDevice);
      } else {
        Check(info.busLocation.empty() && info.version == 0);
      }
    }
  }
  return 0;
}
