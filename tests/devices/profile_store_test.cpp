/*
 * Checks that LayoutOf gives the fixed file offsets for three models and fits every model, then
 * tests a ProfileStore over a temporary folder. The store makes each profile image lazily, and
 * Load fills all images from disk. It rebuilds missing or damaged files from defaults and keeps
 * damaged ones aside with a ".bad" suffix. The tests read Load's result as the number of files
 * rebuilt: 5 for an empty folder, 0 once they are saved, 1 for one damaged file.
 */
#include "core/device/profile_store.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/util/files.h"
#include "support/file_util.h"
#include "support/temp_dir.h"

namespace velkor {
namespace {

TEST(ProfileLayout, MatchesTheDocumentedImages) {
  // Offsets of the representative keyboard and mouse images and of the
  // keyboards without lighting, as the profile files store them.
  const struct {
    const char* code;
    std::size_t assignments, launch, texts, functions, settings, colour, linkOff, checksum;
  } cases[] = {
      {"Q420", 1084, 2284, 6452, 10620, 11644, 11918, 13532, 13564},
      {"V323", 1084, 5884, 22556, 39228, 43324, 43377, 43423, 43455},
      {"Q422", 1084, 3484, 11820, 20156, 22204, 22209, 22217, 22249},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const ProfileLayout l = LayoutOf(*FindModel(c.code));
    EXPECT_EQ(l.assignments, c.assignments);
    EXPECT_EQ(l.launchPaths, c.launch);
    EXPECT_EQ(l.texts, c.texts);
    EXPECT_EQ(l.functionBlocks, c.functions);
    EXPECT_EQ(l.settingsBlock, c.settings);
    EXPECT_EQ(l.colourBlock, c.colour);
    EXPECT_EQ(l.linkOff, c.linkOff);
    EXPECT_EQ(l.checksum, c.checksum);
  }
}

TEST(ProfileLayout, EveryModelFitsItsImage) {
  for (const ModelInfo& m : AllModels()) {
    const ProfileLayout l = LayoutOf(m);
    // The host area must end at or before linkOff, or it would overlap the link and checksum
    // fields.
    EXPECT_LE(l.hostArea, l.linkOff) << m.code;
  }
}

class ProfileStoreTest : public ::testing::Test {
 protected:
  ProfileStoreTest() : model_(*FindModel("Q420")), store_(model_, nullptr) {
    // FileName appends the name straight after the folder, so the folder must end in a slash.
    store_.SetFolder(dir_.path() + "/");
  }
  test::TempDir dir_;
  const ModelInfo& model_;
  ProfileStore store_;
};

// A model that never shows up holds no images; a look at one sees the
// zeros it starts as.
TEST_F(ProfileStoreTest, ImagesAreMadeOnFirstUse) {
  EXPECT_EQ(store_.HeldBytes(), 0u);
  const ProfileStore& seen = store_;
  const ByteView image = seen.Image(3);
  // The image size is the Q420 checksum offset 13564 plus the checksum's two bytes.
  ASSERT_EQ(image.size(), 13566u);
  EXPECT_TRUE(std::all_of(image.begin(), image.end(), [](std::uint8_t b) { return b == 0; }));
  EXPECT_EQ(store_.HeldBytes(), 13566u);
  // Only indices 0 to 4 exist, so a const look past them gives an empty view and creates nothing.
  EXPECT_TRUE(seen.Image(5).empty());
  // Non-const access creates the image, unlike the const Image call above.
  store_.SettingsBlock(0)[0] = 1;
  EXPECT_EQ(store_.HeldBytes(), 2 * 13566u);
  EXPECT_EQ(store_.Load(-1), 5);
  EXPECT_EQ(store_.HeldBytes(), 5 * 13566u);
}

TEST_F(ProfileStoreTest, MissingFilesAreBuiltFromDefaultsAndSaved) {
  EXPECT_EQ(store_.Load(-1), 5);
  for (int i = 0; i < 5; ++i) {
    const auto file = ReadWholeFile(store_.FileName(i));
    ASSERT_TRUE(file) << i;
    EXPECT_EQ(file->size(), 13566u);
    EXPECT_TRUE(VerifyTrailingSum(*file, 0xC4AC));
  }
  // File names count from one, so index 2 becomes "Default3".
  EXPECT_EQ(store_.FileName(2), dir_.path() + "/Default3.Q420");
  // "PROFILE3" in UTF-16.
  EXPECT_EQ(store_.Image(2)[0], 'P');
  // The eighth character sits at byte 14, and its zero high byte at 15.
  EXPECT_EQ(store_.Image(2)[14], '3');
  EXPECT_EQ(store_.Image(2)[15], 0);
  EXPECT_TRUE(VerifyTrailingSum(store_.SettingsBlock(0), 0x8032));
  EXPECT_TRUE(VerifyTrailingSum(store_.ColourBlock(0), 0x8032));
  EXPECT_EQ(store_.Load(-1), 0);  // now they load
}

TEST_F(ProfileStoreTest, DamagedFilesAreKeptAsideThenReplaced) {
  store_.Load(-1);
  Bytes good = *ReadWholeFile(store_.FileName(0));
  good[100] = 'X';  // the name changes: checksum no longer matches
  // A file one byte short or long is rejected as well as one with a bad sum.
  Bytes shorter(good.begin(), good.end() - 1);
  Bytes longer = good;
  longer.push_back(0);
  const Bytes* damaged[] = {&good, &shorter, &longer};
  for (const Bytes* bad : damaged) {
    ASSERT_TRUE(WriteFileAtomic(store_.FileName(0), *bad));
    EXPECT_EQ(store_.Load(0), 1);
    EXPECT_EQ(ReadWholeFile(store_.FileName(0) + ".bad"), *bad);
    EXPECT_TRUE(VerifyTrailingSum(*ReadWholeFile(store_.FileName(0)), 0xC4AC));
  }
}

TEST_F(ProfileStoreTest, SaveKeepsEditsAndChecksum) {
  store_.Load(-1);
  store_.SettingsBlock(1)[13] = 0;  // an edit on the page
  // Refreshing the block sums before saving lets the reloaded block still verify against 0x8032.
  store_.UpdateBlockChecksums(1);
  ASSERT_TRUE(store_.Save(1));
  ProfileStore again(model_, nullptr);
  again.SetFolder(dir_.path() + "/");
  EXPECT_EQ(again.Load(1), 0);
  EXPECT_EQ(again.SettingsBlock(1)[13], 0);
  EXPECT_TRUE(VerifyTrailingSum(again.SettingsBlock(1), 0x8032));
}

}  // namespace
}  // namespace velkor
