// Every keyboard model through its whole life against a fresh simulated
// device: registered, bound, read, adopted, one setting edited, applied,
// unplugged; its profile files round-trip and every other model refuses
// them. The rows name only a model and the edit it takes, so the other
// families join by adding rows.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/keyboard/keyboard_model.h"
#include "core/util/files.h"
#include "support/sim_rig.h"

namespace velkor {
namespace {

// Each row names a model by code, which Info() resolves through FindModel.
struct ModelCase {
  const char* code;
  // Changes one setting of the current profile that lives in the settings block.
  std::function<bool(TClassDevice&)> edit;
};

// Every row in kCases names a keyboard and reaches its model through this unchecked cast.
TKeyboardModel& Keyboard(TClassDevice& m) { return static_cast<TKeyboardModel&>(m); }

// Each edit must return true and change the settings block, because the first test expects those
// bytes to differ after Apply.
const ModelCase kCases[] = {
    {"Q310", [](TClassDevice& m) { return Keyboard(m).SetBrightness(2); }},
    {"Q420", [](TClassDevice& m) { return Keyboard(m).SetGameMode(true); }},
    {"Q422", [](TClassDevice& m) { return Keyboard(m).SetGameOption(kSwapLWinAlt, true); }},
    {"Q421", [](TClassDevice& m) { return Keyboard(m).SelectSlot(0); }},
    {"Q530", [](TClassDevice& m) { return Keyboard(m).SetAllKeyRollover(false); }},
    {"Q642", [](TClassDevice& m) { return Keyboard(m).SetCurrentEffect(13); }},
    {"Q640", [](TClassDevice& m) { return Keyboard(m).SetSpeed(1); }},
    {"Q641", [](TClassDevice& m) { return Keyboard(m).SetGameOption(kBlockWin, false); }},
    {"Q750", [](TClassDevice& m) { return Keyboard(m).SetGameOption(kBlockAltF4, true); }},
    {"Q751", [](TClassDevice& m) { return Keyboard(m).SetGameMode(true); }},
};

// Addresses of the memory writes (and erases) in a command log; the 256-byte
// feature transport does not show there.
std::vector<std::uint16_t> WriteAddresses(const sim::VirtualModelDevice& dev) {
  // Gathers the address parameter of each write and erase command, in log order. Reads and other
  // commands are ignored.
  std::vector<std::uint16_t> out;
  for (const auto& c : dev.CommandLog()) {
    if (c.code == Command::WriteFunction || c.code == Command::WriteSettings ||
        c.code == Command::ErasePage)
      out.push_back(c.parameter);
  }
  return out;
}

Bytes Copy(ByteView bytes) { return Bytes(bytes.begin(), bytes.end()); }

class ModelLifecycle : public ::testing::TestWithParam<ModelCase> {
 protected:
  // Dereferences FindModel's result, so each row's code must exist in the model table.
  const ModelInfo& Info() const { return *FindModel(GetParam().code); }
};

TEST_P(ModelLifecycle, FreshDeviceIsAdoptedThenOnlyTheEditedBlockIsWritten) {
  const ModelInfo& info = Info();
  test::SimRig rig;
  auto& m = static_cast<TDeviceModel&>(rig.Model(info.code));
  // The registry slot at the model's index must hold this same model object.
  EXPECT_EQ(rig.registry->ModelAt(info.index), &m);
  EXPECT_EQ(m.Model().className, info.className);
  // Before the device is plugged in, the model is registered but not attached.
  EXPECT_FALSE(m.IsAttached());

  auto dev = rig.set.Plug(info.code);
  ASSERT_TRUE(dev);
  rig.Settle();
  ASSERT_TRUE(m.IsAttached());
  EXPECT_TRUE(m.Enabled);
  EXPECT_TRUE(m.SettingsLoaded);

  // Read and adopted: the profile holds what the device holds, and nothing
  // had to be written.
  const bool transportA = info.transport == Transport::A;
  // Read commands are counted only for transport A.
  if (transportA) {
    std::size_t reads = 0;
    for (const auto& c : dev->CommandLog()) reads += c.code == Command::ReadMemory;
    EXPECT_GT(reads, 0u);
  }
  // Adoption must neither write, erase nor commit.
  EXPECT_TRUE(WriteAddresses(*dev).empty());
  EXPECT_EQ(dev->Commits(), 0u);
  const int p = m.ActiveProfile;
  // The profile's settings, colour and function blocks must equal device memory byte for byte.
  EXPECT_EQ(Copy(m.Profiles().SettingsBlock(p)),
            dev->Memory().Read(info.settingsBlock.address, info.settingsBlock.length));
  EXPECT_EQ(Copy(m.Profiles().ColourBlock(p)),
            dev->Memory().Read(info.colourBlock.address, info.colourBlock.length));
  EXPECT_EQ(Copy(m.Profiles().FunctionBlocks(p)),
            dev->Memory().Read(info.functionAddress,
                               std::size_t{info.functionCount} * info.functionSize));

  // One edit, applied: the settings block alone goes to the device.
  const Bytes before = dev->Memory().Image();
  ASSERT_TRUE(GetParam().edit(m));
  // The log is cleared so the checks below see only what Apply sent.
  dev->ClearCommandLog();
  m.Apply(true);
  EXPECT_EQ(dev->Commits(), 1u);
  EXPECT_EQ(dev->UnframedWrites(), 0u);
  const Bytes after = dev->Memory().Image();
  const std::size_t settings = info.settingsBlock.length;
  ASSERT_EQ(after.size(), before.size());
  // The first settingsBlock.length bytes of memory stand for the settings block here, so this
  // holds only while the block sits at address 0. Those bytes must change and every later byte
  // must stay as it was.
  EXPECT_NE(Bytes(after.begin(), after.begin() + static_cast<long>(settings)),
            Bytes(before.begin(), before.begin() + static_cast<long>(settings)));
  EXPECT_EQ(Bytes(after.begin() + static_cast<long>(settings), after.end()),
            Bytes(before.begin() + static_cast<long>(settings), before.end()));
  if (transportA) {
    const std::vector<std::uint16_t> writes = WriteAddresses(*dev);
    EXPECT_FALSE(writes.empty());
    // Every write or erase must land inside the settings block's address range.
    for (const std::uint16_t at : writes) {
      EXPECT_GE(at, info.settingsBlock.address);
      EXPECT_LT(at, info.settingsBlock.address + settings);
    }
  }
  EXPECT_TRUE(dev->Memory().AllBlocksValid());
  EXPECT_EQ(Copy(m.Profiles().SettingsBlock(m.ActiveProfile)),
            dev->Memory().Read(info.settingsBlock.address, settings));
  // Apply also stores the active profile's image to its file, byte for byte.
  const auto file = ReadWholeFile(m.Profiles().FileName(m.ActiveProfile));
  ASSERT_TRUE(file);
  EXPECT_EQ(*file, Copy(m.Profiles().Image(m.ActiveProfile)));

  // After the device unplugs itself and the rig settles, the model must report detached.
  dev->UnplugSelf();
  rig.Settle();
  EXPECT_FALSE(m.IsAttached());
}

TEST_P(ModelLifecycle, ProfileFilesRoundTripAndEveryOtherModelRefusesThem) {
  const ModelInfo& info = Info();
  test::SimRig rig;
  auto& m = static_cast<TDeviceModel&>(rig.Model(info.code));
  m.Profiles().Load(-1);
  ASSERT_TRUE(GetParam().edit(m));
  // The edit changed block bytes, so the block checksums are refreshed before export.
  m.Profiles().UpdateBlockChecksums(m.CurrentProfile);
  const std::string path = rig.dir.file("export." + std::string(info.fileCode));
  // With false, the current profile is written to path, as the file read back below shows.
  ASSERT_TRUE(m.TransferProfile(false, -1, path));
  const Bytes exported = *ReadWholeFile(path);
  EXPECT_EQ(exported.size(), info.profileSize);

  // With true, the file is read into profile 4, which must then match both the file and the
  // current profile.
  ASSERT_TRUE(m.TransferProfile(true, 4, path));
  EXPECT_EQ(Copy(m.Profiles().Image(4)), exported);
  EXPECT_EQ(Copy(m.Profiles().Image(4)), Copy(m.Profiles().Image(m.CurrentProfile)));

  // Every other model must reject the file and leave its own profile 0 image unchanged.
  for (const ModelInfo& other : AllModels()) {
    if (other.code == info.code) continue;
    SCOPED_TRACE(other.code);
    auto& o = static_cast<TDeviceModel&>(rig.Model(other.code));
    o.Profiles().Load(-1);
    const Bytes own = Copy(o.Profiles().Image(0));
    EXPECT_FALSE(o.TransferProfile(true, 0, path));
    EXPECT_EQ(Copy(o.Profiles().Image(0)), own);
  }
}

// A device whose firmware lies outside the model's range binds, but stays
// disabled: nothing is written to it.
TEST_P(ModelLifecycle, FirmwareOutsideTheSupportedRangeBindsDisabled) {
  const ModelInfo& info = Info();
  // One version just above the maximum is tested, and one just below the minimum only when the
  // minimum exceeds 1. For example, a minimum of 1 tests only maximum + 1.
  std::vector<std::uint16_t> versions = {static_cast<std::uint16_t>(info.maxFirmware + 1)};
  if (info.minFirmware > 1) versions.push_back(static_cast<std::uint16_t>(info.minFirmware - 1));
  for (const std::uint16_t version : versions) {
    SCOPED_TRACE(version);
    test::SimRig rig;
    const UsbIdPair id = rig.ids.Of(info).id;
    // The device is built with the chosen firmware version and plugged in through the HID layer
    // directly.
    auto dev = std::make_shared<sim::VirtualModelDevice>(info, id.vendorId, id.productId, version);
    rig.hid.Plug(dev);
    rig.Settle();
    TClassDevice& m = rig.Model(info.code);
    // The model still binds to the device but stays disabled, so it must neither write nor commit.
    EXPECT_TRUE(m.IsAttached());
    EXPECT_FALSE(m.Enabled);
    EXPECT_TRUE(WriteAddresses(*dev).empty());
    EXPECT_EQ(dev->Commits(), 0u);
  }
}

// Each instance is named after its model code.
INSTANTIATE_TEST_SUITE_P(Keyboards, ModelLifecycle, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ModelCase>& p) {
                           return std::string(p.param.code);
                         });

// Same outcome as the range test above, for one fixed firmware version on the Q420.
TEST(ModelLifecycleEdges, Q420WithFirmware0x0200BindsDisabled) {
  test::SimRig rig;
  const ModelInfo& q420 = *FindModel("Q420");
  const UsbIdPair id = rig.ids.Of(q420).id;
  auto dev = std::make_shared<sim::VirtualModelDevice>(q420, id.vendorId, id.productId, 0x0200);
  rig.hid.Plug(dev);
  rig.Settle();
  EXPECT_TRUE(rig.Model("Q420").IsAttached());
  EXPECT_FALSE(rig.Model("Q420").Enabled);
}

}  // namespace
}  // namespace velkor
