// A profile import whose run ends after the profile file is saved and before
// the device has it: the next run that binds the device finishes the write
// and says so, instead of taking the device's older profile back.
#include <gtest/gtest.h>

#include "cli_runner.h"
#include "core/models/model_info.h"
#include "core/util/files.h"
#include "profile_image.h"

namespace velkor::test {
namespace {

TEST(CliPendingWrite, ImportCutShortBeforeTheDeviceHasItIsFinishedByTheNextBinding) {
  CliFixture f;
  const ModelInfo& q420 = *FindModel("Q420");
  const std::string base = f.file("base.Q420");
  ASSERT_EQ(f.Run({"profile", "export", "Q420", "1", base}).status, 0);
  const auto make = [&](const std::u16string& name, std::uint8_t mark) {
    ProfileImage image{q420, *ReadWholeFile(base)};
    image.SetName(name);
    image.Settings()[5] = mark;
    image.Colour()[0] = mark;
    image.Seal();
    const std::string path = f.file(std::string(name.begin(), name.end()) + ".Q420");
    EXPECT_TRUE(WriteFileAtomic(path, image.bytes));
    return path;
  };
  const std::string first = make(u"First", 0x11);
  const std::string second = make(u"Second", 0x22);

  // The device holds the first profile.
  const CliResult imported = f.Run({"--simulate", "Q420", "profile", "import", "Q420", "1", first});
  ASSERT_EQ(imported.status, 0) << imported.err;
  const std::string memory = f.config() + "/simulator/Q420.mem";
  ASSERT_EQ((*ReadWholeFile(memory))[5], 0x11);

  // The second import saves the profile file; the device goes away at the
  // first report of the write.
  f.env()["VELKOR_SIM_FAULTS"] = "unplug-at-report=1";
  const CliResult cut = f.Run({"--simulate", "Q420", "profile", "import", "Q420", "1", second});
  EXPECT_EQ(cut.status, 1);
  EXPECT_NE(cut.err.find("not written to the device"), std::string::npos) << cut.err;
  EXPECT_EQ((*ReadWholeFile(memory))[5], 0x11);

  f.env()["VELKOR_SIM_FAULTS"] = std::nullopt;
  const CliResult devices = f.Run({"--simulate", "Q420", "devices"});
  EXPECT_EQ(devices.status, 0) << devices.err;
  EXPECT_NE(devices.err.find("Q420: the last write to the device had been cut short"),
            std::string::npos)
      << devices.err;

  const std::optional<Json> show = ParseJson(f.Run({"profile", "show", "Q420", "1", "--json"}).out);
  ASSERT_TRUE(show);
  EXPECT_EQ((*show)["name"].text, "Second");
  EXPECT_EQ((*show)["settings"]["hex"].text.substr(10, 2), "22");
  EXPECT_EQ((*show)["colour"]["hex"].text.substr(0, 2), "22");
  // The device holds what the profile file holds, block for block.
  ProfileImage host{q420, *ReadWholeFile(f.config() + "/Default1.Q420")};
  const Bytes device = *ReadWholeFile(memory);
  Bytes blocks(host.Settings().begin(), host.Settings().end());
  blocks.insert(blocks.end(), host.Colour().begin(), host.Colour().end());
  blocks.insert(blocks.end(), host.Functions().begin(), host.Functions().end());
  EXPECT_EQ(device, blocks);

  // Done: a further binding has nothing to finish.
  const CliResult quiet = f.Run({"--simulate", "Q420", "devices"});
  EXPECT_EQ(quiet.status, 0);
  EXPECT_TRUE(quiet.err.empty()) << quiet.err;
}

}  // namespace
}  // namespace velkor::test
