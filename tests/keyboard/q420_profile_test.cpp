// Q420 profile files against the documented image: what a new profile
// holds, and a file built by hand read and written through the model's
// operations.
#include <gtest/gtest.h>

#include "core/util/files.h"
#include "q420_rig.h"

namespace velkor {
namespace {

using namespace test::q420;

std::uint8_t At(ByteView b, std::size_t at) { return b[at]; }
std::uint16_t U16(ByteView b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::uint32_t U32(ByteView b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

TEST(Q420Defaults, NewProfileFileHoldsTheDocumentedDefaults) {
  test::Q420Rig r(/*plug=*/false);
  r.model().Profiles().Load(-1);
  const auto file = ReadWholeFile(r.model().Profiles().FileName(1));
  ASSERT_TRUE(file);
  const Bytes& f = *file;
  ASSERT_EQ(f.size(), kImageSize);
  EXPECT_TRUE(Sealed(f, kProfileSeed));
  const char16_t name[] = u"PROFILE2";
  for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(U16(f, 2 * i), name[i]) << i;

  // Settings block A.
  ByteView a = ByteView(f).subspan(kBlockA, kBlockALength);
  EXPECT_TRUE(Sealed(a, kBlockSeed));
  EXPECT_EQ(Bytes(a.begin(), a.begin() + 14), (Bytes{0, 0, 4, 1, 3, 0, 8, 2, 5, 0, 0, 0, 0, 1}));
  for (std::size_t t = 0; t < 21; ++t) {
    EXPECT_EQ(At(a, kPairs + 2 * t), t == 8 ? 4 : 0) << "effect " << t;
    EXPECT_EQ(At(a, kPairs + 2 * t + 1), 3) << "effect " << t;
  }
  const Bytes list = {0, 0, 255, 255, 0, 255, 255, 0,   0,   255, 255,
                      0, 0, 255, 0,   0, 255, 255, 255, 255, 255};
  for (std::size_t n = 0; n < 10; ++n) {
    EXPECT_EQ(Bytes(a.begin() + ListOffset(n), a.begin() + ListOffset(n) + 21), list) << n;
  }
  EXPECT_EQ(Bytes(a.begin() + kTwoColours, a.begin() + kTwoColours + 6),
            (Bytes{255, 0, 0, 255, 127, 0}));

  // Colour block B: W, A, S, D blue in every layer, nothing else lit.
  ByteView b = ByteView(f).subspan(kBlockB, 4 * kLayer + 2);
  EXPECT_TRUE(Sealed(b, kBlockSeed));
  for (std::size_t j = 0; j < 4; ++j) {
    Bytes expected(kLayer, 0);
    for (std::uint8_t code : {0x12, 0x0B, 0x13, 0x1B}) expected[2 * kLeds + LedEntry(code)] = 255;
    EXPECT_EQ(Bytes(b.begin() + j * kLayer, b.begin() + (j + 1) * kLayer), expected)
        << "layer " << j;
  }

  // Keys 1..4: www Home, E-Mail, My computer, Calculator, in the assignment
  // records and in the function blocks as the device stores them.
  const std::uint8_t text[] = {47, 64, 46, 63};
  const std::uint16_t usage[] = {0x1223, 0x118A, 0x1194, 0x1192};
  for (std::size_t k = 0; k < 4; ++k) {
    for (std::size_t at : {kAssignments + 300 * k + 46, kFunctionBlocks + 256 * k}) {
      EXPECT_EQ(At(f, at), 7) << k;
      EXPECT_EQ(At(f, at + 1), text[k]) << k;
      EXPECT_EQ(At(f, at + 2), 0) << k;
      EXPECT_EQ(At(f, at + 3), 1) << k;
      EXPECT_EQ(U16(f, at + 4), usage[k]) << k;
    }
    EXPECT_TRUE(Sealed(ByteView(f).subspan(kFunctionBlocks + 256 * k, 256), kBlockSeed)) << k;
  }

  // Host area: repeat, the "Customize" lists and their pairs.
  EXPECT_EQ(U32(f, kRepeatDelay), 1u);
  EXPECT_EQ(U32(f, kRepeatSpeed), 31u);
  for (std::size_t s = 0; s < 4; ++s) {
    const std::size_t at = kCustomizeColours + 21 * s;
    EXPECT_EQ(Bytes(f.begin() + at, f.begin() + at + 21), list) << s;
    EXPECT_EQ(At(f, kCustomizePairs + 2 * s), 4) << s;
    EXPECT_EQ(At(f, kCustomizePairs + 2 * s + 1), 0) << s;
  }
  EXPECT_EQ(Bytes(f.begin() + kLinkOff, f.begin() + kChecksum), Bytes(kChecksum - kLinkOff, 0));
}

// A profile as another copy of the program would have saved it.
Bytes HandBuiltProfile() {
  Bytes f(kImageSize, 0);
  const char16_t name[] = u"Work";
  for (std::size_t i = 0; i < 4; ++i) f[2 * i] = static_cast<std::uint8_t>(name[i]);
  MutableByteView a = MutableByteView(f).subspan(kBlockA, kBlockALength);
  a[kGameMode] = 1;
  a[kGameOptions] = 0x42;
  a[kBrightness] = 2;
  a[kLightingOn] = 1;
  a[kCurrentSlot] = 2;
  const std::uint8_t effects[] = {1, 7, 8, 13};
  for (std::size_t s = 0; s < 4; ++s) a[kSlotEffects + s] = effects[s];
  a[kRollover] = 0;
  a[kPairs + 2 * 7] = 1;  // second colour of effect 7
  for (std::size_t i = 0; i < 6; ++i) a[kTwoColours + i] = static_cast<std::uint8_t>(10 + i);
  f[kCustomizeColours + 21 * 2 + 3 * 5 + 0] = 0x11;  // slot 2, colour 5
  f[kCustomizeColours + 21 * 2 + 3 * 5 + 1] = 0x22;
  f[kCustomizeColours + 21 * 2 + 3 * 5 + 2] = 0x33;
  f[kCustomizePairs + 2 * 2] = 5;
  f[kRepeatDelay] = 3;
  f[kRepeatSpeed] = 0;
  Seal(a, kBlockSeed);
  Seal(MutableByteView(f).subspan(kBlockB, 4 * kLayer + 2), kBlockSeed);
  for (std::size_t k = 0; k < 4; ++k)
    Seal(MutableByteView(f).subspan(kFunctionBlocks + 256 * k, 256), kBlockSeed);
  Seal(f, kProfileSeed);
  return f;
}

TEST(Q420Profile, HandBuiltFileIsReadAndWrittenAtItsDocumentedPlaces) {
  test::Q420Rig r(/*plug=*/false);
  TKeyboardModel& m = r.model();
  ASSERT_TRUE(WriteFileAtomic(m.Profiles().FileName(0), HandBuiltProfile()));
  ASSERT_EQ(m.Profiles().Load(0), 0);  // taken as it is

  EXPECT_TRUE(m.GameMode());
  EXPECT_EQ(m.GameOptions(), 0x42);
  EXPECT_FALSE(m.AllKeyRollover());
  EXPECT_EQ(m.Brightness(), 2);
  EXPECT_EQ(m.CurrentSlot(), 2);
  EXPECT_EQ(m.CurrentEffect(), 8);
  EXPECT_EQ(m.SlotEffect(1), 7);
  EXPECT_EQ(m.ColourIndex(), 5);
  EXPECT_EQ(m.SelectedColour(), (Rgb{0x11, 0x22, 0x33}));
  EXPECT_EQ(m.RepeatDelay(), 3);
  EXPECT_EQ(m.RepeatSpeed(), 0);

  // Slot 1 shows the two-colour backlight: its second colour is selected.
  ASSERT_TRUE(m.SelectSlot(1));
  EXPECT_EQ(m.ColourList(), (std::vector<Rgb>{{10, 11, 12}, {13, 14, 15}}));
  EXPECT_EQ(m.ColourIndex(), 1);
  EXPECT_FALSE(m.SetColourIndex(2));
  ASSERT_TRUE(m.SetColourIndex(0));
  ASSERT_TRUE(m.SetSelectedColour({1, 2, 3}));
  ASSERT_TRUE(m.SetGameOption(kSwapKeysWithF1F4, true));
  ASSERT_TRUE(m.SetGameOption(kSwapWasdArrows, false));
  ASSERT_TRUE(m.SetRepeatSpeed(20));
  m.Profiles().UpdateBlockChecksums(0);
  ASSERT_TRUE(m.Profiles().Save(0));

  const Bytes f = *ReadWholeFile(m.Profiles().FileName(0));
  EXPECT_TRUE(Sealed(f, kProfileSeed));
  EXPECT_EQ(f[kBlockA + kCurrentSlot], 1);
  EXPECT_EQ(f[kBlockA + kGameOptions], 0x82);
  EXPECT_EQ(f[kBlockA + kPairs + 2 * 7], 0);
  EXPECT_EQ(Bytes(f.begin() + kBlockA + kTwoColours, f.begin() + kBlockA + kTwoColours + 6),
            (Bytes{1, 2, 3, 13, 14, 15}));
  EXPECT_EQ(f[kRepeatSpeed], 20);
  EXPECT_TRUE(Sealed(ByteView(f).subspan(kBlockA, kBlockALength), kBlockSeed));
}

TEST(Q420Profile, HandBuiltFileImportsAndExportsUnchanged) {
  test::Q420Rig r(/*plug=*/false);
  TKeyboardModel& m = r.model();
  m.Profiles().Load(-1);
  const Bytes built = HandBuiltProfile();
  const std::string in = r.rig.dir.file("work.Q420"), out = r.rig.dir.file("back.Q420");
  ASSERT_TRUE(WriteFileAtomic(in, built));
  const int refreshes = r.refreshes;
  ASSERT_TRUE(m.TransferProfile(true, 3, in));
  EXPECT_GT(r.refreshes, refreshes);
  EXPECT_EQ(m.RepeatDelay(3), 3);
  ASSERT_TRUE(m.TransferProfile(false, 3, out));
  EXPECT_EQ(*ReadWholeFile(out), built);

  // The same image sealed with another model's seed is refused.
  Bytes foreign = built;
  Seal(foreign, kProfileSeed + 1);
  ASSERT_TRUE(WriteFileAtomic(in, foreign));
  EXPECT_FALSE(m.TransferProfile(true, 2, in));
  EXPECT_EQ(m.RepeatDelay(2), 1);
}

}  // namespace
}  // namespace velkor
