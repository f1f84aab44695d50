// A V323 against the simulator: reading what the device holds, writing what
// changed, reset, status events, the FN layer and buttons, calibration.
#include <gtest/gtest.h>

#include "core/assign/assignment_menu.h"
#include "core/util/ini.h"
#include "v323_rig.h"

namespace velkor {
namespace {

using test::V323Rig;
namespace v323 = test::v323;

// Transport B writes memory with feature report 66, one set per 256-byte
// piece; nothing else sets a feature during a write pass.
std::uint64_t MemoryWrites(const sim::VirtualModelDevice& dev) {
  return dev.Counters().featureSets;
}

void Assign(TMouseModel& m, int index, AssignItem item) {
  TemplateOf(item)->Encode(m.ButtonFunction(index, -1).subspan(v323::kRecordHeader));
}

TEST(V323Device, BindingAdoptsTheDevicesValues) {
  V323Rig r(/*plug=*/false);
  r.dev = r.rig.set.Create("V323");
  Bytes settings = v323::DefaultSettings();
  settings[v323::kLevel] = 3;
  settings[v323::kRate] = 2;
  settings[v323::LevelAt(1) + 1] = 0xDC;  // 1500 = 0x05DC
  settings[v323::LevelAt(1) + 2] = 0x05;
  v323::Seal(settings);
  r.dev->Memory().Write(0, settings);
  const Bytes fn = v323::Record(9, 56, 1, {0x3007});  // button 2's FN layer: "Mouse FN"
  r.dev->Memory().Write(0xE000 + 254, fn);
  r.dev->Memory().Seal(*r.dev->Memory().Block(sim::BlockKind::Function, 0));
  r.rig.hid.Plug(r.dev);
  r.rig.Settle();

  TMouseModel& m = r.model();
  ASSERT_TRUE(m.IsAttached());
  EXPECT_EQ(r.dev->Commits(), 0u);  // adopted, nothing written back
  EXPECT_TRUE(std::equal(settings.begin(), settings.end(), r.block(m.ActiveProfile).begin()));
  EXPECT_EQ(m.DpiValue(1), 1500);
  EXPECT_EQ(m.ReportRatePosition(), 1);
  // Index 8 is button 1's FN layer: slot 1, the second record of page 0.
  const ByteView record = m.ButtonFunction(8, -1).subspan(v323::kRecordHeader, v323::kRecordSize);
  EXPECT_TRUE(std::equal(fn.begin(), fn.end(), record.begin()));
  EXPECT_EQ(m.ButtonFunction(8, -1).data(),
            m.Profiles().Image(m.CurrentProfile).data() + v323::kAssignments + 300);
}

TEST(V323Device, ApplyWritesTheChangedPageAndStoresTheActiveProfile) {
  V323Rig r;
  TMouseModel& m = r.model();
  ASSERT_EQ(m.SelectProfile(2), 2);
  m.Apply(true);  // profile 3 is new to the device: everything differs
  r.dev->ResetCounters();

  Assign(m, 13, AssignItem::Copy);  // button 6, FN layer: slot 11, page 5
  m.Apply(true);
  EXPECT_EQ(MemoryWrites(*r.dev), 2u);  // one page, two 256-byte pieces
  const Bytes page = r.dev->Memory().Read(0xE000 + 5 * 512 + 254, 254);
  EXPECT_EQ(page[1], 36);  // "Copy"
  EXPECT_TRUE(r.dev->Memory().AllBlocksValid());
  EXPECT_EQ(m.ActiveProfile, 2);
  const auto ini = IniFile::Load(m.SettingsFileName());
  ASSERT_TRUE(ini);
  EXPECT_EQ(ini->Value("Setting", "ActiveProfile"), "2");
}

TEST(V323Device, FnMaskFollowsTheNormalFunctionsOnEveryStore) {
  V323Rig r;
  TMouseModel& m = r.model();
  Assign(m, 2, AssignItem::Shift);   // button 3's normal function: "Mouse FN"
  Assign(m, 12, AssignItem::Shift);  // an FN-layer record does not count
  EXPECT_EQ(m.ButtonFunction(2, -1).data(),
            m.Profiles().Image(m.CurrentProfile).data() + v323::kAssignments + 4 * 300);
  m.Apply(true);
  EXPECT_EQ(r.block()[v323::kFnMask], 0b100);
  EXPECT_EQ(r.deviceSettings()[v323::kFnMask], 0b100);

  // A mask that does not match the functions never reaches the device.
  Assign(m, 2, AssignItem::MouseBtnMid);
  r.block()[v323::kFnMask] = 0xFF;
  m.Apply(true);
  EXPECT_EQ(r.deviceSettings()[v323::kFnMask], 0);
}

TEST(V323Device, ResetWritesEveryBlock) {
  V323Rig r;
  r.dev->ResetCounters();
  r.model().ResetProfile();
  EXPECT_EQ(MemoryWrites(*r.dev), 1u + 8u * 2u);  // settings, then eight pages in two pieces
  EXPECT_EQ(r.commands(Command::BeginStore), 1u);
  EXPECT_EQ(r.commands(Command::EndStore), 1u);
  EXPECT_TRUE(r.dev->Memory().AllBlocksValid());
}

TEST(V323Buttons, AssignmentNeedsAnotherLeftClick) {
  V323Rig r(/*plug=*/false);
  TMouseModel& m = r.model();
  m.Profiles().Default(m.CurrentProfile);
  using C = TMouseModel::AssignCheck;
  // Out of the box only button 1 clicks left.
  EXPECT_EQ(m.CheckAssign(0), C::NeedsLeftClick);
  EXPECT_EQ(m.CheckAssign(8), C::NeedsLeftClick);  // its FN layer is the same button
  EXPECT_EQ(m.CheckAssign(1), C::Allowed);
  EXPECT_EQ(m.CheckAssign(9), C::Allowed);
  Assign(m, 12, AssignItem::MouseBtnLeft);  // FN-layer clicks do not count
  EXPECT_EQ(m.CheckAssign(0), C::NeedsLeftClick);
  Assign(m, 4, AssignItem::MouseBtnLeft);
  EXPECT_EQ(m.CheckAssign(0), C::Allowed);
  EXPECT_EQ(m.CheckAssign(4), C::Allowed);

  Assign(m, 5, AssignItem::Shift);
  EXPECT_EQ(m.CheckAssign(13), C::FnButton);
  EXPECT_EQ(m.CheckAssign(5), C::Allowed);
}

TEST(V323Buttons, FnLayerSwitchesTheIndicesAndTheShiftItem) {
  V323Rig r(/*plug=*/false);
  TMouseModel& m = r.model();
  EXPECT_EQ(m.PageButtonIndex(0), 0);
  EXPECT_TRUE(m.OffersShiftFunction());
  m.ShowFnLayer(true);
  EXPECT_EQ(m.PageButtonIndex(0), 8);
  EXPECT_EQ(m.PageButtonIndex(7), 15);
  EXPECT_FALSE(m.OffersShiftFunction());
}

// ---- Status events ----

Bytes StatusFrom(ByteView block) {
  // What the device reports: rate, level, sleep, lighting, effect,
  // brightness, speed, lift-off at bytes 2..9.
  Bytes status(kAnswerLength, 0);
  status[0] = CodeOf(DeviceEvent::Status);
  const std::size_t from[] = {v323::kRate,   v323::kLevel,      v323::kSleep, v323::kLightOn,
                              v323::kEffect, v323::kBrightness, v323::kSpeed, v323::kLiftOff};
  for (std::size_t i = 0; i < 8; ++i) status[2 + i] = block[from[i]];
  return status;
}

TEST(V323Status, EveryReportedValueIsTaken) {
  V323Rig r;
  TMouseModel& m = r.model();
  Bytes status = StatusFrom(r.block());
  status[2] = 4;     // rate
  status[3] = 5;     // level 6, switched off in the profile
  status[4] = 1;     // sleep
  status[5] = 7;     // lighting on, any non-zero
  status[6] = 0x83;  // effect byte as it is
  status[7] = 2;     // brightness
  status[8] = 1;     // speed
  status[9] = 2;     // lift-off
  r.refreshes.clear();
  r.dev->SendInput(r.dev->Model().reportId, status);
  r.rig.Settle(5);
  const ByteView b = r.block(m.ActiveProfile);
  EXPECT_EQ(b[v323::kRate], 4);
  EXPECT_EQ(b[v323::kLevel], 5);
  EXPECT_EQ(b[v323::LevelAt(5)], 1);  // the reported level is in use
  EXPECT_EQ(b[v323::kSleep], 1);
  EXPECT_EQ(b[v323::kLightOn], 1);
  EXPECT_EQ(b[v323::kEffect], 0x83);
  EXPECT_EQ(b[v323::kBrightness], 2);
  EXPECT_EQ(b[v323::kSpeed], 1);
  EXPECT_EQ(b[v323::kLiftOff], 2);
  EXPECT_EQ(r.refreshes,
            std::vector<unsigned>{TMouseModel::kPerformancePage | TMouseModel::kLightingPage});
  // The mirror knows the device has these values: nothing to write back.
  EXPECT_TRUE(std::equal(b.begin(), b.begin() + 51, m.MirrorSettings().begin()));
  r.dev->ResetCounters();
  m.Apply(true);
  EXPECT_EQ(MemoryWrites(*r.dev), 0u);
}

TEST(V323Status, InvalidRateOrLevelChangesNothing) {
  V323Rig r;
  TMouseModel& m = r.model();
  const Bytes before(r.block().begin(), r.block().end());
  for (const auto& [rate, level] : {std::pair{3, 1}, std::pair{1, 7}, std::pair{0, 6}}) {
    Bytes status = StatusFrom(r.block());
    status[2] = static_cast<std::uint8_t>(rate);
    status[3] = static_cast<std::uint8_t>(level);
    r.dev->SendInput(r.dev->Model().reportId, status);
    r.rig.Settle(5);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), r.block(m.ActiveProfile).begin()))
        << rate << " " << level;
  }
}

TEST(V323Status, ChangeOnTheDeviceReachesTheActiveProfileOnly) {
  V323Rig r;
  TMouseModel& m = r.model();
  ASSERT_EQ(m.SelectProfile(3), 3);  // another profile is being edited
  r.refreshes.clear();
  r.dev->ChangeSettingsOnDevice(v323::kLevel, Bytes{4});  // the DPI button on the mouse
  r.rig.Settle(5);
  EXPECT_EQ(r.block(m.ActiveProfile)[v323::kLevel], 4);
  EXPECT_EQ(r.block(3)[v323::kLevel], 1);
  EXPECT_TRUE(r.refreshes.empty());
}

// ---- Calibration ----

struct Calibrating : V323Rig {
  explicit Calibrating(std::uint8_t result) {
    dev->SetCalibrationPlan({.steps = 3, .intervalMs = 10, .result = result});
    dev->ClearCommandLog();
  }
  CalibrationSession& session() { return model().Calibration(); }
};

TEST(V323Calibration, SuccessKeepsTheNewSurface) {
  Calibrating c(kCalibrationSucceeded);
  using V = CalibrationSession::View;
  ASSERT_TRUE(c.session().Open());
  EXPECT_TRUE(c.dev->Calibrating());
  EXPECT_EQ(c.session().CurrentView(), V::Start);
  ASSERT_TRUE(c.session().Start());
  EXPECT_EQ(c.session().CurrentView(), V::Running);
  c.rig.Settle(35);
  EXPECT_EQ(c.session().Progress(), 3);
  EXPECT_EQ(c.session().CurrentView(), V::Running);
  c.rig.Settle(20);
  EXPECT_EQ(c.session().CurrentView(), V::Success);
  EXPECT_EQ(c.session().Progress(), 100);
  EXPECT_TRUE(c.session().Succeeded());

  c.busy.clear();
  c.session().Complete();
  EXPECT_FALSE(c.session().IsOpen());
  EXPECT_EQ(c.commands(Command::DefaultSurface), 0u);
  EXPECT_EQ(c.commands(Command::LeaveCalibration), 1u);
  EXPECT_FALSE(c.dev->Calibrating());
  EXPECT_EQ(c.busy, (std::vector<bool>{false, true}));
}

TEST(V323Calibration, FailureRestoresTheDefaultSurface) {
  Calibrating c(kCalibrationFailed);
  ASSERT_TRUE(c.session().Open());
  ASSERT_TRUE(c.session().Start());
  c.rig.Settle(100);
  EXPECT_EQ(c.session().CurrentView(), CalibrationSession::View::Failure);
  EXPECT_FALSE(c.session().Succeeded());
  c.session().Complete();
  const auto& log = c.dev->CommandLog();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2].code, Command::DefaultSurface);
  EXPECT_EQ(log.back().code, Command::LeaveCalibration);
}

TEST(V323Calibration, WindowStaysClosedWithoutAnAnswer) {
  Calibrating c(kCalibrationSucceeded);
  c.dev->DropAnswersTo(Command::EnterCalibration, 1);
  EXPECT_FALSE(c.session().Open());
  c.session().Close();
  EXPECT_EQ(c.commands(Command::LeaveCalibration), 0u);

  // A run that cannot start closes the window and leaves calibration mode.
  ASSERT_TRUE(c.session().Open());
  c.dev->DropAnswersTo(Command::StartCalibration, 1);
  EXPECT_FALSE(c.session().Start());
  EXPECT_FALSE(c.session().IsOpen());
  EXPECT_EQ(c.commands(Command::LeaveCalibration), 1u);
}

TEST(V323Calibration, UnplugClosesTheWindow) {
  Calibrating c(kCalibrationSucceeded);
  ASSERT_TRUE(c.session().Open());
  c.dev->UnplugSelf();
  c.rig.Settle();
  EXPECT_FALSE(c.model().IsAttached());
  EXPECT_FALSE(c.session().IsOpen());
}

}  // namespace
}  // namespace velkor
