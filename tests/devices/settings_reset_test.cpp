// Configuration reset: every file the program keeps goes, nothing else.
#include "core/device/settings_reset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/models/model_info.h"
#include "core/util/files.h"
#include "support/file_util.h"
#include "support/sim_rig.h"

namespace velkor {
namespace {

// The program's files: the shared ones and, per model, its settings file
// and its five profiles ("Config_V655.ini", "Default1.V655" ...).
std::set<std::string> ProgramFiles() {
  std::set<std::string> names = {"config_main.ini", "lightSyncData.bin", "customDefineColor.txt",
                                 "macro.nox"};
  for (const ModelInfo& m : AllModels()) {
    const std::string code(m.fileCode);
    names.insert(std::string(m.settingsPrefix) + code + ".ini");
    for (int p = 1; p <= 5; ++p) names.insert("Default" + std::to_string(p) + "." + code);
  }
  return names;
}

std::set<std::string> Entries(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    names.insert(e.path().filename().string());
  }
  return names;
}

TEST(SettingsReset, DeletesTheProgramsFilesAndKeepsTheUsers) {
  test::SimRig rig;
  const std::string folder = rig.Env().configFolder;
  // A bound device writes its real files beside the hand-made ones.
  rig.set.Plug("Q420");
  rig.Settle(200);
  ASSERT_TRUE(rig.Model("Q420").IsAttached());
  for (const std::string& name : ProgramFiles()) {
    if (!FileExists(folder + name)) test::WriteText(folder + name, "x");
  }
  const std::set<std::string> users = {"notes.txt",           "gaming.Q420", "Default1.Q420.bad",
                                       "macro.nox.bad",       "fire.macro",  "Default6.Q420",
                                       "config_main.ini.old", "simulator"};
  for (const std::string& name : users) {
    if (name == "simulator") {
      ASSERT_TRUE(MakeFolders(folder + name));
      test::WriteText(folder + name + "/Q420.mem", "memory");
    } else {
      test::WriteText(folder + name, "mine");
    }
  }

  const SettingsReset reset = DeleteAllSettings(*rig.registry);
  EXPECT_TRUE(reset.ok()) << reset.kept.front();
  EXPECT_FALSE(reset.folderRemoved);
  EXPECT_EQ(Entries(folder), users);
  EXPECT_EQ(test::ReadText(folder + "simulator/Q420.mem"), "memory");
}

TEST(SettingsReset, RemovesTheFolderWhenNothingElseIsInIt) {
  test::SimRig rig;
  const std::string folder = rig.Env().configFolder;
  const std::set<std::string> names = ProgramFiles();
  // Some of the files only: missing ones count as deleted.
  int n = 0;
  for (const std::string& name : names) {
    if (n++ % 3 == 0) test::WriteText(folder + name, "x");
  }
  const SettingsReset reset = DeleteAllSettings(*rig.registry);
  EXPECT_TRUE(reset.ok());
  EXPECT_TRUE(reset.folderRemoved);
  EXPECT_FALSE(FolderExists(folder));
}

TEST(SettingsReset, ReportsWhatCouldNotBeDeleted) {
  test::SimRig rig;
  const std::string folder = rig.Env().configFolder;
  // A folder where a file is expected cannot be deleted as a file.
  ASSERT_TRUE(MakeFolders(folder + "macro.nox"));
  ASSERT_TRUE(MakeFolders(folder + "Default3.Q420"));
  const SettingsReset reset = DeleteAllSettings(*rig.registry);
  std::vector<std::string> kept = reset.kept;
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{folder + "Default3.Q420", folder + "macro.nox"}));
  EXPECT_FALSE(reset.ok());
  EXPECT_TRUE(FolderExists(folder));
}

}  // namespace
}  // namespace velkor
