// The update window over the generated default skin set, offscreen, with
// the tray program and simulated devices on old firmware behind it: the
// list page, the update pass to the end, the manual mode's HEX file and the
// device page's request.
#include "ui/update_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QTimer>
#include <fstream>
#include <optional>

#include "core/device/device.h"
#include "core/texts/language_setting.h"
#include "core/texts/text_tables.h"
#include "core/ui_rules/update_window_rules.h"
#include "core/update/update_check.h"
#include "core/util/files.h"
#include "main_window_fixture.h"
#include "sim/firmware_images.h"
#include "skin/qt_support.h"
#include "support/modal_guard.h"
#include "support/qt_wait.h"
#include "support/skin_press.h"
#include "support/temp_dir.h"
#include "support/window_shot.h"
#include "ui/tray_program.h"

namespace velkor::ui {
namespace {

using test::Until;

constexpr std::uint16_t kOld = 0x0006, kNew = 0x0007;

using test::Press;

std::string Caption(const TSkin& skin, const char* element) {
  const TSkinButton* b = skin.FindButton(element);
  return b ? Utf8FromUtf16(b->Caption) : "<missing " + std::string(element) + ">";
}

bool Visible(const TSkin& skin, const std::string& element) {
  const TSkinButton* b = skin.FindButton(element);
  return b && b->Visible;
}

using test::Shot;

class UpdateWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    ASSERT_TRUE(StartInEnglish(Config()));
    ASSERT_TRUE(MakeFolders(Firmware()));
    guard_.emplace("the update window", [this] {
      if (program_) program_->Updates().reject();
    });
  }
  void TearDown() override {
    guard_.reset();
    program_.reset();
    Texts().setLanguageSetting(0);
    Texts().ChooseTextList(0);
  }

  std::string Config() { return dir_.file("config") + "/"; }
  std::string Firmware() { return dir_.file("firmware") + "/"; }

  // A V323 on `version`, with the vendor's image at kNew in the folder.
  void Start(std::uint16_t version) {
    ASSERT_FALSE(sim::WriteSimFirmware(*FindModel("V323"), kNew, Firmware()).empty());
    ProgramOptions options;
    options.configFolder = Config();
    options.skinFolder = std::string(VELKOR_SKIN_SET_DIR) + "/skins/";
    options.iconFolder = dir_.file("icons") + "/";
    options.simulate = std::vector<const ModelInfo*>{FindModel("V323")};
    options.simulatedVersions = {{"V323", version}};
    options.firmwareFolders = {Firmware()};
    options.updateHintMs = hint_ms_;
    std::string failure;
    program_ = TrayProgram::Create(std::move(options), &failure);
    ASSERT_TRUE(program_ && program_->CompleteStart(&failure)) << failure;
    ASSERT_TRUE(Until([&] { return V323().IsAttached(); }));
    updates().ask = [this](const WideText&, const WideText& text) {
      questions_.push_back(text);
      return answer_;
    };
    updates().tell = [this](const WideText&, const WideText& text) { told_.push_back(text); };
  }

  UpdateWindow& updates() { return program_->Updates(); }
  TClassDevice& V323() { return *program_->Registry().ModelByCode("V323"); }
  sim::UpdatableDevice& Device() { return *program_->Sim()->DeviceOf("V323"); }
  TSkin& MainSkin() { return *program_->Window().Skin(); }

  test::TempDir dir_;
  std::unique_ptr<TrayProgram> program_;
  std::optional<test::ModalGuard> guard_;
  int answer_ = kAnswerYes;
  // The update hint stays off unless a test wants it: the window it opens
  // would come between a test and the window the test opens itself.
  int hint_ms_ = -1;
  std::vector<WideText> questions_;
  std::vector<WideText> told_;
};

TEST_F(UpdateWindowTest, TickedDeviceIsUpdatedToTheEndAndComesBackWithTheNewVersion) {
  Start(kOld);
  ASSERT_EQ(program_->Window().UpdateNoticeCount(), 1);
  const TSkinButton* tool = MainSkin().FindButton("Update Tool");
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(Utf8FromUtf16(tool->Caption), "1");
  const std::string line = Utf8FromUtf16(UpdateChecker::PendingLine(V323()));
  EXPECT_NE(line.find("(V323 F/W file, V: 0.07)"), std::string::npos) << line;
  EXPECT_EQ(Utf8FromUtf16(tool->HintText), "Version update\n" + line);

  bool listChecked = false;
  std::vector<bool> closedWhileFlashing;
  QTimer closer;  // tries to close the window while firmware is written
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (!updates().Busy()) return;
    updates().reject();
    closedWhileFlashing.push_back(!updates().isVisible());
  });
  updates().onShown = [&](UpdateWindow& w) {
    TSkin& list = *w.ListPage();
    ASSERT_EQ(w.ShownPage(), &list);
    EXPECT_EQ(Caption(list, "DeviceSel1"), line);
    EXPECT_FALSE(list.IsChecked("DeviceSel1"));  // rows start unticked
    for (int i = 1; i < kUpdateRowCount; ++i)
      EXPECT_FALSE(Visible(list, std::string(kUpdateRowNames[i])));
    EXPECT_FALSE(list.IsEnabled("Update"));
    Shot(w, "update-list.png");
    Press(list, "Update");  // disabled: nothing happens
    EXPECT_EQ(w.ShownPage(), &list);

    Press(list, "DeviceSel1");
    EXPECT_TRUE(list.IsChecked("DeviceSel1"));
    EXPECT_FALSE(V323().UpdateDeselected);
    EXPECT_TRUE(list.IsEnabled("Update"));
    listChecked = true;
    Shot(w, "update-list-ticked.png");

    closer.start(20);
    Press(list, "Update");  // the pass runs here, to its end
    closer.stop();
    TSkin& page = *w.ProgressPage();
    EXPECT_EQ(w.ShownPage(), &page);
    EXPECT_FALSE(w.ManualMode());
    EXPECT_EQ(w.BarPercent(), kUpdateBarMaximum);
    EXPECT_EQ(w.LastStatus(), kTextUpdateDone);
    EXPECT_EQ(Caption(page, "Caption State"), Utf8FromUtf16(TextById(kTextUpdateDone)));
    EXPECT_EQ(Caption(page, "Caption Download FileName"), line);
    EXPECT_TRUE(page.IsEnabled("Close"));
    EXPECT_FALSE(page.IsEnabled("Borwse"));
    Shot(w, "update-progress.png");
    Press(page, "Close");
  };
  Press(MainSkin(), "Update Tool");  // opens the window and returns when it closed
  EXPECT_TRUE(listChecked);
  EXPECT_TRUE(questions_.empty());  // the pass does not ask
  EXPECT_FALSE(closedWhileFlashing.empty());
  for (bool closed : closedWhileFlashing) EXPECT_FALSE(closed);

  ASSERT_TRUE(Until([&] { return V323().IsAttached() && V323().DeviceVersion == kNew; }));
  EXPECT_EQ(Device().Version(), kNew);
  ASSERT_TRUE(Until([&] { return program_->Window().UpdateNoticeCount() == 0; }));
  EXPECT_TRUE(Caption(MainSkin(), "Update Tool").empty());
}

// The hint opens the list by itself once for a newly due device, waits
// while the program is busy, and offers the device again once it went away
// and came back still due.
TEST_F(UpdateWindowTest, HintOpensTheListOnceForANewlyDueDevice) {
  hint_ms_ = 200;
  Start(kOld);
  ASSERT_EQ(program_->Window().UpdateNoticeCount(), 1);
  EXPECT_TRUE(program_->UpdateHintWaiting());
  // Busy from the start: the hint holds back.
  program_->Window().BusyUi(false);
  int shown = 0;
  updates().onShown = [&](UpdateWindow& w) {
    ++shown;
    EXPECT_EQ(w.ShownPage(), w.ListPage());
    EXPECT_EQ(Caption(*w.ListPage(), "DeviceSel1"),
              Utf8FromUtf16(UpdateChecker::PendingLine(V323())));
    Press(*w.ListPage(), "Cancel");
  };
  EXPECT_FALSE(Until([&] { return shown > 0; }, 800));
  EXPECT_TRUE(program_->UpdateHintWaiting());
  program_->Window().BusyUi(true);
  ASSERT_TRUE(Until([&] { return shown == 1; }));
  EXPECT_FALSE(program_->UpdateHintWaiting());
  // Later checks find the same device: it was offered.
  program_->DeviceMenu().CheckUpdates();
  EXPECT_FALSE(Until([&] { return shown > 1; }, 800));
  EXPECT_TRUE(V323().UpdateDeselected);  // nothing ticked, nothing sent
  EXPECT_TRUE(Device().Log().requests.empty());

  // Unplugged and plugged again on the old firmware: offered anew.
  Device().PullPlug();
  ASSERT_TRUE(Until([&] { return !V323().IsAttached(); }));
  EXPECT_FALSE(program_->UpdateHintWaiting());
  ASSERT_TRUE(Device().Plug());
  ASSERT_TRUE(Until([&] { return shown == 2; }));
}

// Opened by hand before the hint's time, the window is not opened again.
TEST_F(UpdateWindowTest, HintFollowsNoWindowOpenedByHand) {
  hint_ms_ = 300;
  Start(kOld);
  ASSERT_TRUE(program_->UpdateHintWaiting());
  int shown = 0;
  updates().onShown = [&](UpdateWindow& w) {
    ++shown;
    w.reject();
  };
  Press(MainSkin(), "Update Tool");
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(program_->UpdateHintWaiting());
  EXPECT_FALSE(Until([&] { return shown > 1; }, 800));
}

TEST_F(UpdateWindowTest, TrayNoticeOpensTheListAndNothingOpensWithoutAnUpdateDue) {
  Start(kOld);
  QAction& notice = program_->TrayIcon().UpdateAction();
  ASSERT_TRUE(notice.isVisible());
  int shown = 0;
  updates().onShown = [&](UpdateWindow& w) {
    ++shown;
    EXPECT_EQ(w.ShownPage(), w.ListPage());
    // A second request while the window is open leaves it as it is.
    notice.trigger();
    EXPECT_NE(w.ProgressPage(), nullptr);
    EXPECT_TRUE(w.isVisible());
    Press(*w.ListPage(), "Cancel");
  };
  notice.trigger();
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(V323().UpdateDeselected);  // nothing ticked, nothing sent
  EXPECT_TRUE(Device().Log().requests.empty());

  // Once nothing is due the notice and Update Tool open nothing.
  program_.reset();
  Start(kNew);
  EXPECT_FALSE(program_->TrayIcon().UpdateAction().isVisible());
  updates().onShown = [&](UpdateWindow& w) {
    ++shown;
    w.reject();
  };
  Press(MainSkin(), "Update Tool");
  EXPECT_EQ(program_->ShowUpdateWindow(false, false), 0);
  EXPECT_EQ(shown, 1);
}

TEST_F(UpdateWindowTest, ManualModeRefusesABadHexFileAndIgnoresACancelledDialog) {
  Start(kNew);  // nothing due: the window opens on the progress page
  ASSERT_EQ(program_->Window().UpdateNoticeCount(), 0);
  // A file named as a V323 image whose contents are not Intel HEX.
  const std::string good = sim::WriteSimFirmware(*FindModel("V323"), kNew, Firmware());
  const std::string bad = dir_.file(std::filesystem::path(good).filename().string());
  std::ofstream(bad) << ":10000000NOT-HEX\n";
  Device().ClearLog();

  struct Case {
    std::string chosen;
    std::vector<WideText> told;
  };
  for (const Case& c : {Case{"", {}}, Case{bad, {TextById(220)}}}) {
    told_.clear();
    std::vector<QString> filters;
    updates().chooseFile = [&](const QString& filter) {
      filters.push_back(filter);
      return QString::fromStdString(c.chosen);
    };
    updates().onShown = [&](UpdateWindow& w) {
      TSkin& page = *w.ProgressPage();
      ASSERT_EQ(w.ShownPage(), &page);
      EXPECT_TRUE(w.ManualMode());
      EXPECT_TRUE(page.IsEnabled("Borwse"));
      EXPECT_TRUE(page.IsEnabled("Close"));
      Press(page, "Borwse");
      EXPECT_TRUE(page.IsEnabled("Borwse"));  // restored
      Press(page, "Exit");
    };
    EXPECT_EQ(updates().ShowUpdateWindow(false, false), kDialogCancel);
    ASSERT_EQ(filters.size(), 1u);
    EXPECT_TRUE(filters[0].startsWith(QStringLiteral("V323 F/W file (")))
        << filters[0].toStdString();
    EXPECT_EQ(told_, c.told) << c.chosen;
    EXPECT_TRUE(questions_.empty());
  }
  EXPECT_TRUE(Device().Log().requests.empty());
  EXPECT_EQ(Device().Log().restarts, 0u);
  EXPECT_EQ(Device().Loader(), nullptr);
  EXPECT_EQ(Device().Version(), kNew);
}

TEST_F(UpdateWindowTest, DeviceRequestAsksFirstAndClosesWhenDeclined) {
  Start(kOld);
  ASSERT_TRUE(V323().UpdatePending);
  // The device page's "Update Button" shows while the current device is due.
  ASSERT_TRUE(Until([&] { return Visible(MainSkin(), "Update Button"); }));
  answer_ = 2;
  bool shown = false;
  updates().onShown = [&](UpdateWindow& w) {
    shown = true;
    EXPECT_EQ(w.ShownPage(), w.ProgressPage());
    EXPECT_FALSE(w.ProgressPage()->IsEnabled("Borwse"));
  };
  Press(MainSkin(), "Update Button");  // opens the window and returns when it closed
  EXPECT_TRUE(shown);
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_TRUE(Utf8FromUtf16(questions_[0]).starts_with(Utf8FromUtf16(TextById(221))));
  EXPECT_TRUE(told_.empty());  // declining is no refusal
  EXPECT_FALSE(updates().isVisible());
  EXPECT_TRUE(Device().Log().requests.empty());
  EXPECT_EQ(Device().Version(), kOld);
}

TEST_F(UpdateWindowTest, DeviceRequestAcceptedStaysOpenWithTheTransfersLastText) {
  Start(kOld);
  bool ended = false;
  QTimer watch;  // the transfer runs once the window is shown
  QObject::connect(&watch, &QTimer::timeout, [&] {
    UpdateWindow& w = updates();
    if (w.Busy() || w.LastStatus() != kTextUpdateDone) return;
    watch.stop();
    ended = true;
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Caption(*w.ProgressPage(), "Caption State"),
              Utf8FromUtf16(TextById(kTextUpdateDone)));
    EXPECT_EQ(Caption(*w.ProgressPage(), "Caption Download FileName"),
              Utf8FromUtf16(OwnFirmwareLine(V323())));
    EXPECT_TRUE(w.ProgressPage()->IsEnabled("Close"));
    Press(*w.ProgressPage(), "Close");
  });
  updates().onShown = [&](UpdateWindow&) { watch.start(10); };
  EXPECT_EQ(program_->ShowUpdateWindow(false, true), kDialogCancel);
  EXPECT_TRUE(ended);
  EXPECT_EQ(questions_.size(), 1u);
  ASSERT_TRUE(Until([&] { return V323().IsAttached() && V323().DeviceVersion == kNew; }));
}

}  // namespace
}  // namespace velkor::ui
