// A Q420 against the simulated keyboard: binding, status events after a
// change made on the keyboard, APPLY and RESET.
#include <gtest/gtest.h>

#include "core/util/files.h"
#include "core/util/ini.h"
#include "q420_rig.h"

namespace velkor {
namespace {

using namespace test::q420;

// Counts write commands whose address falls in [from, to). Erases are not counted.
std::size_t WritesBelow(const sim::VirtualModelDevice& dev, std::uint32_t from, std::uint32_t to) {
  std::size_t n = 0;
  for (const auto& c : dev.CommandLog())
    n += (c.code == Command::WriteFunction || c.code == Command::WriteSettings) &&
         c.parameter >= from && c.parameter < to;
  return n;
}

TEST(Q420Device, NewKeyboardIsAdoptedWithoutWrites) {
  test::Q420Rig r;
  TKeyboardModel& m = r.model();
  ASSERT_TRUE(m.IsAttached());
  EXPECT_EQ(r.commands(Command::WriteFunction) + r.commands(Command::WriteSettings), 0u);
  EXPECT_EQ(r.dev->Commits(), 0u);
  const MutableByteView image = r.image(m.ActiveProfile);
  // Block A must match device memory from address 0, and block B (four layers plus a two-byte
  // checksum) must match from address 512.
  EXPECT_EQ(Bytes(image.begin() + kBlockA, image.begin() + kBlockA + kBlockALength),
            r.deviceBytes(0, kBlockALength));
  EXPECT_EQ(Bytes(image.begin() + kBlockB, image.begin() + kBlockB + 4 * kLayer + 2),
            r.deviceBytes(512, 4 * kLayer + 2));
}

TEST(Q420Device, KeyboardContentsBecomeTheActiveProfile) {
  test::Q420Rig r(/*plug=*/false);
  auto dev = r.rig.set.Create("Q420");
  // The settings block is resealed after the slot effects are changed, so its checksum matches the
  // new bytes before the keyboard is plugged in.
  dev->Memory().Write(kSlotEffects, Bytes{13, 14, 15, 16});
  dev->Memory().Seal(*dev->Memory().Block(sim::BlockKind::Settings));
  r.Plug(dev);
  EXPECT_EQ(r.model().SlotEffect(0), 13);
  EXPECT_EQ(r.model().SlotEffect(3), 16);
  EXPECT_EQ(r.commands(Command::WriteFunction) + r.commands(Command::WriteSettings), 0u);
  // The adopted contents are stored to profile 0's file as well.
  const Bytes file = *ReadWholeFile(r.model().Profiles().FileName(0));
  EXPECT_EQ(file[kBlockA + kSlotEffects], 13);
}

TEST(Q420Device, ChangeOnTheKeyboardArrivesAsStatusThenIsReadBack) {
  test::Q420Rig r;
  TKeyboardModel& m = r.model();
  bool visible = false;
  // The window's visibility is read through this flag, so the test can hide or show it.
  r.rig.Env().windowVisible = [&] { return visible; };
  r.dev->ClearCommandLog();

  r.dev->ChangeSettingsOnDevice(kBrightness, Bytes{1});
  r.rig.Settle(5);
  // After a short settle the status event alone has updated the model. The memory read-back comes
  // only after the longer settle.
  EXPECT_EQ(m.Brightness(), 1);                    // from the status event ...
  EXPECT_EQ(r.commands(Command::ReadMemory), 0u);  // ... before any read
  r.rig.Settle(400);
  EXPECT_GT(r.commands(Command::ReadMemory), 0u);
  EXPECT_EQ(r.image(m.ActiveProfile)[kBlockA + kBrightness], 1);

  // Another profile shown in a hidden window does not take the status.
  m.SuppressProfileWrite = true;
  m.SelectProfile(2);
  m.SuppressProfileWrite = false;
  r.dev->Memory().Write(kGameMode, Bytes{1});
  r.dev->SendStatusEvent();
  r.rig.Settle(5);
  // While profile 2 is shown and the window is hidden, the status event is not taken. Once the
  // window is visible, the same event is taken.
  EXPECT_FALSE(m.GameMode());
  visible = true;
  r.dev->SendStatusEvent();
  r.rig.Settle(5);
  EXPECT_TRUE(m.GameMode());
}

TEST(Q420Device, ApplyWritesOnlyTheChangedLayerAndStoresTheActiveProfile) {
  test::Q420Rig r;
  TKeyboardModel& m = r.model();
  m.SuppressProfileWrite = true;
  m.SelectProfile(2);
  m.SuppressProfileWrite = false;
  // Changes a single byte in layer 2 of the profile's colour block.
  r.image()[kBlockB + 2 * kLayer + 7] = 0x55;  // layer 2, one red LED
  r.dev->ClearCommandLog();

  m.Apply(true);
  // 26 pieces cover the colour block's 1514 bytes: 25 full pieces of 59 bytes (1475) and a last
  // one of 39.
  EXPECT_EQ(WritesBelow(*r.dev, 512, 512 + 4 * kLayer + 2), 26u);  // 1514 bytes in 59-byte pieces
  // The settings block below 512 and everything from 2560 up must get no writes.
  EXPECT_EQ(WritesBelow(*r.dev, 0, 512), 0u);
  EXPECT_EQ(WritesBelow(*r.dev, 2560, 0xFFFF), 0u);
  EXPECT_EQ(r.dev->Commits(), 1u);
  EXPECT_EQ(r.deviceBytes(512 + 2 * kLayer + 7, 1), Bytes{0x55});
  EXPECT_TRUE(r.dev->Memory().AllBlocksValid());
  EXPECT_EQ(m.ActiveProfile, 2);
  // The active profile is also written to the settings file's "Setting" section.
  EXPECT_EQ(ReadIniInt(m.SettingsFileName(), "Setting", "ActiveProfile", -1), 2);
  EXPECT_EQ((*ReadWholeFile(m.Profiles().FileName(2)))[kBlockB + 2 * kLayer + 7], 0x55);
}

TEST(Q420Device, ResetSendsTheResetCommandAndAdoptsTheFactorySettings) {
  test::Q420Rig r;
  TKeyboardModel& m = r.model();
  ASSERT_TRUE(m.SetGameMode(true));
  m.Apply(true);
  ASSERT_EQ(r.deviceBytes(kGameMode, 1), Bytes{1});
  r.dev->ClearCommandLog();

  // After the factory reset the profile is read back from the keyboard, so game mode returns to
  // off on both sides.
  m.ResetProfile();
  EXPECT_EQ(r.commands(Command::FactoryReset), 1u);
  EXPECT_GT(r.commands(Command::ReadMemory), 0u);
  EXPECT_EQ(r.commands(Command::WriteFunction) + r.commands(Command::WriteSettings),
            0u);  // the keyboard's factory settings are the defaults
  EXPECT_FALSE(m.GameMode());
  EXPECT_EQ(r.deviceBytes(kGameMode, 1), Bytes{0});
}

}  // namespace
}  // namespace velkor
