// Plugging, check-out and check-in, and event delivery of the virtual
// controller, with generic virtual devices.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "sim/virtual_controller.h"
#include "sim/virtual_device.h"
#include "sim/virtual_host.h"

namespace velkor::sim {
namespace {

// A device that answers every output report with an input report carrying
// the same bytes, feature report 7 with 0x77 and the other feature reads
// with 0x11 bytes.
class EchoDevice : public VirtualDevice {
 public:
  explicit EchoDevice(std::uint16_t productId) : VirtualDevice(MakeInfo(productId)) {
    SetString(2, u"Echo");
  }

 protected:
  void OnOutput(ByteView report) override { SendInput(report[0], report.subspan(1)); }
  bool OnGetFeature(MutableByteView report) override {
    std::fill(report.begin() + 1, report.end(), std::uint8_t{0x11});
    if (report[0] == 7) report[1] = 0x77;
    return true;
  }
  bool OnSetFeature(ByteView) override { return true; }

 private:
  static HidInfo MakeInfo(std::uint16_t productId) {
    HidInfo info;
    info.vendorId = 0x1234;
    info.productId = productId;
    info.inputLength = info.outputLength = 8;
    info.featureLength = 4;
    info.inputIds = info.outputIds = {2};
    info.featureIds = {3, 7};
    return info;
  }
};

class ControllerTest : public ::testing::Test {
 protected:
  ControllerTest() {
    hid.onDeviceChange = [this] { ++changes; };
    hid.onDeviceData = [this](HidDevice& d, std::uint8_t id, ByteView data) {
      ++reports;
      last_from = &d;
      last_id = id;
      last = Bytes(data.begin(), data.end());
    };
  }

  std::shared_ptr<EchoDevice> PlugEcho(std::uint16_t productId) {
    auto d = std::make_shared<EchoDevice>(productId);
    EXPECT_TRUE(hid.Plug(d));
    return d;
  }

  static HidController::Match Product(std::uint16_t productId) {
    return [productId](HidDevice& d) { return d.Info().productId == productId; };
  }

  VirtualHost host;
  VirtualController hid{host};
  int changes = 0;
  int reports = 0;
  HidDevice* last_from = nullptr;
  std::uint8_t last_id = 0;
  Bytes last;
};

TEST_F(ControllerTest, PlugAndUnplugAreQueuedChangeEvents) {
  auto d = PlugEcho(1);
  EXPECT_EQ(changes, 0);  // never from inside the call
  EXPECT_EQ(hid.Devices().size(), 1u);
  host.Advance(0);
  EXPECT_EQ(changes, 1);

  EXPECT_TRUE(hid.Unplug(*d));
  EXPECT_FALSE(hid.Unplug(*d));
  EXPECT_FALSE(d->PluggedIn());
  EXPECT_TRUE(hid.Devices().empty());
  EXPECT_EQ(changes, 1);
  host.WaitWithEvents([this] { return changes == 2; }, 0);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(hid.HeldCount(), 0u);  // nobody held it: gone at once
}

TEST_F(ControllerTest, CheckOutOffersFreeDevicesInPlugOrder) {
  auto a = PlugEcho(1);
  auto b = PlugEcho(2);
  auto c = PlugEcho(1);
  std::vector<std::uint16_t> offered;
  HidDevice* first = hid.CheckOut([&](HidDevice& d) {
    offered.push_back(d.Info().productId);
    return d.Info().productId == 2;
  });
  EXPECT_EQ(first, b.get());
  EXPECT_EQ(offered, (std::vector<std::uint16_t>{1, 2}));
  EXPECT_TRUE(b->CheckedOut());

  EXPECT_EQ(hid.CheckOut(Product(1)), a.get());
  EXPECT_EQ(hid.CheckOut(Product(1)), c.get());  // a is taken now
  EXPECT_EQ(hid.CheckOut(Product(1)), nullptr);
  EXPECT_EQ(hid.CheckOut(Product(2)), nullptr);

  hid.CheckIn(a.get());
  EXPECT_FALSE(a->CheckedOut());
  EXPECT_EQ(hid.CheckOut(Product(1)), a.get());
  EXPECT_EQ(hid.Devices().size(), 3u);  // checked out or not
}

TEST_F(ControllerTest, UnpluggedDeviceStaysValidUntilCheckedIn) {
  std::weak_ptr<EchoDevice> weak;
  HidDevice* held = nullptr;
  {
    auto d = PlugEcho(1);
    weak = d;
    held = hid.CheckOut(Product(1));
    ASSERT_EQ(held, d.get());
    hid.Unplug(*d);
  }
  ASSERT_FALSE(weak.expired());
  EXPECT_FALSE(IsPresent(held));
  EXPECT_EQ(held->Info().productId, 1);
  EXPECT_EQ(held->WriteOutput(Bytes(8, 2)), -1);
  EXPECT_EQ(hid.HeldCount(), 1u);
  EXPECT_EQ(hid.CheckOut(Product(1)), nullptr);

  hid.CheckIn(held);
  EXPECT_EQ(hid.HeldCount(), 0u);
  EXPECT_TRUE(weak.expired());
}

TEST_F(ControllerTest, ReportsNeedAnOpenInterfaceAsOnHidraw) {
  auto d = PlugEcho(1);
  const Bytes report = {2, 0xAA, 0, 0, 0, 0, 0, 0};
  Bytes feature = {7, 0};
  auto transfers_work = [&](HidDevice& device) {
    feature[1] = 0;
    const bool got = device.GetFeature(feature) && feature[1] == 0x77;
    const bool set = device.SetFeature(feature);
    const bool written = device.WriteOutput(report) == 8;
    EXPECT_EQ(got, set);
    EXPECT_EQ(got, written);
    return got;
  };

  // Plugged but nobody opened it: no report goes either way.
  EXPECT_FALSE(transfers_work(*d));
  EXPECT_EQ(d->Counters().outputWrites + d->Counters().featureGets + d->Counters().featureSets, 0u);
  // A match test looks at an open interface (hidraw opens the node for
  // it), also when it turns the interface down.
  bool during_match = false;
  EXPECT_EQ(hid.CheckOut([&](HidDevice& c) {
    during_match = transfers_work(c);
    return false;
  }),
            nullptr);
  EXPECT_TRUE(during_match);
  EXPECT_FALSE(transfers_work(*d));

  HidDevice* held = hid.CheckOut(Product(1));
  ASSERT_EQ(held, d.get());
  EXPECT_TRUE(transfers_work(*held));
  hid.CheckIn(held);
  EXPECT_FALSE(transfers_work(*d));
  // Strings come from the USB device, not through the interface.
  EXPECT_EQ(d->IndexedString(2), u"Echo");
}

TEST_F(ControllerTest, InputReachesOnlyCheckedOutDevicesAsQueuedEvents) {
  auto d = PlugEcho(1);
  Bytes report = {2, 0xAA, 0xBB, 0, 0, 0, 0, 0};

  HidDevice* held = hid.CheckOut(Product(1));
  ASSERT_EQ(held->WriteOutput(report), 8);
  EXPECT_EQ(reports, 0);  // never inside the write
  host.Advance(1);
  ASSERT_EQ(reports, 1);
  EXPECT_EQ(last_from, held);
  EXPECT_EQ(last, (Bytes{0xAA, 0xBB, 0, 0, 0, 0, 0}));

  // An answer on its way when the device goes away is lost too.
  ASSERT_EQ(held->WriteOutput(report), 8);
  hid.Unplug(*d);
  host.Advance(10);
  EXPECT_EQ(reports, 1);
}

// Reports on their way share no bytes: answers in flight together, one
// sent from inside the delivery of another (as a loader asks again on each
// answer), and a short one after longer ones, padded with zeros.
TEST_F(ControllerTest, ReportsInFlightKeepTheirOwnBytesAndOrder) {
  auto d = PlugEcho(1);
  HidDevice* held = hid.CheckOut(Product(1));
  ASSERT_NE(held, nullptr);
  host.Advance(0);
  std::vector<Bytes> seen;
  hid.onDeviceData = [&](HidDevice& from, std::uint8_t, ByteView data) {
    seen.emplace_back(data.begin(), data.end());
    if (data[0] == 1) from.WriteOutput(Bytes{2, 3, 3, 3});
  };
  ASSERT_EQ(held->WriteOutput(Bytes{2, 1, 1, 1, 1, 1, 1, 1}), 8);
  ASSERT_EQ(held->WriteOutput(Bytes{2, 2, 2}), 3);
  host.Advance(10);
  ASSERT_EQ(held->WriteOutput(Bytes{2, 4}), 2);
  host.Advance(10);
  EXPECT_EQ(seen, (std::vector<Bytes>{{1, 1, 1, 1, 1, 1, 1},
                                      {2, 2, 0, 0, 0, 0, 0},
                                      {3, 3, 3, 0, 0, 0, 0},
                                      {4, 0, 0, 0, 0, 0, 0}}));
}

TEST_F(ControllerTest, WritesOfUndeclaredIdsOrOversizedReportsFail) {
  auto d = PlugEcho(1);
  ASSERT_EQ(hid.CheckOut(Product(1)), d.get());
  EXPECT_EQ(d->WriteOutput(Bytes{3, 0, 0}), -1);
  EXPECT_EQ(d->WriteOutput(Bytes(9, 2)), -1);
  EXPECT_EQ(d->WriteOutput(Bytes{2, 1}), 2);
  EXPECT_EQ(d->Counters().outputWrites, 1u);
}

TEST_F(ControllerTest, DestroyingTheControllerCancelsItsEvents) {
  auto d = std::make_shared<EchoDevice>(1);
  {
    VirtualController other(host);
    other.onDeviceChange = [this] { ++changes; };
    ASSERT_TRUE(other.Plug(d));
    EXPECT_FALSE(hid.Plug(d));  // one controller at a time
  }
  host.Advance(10);
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(d->PluggedIn());
  EXPECT_TRUE(hid.Plug(d));
}

TEST_F(ControllerTest, AnswerFiltersChangeOrLoseAnswersBeforeTheProgramSeesThem) {
  auto d = PlugEcho(1);
  HidDevice* held = hid.CheckOut(Product(1));
  ASSERT_NE(held, nullptr);
  host.Advance(0);
  hid.inputFilter = [](VirtualDevice&, std::uint8_t& id, Bytes& data) {
    if (data[0] == 1) return false;
    id = 9;
    data[0] = 0x7F;
    return true;
  };
  int featureReads = 0;
  hid.featureFilter = [&](VirtualDevice&, MutableByteView report) {
    report[2] = 0x22;
    return ++featureReads > 1;
  };

  ASSERT_EQ(held->WriteOutput(Bytes{2, 1}), 2);
  host.Advance(10);
  EXPECT_EQ(reports, 0);
  ASSERT_EQ(held->WriteOutput(Bytes{2, 5}), 2);
  host.Advance(10);
  ASSERT_EQ(reports, 1);
  EXPECT_EQ(last_id, 9);
  EXPECT_EQ(last[0], 0x7F);

  Bytes report{3, 0, 0, 0};
  EXPECT_FALSE(held->GetFeature(report));
  EXPECT_TRUE(held->GetFeature(report));
  EXPECT_EQ(report, (Bytes{3, 0x11, 0x22, 0x11}));
}

}  // namespace
}  // namespace velkor::sim
