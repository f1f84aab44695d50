// firmware flash against simulated devices, one process per command as a
// script would run them: a whole update per loader kind, and the refusals
// that must leave the device as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "cli_runner.h"
#include "core/firmware/firmware_image_writer.h"
#include "core/models/model_info.h"
#include "core/util/text.h"
#include "sim/firmware_images.h"

namespace velkor::test {
namespace {

// The firmware version `devices` shows for the only simulated device.
std::string ShownVersion(CliFixture& f, const std::string& code,
                         std::vector<std::string> extra = {}) {
  // extra goes after --json, so per-run options such as --firmware-dir can be added. Only the
  // first listed device's version is read.
  std::vector<std::string> args = {"--simulate", code, "devices", "--json"};
  args.insert(args.end(), extra.begin(), extra.end());
  const Json json = ParseOut(f.Run(args));
  return json["devices"][0]["firmware"].text;
}

// One model per loader kind, and the version its flash goes to.
struct KindCase {
  const char* code;
  LoaderKind kind;
  std::uint16_t to;  // the device starts at its model's image version
};

// Lets googletest print a parameter as its model code in test names and failure reports.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.code; }

class CliFlashKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(CliFlashKind, FlashBringsTheDeviceBackWithTheNewVersion) {
  CliFixture f;
  const KindCase& c = GetParam();
  const ModelInfo& model = *FindModel(c.code);
  TempDir images;
  // WriteSimFirmware gives an empty path when it could not write the image, and the flash would
  // then have no file.
  const std::string path = sim::WriteSimFirmware(model, c.to, images.path());
  ASSERT_FALSE(path.empty());

  // --yes is needed because the runner's stdin is not a terminal; without it the command refuses
  // with "add --yes", as the refusal test shows.
  const CliResult r =
      f.Run({"--simulate", c.code, "firmware", "flash", c.code, path, "--yes", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const Json json = ParseOut(r);
  EXPECT_EQ(json["model"].text, c.code);
  EXPECT_EQ(json["file"].text, path);
  EXPECT_EQ(json["kind"].Int(), LoaderKindNumber(c.kind));
  // The device starts at its model's image version. For Q420 that shows as "1.00", and the target
  // 0x0105 shows as "1.05".
  EXPECT_EQ(json["oldVersion"].text, FormatVersion(model.imageVersion));
  EXPECT_EQ(json["imageVersion"].text, FormatVersion(c.to));
  EXPECT_EQ(json["newVersion"].text, FormatVersion(c.to));
  // 230 is the id of the success text, and exactly one attempt was needed.
  EXPECT_EQ(json["resultTextId"].Int(), 230);
  EXPECT_EQ(json["resultText"].text, "Firmware update is successful.");
  EXPECT_EQ(json["attempts"].Int(), 1);
  EXPECT_TRUE(json["success"].boolean);

  // A later run finds the device with the firmware it was given.
  EXPECT_EQ(ShownVersion(f, c.code), FormatVersion(c.to));
}

// Four cases, Kind1 to Kind4, with one model each.
INSTANTIATE_TEST_SUITE_P(EveryLoaderKind, CliFlashKind,
                         ::testing::Values(KindCase{"Q420", LoaderKind::Kind1, 0x0105},
                                           KindCase{"V100", LoaderKind::Kind2, 0x0009},
                                           KindCase{"V430", LoaderKind::Kind3, 0x0012},
                                           KindCase{"V323", LoaderKind::Kind4, 0x0007}));

// The runner's stdout is not a terminal, so progress must not redraw a line with carriage returns
// or escape sequences. Each step and each percentage is its own newline-ended line.
TEST(CliFlash, WithoutATerminalTheProgressComesAsPlainLines) {
  CliFixture f;
  TempDir images;
  const std::string path = sim::WriteSimFirmware(*FindModel("Q420"), 0x0105, images.path());
  const CliResult r = f.Run({"--simulate", "Q420", "firmware", "flash", "Q420", path, "--yes"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find('\r'), std::string::npos);
  EXPECT_EQ(r.out.find('\033'), std::string::npos);
  // The last line reports both versions: 1.00 before and 1.05 after.
  for (const char* line : {"Device initial…\n", "Data written in ...\n",
                           "Data written in ... 50%\n", "Data written in ... 100%\n",
                           "Device reboot…\n", "Q420 now runs firmware 1.05 (was 1.00).\n"}) {
    EXPECT_NE(r.out.find(line), std::string::npos) << line << " in\n" << r.out;
  }
  // In the chosen language.
  const std::string next = sim::WriteSimFirmware(*FindModel("Q420"), 0x0106, images.path());
  const CliResult german =
      f.Run({"--lang", "3", "--simulate", "Q420", "firmware", "flash", "Q420", next, "--yes"});
  EXPECT_EQ(german.status, 0) << german.err;
  EXPECT_NE(german.out.find("Daten werden geschrieben ..."), std::string::npos) << german.out;
}

TEST(CliFlash, RefusalsSendNothingAndLeaveTheDeviceAsItWas) {
  CliFixture f;
  TempDir images;
  const ModelInfo& q420 = *FindModel("Q420");
  // The image itself is right for Q420; only the sum in the file name, one more than ImageSum, is
  // wrong.
  const ImageBuffer image = sim::SimFirmwareImage(q420, 0x0105);
  const std::string wrong_sum = images.file(
      sim::SimFirmwareName(q420, 0x0105, static_cast<std::uint16_t>(ImageSum(image) + 1)));
  WriteText(wrong_sum, sim::SimFirmwareHex(q420, image));
  const std::string good = sim::WriteSimFirmware(q420, 0x0105, images.path());
  const struct {
    std::vector<std::string> args;
    const char* expect;
  } cases[] = {
      {{"firmware", "flash", "Q420", wrong_sum, "--yes"}, "Firmware file error!"},
      {{"firmware", "flash", "Q420", wrong_sum, "--yes"}, "is not the image's sum"},
      {{"firmware", "flash", "V430", good, "--yes"}, "does not follow the V430 pattern"},
      // stdin is not a terminal: nobody could be asked.
      {{"firmware", "flash", "Q420", good}, "add --yes"},
  };
  // Each case runs against a simulated Q420. It must fail with status 1, write nothing to stdout
  // and leave no configuration folder behind.
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--simulate", "Q420"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliResult r = f.Run(args);
    EXPECT_EQ(r.status, 1) << c.expect;
    EXPECT_NE(r.err.find(c.expect), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    // Refused before the devices were started: no device was bound, so
    // nothing can have been sent, and no file was written.
    EXPECT_FALSE(std::filesystem::exists(f.config())) << c.expect;
  }
  // The German heading appears for the same refusal. Afterwards `devices` still sees the starting
  // 1.00, so no refused run changed the device.
  const CliResult german =
      f.Run({"--lang", "3", "--simulate", "Q420", "firmware", "flash", "Q420", wrong_sum, "--yes"});
  EXPECT_NE(german.err.find("Fehler in der Firmware-Datei!"), std::string::npos) << german.err;
  EXPECT_EQ(ShownVersion(f, "Q420"), "1.00");

  // No device of the model.
  const CliResult absent =
      f.Run({"--simulate", "V430", "firmware", "flash", "Q420", good, "--yes"});
  EXPECT_EQ(absent.status, 1);
  EXPECT_NE(absent.err.find("no Q420 is connected"), std::string::npos) << absent.err;
}

// Each case injects a simulator fault through VELKOR_SIM_FAULTS. It then checks the result text
// id, the explanation that follows it on stderr, and whether the device is bound again at the end.
TEST(CliFlash, AFailedTransferGivesItsStatusTextAndWhereTheDeviceIsLeft) {
  const struct {
    const char* code;
    const char* faults;
    int text;
    const char* expect;  // on stderr after the status text
    // When back is false, newVersion must be JSON null.
    bool back;           // the device is bound at the end
  } cases[] = {
      {"V430", "verify-mismatch=5", 227,
       "Data validation failed! The firmware stored on the device", true},
      {"Q420", "never-return", 229,
       "Device restart failed, please manually insert the device! The new firmware was written",
       false},
      {"V323", "silent=100", 223,
       "Device initial failed! Nothing was written; the device runs "
       "firmware 0.06",
       true},
  };
  TempDir images;
  for (const auto& c : cases) {
    // A fresh fixture per case, so the fault setting of one case does not reach the next; only the
    // image folder is shared.
    CliFixture f;
    const ModelInfo& model = *FindModel(c.code);
    const std::string path = sim::WriteSimFirmware(
        model, static_cast<std::uint16_t>(model.imageVersion + 1), images.path());
    f.env()["VELKOR_SIM_FAULTS"] = c.faults;
    const CliResult r =
        f.Run({"--simulate", c.code, "firmware", "flash", c.code, path, "--yes", "--json"});
    EXPECT_EQ(r.status, 1) << c.code;
    EXPECT_NE(r.err.find(c.expect), std::string::npos) << r.err;
    // Even on failure, a JSON result is printed on stdout and must parse.
    const Json json = ParseOut(r);
    EXPECT_FALSE(json["success"].boolean) << c.code;
    EXPECT_EQ(json["resultTextId"].Int(), c.text) << c.code;
    // newVersion is null exactly when back is false: after never-return the device stays away,
    // while the other two faults leave it bound.
    EXPECT_EQ(json["newVersion"].type == Json::Type::Null, !c.back) << c.code;
  }
}

// Each list is malformed in its own way: model or file missing, two files, a file together with
// --builtin, the model Q999, --force, or --firmware-dir with no folder. All must exit with status
// 2, point to --help, and create no configuration.
TEST(CliFlash, BadArgumentsAreUsageErrors) {
  CliFixture f;
  const std::vector<std::string> cases[] = {
      {"firmware", "flash"},
      {"firmware", "flash", "Q420"},
      {"firmware", "flash", "Q420", "a.hex", "b.hex"},
      {"firmware", "flash", "Q420", "a.hex", "--builtin"},
      {"firmware", "flash", "Q999", "a.hex"},
      {"firmware", "flash", "Q420", "a.hex", "--force"},
      {"firmware", "flash", "Q420", "--builtin", "--firmware-dir"},
  };
  for (const auto& args : cases) {
    const CliResult r = f.Run(args);
    // args.back() labels the failing case in the report.
    EXPECT_EQ(r.status, 2) << args.back() << "\n" << r.err;
    EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(f.config()));
}

TEST(CliFlash, BuiltinTakesTheInstalledImageOfTheFirmwareFolder) {
  CliFixture f;
  TempDir firmware;
  // --firmware-dir goes after the command's own arguments and points at an empty temporary folder.
  const std::vector<std::string> dir = {"--firmware-dir", firmware.path()};
  std::vector<std::string> flash = {"--simulate", "V430",      "firmware", "flash",
                                    "V430",       "--builtin", "--yes"};
  flash.insert(flash.end(), dir.begin(), dir.end());

  // With the folder empty, --builtin finds no image. The result is status 1 and a message naming
  // the folder with a trailing slash.
  const CliResult none = f.Run(flash);
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("no built-in firmware is installed for V430 (looked in " +
                          firmware.path() + "/)"),
            std::string::npos)
      << none.err;

  // An installed 0.12 image for V430, one above the 0.11 the device reports, makes devices show an
  // update as pending.
  const std::string installed = sim::WriteSimFirmware(*FindModel("V430"), 0x0012, firmware.path());
  const Json due = ParseOut(
      f.Run({"--simulate", "V430", "devices", "--json", "--firmware-dir", firmware.path()}));
  EXPECT_TRUE(due["devices"][0]["updatePending"].boolean);

  // The same command line now flashes the installed image.
  const CliResult r = f.Run(flash);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("V430 now runs firmware 0.12 (was 0.11)."), std::string::npos) << r.out;
  const Json after = ParseOut(
      f.Run({"--simulate", "V430", "devices", "--json", "--firmware-dir", firmware.path()}));
  EXPECT_EQ(after["devices"][0]["firmware"].text, "0.12");
  // Once the device runs the installed version, nothing is pending.
  EXPECT_FALSE(after["devices"][0]["updatePending"].boolean);
}

}  // namespace
}  // namespace velkor::test
