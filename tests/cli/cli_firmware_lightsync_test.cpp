// firmware check and lightsync show|set.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_runner.h"
#include "core/firmware/firmware_image.h"
#include "core/firmware/firmware_image_writer.h"
#include "core/lighting/light_sync.h"
#include "core/util/files.h"
#include "core/util/text.h"

namespace velkor::test {
namespace {

// A kind 1 image for Q420: the application area filled, the header stamped.
ImageBuffer Q420Image(std::string_view identity, std::uint16_t version) {
  // Each address from 0x8000 to 0xEFFF inclusive (0x7000 bytes) gets one byte computed from the
  // address itself. For example, 0x8000 gives 0x8000*7 + 0x80 = 0x38080, which truncates to 0x80.
  // StampFirmwareHeader then writes the kind 1 header, with the identity and version, into the
  // filled image.
  ImageBuffer image;
  for (std::uint32_t a = 0x8000; a <= 0xEFFF; ++a) {
    const auto b = static_cast<std::uint8_t>(a * 7 + (a >> 8));
    image.Store(a, ByteView(&b, 1));
  }
  // EXPECT rather than ASSERT because the helper returns a value: a failed stamp is reported and
  // the image is still returned.
  EXPECT_TRUE(StampFirmwareHeader(image, LoaderKind::Kind1, identity, version));
  return image;
}

// The name carries nameSum as four upper-case hex digits after the date and version fields.
// `firmware check` compares that field with the image's own sum, so a nameSum other than ImageSum
// makes a file that must be refused.
std::string WriteHex(CliFixture& f, const ImageBuffer& image, std::uint16_t nameSum,
                     const char* prefix = "VelkorRgbKeyboardFK104-K42A") {
  const std::string path = f.file(FormatText("%s-240101-1.05-0105-%04X.hex", prefix, nameSum));
  // Only the range that Q420Image fills is written out as Intel hex.
  WriteText(path, FormatIntelHex(image, 0x8000, 0xEFFF));
  return path;
}

TEST(CliFirmware, CheckGivesVersionAndSumOrTheReason) {
  CliFixture f;
  const ImageBuffer image = Q420Image("Velkor K42A FK104", 0x0105);
  // The sum is taken from the stamped image, so the name of good matches its contents.
  const std::uint16_t sum = ImageSum(image);
  const std::string good = WriteHex(f, image, sum);

  // Version 0x0105 shows as "1.05", and the sum as the same four hex digits the file name carries.
  const Json ok = ParseOut(f.Run({"firmware", "check", "Q420", good, "--json"}));
  EXPECT_EQ(ok["version"].text, "1.05");
  EXPECT_EQ(ok["sum"].text, FormatText("%04X", sum));
  EXPECT_EQ(ok["kind"].Int(), LoaderKindNumber(LoaderKind::Kind1));
  EXPECT_TRUE(ok["supportedVersion"].boolean);

  CliFixture g;
  // sum + 1 wraps to 0x0000 when sum is 0xFFFF, so the name differs from the image's sum in every
  // case.
  const std::string wrong_sum = WriteHex(g, image, static_cast<std::uint16_t>(sum + 1));
  // This image has the same version and a name matching its own sum; only the header identity
  // differs from Q420's, so the refusal is about the model.
  const std::string other_identity = WriteHex(g, Q420Image("Velkor K64A FK108", 0x0105),
                                              ImageSum(Q420Image("Velkor K64A FK108", 0x0105)));
  const std::string broken = g.file("VelkorRgbKeyboardFK104-K42A-240101-1.05-0105-0000.hex");
  WriteText(broken, ":020000000102FB\n:0200000001\n");
  const struct {
    std::vector<std::string> args;
    const char* expect;
  } cases[] = {
      {{"firmware", "check", "Q420", wrong_sum}, "is not the image's sum"},
      {{"firmware", "check", "Q640", good}, "does not follow the Q640 pattern"},
      {{"firmware", "check", "Q420", other_identity}, "not for this model"},
      {{"firmware", "check", "Q420", broken}, "at line 2"},
      {{"firmware", "check", "Q420", g.file("missing-0105-0000.hex")}, "did not load"},
  };
  // Every refusal exits with status 1, prints the common heading and its own reason on stderr, and
  // prints nothing on stdout. c.args[3] is the file, printed to tell failing cases apart.
  for (const auto& c : cases) {
    const CliResult r = g.Run(c.args);
    EXPECT_EQ(r.status, 1) << c.args[3];
    EXPECT_NE(r.err.find("Firmware file error!"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.expect), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
  // The refusal in the chosen language.
  const CliResult german = g.Run({"--lang", "3", "firmware", "check", "Q420", wrong_sum});
  EXPECT_NE(german.err.find("Fehler in der Firmware-Datei!"), std::string::npos) << german.err;
}

TEST(CliLightSync, ShowDefaultsThenSetStoresAndApplies) {
  CliFixture f;
  // Before any set, show reports the built-in values with source "defaults". As the check below
  // shows, it does not create the configuration folder.
  const Json defaults = ParseOut(f.Run({"lightsync", "show", "--json"}));
  EXPECT_EQ(defaults["source"].text, "defaults");
  EXPECT_EQ(defaults["effectName"].text, "breathe");
  EXPECT_EQ(defaults["color"].text, "0000FF");
  EXPECT_EQ(defaults["userColors"][0].text, "FF0000");
  EXPECT_EQ(defaults["userColors"].items.size(), 9u);
  EXPECT_FALSE(std::filesystem::exists(f.config()));

  // light-trails is stored as effect 3, cycle as RgbMode 1, and the keyboard alone as DeviceMask
  // 1.
  const Json set =
      ParseOut(f.Run({"--simulate", "Q420,V323,Q422", "lightsync", "set", "--effect",
                      "light-trails", "--color", "FF8000", "--brightness", "2", "--speed=1",
                      "--mode", "cycle", "--devices", "keyboard", "--json"}));
  EXPECT_EQ(set["effect"].Int(), 3);
  // Q422 has no lighting; the mouse is not in the mask.
  const Json& devices = set["devices"];
  ASSERT_EQ(devices.items.size(), 2u);
  EXPECT_EQ(devices[0]["model"].text, "Q420");
  EXPECT_TRUE(devices[0]["synchronised"].boolean);
  EXPECT_EQ(devices[1]["model"].text, "V323");
  EXPECT_FALSE(devices[1]["synchronised"].boolean);

  // set keeps its values in lightSyncData.bin. DecodeFile gives no value for bytes it cannot read,
  // hence the ASSERT before the fields are used.
  const std::optional<Bytes> file = ReadWholeFile(f.config() + "/lightSyncData.bin");
  ASSERT_TRUE(file);
  const std::optional<LightSyncRecord> stored = LightSyncRecord::DecodeFile(*file);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->Effect, 3);
  EXPECT_EQ(stored->Color, 0x0080FFu);  // 0x00BBGGRR
  EXPECT_EQ(stored->Brightness, 2);
  EXPECT_EQ(stored->Speed, 1);
  EXPECT_EQ(stored->RgbMode, 1);
  EXPECT_EQ(stored->DeviceMask, 1u);

  // The color FF8000 was stored as 0x0080FF, with red FF in the low byte and green 80 in the
  // middle, and show turns it back into FF8000.
  const Json shown = ParseOut(f.Run({"lightsync", "show", "--json"}));
  EXPECT_EQ(shown["source"].text, "file");
  EXPECT_EQ(shown["color"].text, "FF8000");
  EXPECT_EQ(shown["mode"].text, "cycle");

  // Options not given keep their stored values.
  ASSERT_EQ(f.Run({"lightsync", "set", "--devices", "0x3"}).status, 0);
  // --devices 0x3 is read as the number 3. Color and mode were not given on that run and come back
  // as stored.
  const Json kept = ParseOut(f.Run({"lightsync", "show", "--json"}));
  EXPECT_EQ(kept["color"].text, "FF8000");
  EXPECT_EQ(kept["deviceMask"].Int(), 3);
}

}  // namespace
}  // namespace velkor::test
