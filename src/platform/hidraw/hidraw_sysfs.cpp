#include "platform/hidraw/hidraw_sysfs.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/util/files.h"
#include "core/util/text.h"

namespace velkor {

namespace fs = std::filesystem;

namespace {

// sysfs attributes are at most a page; the kernel caps report descriptors
// at 4096 bytes.
constexpr std::size_t kMaxAttributeSize = 4096;
constexpr std::size_t kMaxDescriptorSize = 4096;
// Real device chains are a dozen folders deep at most.
constexpr int kMaxParentSteps = 64;

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

std::optional<std::string> ReadAttribute(const std::string& path) {
  auto data = ReadWholeFile(path, kMaxAttributeSize);
  if (!data) return std::nullopt;
  return std::string(data->begin(), data->end());
}

std::optional<std::uint32_t> ParseNumber(std::string_view text, int base, std::size_t maxDigits) {
  if (text.empty() || text.size() > maxDigits) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    if (digit >= base) return std::nullopt;
    value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
  }
  return value;
}

std::optional<std::uint16_t> ParseHex16(std::string_view text) {
  auto v = ParseNumber(TrimBlanks(text), 16, 8);
  if (!v || *v > 0xFFFF) return std::nullopt;
  return static_cast<std::uint16_t>(*v);
}

// Bus and device numbers: 1..999 (usbfs names them with three digits).
std::optional<int> ParseUsbNumber(std::string_view text) {
  auto v = ParseNumber(TrimBlanks(text), 10, 3);
  if (!v || *v == 0) return std::nullopt;
  return static_cast<int>(*v);
}

// Port numbers joined by dots: "2", "2.3", "1.4.2".
bool ValidDevpath(std::string_view path) {
  if (path.empty() || path.front() == '.' || path.back() == '.') return false;
  char previous = 0;
  for (char c : path) {
    if (c == '.' && previous == '.') return false;
    if (c != '.' && (c < '0' || c > '9')) return false;
    previous = c;
  }
  return true;
}

std::optional<int> NodeNumber(std::string_view name) {
  constexpr std::string_view prefix = "hidraw";
  if (name.substr(0, prefix.size()) != prefix) return std::nullopt;
  auto v = ParseNumber(name.substr(prefix.size()), 10, 6);
  if (!v) return std::nullopt;
  return static_cast<int>(*v);
}

bool IsUsbDeviceFolder(const fs::path& folder) {
  auto uevent = ReadAttribute((folder / "uevent").string());
  if (!uevent) return false;
  auto type = UeventValue(*uevent, "DEVTYPE");
  return type && *type == "usb_device";
}

}  // namespace

std::optional<HidIdFields> ParseHidId(std::string_view text) {
  text = TrimBlanks(text);
  const std::size_t first = text.find(':');
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t second = text.find(':', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  auto bus = ParseNumber(text.substr(0, first), 16, 8);
  auto vendor = ParseNumber(text.substr(first + 1, second - first - 1), 16, 8);
  auto product = ParseNumber(text.substr(second + 1), 16, 8);
  if (!bus || !vendor || !product || *bus > 0xFFFF || *vendor > 0xFFFF || *product > 0xFFFF) {
    return std::nullopt;
  }
  return HidIdFields{static_cast<std::uint16_t>(*bus), static_cast<std::uint16_t>(*vendor),
                     static_cast<std::uint16_t>(*product)};
}

std::optional<std::string> UeventValue(std::string_view uevent, std::string_view key) {
  while (!uevent.empty()) {
    const std::size_t end = uevent.find('\n');
    std::string_view line = uevent.substr(0, end);
    uevent = end == std::string_view::npos ? std::string_view() : uevent.substr(end + 1);
    if (line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == '=') {
      line.remove_prefix(key.size() + 1);
      while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      return std::string(line);
    }
  }
  return std::nullopt;
}

std::optional<UsbDeviceAttributes> ReadUsbDeviceAttributes(const std::string& folder,
                                                           std::string* error) {
  const std::string base = WithTrailingSlash(folder);
  UsbDeviceAttributes out;
  struct HexField {
    const char* name;
    std::uint16_t* target;
  };
  for (const HexField& f :
       {HexField{"idVendor", &out.vendorId}, HexField{"idProduct", &out.productId},
        HexField{"bcdDevice", &out.bcdDevice}}) {
    auto text = ReadAttribute(base + f.name);
    auto value = text ? ParseHex16(*text) : std::nullopt;
    if (!value) {
      SetError(error, base + f.name + (text ? ": not a 16-bit hex number" : ": missing"));
      return std::nullopt;
    }
    *f.target = *value;
  }
  auto busText = ReadAttribute(base + "busnum");
  auto bus = busText ? ParseUsbNumber(*busText) : std::nullopt;
  if (!bus) {
    SetError(error, base + (busText ? "busnum: not a bus number" : "busnum: missing"));
    return std::nullopt;
  }
  out.busnum = *bus;
  auto devpath = ReadAttribute(base + "devpath");
  if (!devpath || !ValidDevpath(TrimBlanks(*devpath))) {
    SetError(error, base + (devpath ? "devpath: not a port chain" : "devpath: missing"));
    return std::nullopt;
  }
  out.devpath = std::string(TrimBlanks(*devpath));
  if (auto devnum = ReadAttribute(base + "devnum"))
    out.devnum = ParseUsbNumber(*devnum).value_or(0);
  if (auto product = ReadAttribute(base + "product"))
    out.product = std::string(TrimBlanks(*product));
  return out;
}

std::optional<std::string> FindUsbDeviceFolder(const std::string& root, const std::string& folder) {
  std::error_code ec;
  const fs::path top = fs::weakly_canonical(root, ec);
  if (ec) return std::nullopt;
  fs::path current = fs::weakly_canonical(folder, ec);
  if (ec) return std::nullopt;
  for (int step = 0; step < kMaxParentSteps; ++step) {
    // Stay strictly below the root: its own uevent is not a device's.
    auto rel = current.lexically_relative(top);
    if (rel.empty() || rel == "." || *rel.begin() == "..") return std::nullopt;
    if (IsUsbDeviceFolder(current)) return current.string();
    current = current.parent_path();
  }
  return std::nullopt;
}

std::string BusLocation(int busnum, const std::string& devpath) {
  return FormatText("%d-%s", busnum, devpath.c_str());
}

std::string UsbfsNode(int busnum, int devnum) {
  return FormatText("/dev/bus/usb/%03d/%03d", busnum, devnum);
}

std::vector<std::string> ListHidrawNodes(const std::string& root) {
  std::vector<std::pair<int, std::string>> found;
  std::error_code ec;
  for (fs::directory_iterator it(fs::path(root) / "class" / "hidraw", ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (auto number = NodeNumber(name)) found.emplace_back(*number, std::move(name));
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> names;
  for (auto& f : found) names.push_back(std::move(f.second));
  return names;
}

std::vector<HidInfo> CollectionInfos(const HidInfo& common, const HidDescriptorInfo& descriptor) {
  std::vector<HidInfo> infos;
  for (const HidCollectionInfo& c : descriptor.collections) {
    HidInfo info = common;
    info.usagePage = c.usagePage;
    info.usage = c.usage;
    info.inputLength = MaxReportLength(c, HidReportType::Input);
    info.outputLength = MaxReportLength(c, HidReportType::Output);
    info.featureLength = MaxReportLength(c, HidReportType::Feature);
    info.inputIds.clear();
    info.outputIds.clear();
    info.featureIds.clear();
    for (const auto& r : c.input) info.inputIds.push_back(r.id);
    for (const auto& r : c.output) info.outputIds.push_back(r.id);
    for (const auto& r : c.feature) info.featureIds.push_back(r.id);
    infos.push_back(std::move(info));
  }
  if (infos.empty()) infos.push_back(common);
  return infos;
}

std::optional<HidrawNode> ReadHidrawNode(const std::string& name, const std::string& root,
                                         std::string* error) {
  HidrawNode node;
  node.name = name;
  auto number = NodeNumber(name);
  if (!number) {
    SetError(error, name + ": not a hidraw node name");
    return std::nullopt;
  }
  node.number = *number;

  std::error_code ec;
  const fs::path link = fs::path(root) / "class" / "hidraw" / name;
  const fs::path nodeDir = fs::canonical(link, ec);
  if (ec) {
    SetError(error, link.string() + ": missing");
    return std::nullopt;
  }
  node.sysPath = nodeDir.string();
  const fs::path hidDir = fs::canonical(nodeDir / "device", ec);
  if (ec) {
    SetError(error, (nodeDir / "device").string() + ": missing");
    return std::nullopt;
  }

  const std::string ueventPath = (hidDir / "uevent").string();
  auto uevent = ReadAttribute(ueventPath);
  if (!uevent) {
    SetError(error, ueventPath + ": missing");
    return std::nullopt;
  }
  auto hidIdText = UeventValue(*uevent, "HID_ID");
  auto hidId = hidIdText ? ParseHidId(*hidIdText) : std::nullopt;
  if (!hidId) {
    SetError(error, ueventPath + (hidIdText ? ": HID_ID garbled" : ": no HID_ID"));
    return std::nullopt;
  }

  const std::string descriptorPath = (hidDir / "report_descriptor").string();
  auto descriptor = ReadWholeFile(descriptorPath, kMaxDescriptorSize);
  if (!descriptor || descriptor->empty()) {
    SetError(error, descriptorPath + (descriptor ? ": empty" : ": missing or too long"));
    return std::nullopt;
  }
  HidDescriptorError why = HidDescriptorError::None;
  auto parsed = ParseReportDescriptor(*descriptor, &why);
  if (!parsed) {
    SetError(error, descriptorPath + ": " + DescribeHidDescriptorError(why));
    return std::nullopt;
  }
  node.usesReportIds = parsed->usesReportIds;

  HidInfo common;
  common.vendorId = hidId->vendorId;
  common.productId = hidId->productId;
  common.path = "/dev/" + name;
  std::string product = UeventValue(*uevent, "HID_NAME").value_or("");
  // Devices off USB (Bluetooth, virtual) keep version 0 and no location.
  if (auto usbDir = FindUsbDeviceFolder(root, hidDir.string())) {
    auto usb = ReadUsbDeviceAttributes(*usbDir, error);
    if (!usb) return std::nullopt;
    common.version = usb->bcdDevice;
    common.busLocation = BusLocation(usb->busnum, usb->devpath);
    if (usb->devnum > 0) node.usbNode = UsbfsNode(usb->busnum, usb->devnum);
    // HID_NAME joins maker and product; the product string alone is what
    // the device calls itself.
    if (!usb->product.empty()) product = usb->product;
  }
  common.product = Utf16FromUtf8(product);
  node.collections = CollectionInfos(common, *parsed);
  return node;
}

std::vector<HidrawNode> EnumerateHidrawNodes(const std::string& root,
                                             std::vector<std::string>* skipped) {
  std::vector<HidrawNode> nodes;
  for (const std::string& name : ListHidrawNodes(root)) {
    std::string why;
    if (auto node = ReadHidrawNode(name, root, &why)) {
      nodes.push_back(std::move(*node));
    } else if (skipped) {
      skipped->push_back(std::move(why));
    }
  }
  return nodes;
}

}  // namespace velkor
