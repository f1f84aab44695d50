// A flash that fails, seen through the tool over several runs as a user
// sees it: the simulated device keeps what the failure left (its flash,
// running or waiting in its loader) from one run to the next, and the same
// flash run again finishes the update wherever the program can reach the
// device. And the fault words of VELKOR_SIM_FAULTS that make those failures.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_runner.h"
#include "core/models/model_info.h"
#include "core/util/text.h"
#include "sim/firmware_images.h"

namespace velkor::test {
namespace {

// Where the next run finds the device.
enum class Left {
  OldFirmware,  // still running what it ran: the failure left it attached
  Loader,       // waiting in its loader, bound with version 0
  Unbound,      // waiting in a loader no model binds (kinds 1 and 2)
};

struct FailedCase {
  const char* code;
  const char* faults;
  Left left;
};

void PrintTo(const FailedCase& c, std::ostream* os) { *os << c.code << " " << c.faults; }

class CliFailedFlash : public ::testing::TestWithParam<FailedCase> {};

TEST_P(CliFailedFlash, TheNextRunFindsTheDeviceWhereTheFailureLeftIt) {
  const FailedCase& c = GetParam();
  const ModelInfo& model = *FindModel(c.code);
  const std::uint16_t from = model.imageVersion;
  const auto to = static_cast<std::uint16_t>(from + 1);
  CliFixture f;
  TempDir images;
  const std::string path = sim::WriteSimFirmware(model, to, images.path());
  const std::vector<std::string> flash = {"--simulate", c.code, "firmware", "flash",
                                          c.code,       path,   "--yes",    "--json"};
  const std::vector<std::string> devices = {"--simulate", c.code, "devices", "--json"};

  f.env()["VELKOR_SIM_FAULTS"] = c.faults;
  const CliResult failed = f.Run(flash);
  ASSERT_EQ(failed.status, 1) << failed.err;
  EXPECT_FALSE(ParseOut(failed)["success"].boolean);
  EXPECT_TRUE(std::filesystem::exists(f.config() + "/simulator/" + c.code + ".flash"));
  f.env()["VELKOR_SIM_FAULTS"] = std::nullopt;
  // What the tool says matches where the device is.
  if (c.left != Left::OldFirmware) {
    const char* said = c.left == Left::Loader ? "will wait in its loader"
                                              : "the program cannot find the device again";
    EXPECT_NE(failed.err.find(said), std::string::npos) << failed.err;
  }

  const Json after = ParseOut(f.Run(devices));
  if (c.left == Left::Unbound) {
    EXPECT_TRUE(after["devices"].items.empty());
    const CliResult again = f.Run(flash);
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find(std::string("no ") + c.code + " is connected"), std::string::npos)
        << again.err;
    return;
  }
  ASSERT_EQ(after["devices"].items.size(), 1u) << after["devices"].items.size();
  const Json& shown = after["devices"][0];
  EXPECT_EQ(shown["model"].text, c.code);
  if (c.left == Left::Loader) {
    EXPECT_EQ(shown["firmwareVersion"].Int(), 0);
    EXPECT_FALSE(shown["enabled"].boolean);
  } else {
    EXPECT_EQ(shown["firmware"].text, FormatVersion(from));
    EXPECT_TRUE(shown["enabled"].boolean);
  }

  // The same flash again, without faults, finishes the update.
  const CliResult again = f.Run(flash);
  ASSERT_EQ(again.status, 0) << again.err;
  const Json done = ParseOut(again);
  EXPECT_TRUE(done["success"].boolean);
  EXPECT_EQ(done["oldVersion"].text, c.left == Left::Loader ? "0.00" : FormatVersion(from));
  EXPECT_EQ(done["newVersion"].text, FormatVersion(to));
  const Json later = ParseOut(f.Run(devices));
  ASSERT_EQ(later["devices"].items.size(), 1u);
  EXPECT_EQ(later["devices"][0]["firmware"].text, FormatVersion(to));
  EXPECT_TRUE(later["devices"][0]["enabled"].boolean);
}

INSTANTIATE_TEST_SUITE_P(EveryLoaderKind, CliFailedFlash,
                         ::testing::Values(
                             // Verification failed: no restart, the old firmware goes on running
                             // over an erased flash until the device restarts.
                             // (Kind 1 reads back during its calibration too.)
                             FailedCase{"Q420", "verify-mismatch=5000", Left::OldFirmware},
                             FailedCase{"V430", "verify-mismatch=5", Left::OldFirmware},
                             // Pulled mid-write and plugged in again: what the flash holds now.
                             FailedCase{"Q420", "unplug-at-write=20", Left::Unbound},
                             FailedCase{"V100", "unplug-at-write=1", Left::Unbound},
                             FailedCase{"V430", "unplug-at-write=20", Left::Loader},
                             FailedCase{"V323", "unplug-at-write=20", Left::Loader}));

TEST(CliSimFaults, PositionedFaultsAndUnknownWords) {
  const ModelInfo& v430 = *FindModel("V430");
  TempDir images;
  const std::string path = sim::WriteSimFirmware(v430, 0x0012, images.path());
  const struct {
    const char* faults;
    int status;
    int attempts;       // when it ran
    const char* error;  // on stderr when it did not
  } cases[] = {
      // Requests: initialise, erase, then the writes: the first write's
      // answer is lost, so the first attempt fails and the second succeeds.
      {"silent-at=3", 0, 2, nullptr},
      // The tenth read-back of the first attempt differs.
      {"verify-mismatch-at=10", 0, 2, nullptr},
      {" silent-at = 3 , never-return=0 ", 0, 2, nullptr},
      {"silent,bogus", 1, 0, "VELKOR_SIM_FAULTS: unknown fault \"bogus\" (known: silent,"},
      {"verify-mismatch-at=x", 1, 0, "\"verify-mismatch-at=x\" needs a count"},
      {"unplug-at-write=-1", 1, 0, "needs a count"},
  };
  for (const auto& c : cases) {
    CliFixture f;
    f.env()["VELKOR_SIM_FAULTS"] = c.faults;
    const CliResult r =
        f.Run({"--simulate", "V430", "firmware", "flash", "V430", path, "--yes", "--json"});
    EXPECT_EQ(r.status, c.status) << c.faults << "\n" << r.err;
    if (c.status == 0) {
      const Json json = ParseOut(r);
      EXPECT_TRUE(json["success"].boolean) << c.faults;
      EXPECT_EQ(json["attempts"].Int(), c.attempts) << c.faults;
    } else {
      EXPECT_NE(r.err.find(c.error), std::string::npos) << c.faults << "\n" << r.err;
      EXPECT_TRUE(r.out.empty()) << r.out;
    }
  }
}

}  // namespace
}  // namespace velkor::test
