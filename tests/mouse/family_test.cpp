// Every mouse and the wheel device against the simulator: binding, reading
// and adopting, one edit and the write it causes, unplugging, and their
// profile files.
#include <gtest/gtest.h>

#include "core/mouse/mouse_rules.h"
#include "core/util/files.h"
#include "mouse_rig.h"

namespace velkor {
namespace {

using test::MouseRig;

class MouseFamily : public ::testing::TestWithParam<std::string> {};

std::string CaseName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

// The memory writes and erases of a write pass, in order.
std::vector<sim::VirtualModelDevice::CommandRecord> Writes(const sim::VirtualModelDevice& dev) {
  std::vector<sim::VirtualModelDevice::CommandRecord> writes;
  for (const auto& c : dev.CommandLog()) {
    if (c.code == Command::WriteFunction || c.code == Command::WriteSettings ||
        c.code == Command::ErasePage)
      writes.push_back(c);
  }
  return writes;
}

TEST_P(MouseFamily, BindEditApplyUnplug) {
  MouseRig r(GetParam());
  const ModelInfo& info = r.info();
  TMouseModel& m = r.model();
  ASSERT_TRUE(m.IsAttached());
  ASSERT_NE(m.Tables(), nullptr);

  // A fresh device holds what a fresh profile holds: it is read, adopted,
  // and nothing is written back.
  EXPECT_EQ(r.commands(Command::ReadMemory),
            (info.settingsBlock.length + 58u) / 59u + (8u * 512u + 58u) / 59u);
  EXPECT_EQ(r.commands(Command::BeginStore), 0u);
  EXPECT_EQ(r.dev->Commits(), 0u);
  const Bytes device = r.deviceSettings();
  EXPECT_TRUE(std::equal(device.begin(), device.end(), r.block(m.ActiveProfile).begin()));

  // One setting: only the settings block is written.
  r.dev->ClearCommandLog();
  m.SetReportRatePosition(2);
  m.Apply(true);
  auto writes = Writes(*r.dev);
  ASSERT_FALSE(writes.empty());
  for (const auto& w : writes) EXPECT_EQ(w.code, Command::WriteSettings);
  EXPECT_EQ(writes.size(), (info.settingsBlock.length + 58u) / 59u);
  EXPECT_EQ(r.deviceSettings()[r.tables().settings.reportRate], 4);
  EXPECT_EQ(r.commands(Command::BeginStore), 1u);
  EXPECT_EQ(r.commands(Command::EndStore), 1u);

  // One button (button 6's FN layer, slot 11 on page 5): only that page,
  // erased first where the model erases.
  r.dev->ClearCommandLog();
  r.assign(13, AssignItem::Copy);
  m.Apply(true);
  writes = Writes(*r.dev);
  const auto page = static_cast<std::uint16_t>(info.functionAddress + 5 * 512);
  std::size_t at = 0;
  if (info.eraseBeforeWrite) {
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes[0].code, Command::ErasePage);
    EXPECT_EQ(writes[0].parameter, page);
    at = 1;
  }
  ASSERT_EQ(writes.size() - at, (512u + 58u) / 59u);
  for (; at < writes.size(); ++at) {
    EXPECT_EQ(writes[at].code, Command::WriteFunction);
    EXPECT_GE(writes[at].parameter, page);
    EXPECT_LT(writes[at].parameter, page + 512);
  }
  const Bytes record = r.dev->Memory().Read(page + 254u, 254);
  EXPECT_EQ(record[1], 36);  // "Copy"
  EXPECT_TRUE(r.dev->Memory().AllBlocksValid());

  r.dev->UnplugSelf();
  r.rig.Settle();
  EXPECT_FALSE(m.IsAttached());
}

TEST_P(MouseFamily, DeviceContentsAreAdopted) {
  MouseRig r(GetParam(), /*plug=*/false);
  r.dev = r.rig.set.Create(r.code);
  // The device went to its second level and another DPI there.
  const MouseSettingsLayout& s = r.tables().settings;
  Bytes settings = r.deviceSettings();
  settings[s.dpiLevel] = 2;
  MutableByteView level2 =
      MutableByteView(settings).subspan(s.dpiRecords + 2 * s.dpiRecordSize, s.dpiRecordSize);
  ASSERT_TRUE(StoreDpi(s, level2, 2000));
  StoreTrailingSum(settings, r.info().blockSeed);
  r.dev->Memory().Write(r.info().settingsBlock.address, settings);
  r.rig.hid.Plug(r.dev);
  r.rig.Settle();

  TMouseModel& m = r.model();
  ASSERT_TRUE(m.IsAttached());
  EXPECT_EQ(r.dev->Commits(), 0u);
  EXPECT_EQ(m.CurrentDpiLevel(), 2);
  EXPECT_EQ(m.DpiValue(2), 2000);
  EXPECT_EQ(m.DpiText(2), "2000");
}

TEST_P(MouseFamily, ProfileFilesRoundTripAndOtherModelsRefuseThem) {
  MouseRig r(GetParam(), /*plug=*/false);
  TMouseModel& m = r.model();
  m.Profiles().Load(-1);
  m.SetReportRatePosition(3);
  r.assign(2, AssignItem::ScrollUp);
  const std::string path = r.rig.dir.path() + "/exported";
  ASSERT_TRUE(m.TransferProfile(false, -1, path));
  const auto file = ReadWholeFile(path, 1u << 20);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->size(), r.info().profileSize);

  ASSERT_TRUE(m.TransferProfile(true, 3, path));
  const ByteView imported = m.Profiles().Image(3);
  EXPECT_TRUE(std::equal(file->begin(), file->end(), imported.begin()));

  for (const ModelInfo& other : AllModels()) {
    if (other.code == r.code) continue;
    SCOPED_TRACE(std::string(other.code));
    auto& model = static_cast<TDeviceModel&>(r.rig.Model(other.code));
    model.Profiles().Load(-1);
    const Bytes before(model.Profiles().Image(0).begin(), model.Profiles().Image(0).end());
    EXPECT_FALSE(model.TransferProfile(true, 0, path));
    EXPECT_TRUE(std::equal(before.begin(), before.end(), model.Profiles().Image(0).begin()));
  }
}

INSTANTIATE_TEST_SUITE_P(Mice, MouseFamily, ::testing::ValuesIn(test::OtherMice()), CaseName);

TEST(MouseFamilyFiles, WheelDeviceUsesV655InItsFileNames) {
  MouseRig r("V650", /*plug=*/false);
  TMouseModel& m = r.model();
  m.Profiles().Load(-1);
  EXPECT_TRUE(FileExists(r.rig.dir.path() + "/Default1.V655"));
  EXPECT_EQ(m.SettingsFileName(), r.rig.dir.path() + "/Config_V655.ini");
  EXPECT_EQ(m.ProfileFileExtension(), ".V655");
  EXPECT_EQ(m.FirmwareFileTitle(), "V655 F/W file");
}

TEST(MouseFirmwareName, OnlyHexFilesParse) {
  MouseRig r("V323", /*plug=*/false);
  TMouseModel& m = r.model();
  const std::string stem = "Velkor-GM10-M32D-210315-1.06-0006-3AF1";
  EXPECT_EQ(m.ParseFirmwareFileName(stem + ".HEX"), (FirmwareFileName{0x0006, 0x3AF1}));
  EXPECT_EQ(m.ParseFirmwareFileName(stem + ".hex"), (FirmwareFileName{0x0006, 0x3AF1}));
  EXPECT_EQ(m.ParseFirmwareFileName(stem + ".bin"), std::nullopt);
}

}  // namespace
}  // namespace velkor
