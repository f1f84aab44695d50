// The tray program offscreen, over simulated devices on the real clock:
// the window follows the devices, the tray follows the window, and second
// starts' requests arrive through the real socket.
#include "ui/tray_program.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QThread>
#include <chrono>
#include <filesystem>
#include <thread>

#include "core/device/device_model.h"
#include "core/ui_rules/profile_menu.h"
#include "core/util/files.h"
#include "core/util/text.h"
#include "platform/instance/instance_lock.h"
#include "skin/qt_support.h"
#include "skin/test_skins.h"
#include "support/qt_wait.h"
#include "support/temp_dir.h"

namespace velkor::ui {
namespace {

using test::Until;

void Pump(int ms) {
  Until([] { return false; }, ms);
}

std::vector<const ModelInfo*> Models(std::initializer_list<const char*> codes) {
  std::vector<const ModelInfo*> models;
  for (const char* code : codes) models.push_back(FindModel(code));
  return models;
}

SimCommand Sim(SimAction action, const char* code, std::uint8_t key = 0) {
  return {action, code, key};
}

class TrayProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    test::SkinMaker skin(320, 200);
    skin.Add(kExitElement, 290, 5, 20, 20);
    skin.Add(kDeviceCaptionElement, 10, 5, 260, 20);
    ASSERT_TRUE(skin.Write(dir_.file("skins"), kMainSkin));
  }

  // Starts the program over the simulated `models`, or over the real
  // devices (none on a test machine) without them.
  bool Start(std::optional<std::vector<const ModelInfo*>> models, bool showOnFirstDevice = true,
             bool demo = false, bool complete = true) {
    ProgramOptions options;
    options.demo = demo;
    options.configFolder = config_;
    options.skinFolder = dir_.file("skins") + "/";
    options.iconFolder = dir_.file("icons") + "/";
    options.showOnFirstDevice = showOnFirstDevice;
    options.simulate = std::move(models);
    options.warn = [this](const std::string& w) { warnings_.push_back(w); };
    std::string failure;
    program_ = TrayProgram::Create(std::move(options), &failure);
    if (!program_) {
      ADD_FAILURE() << failure;
      return false;
    }
    program_->onExit = [this] { ++exits_; };
    return !complete || program_->CompleteStart(&failure);
  }

  bool Bound(int count) {
    return Until([&] {
      int n = 0;
      for (int i = 0; i < program_->Registry().ModelCount(); ++i) {
        n += program_->Registry().IsAvailableAt(true, i) ? 1 : 0;
      }
      return n == count;
    });
  }

  std::string Caption() { return Utf8FromUtf16(program_->Window().DeviceCaption()); }

  std::uint8_t Ask(const SimCommand& command) {
    InstanceMessage m;
    m.request = InstanceRequest::Sim;
    m.sim = command;
    return program_->Handle(m);
  }

  test::TempDir dir_;
  std::string config_ = dir_.file("config") + "/";
  std::unique_ptr<TrayProgram> program_;
  std::vector<std::string> warnings_;
  int exits_ = 0;
};

TEST_F(TrayProgramTest, FirstDeviceShowsTheCentredWindowAndUnplugWalksToTheNextModel) {
  ASSERT_TRUE(Start(Models({"Q420", "V323"})));
  EXPECT_FALSE(program_->Window().isVisible()) << "never shown at start";
  ASSERT_TRUE(Bound(2));
  ASSERT_TRUE(Until([&] { return program_->Window().isVisible(); }));
  EXPECT_TRUE(program_->Window().Centred());
  EXPECT_TRUE(program_->TrayIcon().ConfigEnabled());
  EXPECT_EQ(Caption(), "Velkor Q420 RGB Keyboard");
  EXPECT_EQ(program_->Registry().CurrentModel()->Model().code, "Q420");

  // The shown device goes: the window moves on to the next model.
  EXPECT_EQ(Ask(Sim(SimAction::Unplug, "Q420")), kInstanceReplyDone);
  ASSERT_TRUE(Bound(1));
  ASSERT_TRUE(Until([&] { return program_->Registry().CurrentModel()->Model().code == "V323"; }));
  EXPECT_TRUE(program_->Window().isVisible());
  EXPECT_EQ(Caption().find("Velkor V323"), 0u) << Caption();

  // The last one goes: hidden, unplugged picture, Config off, and neither
  // a double click nor a second start shows the window.
  EXPECT_EQ(Ask(Sim(SimAction::Unplug, "V323")), kInstanceReplyDone);
  ASSERT_TRUE(Until([&] { return !program_->TrayIcon().DevicePresent(); }));
  EXPECT_FALSE(program_->Window().isVisible());
  EXPECT_FALSE(program_->TrayIcon().ConfigEnabled());
  EXPECT_EQ(program_->TrayIcon().Icon().icon().cacheKey(),
            program_->TrayIcon().UnpluggedPicture().cacheKey());
  program_->TrayIcon().DoubleClick();
  EXPECT_EQ(program_->Handle({}), kInstanceReplyDone);
  EXPECT_FALSE(program_->Window().isVisible());

  // Back again: present picture and Config on; only the first device of
  // the run opens the window by itself.
  EXPECT_EQ(Ask(Sim(SimAction::Plug, "V323")), kInstanceReplyDone);
  ASSERT_TRUE(Bound(1));
  ASSERT_TRUE(Until([&] { return program_->TrayIcon().ConfigEnabled(); }));
  EXPECT_EQ(program_->TrayIcon().Icon().icon().cacheKey(),
            program_->TrayIcon().PresentPicture().cacheKey());
  Pump(100);
  EXPECT_FALSE(program_->Window().isVisible());
  program_->TrayIcon().DoubleClick();
  EXPECT_TRUE(program_->Window().isVisible());
}

TEST_F(TrayProgramTest, HideKeepsTheWindowHiddenUntilConfigAndCloseOnlyHides) {
  ASSERT_TRUE(Start(Models({"Q420"}), /*showOnFirstDevice=*/false));
  ASSERT_TRUE(Bound(1));
  Pump(200);
  EXPECT_FALSE(program_->Window().isVisible());
  EXPECT_TRUE(program_->TrayIcon().ConfigEnabled());

  program_->TrayIcon().ConfigAction().trigger();
  EXPECT_TRUE(program_->Window().isVisible());

  // The close box and every ordinary close hide; the program stays.
  program_->Window().close();
  EXPECT_FALSE(program_->Window().isVisible());
  EXPECT_EQ(exits_, 0);
  // A second start shows it again.
  EXPECT_EQ(program_->Handle({}), kInstanceReplyDone);
  EXPECT_TRUE(program_->Window().isVisible());

  program_->TrayIcon().ExitAction().trigger();
  EXPECT_EQ(exits_, 1);
  EXPECT_FALSE(program_->Window().isVisible());
  EXPECT_FALSE(program_->DeleteSettingsOnExit());
}

TEST_F(TrayProgramTest, OnRealDevicesSimRequestsAreRefusedAndNothingRuns) {
  ASSERT_TRUE(Start(std::nullopt));
  Pump(100);
  EXPECT_EQ(program_->Sim(), nullptr);
  EXPECT_EQ(Ask(Sim(SimAction::Plug, "Q420")), kInstanceReplyRefused);
  EXPECT_FALSE(program_->TrayIcon().ConfigEnabled());
  EXPECT_EQ(program_->Handle({}), kInstanceReplyDone);
  EXPECT_FALSE(program_->Window().isVisible()) << "no device: nothing to show";
  EXPECT_EQ(program_->EventHost().RunningTimers(), 0u);
  EXPECT_TRUE(program_->Idle());
}

TEST_F(TrayProgramTest, DemoMakesEveryModelAvailableAndShowsTheFirst) {
  ASSERT_TRUE(Start(std::nullopt, true, /*demo=*/true));
  ASSERT_TRUE(Bound(19));
  ASSERT_TRUE(Until([&] { return program_->Window().isVisible(); }));
  EXPECT_EQ(program_->Registry().CurrentIndex, 0);
  program_->NextDevice();
  EXPECT_EQ(program_->Registry().CurrentIndex, 1);
  EXPECT_EQ(Caption().find("Velkor Q420"), 0u) << Caption();
}

TEST_F(TrayProgramTest, SimRequestsThatDoNotFitTheRunAreRefused) {
  ASSERT_TRUE(Start(Models({"Q420"})));
  ASSERT_TRUE(Bound(1));
  const struct {
    SimCommand command;
    std::uint8_t answer;
  } cases[] = {
      {Sim(SimAction::Plug, "V323"), kInstanceReplyRefused},  // not in this run
      {Sim(SimAction::Plug, "Q420"), kInstanceReplyRefused},  // plugged already
      {Sim(SimAction::Key, "Q420", 3), kInstanceReplyDone},
      {Sim(SimAction::Unplug, "Q420"), kInstanceReplyDone},
      {Sim(SimAction::Unplug, "Q420"), kInstanceReplyRefused},  // gone already
      {Sim(SimAction::Key, "Q420", 3), kInstanceReplyRefused},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Ask(c.command), c.answer) << c.command.code << " " << int(c.command.action);
    Pump(50);
  }
}

// Idle means idle: once the devices are bound and nothing changes, the
// only timer is the host stamp, and only while a device takes stamps.
TEST_F(TrayProgramTest, IdleRunsNoTimerButTheHostStamp) {
  ASSERT_TRUE(Start(Models({"Q420", "V323"}), false));
  ASSERT_TRUE(Bound(2));
  ASSERT_TRUE(Until([&] { return program_->Idle(); })) << program_->EventHost().RunningTimers();
  EXPECT_TRUE(program_->StampTimerRunning()) << "V323 takes host stamps";
  Pump(300);
  EXPECT_TRUE(program_->Idle());

  for (const char* code : {"V323", "Q420"}) {
    EXPECT_EQ(Ask(Sim(SimAction::Unplug, code)), kInstanceReplyDone);
  }
  ASSERT_TRUE(Until([&] { return !program_->TrayIcon().DevicePresent(); }));
  ASSERT_TRUE(Until([&] { return program_->Idle(); }));
  EXPECT_FALSE(program_->StampTimerRunning());
  EXPECT_EQ(program_->EventHost().RunningTimers(), 0u);
}

// The window's previews (keyboard lighting, mouse LEDs) run only while it
// is shown: closing it leaves the host stamp alone again.
TEST_F(TrayProgramTest, ClosingTheWindowStopsItsTimers) {
  ASSERT_TRUE(Start(Models({"Q420", "V323"})));
  ASSERT_TRUE(Bound(2));
  ASSERT_TRUE(Until([&] { return program_->Window().isVisible(); }));
  program_->Window().close();
  EXPECT_FALSE(program_->Window().isVisible());
  EXPECT_TRUE(Until([&] { return program_->Idle(); }, 3000))
      << program_->EventHost().RunningTimers() << " timers run";
}

TEST_F(TrayProgramTest, CloseRequestWithDeleteRemovesTheSettingsAndNothingElse) {
  ASSERT_TRUE(Start(Models({"Q420"})));
  ASSERT_TRUE(Bound(1));
  const std::string config = dir_.file("config");
  ASSERT_TRUE(FileExists(config + "/Default1.Q420"));
  const std::string mine = config + "/notes.txt";
  ASSERT_TRUE(WriteFileAtomic(mine, ByteView()));

  InstanceMessage close;
  close.request = InstanceRequest::Close;
  close.deleteSettings = true;
  EXPECT_EQ(program_->Handle(close), kInstanceReplyDone);
  EXPECT_EQ(exits_, 1);
  program_.reset();
  EXPECT_FALSE(FileExists(config + "/Default1.Q420"));
  EXPECT_TRUE(FileExists(mine)) << "a file the program does not keep stays";
  EXPECT_TRUE(FileExists(dir_.file("skins") + "/" + kMainSkin));
}

// Second starts over the real socket; a peer of another user and a
// malformed frame change nothing.
TEST_F(TrayProgramTest, SocketTakesOnlyWellFormedFramesOfItsUser) {
  ASSERT_TRUE(Start(Models({"Q420"}), false));
  ASSERT_TRUE(Bound(1));
  InstanceServer server;
  ASSERT_TRUE(server.Listen(dir_.path(), nullptr));
  program_->ServeInstances(server);

  auto send_raw = [&](const Bytes& frame) {
    std::thread client([&] {
      std::string error;
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      const std::string path = dir_.file(kInstanceSocketName);
      std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
      if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        [[maybe_unused]] ssize_t n = ::write(fd, frame.data(), frame.size());
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      ::close(fd);
    });
    Pump(150);
    client.join();
  };
  Bytes junk = EncodeInstanceMessage({});
  junk[0] ^= 1;
  send_raw(junk);
  EXPECT_FALSE(program_->Window().isVisible());

  // A client running as another user (possible only as root here).
  if (::geteuid() == 0) {
    std::filesystem::permissions(dir_.path(), std::filesystem::perms::all);
    const pid_t child = ::fork();
    if (child == 0) {
      if (::setuid(65534) != 0) _exit(2);
      std::string error;
      _exit(SendInstanceMessage(dir_.path(), {}, 300, &error) ? 1 : 0);
    }
    int status = -1;
    for (int i = 0; i < 200; ++i) {
      Pump(10);
      if (::waitpid(child, &status, WNOHANG) == child) break;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "no answer for another user";
    EXPECT_FALSE(program_->Window().isVisible());
  }

  send_raw(EncodeInstanceMessage({}));
  EXPECT_TRUE(program_->Window().isVisible());
}

}  // namespace
}  // namespace velkor::ui

namespace velkor::ui {
namespace {

// Writes a profile's name as the profile manager stores it (UTF-16, 42
// bytes).
void Rename(TClassDevice& model, int profile, const std::u16string& name) {
  MutableByteView image = model.LinkedProgram(profile).image;
  std::fill(image.begin(), image.begin() + 42, std::uint8_t{0});
  for (std::size_t i = 0; i < name.size() && i < 20; ++i) {
    image[2 * i] = static_cast<std::uint8_t>(name[i] & 0xFF);
    image[2 * i + 1] = static_cast<std::uint8_t>(name[i] >> 8);
  }
}

TEST_F(TrayProgramTest, TrayTakesNoInputUntilStartUpCompletes) {
  ASSERT_TRUE(Start(Models({"Q420"}), true, false, /*complete=*/false));
  Tray& tray = program_->TrayIcon();
  EXPECT_FALSE(tray.InputEnabled());
  EXPECT_FALSE(tray.Menu().isEnabled());
  int exits = 0;
  tray.onExit = [&exits] { ++exits; };
  tray.ExitAction().trigger();
  EXPECT_EQ(exits, 0) << "a click during start-up reaches nothing";

  std::string failure;
  ASSERT_TRUE(program_->CompleteStart(&failure)) << failure;
  EXPECT_TRUE(tray.InputEnabled());
  EXPECT_TRUE(tray.Menu().isEnabled());
  tray.ExitAction().trigger();
  EXPECT_EQ(exits_, 1);
}

TEST_F(TrayProgramTest, ProfileMenuAndLinkBoxFollowTheShownDevice) {
  ASSERT_TRUE(Start(Models({"Q420"}), false));
  ASSERT_TRUE(Bound(1));
  Tray& tray = program_->TrayIcon();
  ASSERT_TRUE(Until([&] { return tray.ImportAction().isVisible(); }));
  TClassDevice& q420 = *program_->Registry().CurrentModel();
  Rename(q420, 0, u"A&B");
  Rename(q420, 1, u"");
  program_->DeviceMenu().Refresh();

  EXPECT_EQ(tray.ProfileAction(0).text(), QStringLiteral("A&&B")) << "'&' shows as itself";
  EXPECT_EQ(tray.ProfileAction(1).text(), QStringLiteral("PROFILE2"));
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(tray.ProfileAction(i).font().bold(), i == q420.CurrentProfile) << i;
  }
  // No program is linked to the profile: the box cannot be ticked.
  EXPECT_FALSE(tray.LinkAction().isEnabled());

  tray.ProfileAction(3).trigger();
  EXPECT_EQ(q420.CurrentProfile, 3);
  EXPECT_TRUE(tray.ProfileAction(3).font().bold());
  EXPECT_FALSE(tray.ProfileAction(0).font().bold());
  EXPECT_EQ(tray.ProfileMenu().title(), QStringLiteral("PROFILE4"));

  // No device: the device part goes.
  EXPECT_EQ(Ask(Sim(SimAction::Unplug, "Q420")), kInstanceReplyDone);
  ASSERT_TRUE(Until([&] { return !tray.DevicePresent(); }));
  EXPECT_FALSE(tray.ImportAction().isVisible());
  EXPECT_FALSE(tray.ProfileMenu().menuAction()->isVisible());
  EXPECT_FALSE(tray.UpdateAction().isVisible()) << "nothing is due";
}

// The settings folder named through "./": the chosen file is the same file
// however either path is spelt, and is still refused.
TEST_F(TrayProgramTest, ProfileExportAndImportThroughFileDialogsRefuseOwnSettingsFiles) {
  config_ = dir_.file("") + "/./config/";
  ASSERT_TRUE(Start(Models({"Q420"}), false));
  ASSERT_TRUE(Bound(1));
  TrayDeviceMenu& menu = program_->DeviceMenu();
  auto& q420 = dynamic_cast<TDeviceModel&>(*program_->Registry().CurrentModel());
  std::vector<FileChoice> asked;
  QString answer;
  menu.chooseFile = [&](const FileChoice& c) {
    asked.push_back(c);
    return answer;
  };
  std::vector<QString> told;
  menu.tell = [&](const QString& t) { told.push_back(t); };

  Rename(q420, q420.CurrentProfile, u"Raid");
  const std::string exported = dir_.file("raid.Q420");
  answer = QString::fromStdString(exported);
  ASSERT_TRUE(menu.ExportProfile());
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].save);
  EXPECT_EQ(asked[0].proposed, QStringLiteral("Raid.Q420"));
  EXPECT_TRUE(asked[0].filter.contains(QStringLiteral("*.Q420"))) << asked[0].filter.toStdString();
  EXPECT_TRUE(FileExists(exported));

  // Back from the file after a rename.
  Rename(q420, q420.CurrentProfile, u"Other");
  ASSERT_TRUE(menu.ImportProfile());
  EXPECT_EQ(Utf8FromUtf16(ProfileDisplayName(q420, q420.CurrentProfile)), "Raid");
  EXPECT_TRUE(told.empty());

  // Cancelled: nothing happens, nothing is said.
  answer.clear();
  EXPECT_FALSE(menu.ExportProfile());
  EXPECT_FALSE(menu.ImportProfile());
  EXPECT_TRUE(told.empty());

  // A profile file and the settings file of the model itself, spelt
  // without the "./".
  const std::string own[] = {q420.Profiles().FileName(2), q420.SettingsFileName()};
  for (const std::string& file : own) {
    const std::string plain = std::filesystem::path(file).lexically_normal().string();
    ASSERT_NE(plain, file);
    const std::optional<Bytes> before = ReadWholeFile(file, 1 << 20);
    answer = QString::fromStdString(plain);
    told.clear();
    EXPECT_FALSE(menu.ExportProfile()) << plain;
    EXPECT_FALSE(menu.ImportProfile()) << plain;
    ASSERT_EQ(told.size(), 2u) << plain;
    EXPECT_TRUE(told[0].contains(QStringLiteral("own settings"))) << told[0].toStdString();
    EXPECT_EQ(ReadWholeFile(file, 1 << 20), before) << plain << " left as it was";
  }

  // A file that is not a profile of the device: refused with the reason.
  const std::string junk = dir_.file("junk.Q420");
  ASSERT_TRUE(WriteFileAtomic(junk, Bytes(10, 0x55)));
  answer = QString::fromStdString(junk);
  told.clear();
  EXPECT_FALSE(menu.ImportProfile());
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(Utf8FromUtf16(ProfileDisplayName(q420, q420.CurrentProfile)), "Raid");
}

}  // namespace
}  // namespace velkor::ui
