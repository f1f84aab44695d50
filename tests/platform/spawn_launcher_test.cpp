// Starting a button's program: directly when it is executable, through the
// opener otherwise, and never through a shell, whatever the path holds.
#include "platform/desktop/spawn_launcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "assign/assign_fakes.h"
#include "core/assign/edit_assignment.h"
#include "core/desktop_actions/host_function.h"
#include "core/util/text.h"
#include "support/scoped_env.h"
#include "support/sim_rig.h"
#include "support/temp_dir.h"

namespace velkor {
namespace {

// A folder name a shell would split into two commands; the second touches
// the file $VELKOR_INJECTED names.
constexpr const char* kHostileFolder = "a b 'c' \"d\"; touch $VELKOR_INJECTED; x";

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteScript(const std::string& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body;
  ::chmod(path.c_str(), 0755);
}

bool WaitChild(pid_t pid) {
  int status = 0;
  return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class SpawnLauncherTest : public testing::Test {
 protected:
  SpawnLauncherTest() {
    folder = dir.file(kHostileFolder);
    std::filesystem::create_directories(folder);
    env.Set("VELKOR_INJECTED", dir.file("injected"));
    // Records how it was run: its own path, then each argument on a line.
    WriteScript(folder + "/run me; now.sh",
                "printf '%s\\n' \"$0\" \"$@\" > \"$(dirname \"$0\")/ran\"\n");
    launcher.onStarted = [this](pid_t pid) { started.push_back(pid); };
  }
  bool AllEnded() {
    for (pid_t pid : started) {
      if (!WaitChild(pid)) return false;
    }
    return true;
  }

  test::TempDir dir;
  test::ScopedEnv env;
  std::string folder;
  SpawnProgramLauncher launcher;
  std::vector<pid_t> started;
};

TEST_F(SpawnLauncherTest, ExecutableRunsDirectlyWithoutAShell) {
  const std::string script = folder + "/run me; now.sh";
  ASSERT_TRUE(launcher.Launch(Utf16FromUtf8(script)));
  ASSERT_EQ(started.size(), 1u);
  EXPECT_TRUE(AllEnded());
  EXPECT_EQ(ReadAll(folder + "/ran"), script + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("injected")));
}

TEST_F(SpawnLauncherTest, DocumentGoesToTheOpenerAsOneArgument) {
  const std::string opener = dir.file("opener");
  WriteScript(opener, "printf '%s\\n' \"$@\" > \"$VELKOR_OPENED\"\n");
  env.Set("VELKOR_OPENED", dir.file("opened"));
  const std::string document = folder + "/notes; $(touch x).txt";
  std::ofstream(document) << "not a program";
  // The first opener is not installed; the second takes over.
  launcher.openers = {{"velkor-no-such-opener"}, {opener, "open"}};
  ASSERT_TRUE(launcher.Launch(Utf16FromUtf8(document)));
  EXPECT_TRUE(AllEnded());
  EXPECT_EQ(ReadAll(dir.file("opened")), "open\n" + document + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("injected")));
}

TEST(LaunchPlanTest, WhatIsStartedHow) {
  test::TempDir dir;
  const std::string doc = dir.file("doc.txt");
  std::ofstream(doc) << "x";
  const std::vector<std::string> opener{"xdg-open"};
  struct Case {
    std::string path;
    std::vector<std::string> argv;
  };
  const Case cases[] = {
      {"", {}},
      {dir.file("missing"), {}},
      {"C:\\Games\\game.exe", {}},  // a Windows path names nothing here
      {doc, {"xdg-open", doc}},
      {dir.path(), {"xdg-open", dir.path()}},  // a folder opens in the file manager
      {"https://example.org/a b", {"xdg-open", "https://example.org/a b"}},
      {"/bin/sh", {"/bin/sh"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(PlanLaunch(c.path, opener).argv, c.argv);
  }
  EXPECT_FALSE(SpawnProgramLauncher().Launch(Utf16FromUtf8(dir.file("missing"))));
}

// The whole way: "Launch Program" assigned to a keyboard key, the key
// pressed on the simulated device, and the marker script runs, alone.
TEST_F(SpawnLauncherTest, SimulatedKeyRunsTheAssignedScript) {
  test::SimRig rig;
  test::FakeTyper typer;
  HostFunctions functions{*rig.registry, rig.host, launcher, typer};
  functions.Initialised = true;
  functions.Connect(rig.Env());
  auto device = rig.set.Plug("Q420");
  rig.Settle(200);
  TClassDevice& keyboard = rig.Model("Q420");
  ASSERT_TRUE(keyboard.IsAttached());

  const std::string script = folder + "/run me; now.sh";
  test::FakeTextDialog dialog;
  dialog.answer = Utf16FromUtf8(script);
  ASSERT_TRUE(EditAssignment(&keyboard, AssignItem::AssignLaunch, 2, {&dialog, nullptr}));
  keyboard.Apply(true);
  rig.Settle(200);
  const ModelInfo& info = keyboard.Model();
  const Bytes stored = device->Memory().Read(info.functionAddress + 2u * info.functionSize, 6);
  device->SendHostKeyEvent(stored[4]);
  rig.Settle(20);

  ASSERT_EQ(started.size(), 1u);
  EXPECT_TRUE(AllEnded());
  EXPECT_EQ(ReadAll(folder + "/ran"), script + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("injected")));
}

}  // namespace
}  // namespace velkor
