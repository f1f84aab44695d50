/*
 * Checks the light-sync record file and the stamp timer. Loading from a folder with no file gives
 * the default record and writes a 50-byte file whose last two bytes hold a checksum. A file with a
 * bad checksum or the wrong length loads as the defaults, and its bytes are kept beside it under a
 * ".bad" name. The stamp timer holds back the host stamp while its postpone callback reports busy,
 * and retries on the shorter interval until the callback lets it through.
 */
#include <gtest/gtest.h>

#include "core/registry/light_sync_all.h"
#include "core/util/files.h"
#include "support/sim_rig.h"

namespace velkor {
namespace {

TEST(LightSyncFile, FreshFileCarriesTheDefaultsAndTheirSum) {
  test::TempDir dir;
  const std::string folder = dir.path() + "/";
  // The folder starts empty, so this load must create the file that the following lines read back.
  const LightSyncRecord loaded = LoadLightSync(folder);
  EXPECT_EQ(loaded, LightSyncRecord{});
  const auto file = ReadWholeFile(folder + "lightSyncData.bin");
  ASSERT_TRUE(file);
  ASSERT_EQ(file->size(), 50u);
  // The record as laid out on disk, built by hand.
  const std::uint8_t head[] = {1,    0,    3,    3,    0,    0,    0,    0,
                               0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00};
  EXPECT_TRUE(std::equal(std::begin(head), std::end(head), file->begin()));
  EXPECT_EQ(*readU32le(*file, 12 + 4 * 8), 0u);  // the ninth user colour: black
  // The checksum is 0x5678 plus each of the first 48 bytes, kept to 16 bits and stored
  // little-endian at offsets 48 and 49. For example, bytes summing to 0x300 would store 0x5978.
  unsigned sum = 0x5678;
  for (std::size_t i = 0; i < 48; ++i) sum += (*file)[i];
  EXPECT_EQ(*readU16le(*file, 48), sum & 0xFFFF);
}

TEST(LightSyncFile, DamagedFilesGiveTheDefaultsAndAreKept) {
  test::TempDir dir;
  const std::string folder = dir.path() + "/";
  LightSyncRecord custom;
  custom.Effect = 3;
  custom.Color = 0x123456;
  Bytes good = custom.EncodeFile();
  Bytes bad_sum = good;
  bad_sum[49] ^= 1;
  Bytes shorter(good.begin(), good.end() - 1);
  Bytes longer = good;
  longer.push_back(0);
  // Longer than the reader ever reads of it.
  Bytes far_longer = good;
  far_longer.resize(4096, 0x5A);
  // Each damage kind is written over the same name in turn. Each must load as the defaults and
  // leave its exact bytes in the ".bad" copy, which is replaced on every round.
  for (const Bytes& bad : {bad_sum, shorter, longer, far_longer}) {
    ASSERT_TRUE(WriteFileAtomic(folder + "lightSyncData.bin", bad));
    EXPECT_EQ(LoadLightSync(folder), LightSyncRecord{});
    EXPECT_EQ(ReadWholeFile(folder + "lightSyncData.bin.bad"), bad);
  }
  // Once the damaged files are out of the way, a normal save and load round-trips the custom
  // record again.
  ASSERT_TRUE(SaveLightSync(folder, custom));
  EXPECT_EQ(LoadLightSync(folder), custom);
}

TEST(LightSyncStamp, PostponedBySecondsWhileBusy) {
  test::SimRig rig;
  auto dev = rig.set.Plug("Q420");
  rig.Settle();
  bool busy = true;
  LightSyncStampTimer timer(rig.host, *rig.registry);
  timer.postpone = [&] { return busy; };
  timer.Start();
  const auto before = dev->HostStamp();
  // While busy, even 10 s of virtual time sends no stamp, and the timer drops to its retry
  // interval instead.
  rig.host.Advance(10000);
  EXPECT_EQ(dev->HostStamp(), before);  // busy: nothing sent
  EXPECT_EQ(timer.Interval(), LightSyncStampTimer::kRetryMs);
  rig.host.Advance(2500);
  EXPECT_EQ(dev->HostStamp(), before);
  busy = false;
  // With busy cleared, the next retry inside this second sends a fresh stamp and puts the normal
  // interval back.
  rig.host.Advance(1000);
  ASSERT_TRUE(dev->HostStamp());
  EXPECT_NE(dev->HostStamp(), before);
  EXPECT_EQ(timer.Interval(), LightSyncStampTimer::kIntervalMs);
}

}  // namespace
}  // namespace velkor
