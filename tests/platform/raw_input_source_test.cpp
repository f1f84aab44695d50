// The vendor collection read as raw input: an input source of the hidraw
// controller that no model can take, whose reports run the host functions.
#include "platform/hidraw/raw_input_source.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <memory>

#include "assign/assign_fakes.h"
#include "platform/fake_hidraw_backend.h"
#include "platform/fake_sysfs.h"
#include "support/sim_rig.h"

namespace velkor {
namespace {

using namespace std::chrono_literals;

// The command byte of a host-key report, which Report() places at offset 5.
constexpr std::uint8_t kHostKey = CodeOf(DeviceEvent::HostKey);

// Mouse, consumer control and the vendor collection on one node.
Bytes SharedNodeDescriptor() {
  // Appending the vendor descriptor puts all three collections on hidraw0, so the raw source
  // shares the node with the collections offered to models.
  Bytes d = test::kMouseAndConsumerDescriptor;
  d.insert(d.end(), test::kVendorDescriptor.begin(), test::kVendorDescriptor.end());
  return d;
}

class RawInputSourceTest : public testing::Test {
 protected:
  // Fakes a root hub, the mouse at usb1/1-4 with the model's ids, and hidraw0 on its interface
  // 1.1. It then builds a controller with hot plug off that reads through the fake world in 5 ms
  // slices.
  RawInputSourceTest() {
    functions.Initialised = true;
    fs.AddUsbDevice("usb1", "1d6b", "0002", "0601", 1, "0", 1);
    fs.AddUsbDevice("usb1/1-4", FormatText("%04x", mouseIds.vendorId),
                    FormatText("%04x", mouseIds.productId), "0100", 1, "4", 2, "Velkor V323");
    const std::string hidId = FormatText("0003:%08X:%08X", mouseIds.vendorId, mouseIds.productId);
    const std::string hidFolder =
        "pci0000:00/0000:00:14.0/usb1/1-4/1-4:1.1/" +
        FormatText("0003:%04X:%04X.0001", mouseIds.vendorId, mouseIds.productId);
    fs.AddHidraw("hidraw0", hidFolder, hidId, "Velkor V323", SharedNodeDescriptor());
    HidrawControllerOptions options;
    options.sysRoot = fs.root();
    options.hotPlug = false;
    options.backend = std::make_unique<test::FakeBackend>(world);
    options.readSliceMs = 5;
    controller = std::make_unique<HidrawController>(std::move(options));
    // Counts reports handed to models; the tests expect the vendor reports never to arrive here.
    controller->onDeviceData = [this](HidDevice&, std::uint8_t, ByteView) { ++modelReports; };
  }

  Bytes Report(std::uint8_t command, std::uint8_t code) const {
    // A vendor input report: id 6, the vendor and product ids little-endian, then the command and
    // the code, 7 bytes in all.
    return {6,
            static_cast<std::uint8_t>(mouseIds.vendorId & 0xFF),
            static_cast<std::uint8_t>(mouseIds.vendorId >> 8),
            static_cast<std::uint8_t>(mouseIds.productId & 0xFF),
            static_cast<std::uint8_t>(mouseIds.productId >> 8),
            command,
            code};
  }

  // Delivers what the fake node's reader queued until `done` holds.
  template <typename Done>
  bool Pump(Done done) {
    // Polls the controller's descriptors in 20 ms steps and processes whatever is ready, giving up
    // after 2 s.
    const auto end = std::chrono::steady_clock::now() + 2s;
    while (!done() && std::chrono::steady_clock::now() < end) {
      std::vector<pollfd> fds;
      for (int fd : controller->EventFds()) fds.push_back({fd, POLLIN, 0});
      if (::poll(fds.data(), fds.size(), 20) > 0) controller->ProcessEvents();
    }
    return done();
  }

  test::SimRig rig;
  test::FakeLauncher launcher;
  test::FakeTyper typer;
  HostFunctions functions{*rig.registry, rig.host, launcher, typer, RawInputSourceOf(rig.ids)};
  TClassDevice& mouse = rig.Model("V323");
  // Initialised from mouse and rig, which are declared above it. The constructor body reads it
  // only after every member is set.
  const UsbIdPair mouseIds = rig.ids.Of(mouse.Model()).id;
  test::FakeSysfs fs;
  std::shared_ptr<test::FakeWorld> world = std::make_shared<test::FakeWorld>();
  std::unique_ptr<HidrawController> controller;
  int modelReports = 0;
};

TEST_F(RawInputSourceTest, TwoReportsOfTheVendorCollectionRunBothFunctions) {
  test::PutWide(test::LaunchBuffer(mouse, 1, mouse.ActiveProfile), u"/usr/bin/xterm");
  test::PutWide(test::TextBuffer(mouse, 2, mouse.ActiveProfile), u"gl hf");
  ConnectRawInput(*controller, functions);
  // Read without anyone checking it out.
  EXPECT_EQ(world->OpenHandles("/dev/hidraw0"), 1);
  world->Send("/dev/hidraw0", Report(kHostKey, 0x81));
  world->Send("/dev/hidraw0", {0x03, 0xE9, 0x00});  // consumer collection: not raw input
  world->Send("/dev/hidraw0", Report(kHostKey, 0xC2));
  // Waits until both host-key reports are queued; the consumer report between them adds nothing.
  ASSERT_TRUE(Pump([&] { return functions.Pending() == 2; }));
  rig.Settle(1);
  EXPECT_EQ(launcher.launched, std::vector<WideText>{u"/usr/bin/xterm"});
  EXPECT_EQ(typer.typed, std::vector<WideText>{u"gl hf"});
  // None of the three reports reached a model.
  EXPECT_EQ(modelReports, 0);
}

TEST_F(RawInputSourceTest, ReportsThatAreNoHostKeysRunNothing) {
  test::PutWide(test::LaunchBuffer(mouse, 1, mouse.ActiveProfile), u"/usr/bin/xterm");
  ConnectRawInput(*controller, functions);
  world->Send("/dev/hidraw0", Report(kHostKey, 0x01));      // bit 7 clear
  world->Send("/dev/hidraw0", Report(kHostKey + 1, 0x81));  // another command
  world->Send("/dev/hidraw0", Report(kHostKey, 0x81));
  // Only the third report, with command kHostKey and bit 7 set in its code, becomes pending, so
  // exactly one launch follows.
  ASSERT_TRUE(Pump([&] { return functions.Pending() == 1; }));
  rig.Settle(1);
  EXPECT_EQ(launcher.launched.size(), 1u);
}

TEST_F(RawInputSourceTest, TheSourceIsNeverOfferedToAModel) {
  ConnectRawInput(*controller, functions);
  int offered = 0;
  std::vector<std::uint16_t> pages;
  // CheckOut hands out each device the callback accepts until none is left; only the mouse and
  // consumer pages come out.
  while (HidDevice* d = controller->CheckOut([&](HidDevice&) {
    ++offered;
    return true;
  })) {
    pages.push_back(d->Info().usagePage);
  }
  EXPECT_EQ(pages, (std::vector<std::uint16_t>{0x0001, 0x000C}));
  EXPECT_EQ(offered, 2);
  // The vendor page 0xFFA5 is not even listed among the controller's devices.
  for (HidDevice* d : controller->Devices()) EXPECT_NE(d->Info().usagePage, 0xFFA5);
}

TEST_F(RawInputSourceTest, UnpluggedSourceIsClosed) {
  ConnectRawInput(*controller, functions);
  ASSERT_EQ(world->OpenHandles("/dev/hidraw0"), 1);
  fs.Unlink("hidraw0");
  // A rescan notices the missing node and closes the raw source's handle, even with hot plug off.
  controller->Rescan();
  EXPECT_EQ(world->OpenHandles("/dev/hidraw0"), 0);
}

TEST(RawInputPacketOf, OneReportOfTheInterfacesIds) {
  HidInfo info;
  info.vendorId = 0x3A1E;
  info.productId = 0x2323;
  const Bytes report{6, 0x1E, 0x3A, 0x23, 0x23, 17, 0x81};
  const RawInputPacket packet = RawInputPacketOf(info, report);
  EXPECT_EQ(packet.device, (UsbIdPair{0x3A1E, 0x2323}));
  // One report per packet, its size the full 7 bytes including the id, and the data pointing at
  // the caller's buffer rather than a copy.
  EXPECT_EQ(packet.reportCount, 1);
  EXPECT_EQ(packet.reportSize, 7);
  EXPECT_EQ(packet.data.data(), report.data());
}

}  // namespace
}  // namespace velkor
