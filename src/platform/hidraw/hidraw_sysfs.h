// What sysfs tells about hidraw nodes: the HID identity from the HID
// device's uevent, version and bus position from the USB device above it,
// and the report descriptor, turned into one HidInfo per top-level
// collection (the way hidapi enumerates them).
//
// Every function takes the sysfs root as a folder ("/sys" on a running
// system) so that the parsing works the same on a tree built for a test.
// Nothing here opens a device node.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/hid/hid.h"
#include "platform/hidraw/report_descriptor.h"

namespace velkor {

inline constexpr const char* kSysfsRoot = "/sys";

struct HidIdFields {
  std::uint16_t bus = 0;  // 3 = USB, 5 = Bluetooth
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
};

// "0003:00003A1E:00001234" (the HID_ID line of a HID device's uevent).
std::optional<HidIdFields> ParseHidId(std::string_view text);

// Value of `key` in uevent text ("KEY=value" per line); nullopt when absent.
std::optional<std::string> UeventValue(std::string_view uevent, std::string_view key);

// What the USB device folder holds about the device as a whole.
struct UsbDeviceAttributes {
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  std::uint16_t bcdDevice = 0;
  int busnum = 0;
  int devnum = 0;       // 0 when not given
  std::string devpath;  // port chain below the root hub, "2.3"
  std::string product;  // the product string descriptor; empty when none
};

// Reads idVendor, idProduct, bcdDevice, busnum, devpath (required) and
// devnum, product (optional) from a USB device folder. nullopt, with the
// reason in `error`, when a required one is missing or garbled.
std::optional<UsbDeviceAttributes> ReadUsbDeviceAttributes(const std::string& folder,
                                                           std::string* error = nullptr);

// The USB device folder (DEVTYPE=usb_device in its uevent) at or above
// `folder`, without leaving `root`; nullopt for devices not on USB.
std::optional<std::string> FindUsbDeviceFolder(const std::string& root, const std::string& folder);

// "busnum-devpath": 1 and "2.3" give "1-2.3".
std::string BusLocation(int busnum, const std::string& devpath);

// Usbfs node of a USB device: bus 1, device 5 give "/dev/bus/usb/001/005".
std::string UsbfsNode(int busnum, int devnum);

// One hidraw node and its top-level collections.
struct HidrawNode {
  std::string name;  // "hidraw3"
  int number = -1;   // 3
  // Resolved sysfs folder of the node. It names the HID device instance,
  // which the kernel numbers anew on every plug, so a device that was
  // replugged between two enumerations does not look like the old one.
  std::string sysPath;
  std::string usbNode;  // usbfs node of the USB device; empty when unknown
  bool usesReportIds = false;
  // One per top-level collection, in descriptor order; `path` is the
  // device node ("/dev/hidraw3") in each.
  std::vector<HidInfo> collections;
};

// Names of the hidraw nodes under `root`/class/hidraw, ordered by number.
std::vector<std::string> ListHidrawNodes(const std::string& root = kSysfsRoot);

// Reads one node ("hidraw3"). nullopt, with the reason in `error`, when the
// node is gone or its identity or report descriptor is missing or garbled.
std::optional<HidrawNode> ReadHidrawNode(const std::string& name,
                                         const std::string& root = kSysfsRoot,
                                         std::string* error = nullptr);

// Every node that can be read, in number order; the reasons for the ones
// left out go to `skipped` when given.
std::vector<HidrawNode> EnumerateHidrawNodes(const std::string& root = kSysfsRoot,
                                             std::vector<std::string>* skipped = nullptr);

// One HidInfo per top-level collection of `descriptor`, each a copy of
// `common` with the collection's usages, report ids and longest report per
// type. A descriptor without any collection still gives one entry (usage
// 0, no reports), as hidapi does.
std::vector<HidInfo> CollectionInfos(const HidInfo& common, const HidDescriptorInfo& descriptor);

}  // namespace velkor
