// V323 profiles: the factory image, a fresh device agreeing with it, and a
// file built by hand from the documented layout read through the model.
#include <gtest/gtest.h>

#include "core/util/files.h"
#include "v323_rig.h"

namespace velkor {
namespace {

using test::V323Rig;
namespace v323 = test::v323;

TEST(V323Profile, DefaultImageIsTheDocumentedOne) {
  // Unplugged rig, so nothing from a device overwrites the profiles being compared.
  V323Rig r(/*plug=*/false);
  // Indexes 0 and 4 are both ends of the 0..4 range DefaultImage accepts, and their images differ
  // at least in the name, PROFILE1 against PROFILE5.
  for (int index : {0, 4}) {
    SCOPED_TRACE(index);
    // Default(index) resets the model's copy of the profile, and Image then exposes it for
    // comparison with the separately written tables.
    r.model().Profiles().Default(index);
    const ByteView image = r.model().Profiles().Image(index);
    const Bytes expected = v323::DefaultImage(index);
    ASSERT_EQ(image.size(), expected.size());
    // Region by region first, so a failure says where.
    const auto same = [&](std::size_t at, std::size_t n) {
      // Iterator arithmetic needs a signed difference, hence the casts. For example, the settings
      // region is 53 bytes from 43324 and the host region is 46 bytes from 43377.
      return std::equal(expected.begin() + static_cast<long>(at),
                        expected.begin() + static_cast<long>(at + n),
                        image.begin() + static_cast<long>(at));
    };
    EXPECT_TRUE(same(v323::kSettings, 53)) << "settings block";
    EXPECT_TRUE(same(v323::kHost, 46)) << "host settings";
    EXPECT_TRUE(same(v323::kAssignments, 16 * 300)) << "assignment records";
    EXPECT_TRUE(same(v323::kPages, 8 * 512)) << "function pages";
    // The whole-image comparison also covers bytes outside the four regions, such as the name and
    // the closing checksum.
    EXPECT_TRUE(same(0, expected.size()));
  }
}

TEST(V323Profile, FreshDeviceIsAdoptedWithoutAWrite) {
  V323Rig r;
  ASSERT_TRUE(r.model().IsAttached());
  // The test expects a plugged device already holding the defaults to be taken over without any
  // store command or commit.
  EXPECT_EQ(r.commands(Command::BeginStore), 0u);
  EXPECT_EQ(r.dev->Commits(), 0u);
  // ActiveProfile indexes both the model's image and the expected default, so the check follows
  // whichever profile the device reports.
  const ByteView active = r.model().Profiles().Image(r.model().ActiveProfile);
  const Bytes expected = v323::DefaultImage(r.model().ActiveProfile);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), active.begin()));
}

TEST(V323Profile, HandBuiltFileIsReadWhereTheLayoutSaysSo) {
  V323Rig r(/*plug=*/false);
  Bytes image = v323::DefaultImage(1);
  MutableByteView settings = MutableByteView(image).subspan(v323::kSettings, 53);
  MutableByteView host = MutableByteView(image).subspan(v323::kHost, 46);
  // A stored rate of 4 is expected to read back as report-rate position 2.
  settings[v323::kRate] = 4;  // 250 reports per second
  settings[v323::kLevel] = 2;
  settings[v323::kEffect] = 0x84;         // "Light trails", device bit 7 set
  // The DPI is little-endian after the enabled byte: LevelAt(2) = 9 + 12 = 21, so the low byte
  // goes to 22 and the high byte to 23.
  settings[v323::LevelAt(2) + 1] = 0x80;  // 3200 = 0x0C80
  settings[v323::LevelAt(2) + 2] = 0x0C;
  settings[v323::kLiftOff] = 2;
  settings[v323::kAngle] = 3;
  settings[v323::kCombo] = 0;
  host[v323::kPointerSpeed] = 14;
  host[v323::kAcceleration] = 1;
  // 0x0154 written low byte first is 340.
  host[v323::kDoubleClick] = 0x54;  // 340 ms
  host[v323::kDoubleClick + 1] = 0x01;
  host[v323::kBasicIndex] = 5;
  // The settings block is sealed first because its checksum bytes lie inside the image that the
  // whole-image checksum sums.
  v323::SealImage(image);
  // Profile index 1 is stored as Default2, the index plus one.
  ASSERT_TRUE(WriteFileAtomic(r.rig.dir.path() + "/Default2.V323", image));

  TMouseModel& m = r.model();
  m.Profiles().Load(1);
  ASSERT_EQ(m.SelectProfile(1), 1);
  EXPECT_EQ(m.ReportRatePosition(), 2);
  EXPECT_EQ(m.CurrentDpiLevel(), 2);
  EXPECT_EQ(m.DpiValue(2), 3200);
  EXPECT_EQ(m.DpiText(2), "3200");
  // Level 3 was not edited, so its colour comes from the default record 255, 0, 255.
  EXPECT_EQ(m.DpiLevelColour(3), (RgbColour{255, 0, 255}));
  EXPECT_EQ(m.Effect(), 4);
  EXPECT_EQ(m.Field(MouseField::LiftOff), 2);
  EXPECT_EQ(m.Field(MouseField::AngleSnapping), 3);
  EXPECT_EQ(m.Field(MouseField::ComboKey), 0);
  EXPECT_EQ(m.PointerSpeed(), 14);
  EXPECT_EQ(m.CursorSpeedPosition(), 2);
  EXPECT_TRUE(m.Acceleration());
  EXPECT_EQ(m.DoubleClickTime(), 340);
  EXPECT_EQ(m.ClickPosition(), 2);
  EXPECT_EQ(m.BasicColourIndex(), 5);
  // Basic colour 1 is the second 4-byte entry of the default host area, 255, 127, 0.
  EXPECT_EQ(m.BasicColour(1), (RgbColour{255, 127, 0}));
  // The file was taken as it is, not replaced by the defaults.
  EXPECT_FALSE(FileExists(r.rig.dir.path() + "/Default2.V323.bad"));
}

}  // namespace
}  // namespace velkor
