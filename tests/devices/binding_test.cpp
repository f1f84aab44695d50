// Binding, releasing and the transfer primitives against simulated devices.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "core/keyboard/keyboard_model.h"
#include "core/mouse/mouse_model.h"
#include "support/sim_rig.h"

namespace velkor {
namespace {

using test::SimRig;

// Yields 0 when stat fails, so a file removed between listing and lookup shows up as a changed map
// entry instead of stopping the test.
ino_t InodeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(Binding, RebindReportsBindReleaseAndNoChange) {
  // With connect off, plugging and settling leave every model unbound. Each Rebind call below
  // binds, releases or does nothing, and reports that as 1, -1 or 0.
  SimRig rig(false, BuiltinDeviceIds(), /*connect=*/false);
  TClassDevice& q420 = rig.Model("Q420");
  TClassDevice& q422 = rig.Model("Q422");
  auto dev = rig.set.Plug("Q420");
  rig.Settle();
  EXPECT_EQ(q420.Rebind(), 1);
  EXPECT_TRUE(q420.IsAttached());
  EXPECT_TRUE(q420.Enabled);
  EXPECT_TRUE(q420.SettingsLoaded);
  EXPECT_EQ(q420.BindCount, 1);
  // A second Rebind on a device that is already bound changes nothing, and Q422, whose device is
  // not plugged, has nothing to bind.
  EXPECT_EQ(q420.Rebind(), 0);
  EXPECT_EQ(q422.Rebind(), 0);
  dev->UnplugSelf();
  // Once the device is gone, Rebind releases it, and the released model reports its version as -1.
  EXPECT_EQ(q420.Rebind(), -1);
  EXPECT_FALSE(q420.IsAttached());
  EXPECT_EQ(q420.DeviceVersion, -1);
  EXPECT_EQ(q420.Rebind(), 0);
  EXPECT_EQ(rig.hid.HeldCount(), 0u);  // the released interface was checked in
}

// Binding again to a device that holds what the files hold writes nothing:
// every file keeps its inode (a rewrite renames a new one into place).
TEST(Binding, BindingAgainRewritesNoFile) {
  for (const char* code : {"Q420", "V650"}) {
    SCOPED_TRACE(code);
    SimRig rig;
    auto dev = rig.set.Plug(code);
    rig.Settle(200);
    ASSERT_TRUE(rig.Model(code).IsAttached());
    std::map<std::string, ino_t> before;
    for (const auto& e : std::filesystem::directory_iterator(rig.dir.path())) {
      before[e.path().filename().string()] = InodeOf(e.path().string());
    }
    ASSERT_FALSE(before.empty());
    dev->UnplugSelf();
    rig.Settle(200);
    ASSERT_FALSE(rig.Model(code).IsAttached());
    // The same simulated device goes back in with its memory intact, so the host finds what it
    // last wrote and must not rewrite any file.
    ASSERT_TRUE(rig.hid.Plug(dev));
    rig.Settle(200);
    ASSERT_TRUE(rig.Model(code).IsAttached());
    std::map<std::string, ino_t> after;
    for (const auto& e : std::filesystem::directory_iterator(rig.dir.path())) {
      after[e.path().filename().string()] = InodeOf(e.path().string());
    }
    // Comparing the name-to-inode maps catches rewritten files as well as files that were added or
    // removed.
    EXPECT_EQ(after, before);
  }
}

TEST(Binding, EarlierModelWinsASharedInterface) {
  DeviceIds ids = BuiltinDeviceIds();
  // In registry order, index 1 is Q420 and index 2 is Q422. With equal ids, only the earlier model
  // may bind.
  ids.models[2].id = ids.models[1].id;  // Q422 claims Q420's ids
  SimRig rig(false, ids);
  rig.set.Plug("Q420");
  rig.Settle();
  EXPECT_TRUE(rig.registry->ModelAt(1)->IsAttached());
  EXPECT_FALSE(rig.registry->ModelAt(2)->IsAttached());
}

TEST(Binding, HotPlugScanBindsEveryModelOnce) {
  SimRig rig;
  rig.set.PlugCodes("all");
  rig.Settle(200);
  // Every registered model is plugged at once, and each must bind and be available. None may stay
  // available once all are unplugged.
  for (int i = 0; i < rig.registry->ModelCount(); ++i) {
    TClassDevice* m = rig.registry->ModelAt(i);
    EXPECT_TRUE(m->IsAttached()) << m->Model().code;
    EXPECT_TRUE(m->IsAvailable(true)) << m->Model().code;
  }
  rig.hid.UnplugAll();
  rig.Settle();
  EXPECT_FALSE(rig.registry->AnyAvailable(false));
}

TEST(Binding, LoaderModeDeviceBindsWithVersionZero) {
  // A device in loader mode binds with version 0, stays disabled, and receives no output report
  // from the host.
  for (const char* code : {"V430", "V323"}) {  // kinds 3 and 4
    SimRig rig;
    auto loader = rig.set.PlugLoader(code);
    ASSERT_TRUE(loader) << code;
    rig.Settle();
    TClassDevice& m = rig.Model(code);
    EXPECT_TRUE(m.IsAttached()) << code;
    EXPECT_EQ(m.DeviceVersion, 0) << code;
    EXPECT_FALSE(m.Enabled) << code;
    EXPECT_EQ(loader->Counters().outputWrites, 0u) << code;
  }
}

TEST(Binding, UnsupportedFirmwareBindsDisabledAndSendsNothing) {
  SimRig rig;
  const ModelInfo& q420 = *FindModel("Q420");
  const UsbIdPair id = rig.ids.Of(q420).id;
  // The device is built by hand so that its firmware version can be set to one the model rejects.
  auto dev = std::make_shared<sim::VirtualModelDevice>(q420, id.vendorId, id.productId, 0x0200);
  rig.hid.Plug(dev);
  rig.Settle();
  TClassDevice& m = rig.Model("Q420");
  EXPECT_TRUE(m.IsAttached());
  EXPECT_FALSE(m.Enabled);
  EXPECT_EQ(m.DeviceVersion, 0x0200);
  EXPECT_TRUE(m.IsAvailable(true));  // its tab is shown
  // A disabled model refuses the command before touching the device, so all three report counters
  // stay at zero.
  EXPECT_FALSE(m.SendCommand(Command::Status));
  const auto& c = dev->Counters();
  EXPECT_EQ(c.outputWrites + c.featureGets + c.featureSets, 0u);
}

TEST(Binding, DemoModeMakesEveryModelAvailable) {
  SimRig rig(/*demo=*/true);
  ASSERT_EQ(rig.registry->ModelCount(), 19);
  for (int i = 0; i < 19; ++i) {
    TClassDevice* m = rig.registry->ModelAt(i);
    // In demo mode Rebind reports a bind on every call, even though no device is attached.
    EXPECT_EQ(m->Rebind(), 1) << m->Model().code;
    EXPECT_EQ(m->Rebind(), 1) << m->Model().code;  // on every pass
    EXPECT_TRUE(m->IsAvailable(true)) << m->Model().code;
    EXPECT_FALSE(m->IsAttached());
  }
}

// Binds a simulated Q420 before each test and fails setup if it did not attach.
class BoundKeyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    dev_ = rig_.set.Plug("Q420");
    rig_.Settle();
    ASSERT_TRUE(model().IsAttached());
  }
  TKeyboardModel& model() { return static_cast<TKeyboardModel&>(rig_.Model("Q420")); }
  SimRig rig_;
  std::shared_ptr<sim::VirtualModelDevice> dev_;
};

TEST_F(BoundKeyboard, LostAnswerTimesOutAfterFiveSeconds) {
  dev_->DropAnswers(1);
  const auto t0 = rig_.host.Now();
  EXPECT_FALSE(model().SendCommand(Command::Status));
  // The host clock is virtual, so a lost answer costs the full five-second timeout and, within the
  // 10 ms bound, hardly more.
  EXPECT_GE(rig_.host.Now() - t0, 5000u);
  EXPECT_LT(rig_.host.Now() - t0, 5010u);
  // The timeout must leave the model no longer Busy, and the next exchange must succeed.
  EXPECT_FALSE(model().Busy);
  EXPECT_TRUE(model().SendCommand(Command::Status));  // the next exchange works again
}

TEST_F(BoundKeyboard, UnplugDuringCommandEndsTheWaitAtOnce) {
  dev_->DropAnswers(1);
  // A timer set to 3 unplugs the device during the wait. The wait must then end within 20 ms
  // instead of running to the timeout.
  rig_.host.StartTimer(3, false, [this] { dev_->UnplugSelf(); });
  const auto t0 = rig_.host.Now();
  EXPECT_FALSE(model().SendCommand(Command::Status));
  EXPECT_LT(rig_.host.Now() - t0, 20u);
  EXPECT_FALSE(model().IsAttached());
}

// Notes the virtual time of every report the host sends.
class TimedKeyboard : public sim::VirtualModelDevice {
 public:
  using VirtualModelDevice::VirtualModelDevice;
  // Virtual timestamps of every output, get-feature and set-feature report, in the order the host
  // sent them.
  std::vector<std::uint64_t> sent;

 protected:
  void OnOutput(ByteView report) override {
    sent.push_back(Clock()->Now());
    VirtualModelDevice::OnOutput(report);
  }
  bool OnGetFeature(MutableByteView report) override {
    sent.push_back(Clock()->Now());
    return VirtualModelDevice::OnGetFeature(report);
  }
  bool OnSetFeature(ByteView report) override {
    sent.push_back(Clock()->Now());
    return VirtualModelDevice::OnSetFeature(report);
  }
};

TEST(Transfers, ReportsAreMoreThanOneMillisecondApart) {
  SimRig rig;
  const ModelInfo& info = *FindModel("Q420");
  const UsbIdPair id = rig.ids.Of(info).id;
  auto dev = std::make_shared<TimedKeyboard>(info, id.vendorId, id.productId, 0x0100);
  dev->SetLatency(0);  // instant answers: only the host's pacing spaces them
  rig.hid.Plug(dev);
  rig.Settle();  // binding: a full read
  auto& model = static_cast<TDeviceModel&>(rig.Model("Q420"));
  ASSERT_TRUE(model.IsAttached());
  dev->ClearCommandLog();
  // The 274 bytes arrive in pieces of at most 59. That is 4 x 59 = 236 plus a last piece of 38, so
  // five read commands.
  ASSERT_TRUE(model.ReadMemory(0, 274));
  // 4 x 59 + 38 bytes.
  ASSERT_EQ(dev->CommandLog().size(), 5u);
  EXPECT_EQ(dev->CommandLog().back().count, 38);
  // Each command takes several reports, so more than 20 timestamps are expected. Every pair of
  // neighbours must be more than 1 ms apart.
  ASSERT_GT(dev->sent.size(), 20u);
  for (std::size_t i = 1; i < dev->sent.size(); ++i) {
    EXPECT_GT(dev->sent[i] - dev->sent[i - 1], 1u) << "report " << i;
  }
}

TEST_F(BoundKeyboard, AnswerOutsideEveryBlockLeavesTheMirror) {
  const Bytes before(model().MirrorFunctions().begin(), model().MirrorFunctions().end());
  // An answer for 0xF000, where no block lies, must leave the function mirror exactly as it was,
  // byte for byte.
  ASSERT_TRUE(model().ReadMemory(0xF000, 59));  // no block there
  EXPECT_TRUE(std::equal(before.begin(), before.end(), model().MirrorFunctions().begin()));
}

TEST(Adopt, BadBlockChecksumMakesTheHostWriteItsProfile) {
  for (const char* code : {"Q420", "V323", "V100"}) {
    SCOPED_TRACE(code);
    SimRig rig;
    auto dev = rig.set.Create(code);
    // The settings block checksum is damaged before plugging, so binding treats the device's block
    // as invalid. The host then writes its own profile, which must leave every block valid, the
    // settings matching the host's, and at least one commit.
    ASSERT_TRUE(dev->CorruptChecksum(sim::BlockKind::Settings));
    rig.hid.Plug(dev);
    rig.Settle();
    auto& m = static_cast<TDeviceModel&>(rig.Model(code));
    ASSERT_TRUE(m.IsAttached());
    EXPECT_TRUE(dev->Memory().AllBlocksValid());
    ByteView host = m.Profiles().SettingsBlock(m.ActiveProfile);
    auto block = dev->Memory().Block(sim::BlockKind::Settings);
    ByteView device = dev->Memory().BlockBytes(*block);
    EXPECT_TRUE(std::equal(host.begin(), host.end(), device.begin()));
    EXPECT_GE(dev->Commits(), 1u);
  }
}

TEST(Apply, OneEditWritesOnlyTheChangedBlock) {
  struct Case {
    const char* code;
    std::size_t settingsCommands;  // transport A pieces of the settings block
    std::uint64_t featureSets;     // transport B writes
  };
  // Per model: how many WriteSettings pieces one settings change takes, and how many feature sets
  // it uses. V323 writes through one feature set and sends no such commands.
  for (const Case& c : {Case{"Q420", 5, 0}, Case{"V100", 1, 0}, Case{"V323", 0, 1}}) {
    SCOPED_TRACE(c.code);
    SimRig rig;
    auto dev = rig.set.Plug(c.code);
    rig.Settle();
    auto& m = static_cast<TDeviceModel&>(rig.Model(c.code));
    ASSERT_TRUE(m.IsAttached());
    dev->ClearCommandLog();
    dev->ResetCounters();
    // Flips the lowest bit of byte 1 of the current profile's settings block, a change confined to
    // that one block.
    m.Profiles().SettingsBlock(m.CurrentProfile)[1] ^= 1;
    m.Apply(true);
    std::size_t settings_writes = 0, function_writes = 0, begin = 0, end = 0;
    for (const auto& cmd : dev->CommandLog()) {
      settings_writes += cmd.code == Command::WriteSettings;
      // Page erases count as function writes too, so any touch of the function area shows.
      function_writes += cmd.code == Command::WriteFunction || cmd.code == Command::ErasePage;
      begin += cmd.code == Command::BeginStore;
      end += cmd.code == Command::EndStore;
    }
    EXPECT_EQ(settings_writes, c.settingsCommands);
    EXPECT_EQ(function_writes, 0u);
    EXPECT_EQ(begin, 1u);
    EXPECT_EQ(end, 1u);
    EXPECT_EQ(dev->Counters().featureSets, c.featureSets);
    EXPECT_TRUE(dev->Memory().AllBlocksValid());
    auto block = dev->Memory().Block(sim::BlockKind::Settings);
    ByteView device = dev->Memory().BlockBytes(*block);
    ByteView host = m.Profiles().SettingsBlock(m.CurrentProfile);
    EXPECT_TRUE(std::equal(host.begin(), host.end(), device.begin()));
    // A second apply finds nothing to write.
    dev->ClearCommandLog();
    m.Apply(true);
    for (const auto& cmd : dev->CommandLog()) EXPECT_NE(cmd.code, Command::WriteSettings);
  }
}

}  // namespace
}  // namespace velkor
