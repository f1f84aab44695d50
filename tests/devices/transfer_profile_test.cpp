/*
 * Checks profile transfer and model identity on demo models over the simulator. A Q420 profile is
 * exported to a file and imported back into another slot, and models of a different size or seed
 * must refuse that file. The tests also check which profile file names a model treats as foreign,
 * where settings files go, and the names and file titles models report. Each SimRig makes its own
 * configuration folder, so no test sees another's files.
 */
#include <gtest/gtest.h>

#include "core/device/device_model.h"
#include "core/util/files.h"
#include "support/sim_rig.h"

namespace velkor {
namespace {

TEST(TransferProfile, ExportImportAndCrossModelRefusal) {
  test::SimRig rig(/*demo=*/true);
  auto& q420 = static_cast<TDeviceModel&>(rig.Model("Q420"));
  auto& q640 = static_cast<TDeviceModel&>(rig.Model("Q640"));
  auto& v323 = static_cast<TDeviceModel&>(rig.Model("V323"));
  // Each model's profiles are loaded before any image is read or written.
  for (auto* m : {&q420, &q640, &v323}) m->Profiles().Load(-1);

  // The changed first byte of profile 3 lets the later import into slot 4 be seen.
  q420.Profiles().Image(2)[0] = 'Z';  // renamed profile 3
  const std::string file = rig.dir.file("mine.Q420");
  // false exports; the test pins the file's size and its trailing sum.
  ASSERT_TRUE(q420.TransferProfile(false, 2, file));
  EXPECT_EQ(ReadWholeFile(file)->size(), 13566u);
  EXPECT_TRUE(VerifyTrailingSum(*ReadWholeFile(file), 0xC4AC));

  ASSERT_TRUE(q420.TransferProfile(true, 4, file));
  EXPECT_EQ(q420.Profiles().Image(4)[0], 'Z');

  // Same size, other seed; other size: both refused, nothing changes.
  const Bytes before(q640.Profiles().Image(0).begin(), q640.Profiles().Image(0).end());
  // Q640 has the same size but a different seed, and V323 has a different size. Both refuse, and
  // Q640's image stays byte-for-byte the same.
  EXPECT_FALSE(q640.TransferProfile(true, 0, file));
  EXPECT_FALSE(v323.TransferProfile(true, 0, file));
  EXPECT_TRUE(std::equal(before.begin(), before.end(), q640.Profiles().Image(0).begin()));

  EXPECT_FALSE(q420.TransferProfile(true, 0, rig.dir.file("missing")));
  EXPECT_FALSE(q420.TransferProfile(false, 0, rig.dir.file("no/folder/x")));
  // Index 5 lies past the five profiles, so the export fails.
  EXPECT_FALSE(q420.TransferProfile(false, 5, file));
}

TEST(TransferProfile, ProfileFilesAndSettingsFile) {
  test::SimRig rig(/*demo=*/true);
  auto& q420 = static_cast<TDeviceModel&>(rig.Model("Q420"));
  auto& v650 = static_cast<TDeviceModel&>(rig.Model("V650"));
  // Only Default1 to Default5 with the model's own file code count as its own. V650 uses the file
  // code V655.
  EXPECT_FALSE(q420.IsForeignFile(rig.dir.path() + "/Default3.Q420"));
  EXPECT_TRUE(q420.IsForeignFile(rig.dir.path() + "/Default6.Q420"));
  EXPECT_TRUE(q420.IsForeignFile(rig.dir.path() + "/Default3.Q421"));
  EXPECT_FALSE(v650.IsForeignFile(rig.dir.path() + "/Default1.V655"));
  EXPECT_EQ(v650.SettingsFileName(), rig.dir.path() + "/Config_V655.ini");
  EXPECT_EQ(q420.SettingsFileName(), rig.dir.path() + "/config_Q420.ini");

  q420.StoreActiveProfile(3);
  EXPECT_EQ(q420.ActiveProfile, 3);
  q420.StoreActiveProfile(7);  // changes nothing
  EXPECT_EQ(q420.ActiveProfile, 3);
  // A second rig has its own folder, so the stored profile 3 is not seen there.
  test::SimRig again(/*demo=*/true);
  EXPECT_EQ(again.Model("Q420").ActiveProfile, 0);  // its own folder
}

}  // namespace
}  // namespace velkor

namespace velkor {
namespace {

TEST(ModelIdentity, DisplayNamesAndFileTitles) {
  test::SimRig rig(/*demo=*/true);
  EXPECT_EQ(rig.Model("Q420").GetDisplayName(), u"Velkor Q420 RGB Keyboard");
  EXPECT_EQ(rig.Model("V650").FirmwareFileTitle(), "V655 F/W file");
  EXPECT_EQ(rig.Model("V650").ProfileFileExtension(), ".V655");
  EXPECT_EQ(rig.Model("Q420").ProfileFileFilter(), "Q420 Profile");
}

}  // namespace
}  // namespace velkor
