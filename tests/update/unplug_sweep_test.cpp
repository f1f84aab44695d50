// The plug pulled at every write request of a flash, for every loader kind,
// in virtual time: plugged in again, the device shows what its flash now
// holds, and where the program can reach it the same flash run again
// finishes the update.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "update_rig.h"

namespace velkor {
namespace {

using sim::UpdatableDevice;

struct SweepCase {
  const char* code;
  LoaderKind kind;
  std::uint16_t from;  // running before the update
  std::uint16_t to;    // the installed firmware
};

void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.code; }

// What a device plugged in again after its update was cut off at write
// `n` shows.
struct Afterwards {
  UpdatableDevice::Mode mode;
  bool bound;  // the model takes it, so a flash can be run on it
};

Afterwards Expected(LoaderKind kind, int n) {
  using Mode = UpdatableDevice::Mode;
  switch (kind) {
    case LoaderKind::Kind1:
      // The application area was erased before the first write: the boot
      // code waits behind its boot interface, which no model binds.
      return {Mode::Loader, false};
    case LoaderKind::Kind2:
      // Its loader checks nothing: once the first piece (reset vector and
      // version tag) is written, the device starts whatever is there; with
      // nothing written it stays in its programming device, which is only
      // looked for after a switch from a running device.
      return n == 1 ? Afterwards{Mode::Loader, false} : Afterwards{Mode::Running, true};
    default:
      // The header's checksum no longer holds: the loader interface, bound
      // to the model it names with version 0.
      return {Mode::Loader, true};
  }
}

class UnplugSweep : public ::testing::TestWithParam<SweepCase> {
 protected:
  TClassDevice& model() { return rig.Model(GetParam().code); }
  TransferOutcome Flash() {
    const int result = rig.updater.RunFirmwareUpdate(&model(), nullptr, &rig.page, false, true);
    EXPECT_EQ(result, kUpdateTransferred);
    rig.Settle(100);
    return rig.updater.LastOutcome().value_or(TransferOutcome{});
  }
  bool FlashHolds(const UpdatableDevice& device, std::uint16_t version) {
    const ModelInfo& m = *FindModel(GetParam().code);
    const ImageBuffer image = sim::SimFirmwareImage(m, version);
    const std::uint32_t first = sim::SimImageFirst(m), last = sim::SimImageLast(m);
    const ByteView want = image.Range(first, last - first + 1);
    const ByteView have = device.Flash().View().subspan(first, last - first + 1);
    return std::equal(want.begin(), want.end(), have.begin());
  }

  test::UpdateRig rig;
};

TEST_P(UnplugSweep, EveryWriteLeavesTheDeviceWhereItsFlashSays) {
  const SweepCase& c = GetParam();
  const ModelInfo& m = *FindModel(c.code);
  const TransferPlan plan = *PlanTransfer(sim::SimFirmwareImage(m, c.to), c.kind);
  const int writes = static_cast<int>(plan.chunks.size());
  rig.Install(c.code, c.to);

  int tried = 0, flashedAgain = 0;
  for (int n = 1; n <= writes; ++n) {
    SCOPED_TRACE(testing::Message() << c.code << ", plug pulled at write " << n);
    auto device = rig.Plug(c.code, c.from);
    ASSERT_TRUE(model().IsAttached());
    device->Faults().unplugAtWrite = n;
    const TransferOutcome cut = Flash();
    ++tried;
    ASSERT_EQ(cut.finalText, kTextWriteFailed);
    ASSERT_EQ(device->CurrentMode(), UpdatableDevice::Mode::Away);
    ASSERT_FALSE(model().IsAttached());

    ASSERT_TRUE(device->Plug());
    rig.Settle();
    const Afterwards expected = Expected(c.kind, n);
    ASSERT_EQ(device->CurrentMode(), expected.mode);
    ASSERT_EQ(model().IsAttached(), expected.bound);
    if (expected.bound && expected.mode == UpdatableDevice::Mode::Loader) {
      EXPECT_EQ(model().DeviceVersion, 0);
      EXPECT_EQ(model().Enabled, 0);
    }
    if (expected.bound) {
      const TransferOutcome again = Flash();
      ASSERT_TRUE(again.succeeded);
      ASSERT_EQ(device->CurrentMode(), UpdatableDevice::Mode::Running);
      ASSERT_EQ(device->Version(), c.to);
      ASSERT_TRUE(FlashHolds(*device, c.to));
      ASSERT_EQ(model().DeviceVersion, c.to);
      ++flashedAgain;
    } else {
      // Nothing the program holds talks to it.
      EXPECT_EQ(rig.updater.Loaders().boot, nullptr);
      EXPECT_EQ(rig.updater.Loaders().isp, nullptr);
      EXPECT_FALSE(device->Loader()->CheckedOut());
    }
    device->PullPlug();
    rig.Settle();
  }
  EXPECT_EQ(tried, writes);
  RecordProperty("positions", tried);
  RecordProperty("flashedAgain", flashedAgain);
  std::printf("%s (kind %d): plug pulled at %d write positions, %d flashed again\n", c.code,
              LoaderKindNumber(c.kind), tried, flashedAgain);
}

std::string CaseName(const ::testing::TestParamInfo<SweepCase>& param) { return param.param.code; }

INSTANTIATE_TEST_SUITE_P(Kinds, UnplugSweep,
                         ::testing::Values(SweepCase{"Q420", LoaderKind::Kind1, 0x0100, 0x0105},
                                           SweepCase{"V100", LoaderKind::Kind2, 0x0008, 0x0009},
                                           SweepCase{"V430", LoaderKind::Kind3, 0x0011, 0x0012},
                                           SweepCase{"V323", LoaderKind::Kind4, 0x0006, 0x0007}),
                         CaseName);

}  // namespace
}  // namespace velkor
