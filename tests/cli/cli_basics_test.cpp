// The tool as a whole: options, usage errors, the facts commands, the
// configuration folder, the device id file and the language.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_runner.h"
#include "core/models/device_ids.h"
#include "core/models/model_info.h"
#include "core/util/text.h"

namespace velkor::test {
namespace {

// Points at data/devices.ini in the folder that holds velkorctl; the device id test copies and
// edits this file.
std::string ShippedDevicesFile() {
  return (std::filesystem::path(VELKORCTL_PATH).parent_path() / "data" / "devices.ini").string();
}

TEST(CliBasics, VersionAndHelp) {
  CliFixture f;
  const CliResult version = f.RunBare({"--version"});
  EXPECT_EQ(version.status, 0);
  // rfind at position 0 is a prefix test: the version line must begin with "velkorctl ".
  EXPECT_EQ(version.out.rfind("velkorctl ", 0), 0u) << version.out;

  const CliResult help = f.RunBare({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* command : {"models", "devices", "profile import", "apply", "macro import",
                              "firmware flash", "lightsync set", "udev-rules"}) {
    EXPECT_NE(help.out.find(command), std::string::npos) << command;
  }
  const CliResult profile_help = f.RunBare({"profile", "--help"});
  EXPECT_EQ(profile_help.status, 0);
  EXPECT_NE(profile_help.out.find("profile check FILE"), std::string::npos);
  // Help for one group lists only that group's commands, so macro commands must not appear in
  // profile help.
  EXPECT_EQ(profile_help.out.find("macro"), std::string::npos);
}

// Every usage error: status 2, a message, no output, no folder created.
TEST(CliBasics, UsageErrorsExitTwoAndTouchNothing) {
  // Covers a missing command, bad --lang values (7, x, fr, zh), unknown model codes, profile
  // numbers 0 and 6 and "one", missing arguments and bad lightsync values such as brightness 9 or
  // a five-digit colour.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"models", "extra"},
      {"models", "--bogus"},
      {"--lang", "7", "models"},
      {"--lang", "x", "models"},
      {"--lang", "fr", "models"},
      {"--lang", "zh", "models"},
      {"language", "set", "klingon"},
      {"language", "set"},
      {"--simulate", "Q999", "devices"},
      {"--simulate", "", "devices"},
      {"profile"},
      {"profile", "frob"},
      {"profile", "list"},
      {"profile", "list", "Q420", "extra"},
      {"profile", "show", "Q999", "1"},
      {"profile", "show", "Q420", "0"},
      {"profile", "show", "Q420", "6"},
      {"profile", "show", "Q420", "one"},
      {"profile", "import", "Q420", "1"},
      {"profile", "activate", "Q420", "9"},
      {"profile", "reset", "Z1", "1"},
      {"apply"},
      {"macro"},
      {"macro", "show"},
      {"macro", "rename", "a", "b"},
      {"firmware", "check", "Q420"},
      {"firmware", "flash", "Q420"},
      {"firmware", "flash", "Q420", "a.hex", "--force"},
      {"lightsync", "set", "--brightness", "9"},
      {"lightsync", "set", "--speed"},
      {"lightsync", "set", "--color", "12345"},
      {"lightsync", "set", "--effect", "disco"},
      {"lightsync", "set", "--devices", "toaster"},
      {"lightsync", "set", "--mode", "rainbow"},
  };
  for (const auto& args : cases) {
    // A fresh fixture for each case, so the folder check sees only that run.
    CliFixture f;
    const CliResult r = f.Run(args);
    std::string line;
    for (const auto& a : args) line += a + " ";
    EXPECT_EQ(r.status, 2) << line << "\n" << r.err;
    EXPECT_FALSE(r.err.empty()) << line;
    EXPECT_TRUE(r.out.empty()) << line << "\n" << r.out;
    // The folder not existing shows that arguments are checked before anything is written.
    EXPECT_FALSE(std::filesystem::exists(f.config())) << line;
  }
  // A global option that lacks its value.
  CliFixture f;
  // A --config-dir with no value after it is a usage error, even after a valid command.
  EXPECT_EQ(f.RunBare({"models", "--config-dir"}).status, 2);
}

TEST(CliBasics, ModelsInRegistryOrderWithStableKeys) {
  CliFixture f;
  const CliResult r = f.Run({"models", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::optional<Json> json = ParseJson(r.out);
  ASSERT_TRUE(json) << r.out;
  const Json& models = (*json)["models"];
  ASSERT_EQ(models.items.size(), static_cast<std::size_t>(kModelCount));
  // Each entry's index equals its position, and its fields match AllModels at the same position.
  for (std::size_t i = 0; i < models.items.size(); ++i) {
    const Json& m = models[i];
    const ModelInfo& info = AllModels()[i];
    EXPECT_EQ(m["index"].Int(), static_cast<long>(i));
    EXPECT_EQ(m["code"].text, info.code);
    EXPECT_EQ(m["class"].text, info.className);  // the stable key stays for scripts
    EXPECT_EQ(m["displayName"].text, info.displayName);
    EXPECT_EQ(m["buttons"].Int(), info.buttons);
    EXPECT_EQ(m["firmwareKind"].Int(), info.updateKind);
    for (const char* key : {"category", "pages", "transport", "firmwareRange", "profileExtension",
                            "firmwareMask", "firmwareIdentity"}) {
      EXPECT_TRUE(m.Has(key)) << info.code << " " << key;
    }
    // The firmware mask starts with the model's firmware prefix followed by a dash.
    EXPECT_EQ(m["firmwareMask"].text.rfind(std::string(info.firmwarePrefix) + "-", 0), 0u);
  }
  // Spot checks at fixed indices: index 10 (V100) has a null identity, and index 18 uses the
  // extension .V655 with a single page.
  EXPECT_EQ(models[1]["firmwareRange"]["min"].text, "1.00");
  EXPECT_EQ(models[1]["firmwareIdentity"].text, "Velkor K42A FK104");
  EXPECT_EQ(models[10]["firmwareIdentity"].type, Json::Type::Null);  // V100 images carry none
  EXPECT_EQ(models[18]["profileExtension"].text, ".V655");
  EXPECT_EQ(models[15]["transport"].text, "B");
  EXPECT_EQ(models[18]["pages"].items.size(), 1u);

  // People read codes and the names on the boxes, not the program's
  // internal class names.
  const CliResult text = f.Run({"models"});
  EXPECT_EQ(text.status, 0);
  // Text output names models by index, code and display name, separated by two spaces, and never
  // uses internal class names.
  EXPECT_EQ(text.out.find("TClassDevice"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("18  V650  Velkor V650 Wheel\n"), std::string::npos) << text.out;
}

TEST(CliBasics, UdevRulesOpenHidrawAndUsbNodesOfEveryModel) {
  CliFixture f;
  const CliResult r = f.Run({"udev-rules"});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const ModelInfo& m : AllModels()) {
    const UsbIdPair id = BuiltinDeviceIds().Of(m).id;
    // Ids are formatted %04x, four lowercase hex digits, so 0x1420 appears as "1420"; each model
    // needs both a hidraw rule (ATTRS) and a usb rule (ATTR).
    EXPECT_NE(r.out.find(FormatText("SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"%04x\", "
                                    "ATTRS{idProduct}==\"%04x\"",
                                    id.vendorId, id.productId)),
              std::string::npos)
        << m.code;
    EXPECT_NE(r.out.find(FormatText("SUBSYSTEM==\"usb\", ATTR{idVendor}==\"%04x\", "
                                    "ATTR{idProduct}==\"%04x\"",
                                    id.vendorId, id.productId)),
              std::string::npos)
        << m.code;
  }
  const CliResult json = f.Run({"udev-rules", "--json"});
  const std::optional<Json> parsed = ParseJson(json.out);
  ASSERT_TRUE(parsed);
  // The JSON form carries exactly the same rule text under "rules".
  EXPECT_EQ((*parsed)["rules"].text, r.out);
}

TEST(CliBasics, DeviceIdFileIsUsedAndABrokenOneRefused) {
  CliFixture f;
  // A corrected id in the file reaches the rules and the simulator alike.
  std::string ini = ReadText(ShippedDevicesFile());
  ASSERT_FALSE(ini.empty());
  const std::size_t at = ini.find("0x1420");
  ASSERT_NE(at, std::string::npos);
  // Six characters is the length of "0x1420", so only the id's digits change.
  ini.replace(at, 6, "0x1499");
  WriteText(f.file("devices.ini"), ini);
  f.env()["VELKOR_DEVICES_FILE"] = f.file("devices.ini");
  const CliResult rules = f.Run({"udev-rules"});
  EXPECT_EQ(rules.status, 0) << rules.err;
  EXPECT_NE(rules.out.find("\"1499\""), std::string::npos);
  EXPECT_EQ(rules.out.find("\"1420\""), std::string::npos);
  // The simulator reads the same file, so Q420 with the changed id still binds as one device.
  const CliResult bound = f.Run({"--simulate", "Q420", "devices", "--json"});
  EXPECT_EQ(bound.status, 0) << bound.err;
  EXPECT_EQ((*ParseJson(bound.out))["devices"].items.size(), 1u);

  CliFixture g;
  // Both a profile command and a simulated device listing must fail with status 1 on this file,
  // naming the id file and its path, printing nothing and writing no config.
  WriteText(g.file("devices.ini"), "[Vendor]\nVendorId=0x3A1E\nColour=red\n");
  g.env()["VELKOR_DEVICES_FILE"] = g.file("devices.ini");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"profile", "list", "Q420"},
        std::vector<std::string>{"--simulate", "Q420", "devices"}}) {
    const CliResult r = g.Run(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("device id file"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("devices.ini"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
  EXPECT_TRUE(Snapshot(g.config()).empty());
}

// With XDG_CONFIG_HOME set, profiles go under $XDG_CONFIG_HOME/velkor/config; with it unset, they
// go under $HOME/.config/velkor/config.
TEST(CliBasics, ConfigFolderFollowsXdgThenHome) {
  CliFixture f;
  const std::string xdg = f.file("xdg");
  f.env()["XDG_CONFIG_HOME"] = xdg;
  EXPECT_EQ(f.RunBare({"profile", "reset", "Q420", "1"}).status, 0);
  EXPECT_TRUE(std::filesystem::exists(xdg + "/velkor/config/Default1.Q420"));

  f.env()["XDG_CONFIG_HOME"] = std::nullopt;
  f.env()["HOME"] = f.file("home");
  EXPECT_EQ(f.RunBare({"profile", "reset", "V650", "2"}).status, 0);
  // The file is named Default plus the profile number plus the model's profile extension, which
  // for V650 is .V655, not its code.
  EXPECT_TRUE(std::filesystem::exists(f.file("home") + "/.config/velkor/config/Default2.V655"));
}

// English is the default; --lang 3 and an LC_ALL of de_DE both give German, and --lang=0 overrides
// the locale back to English.
TEST(CliBasics, LanguageFromOptionOrLocale) {
  CliFixture f;
  const CliResult english = f.Run({"lightsync", "show"});
  EXPECT_NE(english.out.find("Breathe"), std::string::npos) << english.out;
  const CliResult german = f.Run({"--lang", "3", "lightsync", "show"});
  EXPECT_NE(german.out.find("Atmen"), std::string::npos) << german.out;
  f.env()["LC_ALL"] = "de_DE.UTF-8";
  const CliResult locale = f.Run({"lightsync", "show"});
  EXPECT_NE(locale.out.find("Atmen"), std::string::npos) << locale.out;
  // The option wins over the locale.
  const CliResult chosen = f.Run({"--lang=0", "lightsync", "show"});
  EXPECT_NE(chosen.out.find("Breathe"), std::string::npos) << chosen.out;
}

// Without --simulate the real backend runs, so simulated is false and devices is an empty array
// rather than missing.
TEST(CliBasics, RealBackendWithoutDevicesListsNone) {
  CliFixture f;
  const CliResult r = f.Run({"devices", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::optional<Json> json = ParseJson(r.out);
  ASSERT_TRUE(json) << r.out;
  EXPECT_FALSE((*json)["simulated"].boolean);
  EXPECT_EQ((*json)["devices"].type, Json::Type::Array);
  // The test machine has no Velkor device plugged in.
  EXPECT_TRUE((*json)["devices"].items.empty()) << r.out;
}

}  // namespace
}  // namespace velkor::test
