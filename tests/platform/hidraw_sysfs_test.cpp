#include "platform/hidraw/hidraw_sysfs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/fake_sysfs.h"
#include "platform/hidraw/hidraw_io.h"

namespace velkor {
namespace {

using test::FakeSysfs;

using Ids = std::vector<std::uint8_t>;

TEST(HidrawSysfs, KeyboardNodeWithoutReportIds) {
  FakeSysfs fs;
  test::AddVelkorKeyboard(fs);
  std::string error;
  auto node = ReadHidrawNode("hidraw0", fs.root(), &error);
  ASSERT_TRUE(node.has_value()) << error;
  EXPECT_EQ(node->number, 0);
  EXPECT_FALSE(node->usesReportIds);
  EXPECT_EQ(node->usbNode, "/dev/bus/usb/001/005");
  ASSERT_EQ(node->collections.size(), 1u);
  const HidInfo& info = node->collections[0];
  EXPECT_EQ(info.vendorId, 0x3A1E);
  EXPECT_EQ(info.productId, 0x1234);
  EXPECT_EQ(info.version, 0x0105);
  // The USB product string, not HID_NAME with the maker in front.
  EXPECT_EQ(info.product, u"Velkor K7");
  EXPECT_EQ(info.usagePage, 0x0001);
  EXPECT_EQ(info.usage, 0x0006);
  EXPECT_EQ(info.inputLength, 9);
  EXPECT_EQ(info.outputLength, 2);
  EXPECT_EQ(info.featureLength, 0);
  EXPECT_EQ(info.inputIds, Ids{0});
  EXPECT_EQ(info.outputIds, Ids{0});
  EXPECT_EQ(info.featureIds, Ids{});
  // The keyboard's own port, not the hub's above it.
  EXPECT_EQ(info.busLocation, "1-2.3");
  EXPECT_EQ(info.path, "/dev/hidraw0");
}

TEST(HidrawSysfs, NodeWithTwoTopLevelCollectionsGivesOneInfoEach) {
  FakeSysfs fs;
  test::AddVelkorKeyboard(fs);
  auto node = ReadHidrawNode("hidraw1", fs.root());
  ASSERT_TRUE(node.has_value());
  EXPECT_TRUE(node->usesReportIds);
  ASSERT_EQ(node->collections.size(), 2u);
  const HidInfo& mouse = node->collections[0];
  const HidInfo& consumer = node->collections[1];
  EXPECT_EQ(mouse.usagePage, 0x0001);
  EXPECT_EQ(mouse.usage, 0x0002);
  EXPECT_EQ(mouse.inputIds, Ids{1});
  EXPECT_EQ(mouse.inputLength, 7);
  EXPECT_EQ(consumer.usagePage, 0x000C);
  EXPECT_EQ(consumer.usage, 0x0001);
  EXPECT_EQ(consumer.inputIds, Ids{3});
  EXPECT_EQ(consumer.inputLength, 3);
  for (const HidInfo* info : {&mouse, &consumer}) {
    EXPECT_EQ(info->path, "/dev/hidraw1");
    EXPECT_EQ(info->busLocation, "1-2.3");
    EXPECT_EQ(info->version, 0x0105);
    EXPECT_EQ(info->outputLength, 0);
    EXPECT_TRUE(info->outputIds.empty());
  }
}

TEST(HidrawSysfs, VendorCollectionReportIdsAndLongestReports) {
  FakeSysfs fs;
  // Deeper in the port tree, on another bus, without a product string.
  fs.AddUsbDevice("usb3/3-1/3-1.4/3-1.4.2", "3a1e", "0042", "0210", 3, "1.4.2", 17);
  fs.AddHidraw("hidraw2",
               "pci0000:00/0000:00:14.0/usb3/3-1/3-1.4/3-1.4.2/3-1.4.2:1.2/0003:3A1E:0042.0009",
               "0003:00003a1e:00000042", "Velkor Ltd Velkor M5", test::kVendorDescriptor);
  std::string error;
  auto node = ReadHidrawNode("hidraw2", fs.root(), &error);
  ASSERT_TRUE(node.has_value()) << error;
  ASSERT_EQ(node->collections.size(), 1u);
  const HidInfo& info = node->collections[0];
  EXPECT_EQ(info.usagePage, 0xFFA5);
  EXPECT_EQ(info.usage, 0xC006);
  EXPECT_EQ(info.inputIds, Ids{6});
  EXPECT_EQ(info.outputIds, Ids{4});
  EXPECT_EQ(info.featureIds, (Ids{16, 17}));
  EXPECT_EQ(info.inputLength, 7);
  EXPECT_EQ(info.outputLength, 64);
  EXPECT_EQ(info.featureLength, 256);  // the longer feature report, id byte included
  EXPECT_TRUE(info.HasReport(HidReportType::Feature, 17));
  EXPECT_FALSE(info.HasReport(HidReportType::Feature, 6));
  EXPECT_EQ(info.busLocation, "3-1.4.2");
  EXPECT_EQ(info.version, 0x0210);
  EXPECT_EQ(info.product, u"Velkor Ltd Velkor M5");  // HID_NAME when USB gives no product
  EXPECT_EQ(node->usbNode, "/dev/bus/usb/003/017");
}

TEST(HidrawSysfs, NodeOffUsbKeepsIdentityWithoutLocation) {
  FakeSysfs fs;
  fs.AddHidraw("hidraw4", "virtual/misc/uhid/0005:3A1E:1234.000A", "0005:00003A1E:00001234",
               "Velkor BT", test::kKeyboardDescriptor);
  auto node = ReadHidrawNode("hidraw4", fs.root());
  ASSERT_TRUE(node.has_value());
  const HidInfo& info = node->collections.at(0);
  EXPECT_EQ(info.vendorId, 0x3A1E);
  EXPECT_EQ(info.version, 0);
  EXPECT_EQ(info.busLocation, "");
  EXPECT_EQ(info.product, u"Velkor BT");
  EXPECT_EQ(node->usbNode, "");
}

TEST(HidrawSysfs, ReplugGivesANewSysPathForTheSameNodeName) {
  FakeSysfs fs;
  test::AddVelkorKeyboard(fs);
  const std::string before = ReadHidrawNode("hidraw0", fs.root()).value().sysPath;
  fs.Remove(std::string("devices/") + test::kKeyboardHid0);
  fs.AddHidraw("hidraw0", "pci0000:00/0000:00:14.0/usb1/1-2/1-2.3/1-2.3:1.0/0003:3A1E:1234.0005",
               "0003:00003A1E:00001234", "Velkor K7", test::kKeyboardDescriptor);
  const std::string after = ReadHidrawNode("hidraw0", fs.root()).value().sysPath;
  EXPECT_NE(before, after);
}

struct BrokenCase {
  std::string name;
  std::function<void(const FakeSysfs&)> damage;
  bool usbFolder = false;  // damage to the USB device, shared by both keyboard nodes
};

std::vector<BrokenCase> BrokenCases() {
  const std::string hid = std::string("devices/") + test::kKeyboardHid0;
  const std::string usb = std::string(test::kHostController) + "/" + test::kKeyboardUsb;
  return {
      {"ClassLinkDangling", [=](const FakeSysfs& fs) { fs.Remove(hid); }},
      {"UeventMissing", [=](const FakeSysfs& fs) { fs.Remove(hid + "/uevent"); }},
      {"HidIdMissing",
       [=](const FakeSysfs& fs) { fs.Write(hid + "/uevent", "HID_NAME=Velkor K7\n"); }},
      {"HidIdGarbled",
       [=](const FakeSysfs& fs) { fs.Write(hid + "/uevent", "HID_ID=0003:3A1E\n"); }},
      {"HidIdVendorTooWide",
       [=](const FakeSysfs& fs) { fs.Write(hid + "/uevent", "HID_ID=0003:00013A1E:00001234\n"); }},
      {"DescriptorMissing", [=](const FakeSysfs& fs) { fs.Remove(hid + "/report_descriptor"); }},
      {"DescriptorEmpty", [=](const FakeSysfs& fs) { fs.Write(hid + "/report_descriptor", ""); }},
      {"DescriptorTruncated",
       [=](const FakeSysfs& fs) { fs.Write(hid + "/report_descriptor", "\x05\x01\x09"); }},
      {"DescriptorTooLong",
       [=](const FakeSysfs& fs) { fs.Write(hid + "/report_descriptor", std::string(5000, '\0')); }},
      {"BcdDeviceGarbled", [=](const FakeSysfs& fs) { fs.Write(usb + "/bcdDevice", "1.05\n"); },
       true},
      {"IdVendorMissing", [=](const FakeSysfs& fs) { fs.Remove(usb + "/idVendor"); }, true},
      // Must not fall back to the hub's bus position above it.
      {"BusnumMissing", [=](const FakeSysfs& fs) { fs.Remove(usb + "/busnum"); }, true},
      {"BusnumZero", [=](const FakeSysfs& fs) { fs.Write(usb + "/busnum", "0\n"); }, true},
      {"DevpathGarbled", [=](const FakeSysfs& fs) { fs.Write(usb + "/devpath", "2..3\n"); }, true},
  };
}

class BrokenNodeTest : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenNodeTest, RefusedWithReasonOthersStillListed) {
  FakeSysfs fs;
  test::AddVelkorKeyboard(fs);
  fs.AddHidraw("hidraw5", "virtual/misc/uhid/0005:3A1E:1234.000A", "0005:00003A1E:00001234",
               "Velkor BT", test::kKeyboardDescriptor);
  GetParam().damage(fs);
  std::string error;
  EXPECT_FALSE(ReadHidrawNode("hidraw0", fs.root(), &error).has_value());
  EXPECT_FALSE(error.empty());

  std::vector<std::string> skipped;
  std::vector<std::string> listed;
  for (const auto& node : EnumerateHidrawNodes(fs.root(), &skipped)) listed.push_back(node.name);
  const std::vector<std::string> want = GetParam().usbFolder
                                            ? std::vector<std::string>{"hidraw5"}
                                            : std::vector<std::string>{"hidraw1", "hidraw5"};
  EXPECT_EQ(listed, want);
  EXPECT_EQ(skipped.size(), 3u - want.size());
}

INSTANTIATE_TEST_SUITE_P(Damage, BrokenNodeTest, testing::ValuesIn(BrokenCases()),
                         [](const auto& p) { return p.param.name; });

TEST(HidrawSysfs, NodesListedInNumberOrder) {
  FakeSysfs fs;
  for (const char* name : {"hidraw10", "hidraw2", "hidraw0"}) {
    fs.AddHidraw(name, std::string("virtual/") + name + "/0003:3A1E:1234.0001",
                 "0003:00003A1E:00001234", "x", test::kKeyboardDescriptor);
  }
  fs.Write("class/hidraw/README", "not a node");
  EXPECT_EQ(ListHidrawNodes(fs.root()),
            (std::vector<std::string>{"hidraw0", "hidraw2", "hidraw10"}));
  EXPECT_TRUE(ListHidrawNodes(fs.Path("nowhere")).empty());
}

TEST(HidrawSysfs, ParseHidId) {
  struct Case {
    const char* text;
    bool ok;
    HidIdFields want;
  };
  const Case cases[] = {
      {"0003:00003A1E:00001234", true, {3, 0x3A1E, 0x1234}},
      {"0005:00003a1e:0000ABCD\n", true, {5, 0x3A1E, 0xABCD}},
      {"3:3A1E:1234", true, {3, 0x3A1E, 0x1234}},
      {"0003:00003A1E", false, {}},
      {"0003:00003A1E:", false, {}},
      {"0003:0000XA1E:00001234", false, {}},
      {"0003:00003A1E:00010000", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto got = ParseHidId(c.text);
    ASSERT_EQ(got.has_value(), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(got->bus, c.want.bus);
    EXPECT_EQ(got->vendorId, c.want.vendorId);
    EXPECT_EQ(got->productId, c.want.productId);
  }
}

TEST(HidrawSysfs, UeventValueMatchesWholeKeys) {
  const std::string uevent =
      "HID_ID_X=1\nHID_ID=0003:00003A1E:00001234\r\nHID_NAME=Velkor = K7\nEMPTY=\n";
  EXPECT_EQ(UeventValue(uevent, "HID_ID"), "0003:00003A1E:00001234");
  EXPECT_EQ(UeventValue(uevent, "HID_NAME"), "Velkor = K7");
  EXPECT_EQ(UeventValue(uevent, "EMPTY"), "");
  EXPECT_EQ(UeventValue(uevent, "HID"), std::nullopt);
  EXPECT_EQ(UeventValue(uevent, "HID_UNIQ"), std::nullopt);
}

TEST(HidrawSysfs, DescriptorWithoutCollectionsStillGivesOneInterface) {
  HidInfo common;
  common.vendorId = 0x3A1E;
  const auto infos = CollectionInfos(common, HidDescriptorInfo{});
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0].vendorId, 0x3A1E);
  EXPECT_EQ(infos[0].usagePage, 0);
}

TEST(UsbStringDescriptor, Decode) {
  struct Case {
    const char* name;
    Bytes bytes;
    std::optional<WideText> want;
  };
  const Case cases[] = {
      {"Text", {6, 3, 'V', 0, 0x3A, 0x04}, u"V\u043A"},
      {"Empty", {2, 3}, u""},
      {"LengthShorterThanBuffer", {4, 3, 'A', 0, 'B', 0}, u"A"},
      {"OddLengthDropsHalfUnit", {5, 3, 'A', 0, 'B'}, u"A"},
      {"LanguageList", {4, 3, 0x09, 0x04}, WideText(1, char16_t{0x0409})},
      {"LengthPastBuffer", {8, 3, 'A', 0}, std::nullopt},
      {"NotAString", {4, 2, 'A', 0}, std::nullopt},
      {"LengthBelowHeader", {1, 3}, std::nullopt},
      {"NoHeader", {4}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeStringDescriptor(c.bytes), c.want);
  }
}

}  // namespace
}  // namespace velkor
