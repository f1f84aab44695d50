// Whole updates against simulated devices of every loader kind, in virtual
// time: the success path through the update pass, and the faults a real
// update meets (lost or wrong answers, data that do not verify, a device
// pulled out mid-write, a device that never comes back).
#include <gtest/gtest.h>

#include <algorithm>

#include "core/update/loader_kind2.h"
#include "update_rig.h"

namespace velkor {
namespace {

using sim::UpdatableDevice;
using enum velkor::LoaderKind;

struct KindCase {
  const char* code;
  velkor::LoaderKind kind;
  std::uint16_t from;  // running on the device
  std::uint16_t to;    // installed as the model's firmware
  std::uint32_t returnWaitMs;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.code; }

const KindCase kKinds[] = {
    {"Q420", Kind1, 0x0100, 0x0105, kKind1ReturnWaitMs},
    {"V100", Kind2, 0x0008, 0x0009, kIspWaitMs},
    {"V430", Kind3, 0x0011, 0x0012, kFeatureReturnWaitMs},
    {"V323", Kind4, 0x0006, 0x0007, kFeatureReturnWaitMs},
};

class LoaderKind : public ::testing::TestWithParam<KindCase> {
 protected:
  void SetUp() override {
    rig.Install(GetParam().code, GetParam().to);
    device = rig.Plug(GetParam().code, GetParam().from);
    ASSERT_TRUE(model().IsAttached());
    ASSERT_EQ(model().FirmwareVersion, GetParam().to);
  }

  TClassDevice& model() { return rig.Model(GetParam().code); }
  // The model's own firmware, without asking, as the update pass runs it.
  const TransferOutcome& Flash() {
    const int result = rig.updater.RunFirmwareUpdate(&model(), nullptr, &rig.page, false, true);
    EXPECT_EQ(result, kUpdateTransferred);
    rig.Settle(1000);
    outcome = rig.updater.LastOutcome().value_or(TransferOutcome{});
    return outcome;
  }
  bool FlashHolds(std::uint16_t version) {
    const ModelInfo& m = *FindModel(GetParam().code);
    const ImageBuffer image = sim::SimFirmwareImage(m, version);
    const std::uint32_t first = sim::SimImageFirst(m), last = sim::SimImageLast(m);
    const ByteView want = image.Range(first, last - first + 1);
    const ByteView have = device->Flash().View().subspan(first, last - first + 1);
    return std::equal(want.begin(), want.end(), have.begin());
  }
  void ExpectUpdateStateCleared() {
    EXPECT_FALSE(rig.env.update.running);
    EXPECT_FALSE(rig.env.update.transferRunning);
    EXPECT_EQ(rig.env.update.target, nullptr);
  }

  test::UpdateRig rig;
  std::shared_ptr<UpdatableDevice> device;
  TransferOutcome outcome;
};

TEST_P(LoaderKind, UpdatePassBringsTheDeviceBackWithTheNewVersion) {
  const Bytes settings = device->App()->Memory().Image();
  rig.checker.CheckForUpdates();
  ASSERT_TRUE(model().UpdatePending);
  model().UpdateDeselected = false;

  test::FakePathField field;
  const std::vector<PassEntry> pass = rig.checker.RunUpdatePass(&rig.page, &field);
  rig.Settle(1000);

  ASSERT_EQ(pass.size(), 1u);
  EXPECT_EQ(pass[0].result, kUpdateTransferred);
  ASSERT_TRUE(pass[0].outcome);
  EXPECT_TRUE(pass[0].outcome->succeeded);
  EXPECT_EQ(rig.page.statuses.front(), kTextDeviceInitial);
  EXPECT_EQ(rig.page.Last(), kTextUpdateDone);
  EXPECT_TRUE(std::all_of(rig.page.stateElements.begin(), rig.page.stateElements.end(),
                          [](const std::string& e) { return e == kPassStateElement; }));
  EXPECT_EQ(rig.page.positions[kPassProgressElement], rig.page.ranges[kPassProgressElement].second);

  // The device runs the new firmware, kept its settings, and the model
  // knows: nothing is due any more.
  EXPECT_EQ(device->CurrentMode(), UpdatableDevice::Mode::Running);
  EXPECT_EQ(device->Version(), GetParam().to);
  EXPECT_TRUE(FlashHolds(GetParam().to));
  EXPECT_EQ(device->App()->Memory().Image(), settings);
  EXPECT_TRUE(model().IsAttached());
  EXPECT_EQ(model().DeviceVersion, GetParam().to);
  EXPECT_TRUE(model().Enabled);
  EXPECT_FALSE(model().UpdatePending);
  EXPECT_EQ(rig.checker.DueCount(), 0);
  ExpectUpdateStateCleared();
  EXPECT_EQ(rig.updater.Loaders().boot, nullptr);
  EXPECT_EQ(rig.updater.Loaders().isp, nullptr);
}

TEST_P(LoaderKind, ProgressMovesInStepsOf1024Bytes) {
  Flash();
  ASSERT_TRUE(outcome.succeeded);
  const ModelInfo& m = *FindModel(GetParam().code);
  const TransferPlan plan = *PlanTransfer(sim::SimFirmwareImage(m, GetParam().to), m.loaderKind());
  // Kinds 1, 3, 4: write and verify walks of the area; kind 2: erase and
  // write as one walk of twice the area, then the read-back.
  const int walks = m.loaderKind() == Kind2 ? 3 : 2;
  const int marks = static_cast<int>(plan.size / 1024);
  int steps = 0;
  for (int position : rig.page.positionHistory) {
    if (position == 0 || position % 1024 >= plan.chunkSize) continue;
    ++steps;
  }
  EXPECT_GE(steps, walks * marks);
  EXPECT_LE(steps, walks * marks + 2 * walks);  // plus the ends of the walks
  EXPECT_EQ(rig.page.positionHistory.back(), static_cast<int>(plan.size));
}

TEST_P(LoaderKind, VerifyMismatchFailsWithText227) {
  // Kind 2 reads everything back once and compares at the end; the others
  // verify in every attempt.
  device->Faults().verifyMismatch = GetParam().kind == Kind2 ? 1 : -1;
  Flash();
  EXPECT_EQ(outcome.finalText, kTextVerifyFailed);
  EXPECT_EQ(rig.page.Last(), kTextVerifyFailed);
  EXPECT_FALSE(outcome.succeeded);
  if (GetParam().kind != Kind2) {
    EXPECT_EQ(outcome.attempts, kMaxAttempts);
    EXPECT_FALSE(outcome.restartSent);
    EXPECT_EQ(device->Log().restarts, 0u);
  }
  ExpectUpdateStateCleared();
}

TEST_P(LoaderKind, ReadBytesAreComparedNotOnlyStatusOrSum) {
  // The loader says "same" (kind 2: its bytes keep the sum) but other bytes
  // came back.
  device->Faults().lyingReads = GetParam().kind == Kind2 ? 1 : -1;
  Flash();
  EXPECT_EQ(outcome.finalText, kTextVerifyFailed);
  EXPECT_EQ(outcome.restartSent, GetParam().kind == Kind2);  // kind 2 leaves its loader anyway
}

// Kinds 1, 3 and 4 answer every request with a status and a checksum.
class AnsweringLoaderKind : public LoaderKind {};

TEST_P(AnsweringLoaderKind, AnswerWithABadChecksumFailsTheExchange) {
  device->Faults().badAnswerChecksum = 1;  // the initialise command's answer
  Flash();
  EXPECT_TRUE(outcome.succeeded);
  EXPECT_EQ(outcome.attempts, 2);
  EXPECT_EQ(device->Log().Count(kLoaderInitialise), 2u);
}

TEST_P(LoaderKind, AnotherDeviceOfTheModelIsNotTakenForTheUpdatedOne) {
  // The updated device never comes back; meanwhile a second one of the same
  // model is plugged in elsewhere and bound to the model.
  device->Faults().neverReturn = true;
  std::shared_ptr<UpdatableDevice> other;
  rig.page.onStatus = [&](int textId) {
    if (textId != kTextRebooting) return;
    rig.host.StartTimer(2000, false, [&] {
      UpdatableDevice::Options options;
      options.version = GetParam().from;
      other =
          UpdatableDevice::Create(rig.hid, rig.ids, *FindModel(GetParam().code), "7-1", options);
      other->Plug();
    });
  };
  Flash();
  ASSERT_TRUE(other);
  EXPECT_EQ(model().Device->Info().busLocation, "7-1");
  EXPECT_EQ(outcome.finalText, kTextRestartFailed);
}

TEST_P(LoaderKind, DeviceThatNeverReturnsEndsWithText229AfterTheWait) {
  device->Faults().neverReturn = true;
  Flash();
  EXPECT_TRUE(outcome.restartSent);
  EXPECT_EQ(outcome.finalText, kTextRestartFailed);
  EXPECT_EQ(rig.page.Last(), kTextRestartFailed);
  // The device leaves at once; then the wait for its return runs out.
  const std::uint64_t waited = rig.page.Between(kTextRebooting, kTextRestartFailed);
  EXPECT_GE(waited, GetParam().returnWaitMs);
  EXPECT_LT(waited, GetParam().returnWaitMs + kLoaderAnswerTimeoutMs + 1000);
  EXPECT_FALSE(model().IsAttached());
  ExpectUpdateStateCleared();
}

TEST_P(LoaderKind, UnplugDuringWriteStopsTheAttempts) {
  device->Faults().unplugAtWrite = 20;
  Flash();
  EXPECT_EQ(outcome.finalText, kTextWriteFailed);
  EXPECT_FALSE(outcome.restartSent);
  if (GetParam().kind != Kind2) {
    EXPECT_EQ(outcome.attempts, 1);
  }
  EXPECT_EQ(device->CurrentMode(), UpdatableDevice::Mode::Away);
  // Nothing was sent after the write that found the device gone.
  const std::vector<sim::LoggedRequest>& log = device->Log().requests;
  const std::size_t writes =
      GetParam().kind == Kind2
          ? static_cast<std::size_t>(std::count_if(
                log.begin(), log.end(),
                [](const auto& r) { return r.command == kIspControl && r.flag == kIspProgram; }))
          : device->Log().Count(kLoaderWrite);
  EXPECT_EQ(writes, 20u);
  EXPECT_EQ(rig.updater.Loaders().boot, nullptr);
  EXPECT_EQ(rig.updater.Loaders().isp, nullptr);
  ExpectUpdateStateCleared();
}

TEST_P(LoaderKind, LostAnswerToTheFirstRequest) {
  device->Faults().silent = 1;
  Flash();
  EXPECT_TRUE(outcome.succeeded);
  if (GetParam().kind == Kind2) {
    // Answers to erase and write requests are not looked at.
    EXPECT_EQ(std::count(rig.page.statuses.begin(), rig.page.statuses.end(), kTextInitialFailed),
              0);
  } else {
    // The initialise command's answer is lost: that attempt fails.
    EXPECT_EQ(outcome.attempts, 2);
    EXPECT_EQ(std::count(rig.page.statuses.begin(), rig.page.statuses.end(), kTextInitialFailed),
              1);
  }
}

std::string CaseName(const ::testing::TestParamInfo<KindCase>& param) { return param.param.code; }

INSTANTIATE_TEST_SUITE_P(Kinds, LoaderKind, ::testing::ValuesIn(kKinds), CaseName);
INSTANTIATE_TEST_SUITE_P(Kinds, AnsweringLoaderKind,
                         ::testing::Values(kKinds[0], kKinds[2], kKinds[3]), CaseName);

TEST(LoaderTarget, SecondDeviceOfTheModelGetsNothingWhenTheFirstIsPulledMidWrite) {
  for (const char* code : {"Q420", "V430"}) {
    test::UpdateRig rig;
    const std::uint16_t version = FindModel(code)->imageVersion;
    rig.Install(code, static_cast<std::uint16_t>(version + 1));
    auto first = rig.Plug(code, version);
    auto second = rig.Plug(code, version);  // not bound: the model holds the first
    first->Faults().unplugAtWrite = 5;
    second->ResetCounters();

    rig.updater.RunFirmwareUpdate(&rig.Model(code), nullptr, &rig.page, false, true);
    rig.Settle();
    EXPECT_EQ(rig.updater.LastOutcome()->finalText, kTextWriteFailed) << code;
    EXPECT_EQ(rig.updater.LastOutcome()->attempts, 1) << code;
    // The model took the second device when the first went, but the update
    // did not carry on with it.
    EXPECT_EQ(rig.Model(code).Device->Info().busLocation, second->BusLocation()) << code;
    EXPECT_TRUE(second->Log().requests.empty()) << code;
    EXPECT_EQ(second->Log().unlockReports, 0u) << code;
  }
}

TEST(LoaderTarget, LoaderOfAnotherDeviceWaitingInItIsNeverUsed) {
  // Kinds 1 and 2 talk to a loader device of their own besides the model's
  // interface; another device of the model may be sitting in its loader.
  for (const char* code : {"Q420", "V100"}) {
    test::UpdateRig rig;
    const std::uint16_t version = FindModel(code)->imageVersion;
    rig.Install(code, static_cast<std::uint16_t>(version + 1));
    UpdatableDevice::Options waiting;
    waiting.inLoader = true;
    auto stuck = rig.Plug(code, version, waiting);  // enumerated first
    auto device = rig.Plug(code, version);
    ASSERT_EQ(rig.Model(code).Device->Info().busLocation, device->BusLocation()) << code;

    rig.updater.RunFirmwareUpdate(&rig.Model(code), nullptr, &rig.page, false, true);
    EXPECT_TRUE(rig.updater.LastOutcome()->succeeded) << code;
    EXPECT_EQ(device->Version(), version + 1) << code;
    EXPECT_TRUE(stuck->Log().requests.empty()) << code;
    EXPECT_EQ(stuck->Log().unlockReports, 0u) << code;
    EXPECT_EQ(stuck->Counters().outputWrites + stuck->Counters().featureSets, 0u) << code;
  }
}

TEST(LoaderKind1, WrongEchoRepeatsTheAttemptFromErase) {
  test::UpdateRig rig;
  rig.Install("Q420", 0x0105);
  auto device = rig.Plug("Q420", 0x0100);
  device->Faults().wrongEcho = 1;
  rig.updater.RunFirmwareUpdate(&rig.Model("Q420"), nullptr, &rig.page, false, true);
  const TransferOutcome outcome = *rig.updater.LastOutcome();
  EXPECT_TRUE(outcome.succeeded);
  EXPECT_EQ(outcome.attempts, 2);

  // Initialised once; after the first write the second attempt starts over
  // with the whole erase.
  const std::vector<sim::LoggedRequest>& log = device->Log().requests;
  EXPECT_EQ(device->Log().Count(kLoaderInitialise), 1u);
  EXPECT_EQ(device->Log().Count(kLoaderErase), 14u);
  const auto first_write =
      std::find_if(log.begin(), log.end(), [](const auto& r) { return r.command == kLoaderWrite; });
  ASSERT_NE(first_write, log.end());
  EXPECT_EQ((first_write + 1)->command, kLoaderErase);
  EXPECT_EQ((first_write + 1)->address, 0x8000);
  const std::vector<int> expected = {kTextDeviceInitial, kTextWriting,   kTextWriteFailed,
                                     kTextWriting,       kTextVerifying, kTextRebooting,
                                     kTextUpdateDone};
  EXPECT_EQ(rig.page.statuses, expected);
}

TEST(LoaderKind1, CalibrationPicksThePaddingThatGetsAnswersOutFastest) {
  struct Case {
    int lag;
    int padCount;
  };
  for (const Case c : {Case{0, 0}, Case{2, 2}}) {
    test::UpdateRig rig;
    auto device = rig.Plug("Q420", 0x0100);
    // The one-byte reads of the calibration compare against 0.
    device->Flash().Load(0x8000, Bytes{0x00});
    device->Faults().answerLag = c.lag;
    const ImageBuffer image = sim::SimFirmwareImage(*FindModel("Q420"), 0x0105);
    const TransferOutcome outcome = rig.updater.RunFirmwareTransfer(rig.Model("Q420"), image);
    EXPECT_TRUE(outcome.succeeded) << c.lag;
    EXPECT_EQ(outcome.padCount, c.padCount) << c.lag;
  }
}

TEST(LoaderKind1, CalibrationWithoutAnyGoodReadSendsNoPadding) {
  test::UpdateRig rig;
  auto device = rig.Plug("Q420", 0x0100);
  ASSERT_NE(device->Flash().At(0x8000), 0);  // every calibration read reports a mismatch
  const ImageBuffer image = sim::SimFirmwareImage(*FindModel("Q420"), 0x0105);
  const TransferOutcome outcome = rig.updater.RunFirmwareTransfer(rig.Model("Q420"), image);
  EXPECT_TRUE(outcome.succeeded);
  EXPECT_EQ(outcome.padCount, 0);
}

TEST(LoaderKind3, FeatureLength134IsRefusedBeforeAnythingIsSent) {
  test::UpdateRig rig;
  rig.Install("V430", 0x0012);
  UpdatableDevice::Options options;
  options.adjust = [](sim::VirtualModelDevice& d) { d.MutableInfo().featureLength = 134; };
  auto device = rig.Plug("V430", 0x0011, options);
  ASSERT_TRUE(rig.Model("V430").IsAttached());
  device->ResetCounters();

  rig.updater.RunFirmwareUpdate(&rig.Model("V430"), nullptr, &rig.page, false, true);
  EXPECT_EQ(rig.updater.LastOutcome()->finalText, kTextInitialFailed);
  EXPECT_EQ(rig.page.statuses, std::vector<int>{kTextInitialFailed});
  const sim::TransferCounters sent = device->Counters();
  EXPECT_EQ(sent.featureSets + sent.featureGets + sent.outputWrites, 0u);
  EXPECT_EQ(device->Log().unlockReports, 0u);
}

TEST(LoaderFeature, DeviceWaitingInItsLoaderIsBoundUpdatedAndComesBackRunning) {
  for (const char* code : {"V430", "V323"}) {
    test::UpdateRig rig;
    const std::uint16_t version = FindModel(code)->imageVersion;
    rig.Install(code, version);
    UpdatableDevice::Options options;
    options.inLoader = true;
    auto device = rig.Plug(code, version, options);
    TClassDevice& model = rig.Model(code);
    ASSERT_TRUE(model.IsAttached()) << code;
    EXPECT_EQ(model.DeviceVersion, 0) << code;
    EXPECT_FALSE(model.Enabled) << code;

    // Firmware it does not run counts as due even at the same version.
    rig.checker.CheckForUpdates();
    EXPECT_TRUE(model.UpdatePending) << code;
    model.UpdateDeselected = false;
    rig.checker.RunUpdatePass(&rig.page, nullptr);
    rig.Settle(1000);
    EXPECT_EQ(rig.page.Last(), kTextUpdateDone) << code;
    EXPECT_EQ(device->CurrentMode(), UpdatableDevice::Mode::Running) << code;
    EXPECT_EQ(model.DeviceVersion, version) << code;
    EXPECT_TRUE(model.Enabled) << code;
    EXPECT_FALSE(model.UpdatePending) << code;
  }
}

TEST(LoaderKind4, EndAddress0x2401ErasesNoPageAndWritesTwoBytes) {
  test::UpdateRig rig;
  auto device = rig.Plug("V323", 0x0006);
  const ImageBuffer image = sim::SimFirmwareImage(*FindModel("V323"), 0x0007, 0x2401);
  rig.updater.RunFirmwareTransfer(rig.Model("V323"), image);

  const std::vector<sim::LoggedRequest>& log = device->Log().requests;
  const auto erase =
      std::find_if(log.begin(), log.end(), [](const auto& r) { return r.command == kLoaderErase; });
  ASSERT_NE(erase, log.end());
  EXPECT_EQ(erase->address, 0x2400);
  EXPECT_EQ(erase->data, (Bytes{0x00, 0x00}));
  const auto write =
      std::find_if(log.begin(), log.end(), [](const auto& r) { return r.command == kLoaderWrite; });
  ASSERT_NE(write, log.end());
  EXPECT_EQ(write->address, 0x2400);
  EXPECT_EQ(write->length, 2);
  EXPECT_EQ(
      std::count_if(log.begin(), erase, [](const auto& r) { return r.command == kLoaderWrite; }),
      0);
}

}  // namespace
}  // namespace velkor
