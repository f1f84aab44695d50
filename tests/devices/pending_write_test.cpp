// Host writes that were cut short (unplugged, program ended, answers lost):
// whatever report the cut falls on, during a write or during the binding
// that follows, the device ends up holding the host's saved profile and the
// profile file keeps it; the host never takes back the older or half-written
// contents the device was left with. A device that changed on its own is
// still adopted.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <ostream>

#include "core/device/device_notice.h"
#include "core/keyboard/keyboard_model.h"
#include "core/mouse/mouse_model.h"
#include "core/records/function_record.h"
#include "core/util/files.h"
#include "sim/device_memory.h"
#include "support/file_util.h"
#include "support/sim_rig.h"

namespace velkor {
namespace {

using test::SimRig;
using Notices = std::vector<DeviceNotice>;

// The sweeps save the profile files some thousand times; on a memory file
// system that costs nothing.
std::string FastFolder() { return ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : ""; }

enum class Fault { Unplug, LostAnswer };

const char* FaultName(Fault fault) { return fault == Fault::Unplug ? "unplug" : "lost answer"; }

void Arm(sim::VirtualModelDevice& dev, Fault fault, std::uint32_t at) {
  if (fault == Fault::Unplug) {
    dev.UnplugAtTransfer(at);
  } else {
    dev.LoseAnswerAtTransfer(at);
  }
}

std::uint64_t Transfers(const sim::VirtualModelDevice& dev) {
  const sim::TransferCounters& c = dev.Counters();
  return c.outputWrites + c.featureGets + c.featureSets;
}

// What a sweep tried, on stdout and in the test's XML record.
void Report(const std::string& what, std::uint64_t positions, std::uint64_t behind) {
  std::printf("[  sweep   ] %s: %llu positions, the device was left behind at %llu\n", what.c_str(),
              static_cast<unsigned long long>(positions), static_cast<unsigned long long>(behind));
  ::testing::Test::RecordProperty("positions", static_cast<int>(positions));
  ::testing::Test::RecordProperty("deviceLeftBehind", static_cast<int>(behind));
}

// The edit every test applies: bytes of the settings block that the status
// reports, the colour block where there is one, and two function records in
// different device blocks, so that a write cut short can leave any mix.
struct Edit {
  const char* code;
  std::size_t settingsA;
  std::uint8_t valueA;
  std::size_t settingsB;
  std::uint8_t valueB;
  int buttonA, buttonB;
};

void PrintTo(const Edit& edit, std::ostream* out) { *out << edit.code; }
void PrintTo(Fault fault, std::ostream* out) { *out << FaultName(fault); }

constexpr Edit kEdits[] = {
    {"Q420", 0, 1, 2, 2, 0, 3},  // game mode on, brightness 2; keys 1 and 4
    {"V323", 0, 2, 1, 3, 0, 7},  // 500 reports per second, DPI level 4; buttons 1 and 8
};

// One model on the simulator, its devices plugged and pulled as a test
// needs, with the notices it gave.
class Rig {
 public:
  explicit Rig(const Edit& edit)
      : edit_(edit), rig_(false, BuiltinDeviceIds(), true, FastFolder()) {
    rig_.Env().notice = [this](const TClassDevice&, DeviceNotice n) { notices.push_back(n); };
  }

  TDeviceModel& Model() { return static_cast<TDeviceModel&>(rig_.Model(edit_.code)); }
  const ModelInfo& Info() { return Model().Model(); }

  // Plugs a device holding `memory` (factory contents when empty), armed
  // with a fault at its `at`-th transfer (0: none), and lets it bind.
  std::shared_ptr<sim::VirtualModelDevice> Plug(const Bytes& memory, Fault fault = Fault::Unplug,
                                                std::uint32_t at = 0) {
    auto dev = rig_.set.Create(edit_.code);
    if (!memory.empty()) {
      EXPECT_TRUE(dev->Memory().LoadImage(memory));
    }
    Arm(*dev, fault, at);
    rig_.hid.Plug(dev);
    rig_.Settle();
    return dev;
  }
  // Pulls a device unless it is gone already, and lets the model let go.
  void Pull(sim::VirtualModelDevice& dev) {
    rig_.hid.Unplug(dev);
    rig_.Settle();
  }
  // The program ends and starts again over the same configuration folder.
  void Restart() { rig_.Restart(); }

  void EditProfile() {
    TDeviceModel& m = Model();
    const int p = m.CurrentProfile;
    MutableByteView settings = m.Profiles().SettingsBlock(p);
    settings[edit_.settingsA] = edit_.valueA;
    settings[edit_.settingsB] = edit_.valueB;
    MutableByteView colour = m.Profiles().ColourBlock(p);
    if (!colour.empty()) {
      colour[0] ^= 0x5A;
      colour[colour.size() - 3] ^= 0xA5;  // the last layer
    }
    constexpr std::size_t kHead = record_layout::kMacroHeaderSize;
    constexpr std::size_t kSize = record_layout::kFunctionRecordSize;
    MutableByteView a = m.ButtonFunction(edit_.buttonA, p).subspan(kHead, kSize);
    MutableByteView b = m.ButtonFunction(edit_.buttonB, p).subspan(kHead, kSize);
    std::swap_ranges(a.begin(), a.end(), b.begin());
  }

  std::string ProfileFile() { return Model().Profiles().FileName(Model().ActiveProfile); }
  Bytes SavedProfile() { return ReadWholeFile(ProfileFile()).value_or(Bytes{}); }

  // A profile image's device blocks laid out as device memory.
  Bytes DeviceBlocksOf(ByteView image) {
    const ProfileLayout layout = LayoutOf(Info());
    const ModelInfo& info = Info();
    Bytes memory;
    const std::pair<std::size_t, std::size_t> blocks[] = {
        {layout.settingsBlock, info.settingsBlock.length},
        {layout.colourBlock, info.colourBlock.length},
        {layout.functionBlocks, std::size_t{info.functionCount} * info.functionSize}};
    for (const auto& [offset, length] : blocks) {
      const ByteView block = image.subspan(offset, length);
      memory.insert(memory.end(), block.begin(), block.end());
    }
    return memory;
  }

  Notices notices;

 private:
  Edit edit_;
  SimRig rig_;
};

// The edited profile as a write that went through saves it, and the
// factory contents it replaces; both from a run without faults.
struct Reference {
  Bytes factory;
  Bytes saved;
  std::uint64_t applyTransfers = 0;
};

Reference MakeReference(const Edit& edit) {
  Rig t(edit);
  Reference r;
  auto dev = t.Plug({});
  r.factory = dev->Memory().Image();
  t.EditProfile();
  dev->ResetCounters();
  t.Model().Apply(true);
  r.applyTransfers = Transfers(*dev);
  r.saved = t.SavedProfile();
  EXPECT_EQ(dev->Memory().Image(), t.DeviceBlocksOf(r.saved));
  EXPECT_FALSE(t.Model().HostWritePending());
  return r;
}

class CutShortWrite : public ::testing::TestWithParam<std::tuple<Edit, Fault>> {};

// Every report of an apply, cut: the file keeps what was applied at once,
// and the next binding brings the device to it, never the other way round.
TEST_P(CutShortWrite, ApplyCutAtAnyReportEndsWithTheSavedProfileOnBothSides) {
  const auto& [edit, fault] = GetParam();
  const Reference ref = MakeReference(edit);
  ASSERT_GT(ref.applyTransfers, 10u);
  Rig t(edit);
  const Bytes wanted = t.DeviceBlocksOf(ref.saved);
  std::uint64_t behind = 0;
  for (std::uint32_t at = 1; at <= ref.applyTransfers; ++at) {
    SCOPED_TRACE(::testing::Message() << FaultName(fault) << " at report " << at << " of apply");
    auto dev = t.Plug(ref.factory);  // adopted: the host starts from the factory contents
    ASSERT_FALSE(t.Model().HostWritePending());
    t.EditProfile();
    Arm(*dev, fault, at);
    t.Model().Apply(true);
    EXPECT_EQ(t.SavedProfile(), ref.saved);
    const Bytes left = dev->Memory().Image();
    t.Pull(*dev);

    t.notices.clear();
    auto again = t.Plug(left);
    EXPECT_EQ(again->Memory().Image(), wanted);
    EXPECT_EQ(t.SavedProfile(), ref.saved);
    EXPECT_FALSE(t.Model().HostWritePending());
    if (left != wanted) {
      ++behind;
      EXPECT_EQ(t.notices, Notices{DeviceNotice::UnfinishedWriteCompleted});
    }
    t.Pull(*again);
  }
  EXPECT_GT(behind, 0u);
  Report(std::string(edit.code) + " apply, " + FaultName(fault), ref.applyTransfers, behind);
}

// The host saved its profile and the device holds a valid mix (the new
// settings block, the old rest): every report of the binding that should
// finish the write, cut. The file never takes the device's contents, the
// mark goes only with a device that holds the profile, and the next clean
// binding finishes the job.
TEST_P(CutShortWrite, BindCutAtAnyReportNeverTakesTheDevicesMix) {
  const auto& [edit, fault] = GetParam();
  const Reference ref = MakeReference(edit);
  Rig t(edit);
  const Bytes wanted = t.DeviceBlocksOf(ref.saved);
  Bytes mix = ref.factory;
  const std::size_t settings = t.Info().settingsBlock.length;
  std::copy_n(wanted.begin(), settings, mix.begin());

  {
    // The host side of it: the apply's first report finds the device gone.
    auto dev = t.Plug(ref.factory, Fault::Unplug, 0);
    t.EditProfile();
    Arm(*dev, Fault::Unplug, 1);
    t.Model().Apply(true);
    t.Pull(*dev);
  }
  ASSERT_TRUE(t.Model().HostWritePending());
  ASSERT_EQ(t.SavedProfile(), ref.saved);

  // A clean binding: how many reports there are to cut.
  auto clean = t.Plug(mix);
  const std::uint64_t reports = Transfers(*clean);
  ASSERT_EQ(clean->Memory().Image(), wanted);
  ASSERT_FALSE(t.Model().HostWritePending());
  t.Pull(*clean);

  std::uint64_t behind = 0;
  for (std::uint32_t at = 1; at <= reports; ++at) {
    SCOPED_TRACE(::testing::Message() << FaultName(fault) << " at report " << at << " of binding");
    t.Model().SetHostWritePending(true);  // what the cut-short apply left on disk
    t.notices.clear();
    auto dev = t.Plug(mix, fault, at);
    EXPECT_EQ(t.SavedProfile(), ref.saved);
    const bool holds = dev->Memory().Image() == wanted;
    behind += !holds;
    EXPECT_TRUE(holds || t.Model().HostWritePending());
    if (!t.notices.empty() && t.notices.back() == DeviceNotice::UnfinishedWriteCompleted) {
      EXPECT_TRUE(holds);
      EXPECT_FALSE(t.Model().HostWritePending());
    }
    const Bytes left = dev->Memory().Image();
    t.Pull(*dev);

    auto again = t.Plug(left);
    EXPECT_EQ(again->Memory().Image(), wanted);
    EXPECT_EQ(t.SavedProfile(), ref.saved);
    EXPECT_FALSE(t.Model().HostWritePending());
    t.Pull(*again);
  }
  Report(std::string(edit.code) + " binding, " + FaultName(fault), reports, behind);
}

INSTANTIATE_TEST_SUITE_P(Models, CutShortWrite,
                         ::testing::Combine(::testing::ValuesIn(kEdits),
                                            ::testing::Values(Fault::Unplug, Fault::LostAnswer)),
                         [](const ::testing::TestParamInfo<std::tuple<Edit, Fault>>& param) {
                           return std::string(std::get<0>(param.param).code) +
                                  (std::get<1>(param.param) == Fault::Unplug ? "Unplug"
                                                                             : "LostAnswer");
                         });

// The mark is in the settings file: a program that ended in the middle of
// a write finishes it when it starts again, says so, and leaves the file as
// it was once the write is done.
TEST(PendingWrite, TheMarkOutlivesTheProgram) {
  for (const Edit& edit : kEdits) {
    SCOPED_TRACE(edit.code);
    const Reference ref = MakeReference(edit);
    Rig t(edit);
    auto dev = t.Plug(ref.factory);
    const std::string ini = t.Model().SettingsFileName();
    t.EditProfile();
    t.Model().StoreActiveProfile(0);
    const std::string before = test::ReadText(ini);
    // Ended right after the files were saved: the device has nothing new.
    Arm(*dev, Fault::Unplug, 1);
    t.Model().Apply(true);
    const Bytes left = dev->Memory().Image();
    ASSERT_EQ(left, ref.factory);
    EXPECT_NE(test::ReadText(ini).find("WritePending=1"), std::string::npos);
    t.Pull(*dev);

    t.Restart();
    EXPECT_TRUE(t.Model().HostWritePending());
    t.Plug(left);
    EXPECT_EQ(t.notices, Notices{DeviceNotice::UnfinishedWriteCompleted});
    EXPECT_EQ(t.SavedProfile(), ref.saved);
    EXPECT_FALSE(t.Model().HostWritePending());
    EXPECT_EQ(test::ReadText(ini), before);
  }
}

// A write that failed while the device stayed connected: the status the
// device reports afterwards shows what it still holds, and must not take
// back the values the user saved, or the next apply would write them.
TEST(PendingWrite, StatusOfADeviceLeftBehindLeavesTheSavedProfileAlone) {
  for (const Edit& edit : kEdits) {
    SCOPED_TRACE(edit.code);
    const Reference ref = MakeReference(edit);
    Rig t(edit);
    auto dev = t.Plug(ref.factory);
    t.EditProfile();
    dev->DropAnswersTo(Command::BeginStore, 1);
    t.Model().Apply(true);
    ASSERT_TRUE(t.Model().HostWritePending());
    ASSERT_EQ(dev->Memory().Image(), ref.factory);

    ASSERT_TRUE(t.Model().SendCommand(Command::Status));  // as showing the window does
    t.Model().Apply(true);
    EXPECT_EQ(t.SavedProfile(), ref.saved);
    EXPECT_EQ(dev->Memory().Image(), t.DeviceBlocksOf(ref.saved));
    EXPECT_FALSE(t.Model().HostWritePending());
  }
}

// Without a pending write the device is the master, as before: what it
// changed on its own while away becomes the host's profile, silently.
TEST(PendingWrite, DeviceChangedOnItsOwnIsStillAdopted) {
  for (const Edit& edit : kEdits) {
    SCOPED_TRACE(edit.code);
    Rig t(edit);
    auto dev = t.Plug({});
    t.Pull(*dev);
    const std::uint8_t changed[1] = {edit.valueB};
    dev->ChangeSettingsOnDevice(edit.settingsB, changed);
    t.Plug(dev->Memory().Image());
    EXPECT_TRUE(t.notices.empty());
    EXPECT_FALSE(t.Model().HostWritePending());
    const Bytes saved = t.SavedProfile();
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved[LayoutOf(t.Info()).settingsBlock + edit.settingsB], edit.valueB);
  }
}

}  // namespace
}  // namespace velkor
