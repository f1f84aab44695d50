// Profile commands on the configuration folder, without a device.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_runner.h"
#include "core/models/model_info.h"
#include "core/util/files.h"
#include "profile_image.h"

namespace velkor::test {
namespace {

class CliProfile : public ::testing::Test {
 protected:
  // Profile `n` of `code` as the tool exports it.
  ProfileImage Exported(const char* code, int n) {
    const std::string path = f.file(std::string("export-") + code + std::to_string(n));
    const CliResult r = f.Run({"profile", "export", code, std::to_string(n), path});
    EXPECT_EQ(r.status, 0) << r.err;
    return {*FindModel(code), *ReadWholeFile(path)};
  }
  std::string Write(const std::string& name, ByteView bytes) {
    const std::string path = f.file(name);
    EXPECT_TRUE(WriteFileAtomic(path, bytes));
    return path;
  }

  CliFixture f;
};

TEST_F(CliProfile, ReadingCommandsShowDefaultsAndWriteNothing) {
  const CliResult list = f.Run({"profile", "list", "q420", "--json"});
  ASSERT_EQ(list.status, 0) << list.err;
  const Json json = ParseOut(list);
  EXPECT_EQ(json["model"].text, "Q420");
  EXPECT_EQ(json["activeProfile"].Int(), 1);
  ASSERT_EQ(json["profiles"].items.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(json["profiles"][i]["name"].text, "PROFILE" + std::to_string(i + 1));
    EXPECT_EQ(json["profiles"][i]["source"].text, "defaults");
  }
  const CliResult show = f.Run({"profile", "show", "V650", "3"});
  EXPECT_EQ(show.status, 0) << show.err;
  EXPECT_NE(show.out.find("PROFILE3"), std::string::npos);
  EXPECT_NE(show.out.find("Settings block (69 bytes)"), std::string::npos) << show.out;
  EXPECT_FALSE(std::filesystem::exists(f.config()));
}

TEST_F(CliProfile, ImportShowsUpEverywhereAndExportGivesTheSameBytes) {
  ProfileImage image = Exported("Q420", 2);
  image.SetName(u"Quote\" back\\ \x01 \U0001F600");
  image.Settings()[5] = 0x5A;
  image.SetFunction(0, MakeHotKeyRecord(true, false, false, false, 0x0004));
  image.Seal();
  const std::string path = Write("import.Q420", image.bytes);

  const CliResult imported = f.Run({"profile", "import", "Q420", "2", path, "--json"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  const Json report = ParseOut(imported);
  EXPECT_FALSE(report["deviceConnected"].boolean);
  EXPECT_FALSE(report["writtenToDevice"].boolean);

  const Json show = ParseOut(f.Run({"profile", "show", "Q420", "2", "--json"}));
  EXPECT_EQ(show["source"].text, "file");
  EXPECT_EQ(show["name"].text, "Quote\" back\\ \x01 \xF0\x9F\x98\x80");
  EXPECT_TRUE(show["checksums"]["profile"].boolean);
  EXPECT_TRUE(show["checksums"]["blocks"].boolean);
  EXPECT_EQ(show["settings"]["hex"].text.substr(10, 2), "5A");
  EXPECT_EQ(show["buttons"][0]["kindName"].text, "hot key");
  const FunctionRecord hot_key = MakeHotKeyRecord(true, false, false, false, 0x0004);
  EXPECT_EQ(show["buttons"][0]["actions"].items.size(), hot_key.validActions());
  EXPECT_EQ(show["buttons"].items.size(), 4u);

  const std::string out = f.file("again.Q420");
  ASSERT_EQ(f.Run({"profile", "export", "Q420", "2", out}).status, 0);
  EXPECT_EQ(*ReadWholeFile(out), image.bytes);

  const CliResult check = f.Run({"profile", "check", out, "--json"});
  EXPECT_EQ(check.status, 0);
  EXPECT_EQ(ParseOut(check)["model"].text, "Q420");
}

TEST_F(CliProfile, RefusedImportsChangeNothing) {
  // Some state first, so "nothing changed" means something.
  ASSERT_EQ(f.Run({"profile", "reset", "Q420", "1"}).status, 0);
  ASSERT_EQ(f.Run({"profile", "activate", "Q420", "3"}).status, 0);
  ProfileImage good = Exported("Q420", 1);
  ProfileImage other = Exported("Q640", 1);

  Bytes short_file(good.bytes.begin(), good.bytes.end() - 1);
  Bytes bad_sum = good.bytes;
  bad_sum[100] ^= 0x01;
  struct Case {
    std::string path;
    const char* expect;
  };
  std::filesystem::create_directory(f.file("folder"));
  const Case cases[] = {
      {Write("short.Q420", short_file), "13565 bytes, a Q420 profile has 13566"},
      {Write("badsum.Q420", bad_sum), "checksum is wrong"},
      {Write("other.Q640", other.bytes), "is a Q640 profile, not a Q420 profile"},
      {Write("empty.Q420", {}), "0 bytes"},
      {f.file("missing.Q420"), "cannot read"},
      {f.file("folder"), "is a folder"},
  };
  const auto before = Snapshot(f.config());
  for (const Case& c : cases) {
    for (const char* n : {"1", "3"}) {
      const CliResult r = f.Run({"profile", "import", "Q420", n, c.path});
      EXPECT_EQ(r.status, 1) << c.path;
      EXPECT_NE(r.err.find(c.expect), std::string::npos) << r.err;
      EXPECT_TRUE(r.out.empty());
    }
    EXPECT_EQ(Changed(before, Snapshot(f.config())), std::vector<std::string>{}) << c.path;
  }
}

TEST_F(CliProfile, DamagedFileIsShownAsDefaultsButNeverExportedOrReplaced) {
  std::filesystem::create_directories(f.config());
  const std::string damaged = f.config() + "/Default3.Q420";
  WriteText(damaged, "not a profile");
  const Json list = ParseOut(f.Run({"profile", "list", "Q420", "--json"}));
  EXPECT_EQ(list["profiles"][2]["source"].text, "damaged");
  EXPECT_EQ(list["profiles"][2]["name"].text, "PROFILE3");

  const std::string out = f.file("out.Q420");
  const CliResult r = f.Run({"profile", "export", "Q420", "3", out});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("damaged"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_EQ(ReadText(damaged), "not a profile");
}

TEST_F(CliProfile, ExportFailuresLeaveNoFile) {
  const std::string target = f.file("no/such/folder/p.Q420");
  const CliResult r = f.Run({"profile", "export", "Q420", "1", target});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot write"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(f.file("no")));

  // An existing export is replaced whole.
  const std::string existing = f.file("old.Q420");
  WriteText(existing, "old contents");
  ASSERT_EQ(f.Run({"profile", "export", "Q420", "1", existing}).status, 0);
  EXPECT_EQ(ReadWholeFile(existing)->size(), LayoutOf(*FindModel("Q420")).size);
  for (const auto& entry : std::filesystem::directory_iterator(f.file(""))) {
    EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();
  }
}

TEST_F(CliProfile, CheckTellsModelsOfTheSameSizeApart) {
  for (const char* code : {"Q422", "Q641", "Q751", "V650"}) {
    const ProfileImage image = Exported(code, 4);
    const CliResult r = f.Run({"profile", "check", Write(code, image.bytes)});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(std::string(" ") + code + " profile \"PROFILE4\""), std::string::npos)
        << r.out;
  }
  Bytes broken = Exported("Q641", 1).bytes;
  broken[0] ^= 0xFF;
  const CliResult r = f.Run({"profile", "check", Write("broken", broken)});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Q422, Q641, Q751"), std::string::npos) << r.err;
  const CliResult nothing = f.Run({"profile", "check", Write("tiny", Bytes(10, 0))});
  EXPECT_EQ(nothing.status, 1);
  EXPECT_NE(nothing.err.find("no model's profile has that size"), std::string::npos);
}

TEST_F(CliProfile, ResetAndActivateWithoutDevice) {
  ProfileImage image = Exported("V323", 5);
  image.SetName(u"Custom");
  image.Seal();
  ASSERT_EQ(f.Run({"profile", "import", "V323", "5", Write("c.V323", image.bytes)}).status, 0);
  ASSERT_EQ(f.Run({"profile", "activate", "V323", "5"}).status, 0);
  Json list = ParseOut(f.Run({"profile", "list", "V323", "--json"}));
  EXPECT_EQ(list["activeProfile"].Int(), 5);
  EXPECT_EQ(list["profiles"][4]["name"].text, "Custom");
  EXPECT_TRUE(list["profiles"][4]["active"].boolean);

  const CliResult reset = f.Run({"profile", "reset", "V323", "5"});
  EXPECT_EQ(reset.status, 0) << reset.err;
  list = ParseOut(f.Run({"profile", "list", "V323", "--json"}));
  EXPECT_EQ(list["profiles"][4]["name"].text, "PROFILE5");
  EXPECT_EQ(list["profiles"][4]["source"].text, "file");
}

TEST_F(CliProfile, FileNamesThatAreNotUtf8StillGiveValidJson) {
  const std::string path = f.file("bad\xff\xfe name\n\x7f\x01\xE2\x82.Q420");
  const CliResult r = f.Run({"profile", "export", "Q420", "1", path, "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const Json json = ParseOut(r);
  EXPECT_NE(json["file"].text.find("\xEF\xBF\xBD"), std::string::npos);
  EXPECT_NE(json["file"].text.find("name\n"), std::string::npos);
  // As scripts have always seen it: one U+FFFD per byte that is not UTF-8
  // (a cut sequence too), control characters and DEL escaped.
  EXPECT_NE(r.out.find("\"file\": \"" + f.file("") +
                       "bad\xEF\xBF\xBD\xEF\xBF\xBD name\\n\\u007f\\u0001"
                       "\xEF\xBF\xBD\xEF\xBF\xBD.Q420\",\n"),
            std::string::npos)
      << r.out;
  EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace velkor::test
