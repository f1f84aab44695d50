// Commands against simulated devices, one process per command as a script
// would run them, and the instance lock.
#include <gtest/gtest.h>
#include <sys/file.h>

#include <filesystem>

#include "cli_runner.h"
#include "core/models/model_info.h"
#include "core/util/files.h"
#include "profile_image.h"

namespace velkor::test {
namespace {

class CliSimulate : public ::testing::Test {
 protected:
  CliFixture f;
};

TEST_F(CliSimulate, DevicesListsTheBoundModelsInRegistryOrder) {
  const Json json = ParseOut(f.Run({"--simulate", "v650,Q420", "devices", "--json"}));
  EXPECT_TRUE(json["simulated"].boolean);
  const Json& devices = json["devices"];
  ASSERT_EQ(devices.items.size(), 2u);
  EXPECT_EQ(devices[0]["model"].text, "Q420");
  EXPECT_EQ(devices[0]["firmware"].text, "1.00");
  EXPECT_TRUE(devices[0]["enabled"].boolean);
  EXPECT_FALSE(devices[0]["updatePending"].boolean);
  EXPECT_EQ(devices[1]["model"].text, "V650");
  EXPECT_NE(devices[1]["product"].text.find("V650"), std::string::npos);

  const Json all = ParseOut(f.Run({"--simulate", "all", "devices", "--json"}));
  ASSERT_EQ(all["devices"].items.size(), static_cast<std::size_t>(kModelCount));
  for (std::size_t i = 0; i < all["devices"].items.size(); ++i) {
    EXPECT_EQ(all["devices"][i]["model"].text, AllModels()[i].code);
  }
}

// import -> activate -> apply, each its own run, as a script would do it;
// the simulated device keeps what was written between the runs.
TEST_F(CliSimulate, ImportActivateApplyReachesTheDevice) {
  const ModelInfo& q420 = *FindModel("Q420");
  const std::string base = f.file("base.Q420");
  ASSERT_EQ(f.Run({"profile", "export", "Q420", "2", base}).status, 0);
  ProfileImage image{q420, *ReadWholeFile(base)};
  image.SetName(u"Imported");
  image.Settings()[5] = 0x5A;
  // A hot key as the assignment menu stores it: named "Combo Key" (19), so
  // binding the device later keeps it instead of identifying it anew.
  FunctionRecord hot_key = MakeHotKeyRecord(true, false, false, false, 0x0004);
  hot_key.TextId = 19;
  image.SetFunction(0, hot_key);
  image.Seal();
  const std::string path = f.file("import.Q420");
  ASSERT_TRUE(WriteFileAtomic(path, image.bytes));

  const Json imported =
      ParseOut(f.Run({"--simulate", "Q420", "profile", "import", "Q420", "2", path, "--json"}));
  EXPECT_TRUE(imported["deviceConnected"].boolean);
  EXPECT_FALSE(imported["writtenToDevice"].boolean);  // profile 1 is the active one

  const Json activated =
      ParseOut(f.Run({"--simulate", "Q420", "profile", "activate", "Q420", "2", "--json"}));
  EXPECT_TRUE(activated["writtenToDevice"].boolean);

  const CliResult applied = f.Run({"--simulate", "Q420", "apply", "Q420"});
  EXPECT_EQ(applied.status, 0) << applied.err;
  EXPECT_NE(applied.out.find("Wrote profile 2 of Q420 to the device"), std::string::npos)
      << applied.out;

  const Json show = ParseOut(f.Run({"profile", "show", "Q420", "2", "--json"}));
  EXPECT_EQ(show["name"].text, "Imported");
  EXPECT_TRUE(show["active"].boolean);
  EXPECT_EQ(show["settings"]["hex"].text.substr(10, 2), "5A");
  EXPECT_EQ(show["buttons"][0]["kindName"].text, "hot key");
  EXPECT_TRUE(show["checksums"]["blocks"].boolean);

  // The device memory itself: settings block first, then colour, then
  // the function blocks, each as the host wrote it.
  const std::optional<Bytes> memory = ReadWholeFile(f.config() + "/simulator/Q420.mem");
  ASSERT_TRUE(memory);
  const Bytes settings(memory->begin(), memory->begin() + q420.settingsBlock.length);
  EXPECT_EQ(settings, Bytes(image.Settings().begin(), image.Settings().end()));
  const std::size_t functions = q420.settingsBlock.length + q420.colourBlock.length;
  const std::optional<FunctionRecord> first =
      FunctionRecord::Decode(ByteView(*memory).subspan(functions));
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, hot_key);

  const Json devices = ParseOut(f.Run({"--simulate", "Q420", "devices", "--json"}));
  EXPECT_EQ(devices["devices"][0]["activeProfile"].Int(), 2);
  // Binding again adopted what the device holds: still the imported profile.
  EXPECT_EQ(ParseOut(f.Run({"profile", "show", "Q420", "2", "--json"}))["name"].text, "Imported");
}

// Binding adopts what a device holds; a device simulated for the first
// time must not hand its made-up contents to the user's profile.
TEST_F(CliSimulate, FirstSimulatedDeviceLeavesTheUsersProfileAlone) {
  const ModelInfo& q750 = *FindModel("Q750");
  const std::string path = f.file("mine.Q750");
  ASSERT_EQ(f.Run({"profile", "export", "Q750", "1", path}).status, 0);
  ProfileImage image{q750, *ReadWholeFile(path)};
  image.SetName(u"Mine");
  image.Settings()[7] = 0x77;
  image.Colour()[0] = 0x12;
  image.Seal();
  ASSERT_TRUE(WriteFileAtomic(path, image.bytes));
  ASSERT_EQ(f.Run({"profile", "import", "Q750", "1", path}).status, 0);
  const std::string mine = ReadText(f.config() + "/Default1.Q750");

  const Json devices = ParseOut(f.Run({"--simulate", "Q750", "devices", "--json"}));
  ASSERT_EQ(devices["devices"].items.size(), 1u);
  EXPECT_TRUE(ReadText(f.config() + "/Default1.Q750") == mine);
  const Json show = ParseOut(f.Run({"profile", "show", "Q750", "1", "--json"}));
  EXPECT_EQ(show["settings"]["hex"].text.substr(14, 2), "77");
  EXPECT_EQ(show["colour"]["hex"].text.substr(0, 2), "12");
}

TEST_F(CliSimulate, ResetOfTheActiveProfileReachesTheDevice) {
  const ModelInfo& v323 = *FindModel("V323");
  const std::string base = f.file("base.V323");
  ASSERT_EQ(f.Run({"profile", "export", "V323", "1", base}).status, 0);
  ProfileImage image{v323, *ReadWholeFile(base)};
  image.Settings()[3] = 0x33;
  image.Seal();
  ASSERT_TRUE(WriteFileAtomic(base, image.bytes));
  const Json imported =
      ParseOut(f.Run({"--simulate", "V323", "profile", "import", "V323", "1", base, "--json"}));
  EXPECT_TRUE(imported["writtenToDevice"].boolean);
  EXPECT_EQ((*ReadWholeFile(f.config() + "/simulator/V323.mem"))[3], 0x33);

  const Json reset =
      ParseOut(f.Run({"--simulate", "V323", "profile", "reset", "V323", "1", "--json"}));
  EXPECT_TRUE(reset["writtenToDevice"].boolean);
  EXPECT_NE((*ReadWholeFile(f.config() + "/simulator/V323.mem"))[3], 0x33);
}

TEST_F(CliSimulate, ApplyNeedsAConnectedDevice) {
  const CliResult r = f.Run({"--simulate", "V323", "apply", "Q420"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no Q420 is connected"), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty());
}

TEST_F(CliSimulate, AnotherInstanceHoldingTheLockIsNotFought) {
  ASSERT_EQ(f.Run({"profile", "reset", "Q420", "1"}).status, 0);
  const auto before = Snapshot(f.config());

  // What the tray program does while it runs.
  const std::string folder = f.runtime() + "/velkor";
  std::filesystem::create_directories(folder);
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
  const int fd = ::open((folder + "/instance.lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  ASSERT_EQ(::write(fd, "velkor 4242\n", 12), 12);

  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--simulate", "Q420", "devices"},
           {"profile", "reset", "Q420", "1"},
           {"--simulate", "Q420", "profile", "activate", "Q420", "2"},
           {"--simulate", "Q420", "apply", "Q420"},
           {"lightsync", "set", "--speed", "1"},
           {"language", "set", "de"}}) {
    const CliResult r = f.Run(args);
    EXPECT_EQ(r.status, 1) << args[0];
    EXPECT_NE(r.err.find("another Velkor program"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("velkor, pid 4242"), std::string::npos) << r.err;
  }
  EXPECT_EQ(Changed(before, Snapshot(f.config())), std::vector<std::string>{});
  // Reading needs no lock.
  EXPECT_EQ(f.Run({"profile", "list", "Q420"}).status, 0);
  EXPECT_EQ(f.Run({"models"}).status, 0);

  ::close(fd);
  EXPECT_EQ(f.Run({"profile", "reset", "Q420", "1"}).status, 0);
}

TEST_F(CliSimulate, UnsafeRuntimeFolderIsRefused) {
  const std::string folder = f.runtime() + "/velkor";
  std::filesystem::create_directories(folder);
  std::filesystem::permissions(folder, std::filesystem::perms::all);
  const CliResult r = f.Run({"profile", "reset", "Q420", "1"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("instance lock"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(f.config()));
}

}  // namespace
}  // namespace velkor::test
