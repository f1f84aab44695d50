// Program-linked profiles on the desktop: new windows on an X display
// (Xvfb) and their programs from /proc, the /proc watch that stands in
// where windows cannot be listed, and the whole way to the profile switch.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "core/links/program_link_matcher.h"
#include "core/ui_rules/busy_state.h"
#include "links/link_fixture.h"
#include "platform/desktop/proc_watcher.h"
#include "platform/desktop/started_process.h"
#include "platform/desktop/x11_window_watcher.h"
#include "platform/loop/plain_host.h"
#include "support/sim_rig.h"
#include "support/temp_dir.h"
#include "x11_test_client.h"
#include "xvfb_server.h"

extern char** environ;

namespace velkor {
namespace {

std::string SelfPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

// A window of another process, ended with the object.
class WindowChild {
 public:
  WindowChild(const std::string& display, const std::string& firstArgument, bool clientList) {
    std::vector<std::string> env{std::string(test::kWindowChildDisplay) + "=" + display};
    if (clientList) env.push_back(std::string(test::kWindowChildClientList) + "=1");
    std::vector<std::string> args{"fake-layer", firstArgument};
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string self = SelfPath();
    if (::posix_spawn(&pid_, self.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) {
      pid_ = -1;
    }
  }
  ~WindowChild() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

class X11WatcherTest : public testing::Test {
 protected:
  void SetUp() override {
    if (server.display().empty()) GTEST_SKIP() << "Xvfb is not available";
  }
  void StartWatching() {
    watcher.Start([this](const StartedProgram& p) { reported.push_back(p); });
    ASSERT_TRUE(watcher.Watching());
  }
  bool WaitReported(std::size_t count, std::uint32_t ms = 3000) {
    return loop.WaitWithEvents([&] { return reported.size() >= count; }, ms);
  }

  test::XvfbServer server;
  PlainHost loop;
  X11WindowWatcher watcher{loop, server.display()};
  std::vector<StartedProgram> reported;
};

TEST_F(X11WatcherTest, NewWindowOfAnotherProgramWithoutAWindowManager) {
  StartWatching();
  // Our own windows are not another program's.
  test::OwnWindow mine(server.display());
  ASSERT_TRUE(mine.ok());

  WindowChild child(server.display(), "--level=3", false);
  ASSERT_TRUE(WaitReported(1));
  loop.WaitWithMessages(100);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].executable, SelfPath());
  EXPECT_EQ(reported[0].firstArgument, "--level=3");

  watcher.Stop();
  EXPECT_FALSE(watcher.Watching());
  WindowChild later(server.display(), "x", false);
  loop.WaitWithMessages(200);
  EXPECT_EQ(reported.size(), 1u);
}

TEST_F(X11WatcherTest, ClientListOfAWindowManager) {
  WindowChild before(server.display(), "before", true);
  ::usleep(300 * 1000);  // on the list before the watch starts: not new
  StartWatching();
  WindowChild child(server.display(), "C:\\Games\\game.exe", true);
  ASSERT_TRUE(WaitReported(1));
  loop.WaitWithMessages(100);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].firstArgument, "C:\\Games\\game.exe");
}

// The whole way: a profile linked to a program, the program opens its
// window, and the keyboard is on that profile within a second; a program
// under a compatibility layer is found by its first argument.
TEST_F(X11WatcherTest, LinkedProgramSwitchesItsProfileWithinASecond) {
  test::SimRig rig;
  rig.set.Plug("Q420");
  rig.Settle(200);
  TClassDevice& keyboard = rig.Model("Q420");
  ASSERT_TRUE(keyboard.IsAttached());
  struct FakeModal : ModalDialogQuery {
    bool ModalDialogOpen() const override { return false; }
  } modal;
  BusyState busy;
  ProgramLinkMatcher matcher{*rig.registry, rig.host, watcher, busy, modal};
  matcher.SetActive(true);

  struct Case {
    std::string linked;
    std::string firstArgument;
    int profile;
  };
  const Case cases[] = {
      {SelfPath(), "--tutorial", 3},
      {"c:/games/GAME.exe", "C:\\Games\\game.exe", 1},  // the layer's loader is our test program
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.linked);
    for (int p = 0; p < 5; ++p) test::LinkProfile(keyboard, p, "", false);
    test::LinkProfile(keyboard, c.profile, c.linked);
    matcher.LinksChanged();
    const auto start = std::chrono::steady_clock::now();
    WindowChild game(server.display(), c.firstArgument, false);
    while (keyboard.ActiveProfile != c.profile &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(2)) {
      loop.WaitWithMessages(5);
      rig.Settle(1);
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    EXPECT_EQ(keyboard.ActiveProfile, c.profile);
    EXPECT_LT(ms, 1000);
    RecordProperty("switch_ms_" + std::to_string(c.profile), static_cast<int>(ms));
  }
  matcher.SetActive(false);
}

TEST(StartedProcess, CompatibilityLayerNamesItsProgramInAnArgument) {
  struct Case {
    std::vector<std::string> args;
    std::string naming;
  };
  const Case cases[] = {
      {{"/usr/bin/game", "--fast"}, "--fast"},
      {{"/usr/bin/game"}, ""},
      {{"/opt/layer/loader", "C:\\Games\\game.exe", "-w"}, "C:\\Games\\game.exe"},
      // A loader that renamed its process to the program it runs.
      {{"C:\\Games\\game.exe", "-windowed"}, "C:\\Games\\game.exe"},
      {{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NamingArgument(c.args), c.naming);
  EXPECT_EQ(SplitCommandLine(std::string("a\0\0b c\0", 7)),
            (std::vector<std::string>{"a", "", "b c"}));
}

// /proc as a folder the test lays out: one process under a compatibility
// layer whose executable is the layer's loader.
class ProcWatcherTest : public testing::Test {
 protected:
  void AddProcess(int pid, const std::string& exe, const std::string& cmdline) {
    const std::string d = proc.file(std::to_string(pid));
    std::filesystem::create_directories(d);
    std::filesystem::create_symlink(exe, d + "/exe");
    std::ofstream(d + "/cmdline", std::ios::binary) << cmdline;
  }
  test::TempDir proc;
  test::SimRig rig;
  ProcWatcher watcher{rig.host, proc.path()};
  std::vector<StartedProgram> reported;
};

TEST_F(ProcWatcherTest, ReportsOnlyProcessesStartedWhileWatching) {
  AddProcess(100, "/usr/bin/old", std::string("old\0", 4));
  watcher.Start([this](const StartedProgram& p) { reported.push_back(p); });
  AddProcess(4242, "/opt/layer/bin/loader", std::string("loader\0C:\\Games\\game.exe\0", 26));
  rig.Settle(ProcWatcher::kScanIntervalMs);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].executable, "/opt/layer/bin/loader");
  EXPECT_EQ(reported[0].firstArgument, "C:\\Games\\game.exe");
  EXPECT_TRUE(LinkedPathMatches("c:/games/GAME.exe", reported[0]));
  rig.Settle(5 * ProcWatcher::kScanIntervalMs);
  EXPECT_EQ(reported.size(), 1u);  // once
}

TEST_F(ProcWatcherTest, NoTimerAndNoScanWhileNoLinkIsActive) {
  rig.Settle(10000);
  EXPECT_EQ(watcher.scans, 0);
  watcher.Start([](const StartedProgram&) {});
  rig.Settle(2 * ProcWatcher::kScanIntervalMs);
  EXPECT_EQ(watcher.scans, 2);
  watcher.Stop();
  EXPECT_FALSE(watcher.Watching());
  rig.Settle(10000);
  EXPECT_EQ(watcher.scans, 2);
}

}  // namespace
}  // namespace velkor
