// macro list|show|export|import|delete over "macro.nox".
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_runner.h"
#include "core/macro/macro_files.h"
#include "core/macro/macro_record.h"
#include "core/util/files.h"

namespace velkor::test {
namespace {

AssignmentRecord JumpMacro() {
  AssignmentRecord record = NewMacroRecord();
  SetMacroName(record, u"Jump");
  record.Function.ActionCount = 3;
  record.Function.Actions[0] = 0x002C;  // press space
  record.Function.Actions[1] = 0xC000 | 25;
  record.Function.Actions[2] = 0x402C;  // release space
  return record;
}

class CliMacro : public ::testing::Test {
 protected:
  std::string WriteMacro(const std::string& name, const Bytes& bytes) {
    const std::string path = f.file(name);
    EXPECT_TRUE(WriteFileAtomic(path, bytes));
    return path;
  }
  CliFixture f;
};

TEST_F(CliMacro, ImportListShowExportDelete) {
  EXPECT_EQ(ParseOut(f.Run({"macro", "list", "--json"}))["macros"].items.size(), 0u);
  EXPECT_FALSE(std::filesystem::exists(f.config()));

  const std::string file = WriteMacro("jump.macro", EncodeMacroExport(JumpMacro()));
  const Json first = ParseOut(f.Run({"macro", "import", file, "--json"}));
  EXPECT_EQ(first["name"].text, "Jump");
  // The same file again gets a name of its own.
  const Json second = ParseOut(f.Run({"macro", "import", file, "--json"}));
  EXPECT_EQ(second["name"].text, "Jump#1");

  const Json list = ParseOut(f.Run({"macro", "list", "--json"}));
  ASSERT_EQ(list["macros"].items.size(), 2u);
  EXPECT_EQ(list["macros"][0]["name"].text, "Jump");
  EXPECT_EQ(list["macros"][0]["actions"].Int(), 3);

  const CliResult show = f.Run({"macro", "show", "Jump"});
  EXPECT_EQ(show.status, 0);
  EXPECT_NE(show.out.find("press key 0x2C"), std::string::npos) << show.out;
  EXPECT_NE(show.out.find("delay 25 ms"), std::string::npos);
  const Json shown = ParseOut(f.Run({"macro", "show", "Jump", "--json"}));
  EXPECT_EQ(shown["actions"][2]["word"].text, "402C");

  const std::string out = f.file("out.macro");
  ASSERT_EQ(f.Run({"macro", "export", "Jump#1", out}).status, 0);
  const std::optional<AssignmentRecord> exported = DecodeMacroExport(*ReadWholeFile(out));
  ASSERT_TRUE(exported);
  EXPECT_EQ(Utf8FromUtf16(MacroName(*exported)), "Jump#1");
  EXPECT_TRUE(SameActions(exported->Function, JumpMacro().Function));

  ASSERT_EQ(f.Run({"macro", "delete", "Jump"}).status, 0);
  const Json after = ParseOut(f.Run({"macro", "list", "--json"}));
  ASSERT_EQ(after["macros"].items.size(), 1u);
  EXPECT_EQ(after["macros"][0]["name"].text, "Jump#1");
  const std::optional<Bytes> store = ReadWholeFile(f.config() + "/macro.nox");
  ASSERT_TRUE(store);
  EXPECT_EQ(store->size(), macro_files::kStoreFileSize);
}

TEST_F(CliMacro, RefusalsChangeNothing) {
  // No store yet: a refused command must not create one.
  Bytes bad = EncodeMacroExport(JumpMacro());
  bad[7] ^= 0x10;
  const struct {
    std::vector<std::string> args;
    const char* expect;
  } cases[] = {
      {{"macro", "import", WriteMacro("bad.macro", bad)}, "not a macro file"},
      {{"macro", "import", WriteMacro("short.macro", Bytes(301, 0))}, "not a macro file"},
      {{"macro", "import", f.file("missing.macro")}, "cannot read"},
      {{"macro", "delete", "Nope"}, "no macro named \"Nope\""},
      {{"macro", "show", "Nope"}, "no macro named"},
      {{"macro", "export", "Nope", f.file("x.macro")}, "no macro named"},
  };
  for (const auto& c : cases) {
    const CliResult r = f.Run(c.args);
    EXPECT_EQ(r.status, 1) << c.args[1];
    EXPECT_NE(r.err.find(c.expect), std::string::npos) << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(f.config()));
  EXPECT_FALSE(std::filesystem::exists(f.file("x.macro")));

  // With a store: a refused change leaves it as it was.
  ASSERT_EQ(
      f.Run({"macro", "import", WriteMacro("ok.macro", EncodeMacroExport(JumpMacro()))}).status, 0);
  const auto before = Snapshot(f.config());
  for (const auto& c : cases) f.Run(c.args);
  EXPECT_EQ(Changed(before, Snapshot(f.config())), std::vector<std::string>{});

  // A damaged store is reported, not replaced, by reading commands.
  WriteText(f.config() + "/macro.nox", "damaged");
  const CliResult r = f.Run({"macro", "list"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("damaged"), std::string::npos);
  EXPECT_EQ(ReadText(f.config() + "/macro.nox"), "damaged");
}

// A damaged store: reading commands report it, but a command that changes
// the configuration keeps it aside as the program does when it loads the
// store, says so, and goes on with an empty store, so that macros can be
// used again.
TEST_F(CliMacro, ChangingCommandsKeepADamagedStoreAsideAndGoOn) {
  const std::string file = WriteMacro("jump.macro", EncodeMacroExport(JumpMacro()));
  const struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"macro", "import", file}, 0},
      {{"macro", "delete", "Jump"}, 1},  // the new store has no such macro
      {{"--simulate", "Q420", "devices"}, 0},
  };
  const std::string store = f.config() + "/macro.nox";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    std::filesystem::create_directories(f.config());
    std::filesystem::remove(store + ".bad");
    WriteText(store, "damaged");
    const CliResult r = f.Run(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find("kept as " + store + ".bad"), std::string::npos) << r.err;
    EXPECT_EQ(ReadText(store + ".bad"), "damaged");
    EXPECT_EQ(ReadWholeFile(store).value_or(Bytes{}).size(), macro_files::kStoreFileSize);
  }
  // The macro imported into the new store is there to use.
  WriteText(store, "damaged");
  ASSERT_EQ(f.Run({"macro", "import", file}).status, 0);
  const Json list = ParseOut(f.Run({"macro", "list", "--json"}));
  ASSERT_EQ(list["macros"].items.size(), 1u);
  EXPECT_EQ(list["macros"][0]["name"].text, "Jump");
}

}  // namespace
}  // namespace velkor::test
