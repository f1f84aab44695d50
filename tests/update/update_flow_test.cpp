// RunFirmwareUpdate around the transfer: where the image comes from, the
// checks before anything is sent, the question, and what the rest of the
// program is told while the update runs.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/firmware/firmware_image_writer.h"
#include "core/texts/text_tables.h"
#include "core/util/files.h"
#include "update_rig.h"

namespace velkor {
namespace {

using sim::UpdatableDevice;

// Each test starts with a Q420 plugged at version 0x0100, its counters and log cleared after the
// plug settles, so NothingSent and the log see only what the test's own update does.
class UpdateFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    device = rig.Plug("Q420", 0x0100);
    device->ResetCounters();
    device->ClearLog();
  }
  TClassDevice& model() { return rig.Model("Q420"); }
  // The tests show internal choosing the installed firmware over a file dialog, and confirm
  // deciding whether that internal update asks first; a picked file is asked about either way.
  int Run(bool confirm, bool internal) {
    return rig.updater.RunFirmwareUpdate(&model(), &field, &rig.page, confirm, internal);
  }
  // Nothing reached the device's loader.
  bool NothingSent() const {
    // Checks the log and the counters both, so traffic of any of the four kinds makes this false.
    const sim::TransferCounters c = device->Counters();
    return device->Log().requests.empty() && device->Log().unlockReports == 0 &&
           c.outputWrites == 0 && c.featureSets == 0;
  }
  // The model's firmware written to a file the user picks, under `name`
  // (empty: its proper name).
  std::string PickedFile(std::uint16_t version, const std::string& name = {}) {
    // The file is first written under its proper name in the picked folder; renaming it afterwards
    // lets a test pair the same bytes with a name whose fields disagree with them.
    const std::string path = sim::WriteSimFirmware(*FindModel("Q420"), version, picked.path());
    if (name.empty()) return path;
    const std::string renamed = picked.file(name);
    std::filesystem::rename(path, renamed);
    return renamed;
  }

  test::UpdateRig rig;
  test::TempDir picked;
  test::FakePathField field;
  std::shared_ptr<UpdatableDevice> device;
};

// An empty chosen path is a cancelled dialog. The title and pattern come from the model, and the
// path field is disabled and enabled again even though nothing started.
TEST_F(UpdateFlow, CancelledFileDialogReturnsMinusOneAndShowsNothing) {
  rig.ui.chosen.clear();
  EXPECT_EQ(Run(false, false), kUpdateNotStarted);
  ASSERT_EQ(rig.ui.dialogs.size(), 1u);
  EXPECT_EQ(rig.ui.dialogs[0].first, "Q420 F/W file");
  EXPECT_EQ(rig.ui.dialogs[0].second, model().FirmwareFileMask() + ".hex");
  EXPECT_TRUE(rig.ui.hints.empty());
  EXPECT_TRUE(rig.ui.questions.empty());
  EXPECT_TRUE(rig.page.statuses.empty());
  EXPECT_EQ(field.enabledHistory, (std::vector<bool>{false, true}));
  EXPECT_EQ(rig.env.update.target, nullptr);
  EXPECT_TRUE(NothingSent());
}

TEST_F(UpdateFlow, NameChecksum1234ForAnImageSummingOtherwiseIsRefusedWithText220) {
  const std::string good = PickedFile(0x0105);
  // Without this the renamed file could pass the checksum check and the test would prove nothing.
  ASSERT_NE(ImageSum(sim::SimFirmwareImage(*FindModel("Q420"), 0x0105)), 0x1234);
  rig.ui.chosen = PickedFile(0x0105, "VelkorRgbKeyboardFK104-K42A-240517-1.05-0105-1234.hex");
  EXPECT_EQ(Run(false, false), kUpdateRefused);
  EXPECT_EQ(rig.updater.LastCheck().refusal, FirmwareRefusal::ChecksumMismatch);
  EXPECT_EQ(rig.ui.hints, std::vector<WideText>{TextById(kTextFirmwareFileError)});
  EXPECT_TRUE(rig.ui.questions.empty());
  EXPECT_TRUE(rig.page.statuses.empty());
  EXPECT_TRUE(NothingSent());
  EXPECT_FALSE(rig.updater.LastOutcome());
  EXPECT_EQ(field.text, Utf16FromUtf8(rig.ui.chosen));
}

TEST_F(UpdateFlow, PickedFileIsAlwaysAskedAboutAndDecliningSendsNothing) {
  rig.ui.chosen = PickedFile(0x0105);
  // An answer of 0 declines; the question ends with the version read from the image, 0x0105 shown
  // as 1.05.
  rig.ui.answer = 0;
  EXPECT_EQ(Run(false, false), kUpdateRefused);
  ASSERT_EQ(rig.ui.questions.size(), 1u);
  EXPECT_EQ(rig.ui.questions[0], TextById(kTextUpdateQuestion) + u"\n\n(FW: 1.05)");
  EXPECT_TRUE(rig.ui.hints.empty());  // declined is not refused
  EXPECT_TRUE(NothingSent());
}

TEST_F(UpdateFlow, AcceptedUpdateKeepsTheProgramAwayFromTheDeviceUntilItRestarts) {
  rig.ui.chosen = PickedFile(0x0105);
  std::vector<std::pair<int, FirmwareUpdateState>> seen;
  // Snapshots the shared update state at every status, so the loop below sees what the rest of the
  // program would see in the middle of the update.
  rig.page.onStatus = [&](int textId) { seen.emplace_back(textId, rig.env.update); };
  EXPECT_EQ(Run(false, false), kUpdateTransferred);
  // The main window is disabled for the run and enabled again after it.
  EXPECT_EQ(rig.ui.mainEnabled, (std::vector<bool>{false, true}));
  ASSERT_FALSE(seen.empty());
  for (const auto& [textId, state] : seen) {
    EXPECT_TRUE(state.running) << textId;
    EXPECT_EQ(state.target, &model()) << textId;
    // Blocked until the restart request has gone; free while waiting for
    // the device to come back, so it can be read again on binding.
    EXPECT_EQ(state.transferRunning, textId != kTextUpdateDone) << textId;
  }
  EXPECT_EQ(rig.page.stateElements.front(), kDefaultStateElement);
  EXPECT_TRUE(rig.updater.LastOutcome()->succeeded);
  EXPECT_EQ(device->Version(), 0x0105);
  // Once the run returns, the shared state neither marks a run nor names the model.
  EXPECT_FALSE(rig.env.update.running);
  EXPECT_EQ(rig.env.update.target, nullptr);
}

TEST_F(UpdateFlow, WithASecondaryWindowOpenTheMainWindowIsLeftAlone) {
  rig.ui.chosen = PickedFile(0x0105);
  // With a secondary window open, EnableMainWindow is never called, neither to disable nor to
  // enable.
  rig.ui.secondaryOpen = true;
  EXPECT_EQ(Run(false, false), kUpdateTransferred);
  EXPECT_TRUE(rig.ui.mainEnabled.empty());
}

TEST_F(UpdateFlow, InternalUpdateAsksOnlyWhenToldTo) {
  // Install puts an image in the rig's folder and reloads the model's firmware info, so no dialog
  // opens; with confirm set the update asks, and declining leaves the model's name and version in
  // the field.
  rig.Install("Q420", 0x0105);
  rig.ui.answer = 0;
  EXPECT_EQ(Run(true, true), kUpdateRefused);
  EXPECT_EQ(rig.ui.questions.size(), 1u);
  EXPECT_EQ(field.text, model().GetDisplayName() + u"(V: 1.05)");
  EXPECT_TRUE(rig.ui.dialogs.empty());
  EXPECT_TRUE(NothingSent());

  // Without confirm the same internal update goes straight to the transfer.
  EXPECT_EQ(Run(false, true), kUpdateTransferred);
  EXPECT_EQ(rig.ui.questions.size(), 1u);  // not asked again
  EXPECT_EQ(field.text, Utf16FromUtf8(model().FirmwareFileName));
  EXPECT_EQ(rig.page.Last(), kTextUpdateDone);
}

TEST_F(UpdateFlow, InternalUpdateWithoutInstalledFirmwareDoesNothing) {
  ASSERT_TRUE(model().FirmwareFileName.empty());
  EXPECT_EQ(Run(false, true), kUpdateNotStarted);
  EXPECT_TRUE(rig.ui.hints.empty());
  EXPECT_TRUE(NothingSent());
}

TEST_F(UpdateFlow, AnUpdateStartedWhileOneRunsIsRefused) {
  rig.ui.chosen = PickedFile(0x0105);
  int nested = 0;
  // Starts a second update from inside the first while it is writing; nested records 1 when that
  // call is turned away as not started, 2 otherwise, and only the first writing status tries.
  rig.page.onStatus = [&](int textId) {
    if (textId == kTextWriting && nested == 0) {
      nested = rig.updater.RunFirmwareUpdate(&model(), nullptr, nullptr, false, false) ==
                       kUpdateNotStarted
                   ? 1
                   : 2;
    }
  };
  EXPECT_EQ(Run(false, false), kUpdateTransferred);
  EXPECT_EQ(nested, 1);
  // The nested call opened no dialog of its own, and the outer update still finished.
  EXPECT_EQ(rig.ui.dialogs.size(), 1u);
  EXPECT_TRUE(rig.updater.LastOutcome()->succeeded);
}

TEST(UpdateFlowKind2, ImageWithBytesOutsideTheProgrammedAreaIsRefusedBeforeTheSwitch) {
  test::UpdateRig rig;
  test::TempDir picked;
  auto device = rig.Plug("V100", 0x0008);
  const ModelInfo& v100 = *FindModel("V100");
  ImageBuffer image = sim::SimFirmwareImage(v100, 0x0009);
  const std::uint8_t stray = 0x12;
  // One stray byte where the image should have nothing; the name is then built from the new sum,
  // so the name and checksum checks pass and only the area check can refuse the file.
  image.Store(0x1000, ByteView(&stray, 1));
  const std::string path = picked.file(sim::SimFirmwareName(v100, 0x0009, ImageSum(image)));
  // Written as Intel HEX over the whole 16-bit address range, so the stray byte reaches the file.
  const std::string text = FormatIntelHex(image, 0x0000, 0xFFFF, 32);
  ASSERT_TRUE(WriteFileAtomic(
      path, ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
  rig.ui.chosen = path;
  EXPECT_EQ(rig.updater.RunFirmwareUpdate(&rig.Model("V100"), nullptr, &rig.page, false, false),
            kUpdateRefused);
  EXPECT_TRUE(rig.updater.LastImageOutsideArea());
  EXPECT_EQ(rig.ui.hints.size(), 1u);
  // Refused before the device was switched over: no switch logged and the device still in its
  // running mode.
  EXPECT_EQ(device->Log().switches, 0u);
  EXPECT_EQ(device->CurrentMode(), UpdatableDevice::Mode::Running);
}

TEST(UpdateFlowModels, EveryModelAcceptsItsOwnFirmwareThroughItsSlots) {
  // Declining the question after the checks shows that the image passed
  // them all: the name, its checksum and the header, read through the
  // model's own slots.
  test::UpdateRig rig;
  test::TempDir picked;
  rig.ui.answer = 0;
  for (const ModelInfo& m : AllModels()) {
    const std::uint16_t version = m.imageVersion;
    rig.ui.chosen = sim::WriteSimFirmware(m, version, picked.path());
    // Hints are cleared per model so a refusal shows against the model that caused it; the version
    // read through the model's slots must match its imageVersion.
    rig.ui.hints.clear();
    EXPECT_EQ(rig.updater.RunFirmwareUpdate(&rig.Model(m.code), nullptr, nullptr, false, false),
              kUpdateRefused)
        << m.code;
    EXPECT_TRUE(rig.ui.hints.empty())
        << m.code << " " << FirmwareRefusalName(rig.updater.LastCheck().refusal);
    EXPECT_EQ(rig.updater.LastCheck().version, version) << m.code;
  }
}

}  // namespace
}  // namespace velkor
