// A small sysfs tree in a temp folder, laid out as the kernel lays out USB
// HID devices: USB device > interface > HID device > hidraw/hidrawN, with
// class/hidraw/hidrawN and hidrawN/device as symlinks.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "core/util/bytes.h"
#include "support/file_util.h"
#include "support/temp_dir.h"

namespace velkor::test {

// Boot keyboard without report ids: input 8 bytes, LED output 1 byte.
inline const Bytes kKeyboardDescriptor = {
    0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7, 0x15, 0x00, 0x25, 0x01,
    0x75, 0x01, 0x95, 0x08, 0x81, 0x02, 0x95, 0x01, 0x75, 0x08, 0x81, 0x01, 0x95, 0x05, 0x75, 0x01,
    0x05, 0x08, 0x19, 0x01, 0x29, 0x05, 0x91, 0x02, 0x95, 0x01, 0x75, 0x03, 0x91, 0x01, 0x95, 0x06,
    0x75, 0x08, 0x15, 0x00, 0x25, 0x65, 0x05, 0x07, 0x19, 0x00, 0x29, 0x65, 0x81, 0x00, 0xC0,
};

// Two top-level collections on one node: mouse (input id 1, 6 bytes) and
// consumer control (input id 3, 2 bytes).
inline const Bytes kMouseAndConsumerDescriptor = {
    0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x01, 0x09, 0x01, 0xA1, 0x00, 0x05, 0x09, 0x19, 0x01,
    0x29, 0x05, 0x15, 0x00, 0x25, 0x01, 0x95, 0x05, 0x75, 0x01, 0x81, 0x02, 0x95, 0x01, 0x75, 0x03,
    0x81, 0x01, 0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x16, 0x01, 0x80, 0x26, 0xFF, 0x7F, 0x75, 0x10,
    0x95, 0x02, 0x81, 0x06, 0x09, 0x38, 0x15, 0x81, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x01, 0x81, 0x06,
    0xC0, 0xC0, 0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x03, 0x15, 0x00, 0x26, 0xFF, 0x03, 0x19,
    0x00, 0x2A, 0xFF, 0x03, 0x75, 0x10, 0x95, 0x01, 0x81, 0x00, 0xC0,
};

// Vendor page 0xFFA5, usage 0xC006: input id 6 (6 bytes), output id 4 (63
// bytes), features id 16 (63 bytes) and id 17 (255 bytes).
inline const Bytes kVendorDescriptor = {
    0x06, 0xA5, 0xFF, 0x0A, 0x06, 0xC0, 0xA1, 0x01, 0x85, 0x06, 0x09, 0x01, 0x15,
    0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x06, 0x81, 0x02, 0x85, 0x04, 0x09,
    0x02, 0x95, 0x3F, 0x91, 0x02, 0x85, 0x10, 0x09, 0x03, 0x95, 0x3F, 0xB1, 0x02,
    0x85, 0x11, 0x09, 0x04, 0x95, 0x80, 0xB1, 0x02, 0x95, 0x7F, 0xB1, 0x03, 0xC0,
};

inline constexpr const char* kHostController = "devices/pci0000:00/0000:00:14.0";

class FakeSysfs {
 public:
  const std::string& root() const { return dir_.path(); }
  std::string Path(const std::string& rel) const { return dir_.path() + "/" + rel; }

  void Write(const std::string& rel, const std::string& text) const {
    std::filesystem::create_directories(std::filesystem::path(Path(rel)).parent_path());
    WriteText(Path(rel), text);
  }
  void Remove(const std::string& rel) const { std::filesystem::remove_all(Path(rel)); }

  // A USB device folder below the host controller ("usb1/1-2/1-2.3").
  void AddUsbDevice(const std::string& rel, const std::string& vid, const std::string& pid,
                    const std::string& bcd, int bus, const std::string& devpath, int devnum,
                    const std::string& product = "") const {
    const std::string d = std::string(kHostController) + "/" + rel + "/";
    Write(d + "uevent",
          "MAJOR=189\nMINOR=4\nDEVNAME=bus/usb/001/005\nDEVTYPE=usb_device\nDRIVER=usb\n");
    Write(d + "idVendor", vid + "\n");
    Write(d + "idProduct", pid + "\n");
    Write(d + "bcdDevice", bcd + "\n");
    Write(d + "busnum", std::to_string(bus) + "\n");
    Write(d + "devpath", devpath + "\n");
    Write(d + "devnum", std::to_string(devnum) + "\n");
    if (!product.empty()) Write(d + "product", product + "\n");
  }

  // A HID device folder `hidRel` (below the devices folder) with its uevent
  // and report descriptor, and its hidraw node `name` linked from
  // class/hidraw. An empty `hidId` leaves the HID_ID line out.
  void AddHidraw(const std::string& name, const std::string& hidRel, const std::string& hidId,
                 const std::string& hidName, const Bytes& descriptor) const {
    const std::string hid = std::string("devices/") + hidRel;
    std::string uevent = "DRIVER=hid-generic\n";
    if (!hidId.empty()) uevent += "HID_ID=" + hidId + "\n";
    uevent += "HID_NAME=" + hidName + "\nHID_PHYS=usb-0000:00:14.0-2.3/input0\nHID_UNIQ=\n";
    Write(hid + "/uevent", uevent);
    Write(hid + "/report_descriptor", std::string(descriptor.begin(), descriptor.end()));
    // The interface above a HID device says what it is not: a USB device.
    const std::filesystem::path interface = std::filesystem::path(Path(hid)).parent_path();
    if (!std::filesystem::exists(interface / "uevent")) {
      WriteText((interface / "uevent").string(), "DEVTYPE=usb_interface\nDRIVER=usbhid\n");
    }
    const std::string node = hid + "/hidraw/" + name;
    Write(node + "/uevent", "MAJOR=243\nMINOR=0\nDEVNAME=" + name + "\n");
    std::filesystem::create_directory_symlink("../..", Path(node + "/device"));
    Link(name, node);
  }

  // Points class/hidraw/`name` at a node folder.
  void Link(const std::string& name, const std::string& nodeRel) const {
    std::filesystem::create_directories(Path("class/hidraw"));
    std::filesystem::remove(Path("class/hidraw/" + name));
    std::filesystem::create_directory_symlink(Path(nodeRel), Path("class/hidraw/" + name));
  }
  void Unlink(const std::string& name) const {
    std::filesystem::remove(Path("class/hidraw/" + name));
  }

 private:
  TempDir dir_;
};

// The keyboard of the tests: a Velkor device at bus 1, port 2.3 behind a
// hub, with a boot keyboard interface (hidraw0) and a mouse and consumer
// interface (hidraw1).
inline constexpr const char* kKeyboardUsb = "usb1/1-2/1-2.3";
inline constexpr const char* kKeyboardHid0 =
    "pci0000:00/0000:00:14.0/usb1/1-2/1-2.3/1-2.3:1.0/0003:3A1E:1234.0001";
inline constexpr const char* kKeyboardHid1 =
    "pci0000:00/0000:00:14.0/usb1/1-2/1-2.3/1-2.3:1.1/0003:3A1E:1234.0002";

inline void AddVelkorKeyboard(const FakeSysfs& fs) {
  fs.AddUsbDevice("usb1", "1d6b", "0002", "0601", 1, "0", 1, "xHCI Host Controller");
  fs.AddUsbDevice("usb1/1-2", "05e3", "0610", "9223", 1, "2", 3, "USB2.0 Hub");
  fs.AddUsbDevice(kKeyboardUsb, "3a1e", "1234", "0105", 1, "2.3", 5, "Velkor K7");
  fs.AddHidraw("hidraw0", kKeyboardHid0, "0003:00003A1E:00001234", "Velkor Ltd Velkor K7",
               kKeyboardDescriptor);
  fs.AddHidraw("hidraw1", kKeyboardHid1, "0003:00003A1E:00001234", "Velkor Ltd Velkor K7",
               kMouseAndConsumerDescriptor);
}

}  // namespace velkor::test
