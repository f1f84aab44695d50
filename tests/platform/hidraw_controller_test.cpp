// The controller's bookkeeping on a fake sysfs tree and a fake backend in
// place of hidapi: check-out and check-in, reader threads and the event fd,
// report routing, unplug and permission warnings.
#include "platform/hidraw/hidraw_controller.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <cerrno>
#include <chrono>
#include <memory>

#include "platform/fake_hidraw_backend.h"
#include "platform/fake_sysfs.h"

namespace velkor {
namespace {

using namespace std::chrono_literals;

struct Received {
  HidDevice* device;
  std::uint8_t id;
  Bytes data;
};

class HidrawControllerTest : public testing::Test {
 protected:
  HidrawControllerTest() { test::AddVelkorKeyboard(fs_); }

  void Start() {
    HidrawControllerOptions options;
    options.sysRoot = fs_.root();
    options.hotPlug = false;
    options.backend = std::make_unique<test::FakeBackend>(world_);
    options.readSliceMs = 5;
    controller_ = std::make_unique<HidrawController>(std::move(options));
    controller_->onDeviceChange = [this] { ++changes_; };
    controller_->onDeviceData = [this](HidDevice& d, std::uint8_t id, ByteView data) {
      received_.push_back({&d, id, Bytes(data.begin(), data.end())});
    };
    controller_->onWarning = [this](const std::string& text) { warnings_.push_back(text); };
  }

  HidDevice* CheckOutUsage(std::uint16_t page, std::uint16_t usage) {
    return controller_->CheckOut(
        [&](HidDevice& d) { return d.Info().usagePage == page && d.Info().usage == usage; });
  }

  // Runs ProcessEvents whenever the event fds wake, until `count` reports
  // have arrived or a generous limit has passed.
  void PumpUntil(std::size_t count) {
    const auto end = std::chrono::steady_clock::now() + 2s;
    while (received_.size() < count && std::chrono::steady_clock::now() < end) {
      std::vector<pollfd> fds;
      for (int fd : controller_->EventFds()) fds.push_back({fd, POLLIN, 0});
      if (::poll(fds.data(), fds.size(), 50) > 0) controller_->ProcessEvents();
    }
  }

  test::FakeSysfs fs_;
  std::shared_ptr<test::FakeWorld> world_ = std::make_shared<test::FakeWorld>();
  std::unique_ptr<HidrawController> controller_;
  int changes_ = 0;
  std::vector<Received> received_;
  std::vector<std::string> warnings_;
};

TEST_F(HidrawControllerTest, OneInterfacePerCollectionInNodeOrder) {
  Start();
  const auto devices = controller_->Devices();
  ASSERT_EQ(devices.size(), 3u);
  EXPECT_EQ(devices[0]->Info().path, "/dev/hidraw0");
  EXPECT_EQ(devices[1]->Info().usage, 0x0002);
  EXPECT_EQ(devices[2]->Info().usagePage, 0x000C);
  for (HidDevice* d : devices) {
    EXPECT_TRUE(d->PluggedIn());
    EXPECT_FALSE(d->CheckedOut());
  }
}

TEST_F(HidrawControllerTest, CheckOutOpensCheckInCloses) {
  Start();
  HidDevice* keyboard = CheckOutUsage(0x0001, 0x0006);
  ASSERT_NE(keyboard, nullptr);
  EXPECT_TRUE(keyboard->CheckedOut());
  EXPECT_EQ(world_->OpenHandles("/dev/hidraw0"), 2);  // one for the UI thread, one for the reader
  // Taken interfaces are not offered again.
  EXPECT_EQ(CheckOutUsage(0x0001, 0x0006), nullptr);

  const Bytes leds = {0x00, 0x02};
  EXPECT_EQ(keyboard->WriteOutput(leds), 2);
  Bytes feature = {0x00, 0x11, 0x22, 0x33};
  EXPECT_TRUE(keyboard->GetFeature(feature));
  EXPECT_EQ(feature, (Bytes{0x00, 0xAB, 0x00, 0x00}));  // no stale bytes after a short answer
  EXPECT_EQ(keyboard->IndexedString(2), u"Velkor K7");

  controller_->CheckIn(keyboard);
  EXPECT_FALSE(keyboard->CheckedOut());
  EXPECT_EQ(world_->OpenHandles("/dev/hidraw0"), 0);
  EXPECT_EQ(keyboard->WriteOutput(leds), -1);
  EXPECT_EQ(CheckOutUsage(0x0001, 0x0006), keyboard);
}

TEST_F(HidrawControllerTest, InputReportsGoToTheirCollectionWithoutId) {
  Start();
  HidDevice* keyboard = CheckOutUsage(0x0001, 0x0006);
  HidDevice* consumer = CheckOutUsage(0x000C, 0x0001);
  ASSERT_TRUE(keyboard && consumer);
  // The node of the consumer collection also carries mouse reports (id 1);
  // the mouse collection is not checked out, so they go nowhere.
  world_->Send("/dev/hidraw1", {0x01, 0x00, 0x05, 0x00, 0x05, 0x00, 0x00});
  world_->Send("/dev/hidraw1", {0x03, 0xE9, 0x00});
  world_->Send("/dev/hidraw0", {0x02, 0x00, 0x04, 0, 0, 0, 0, 0});
  PumpUntil(2);
  ASSERT_EQ(received_.size(), 2u);
  // Reports of different nodes come from different threads: compare as a set.
  if (received_[0].device != consumer) std::swap(received_[0], received_[1]);
  EXPECT_EQ(received_[0].device, consumer);
  EXPECT_EQ(received_[0].id, 3);
  EXPECT_EQ(received_[0].data, (Bytes{0xE9, 0x00}));
  EXPECT_EQ(received_[1].device, keyboard);
  EXPECT_EQ(received_[1].id, 0);  // no report ids: all bytes are data
  EXPECT_EQ(received_[1].data, (Bytes{0x02, 0x00, 0x04, 0, 0, 0, 0, 0}));
}

TEST_F(HidrawControllerTest, UnpluggedInterfaceStaysValidUntilCheckedIn) {
  Start();
  HidDevice* consumer = CheckOutUsage(0x000C, 0x0001);
  ASSERT_NE(consumer, nullptr);
  changes_ = 0;
  fs_.Unlink("hidraw1");
  controller_->Rescan();
  EXPECT_EQ(changes_, 1);
  EXPECT_FALSE(consumer->PluggedIn());
  EXPECT_TRUE(consumer->CheckedOut());
  EXPECT_EQ(world_->OpenHandles("/dev/hidraw1"), 0);  // reader stopped, node closed
  EXPECT_EQ(consumer->WriteOutput(Bytes{0x03, 0x00}), -1);
  EXPECT_EQ(consumer->IndexedString(2), std::nullopt);
  ASSERT_EQ(controller_->Devices().size(), 1u);  // the free mouse collection is gone
  controller_->CheckIn(consumer);
  EXPECT_EQ(controller_->Devices().size(), 1u);

  // Back on the same node name: new interface objects.
  fs_.Link("hidraw1", std::string("devices/") + test::kKeyboardHid1 + "/hidraw/hidraw1");
  controller_->Rescan();
  EXPECT_EQ(changes_, 2);
  EXPECT_EQ(controller_->Devices().size(), 3u);
  controller_->Rescan();
  EXPECT_EQ(changes_, 2);  // nothing changed, nothing reported
}

TEST_F(HidrawControllerTest, FailingReaderLeadsToRescan) {
  Start();
  HidDevice* keyboard = CheckOutUsage(0x0001, 0x0006);
  ASSERT_NE(keyboard, nullptr);
  changes_ = 0;
  fs_.Unlink("hidraw0");
  world_->Fail("/dev/hidraw0");
  const auto end = std::chrono::steady_clock::now() + 2s;
  while (keyboard->PluggedIn() && std::chrono::steady_clock::now() < end) {
    pollfd fd{controller_->EventFds().at(0), POLLIN, 0};
    if (::poll(&fd, 1, 50) > 0) controller_->ProcessEvents();
  }
  EXPECT_FALSE(keyboard->PluggedIn());
  EXPECT_EQ(changes_, 1);
  controller_->CheckIn(keyboard);
}

TEST_F(HidrawControllerTest, RefusedOpenWarnsOncePerNode) {
  world_->openErrors["/dev/hidraw0"] = EACCES;
  world_->openErrors["/dev/bus/usb/001/005"] = EACCES;
  Start();
  EXPECT_EQ(CheckOutUsage(0x0001, 0x0006), nullptr);
  EXPECT_EQ(CheckOutUsage(0x0001, 0x0006), nullptr);
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("/dev/hidraw0"), std::string::npos);
  EXPECT_NE(warnings_[0].find("velkorctl udev-rules | sudo tee /etc/udev/rules.d/70-velkor.rules"),
            std::string::npos);
  EXPECT_FALSE(controller_->Devices()[0]->CheckedOut());

  // String descriptors go through the USB device's own node.
  HidDevice* mouse = CheckOutUsage(0x0001, 0x0002);
  ASSERT_NE(mouse, nullptr);
  EXPECT_EQ(mouse->IndexedString(2), std::nullopt);
  EXPECT_EQ(mouse->IndexedString(3), std::nullopt);
  ASSERT_EQ(warnings_.size(), 2u);
  EXPECT_NE(warnings_[1].find("/dev/bus/usb/001/005"), std::string::npos);

  // A node that vanished between scan and open is a plug change, not a problem.
  world_->openErrors["/dev/hidraw1"] = ENOENT;
  EXPECT_EQ(CheckOutUsage(0x000C, 0x0001), nullptr);
  EXPECT_EQ(warnings_.size(), 2u);
}

TEST_F(HidrawControllerTest, DestructionStopsReadersOfCheckedOutInterfaces) {
  Start();
  ASSERT_NE(CheckOutUsage(0x0001, 0x0006), nullptr);
  ASSERT_NE(CheckOutUsage(0x000C, 0x0001), nullptr);
  world_->Send("/dev/hidraw1", {0x03, 0x01, 0x00});
  controller_.reset();
  EXPECT_EQ(world_->OpenHandles("/dev/hidraw0"), 0);
  EXPECT_EQ(world_->OpenHandles("/dev/hidraw1"), 0);
}

}  // namespace
}  // namespace velkor
