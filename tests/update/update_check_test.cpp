// Which devices are due for an update, the text listing them, the update
// pass over the ticked ones, and where a model's own firmware comes from.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/util/files.h"
#include "update_rig.h"

namespace velkor {
namespace {

using sim::UpdatableDevice;

WideText NameOf(const TClassDevice& model) { return model.GetDisplayName(); }

TEST(UpdateCheck, DueAreBoundDevicesWithOlderOrUnsupportedFirmware) {
  test::UpdateRig rig;
  rig.Install("Q420", 0x0105);
  rig.Install("V323", 0x0007);
  rig.Install("V430", 0x0011);
  rig.Install("V540", 0x0003);  // nothing of it plugged
  auto older = rig.Plug("Q420", 0x0104);
  auto same = rig.Plug("V430", 0x0011);
  auto newer = rig.Plug("V323", 0x0009);
  // Outside the supported range, and no firmware installed for it.
  auto unsupported = rig.Plug("Q640", 0x0300);
  std::vector<int> notices;
  rig.checker.onNotice = [&](int count) { notices.push_back(count); };

  EXPECT_TRUE(rig.checker.CheckForUpdates());
  EXPECT_EQ(notices, std::vector<int>{2});
  EXPECT_TRUE(rig.Model("Q420").UpdatePending);
  EXPECT_TRUE(rig.Model("Q640").UpdatePending);
  EXPECT_FALSE(rig.Model("V430").UpdatePending);
  EXPECT_FALSE(rig.Model("V323").UpdatePending);
  EXPECT_FALSE(rig.Model("V540").UpdatePending);
  EXPECT_EQ(rig.checker.PendingUpdatesText(),
            NameOf(rig.Model("Q420")) + u"(Q420 F/W file, V: 1.05)\n" + NameOf(rig.Model("Q640")) +
                u"(Q640 F/W file, V: -)");

  // Unplugging forgets it; plugging it again makes it due again.
  older->PullPlug();
  rig.Settle();
  EXPECT_FALSE(rig.Model("Q420").UpdatePending);
  EXPECT_EQ(notices.back(), 1);  // re-checked after the scan
  older->Plug();
  rig.Settle();
  EXPECT_TRUE(rig.Model("Q420").UpdatePending);
}

TEST(UpdateCheck, PassUpdatesTheTickedDueModelsInRegistryOrder) {
  test::UpdateRig rig;
  rig.Install("Q420", 0x0105);
  rig.Install("V100", 0x0009);
  rig.Install("V323", 0x0007);
  auto q420 = rig.Plug("Q420", 0x0100);
  auto v100 = rig.Plug("V100", 0x0008);
  auto v323 = rig.Plug("V323", 0x0006);
  rig.checker.CheckForUpdates();
  ASSERT_EQ(rig.checker.DueCount(), 3);
  EXPECT_FALSE(rig.checker.AnyTickedDue());  // rows start unticked

  rig.Model("V323").UpdateDeselected = false;
  rig.Model("Q420").UpdateDeselected = false;
  // A failing update does not stop the pass.
  q420->Faults().verifyMismatch = -1;
  std::vector<WideText> lines;
  std::vector<bool> checkDuringPass;
  rig.page.onStatus = [&](int) { checkDuringPass.push_back(rig.checker.CheckForUpdates()); };
  const std::vector<PassEntry> pass = rig.checker.RunUpdatePass(
      &rig.page, nullptr, [&](TClassDevice&, const WideText& line) { lines.push_back(line); });
  rig.Settle(1000);

  ASSERT_EQ(pass.size(), 2u);
  EXPECT_EQ(pass[0].modelIndex, rig.Model("Q420").Model().index);
  EXPECT_EQ(pass[0].outcome->finalText, kTextVerifyFailed);
  EXPECT_EQ(pass[1].modelIndex, rig.Model("V323").Model().index);
  EXPECT_TRUE(pass[1].outcome->succeeded);
  EXPECT_EQ(lines,
            (std::vector<WideText>{NameOf(rig.Model("Q420")) + u"(Q420 F/W file, V: 1.05)",
                                   NameOf(rig.Model("V323")) + u"(V323 F/W file, V: 0.07)"}));
  EXPECT_FALSE(checkDuringPass.empty());
  EXPECT_TRUE(
      std::none_of(checkDuringPass.begin(), checkDuringPass.end(), [](bool b) { return b; }));
  EXPECT_FALSE(rig.checker.Running());

  // V100 was not ticked; Q420 failed and is still due; V323 is up to date.
  EXPECT_EQ(v100->Log().switches, 0u);
  EXPECT_EQ(v100->Version(), 0x0008);
  EXPECT_TRUE(rig.Model("Q420").UpdatePending);
  EXPECT_TRUE(rig.Model("V100").UpdatePending);
  EXPECT_FALSE(rig.Model("V323").UpdatePending);
  EXPECT_EQ(rig.updater.Hooks().Page(), nullptr);  // hooks detached after the pass
}

TEST(InstalledFirmware, NewestSupportedVendorImageBecomesTheModelsFirmware) {
  test::UpdateRig rig;
  TClassDevice& q420 = rig.Model("Q420");  // supports 0x0100..0x0199
  const ModelInfo& info = q420.Model();
  q420.LoadFirmwareInfo();
  EXPECT_EQ(q420.FirmwareVersion, -1);
  EXPECT_TRUE(q420.FirmwareFileName.empty());

  const std::string folder = rig.firmware.path() + "/";
  auto touch = [&](const std::string& name) {
    ASSERT_TRUE(WriteFileAtomic(folder + name, ByteView()));
  };
  const std::string prefix(info.firmwarePrefix);
  touch(prefix + "-240101-1.03-0103-1111.hex");
  touch(prefix + "-240101-1.07-0107-2222.HEX");
  touch(prefix + "-240101-2.00-0200-3333.hex");         // not supported
  touch(prefix + "-240101-1.09-0109.hex");              // no checksum
  touch("Velkor-TK87-K31A-240101-1.50-0150-4444.hex");  // Q310's
  q420.LoadFirmwareInfo();
  EXPECT_EQ(q420.FirmwareVersion, 0x0107);
  EXPECT_EQ(q420.FirmwareFileName, folder + prefix + "-240101-1.07-0107-2222.HEX");

  // The model's operations follow its pattern.
  EXPECT_EQ(q420.ParseFirmwareFileName(prefix + "-240101-1.07-0107-2222.hex"),
            (FirmwareFileName{0x0107, 0x2222}));
  EXPECT_EQ(q420.ParseFirmwareFileName(prefix + "-240101-1.09-0109.hex"),
            (FirmwareFileName{0x0109, std::nullopt}));
  EXPECT_EQ(q420.ParseFirmwareFileName("Velkor-TK87-K31A-240101-1.50-0150-4444.hex"), std::nullopt);
  EXPECT_EQ(q420.FirmwareFileMask(), FirmwareFileMask({info.firmwarePrefix, true}));
  EXPECT_EQ(q420.FirmwareIdentity(), std::string(info.firmwareIdentity));
  EXPECT_EQ(rig.Model("V100").FirmwareIdentity(), std::nullopt);
}

}  // namespace
}  // namespace velkor
