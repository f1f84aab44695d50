// `profile show` reading a profile's settings for people and for scripts.
// The expectations are the factory values of the model tables in
// docs/models.md, written out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "cli_runner.h"
#include "core/models/model_info.h"
#include "core/util/files.h"
#include "profile_image.h"

namespace velkor::test {
namespace {

// This is Render's text for a path that Find does not resolve. In the expectations it means the
// model has no such setting.
constexpr const char* kNone = "<none>";

// The member at a dotted path ("dpiLevels.5.dpi"); nullptr when missing.
const Json* Find(const Json& root, const std::string& path) {
  const Json* at = &root;
  std::size_t from = 0;
  // from exceeds path.size() only after the last part has been taken, which ends the walk.
  while (at && from <= path.size()) {
    // When there is no further dot, the part runs to the end of the path.
    const std::size_t dot = std::min(path.find('.', from), path.size());
    const std::string part = path.substr(from, dot - from);
    if (at->type == Json::Type::Array) {
      const std::size_t i = std::stoul(part);
      at = i < at->items.size() ? &at->items[i] : nullptr;
    } else {
      // Has is checked before indexing, so a missing key yields nullptr.
      at = at->Has(part) ? &(*at)[part] : nullptr;
    }
    // Moves past the dot to the start of the next part.
    from = dot + 1;
  }
  return at;
}

// A value as text: strings as they are, numbers as integers.
std::string Render(const Json* value) {
  if (!value) return kNone;
  switch (value->type) {
    case Json::Type::String:
      return value->text;
    case Json::Type::Number:
      return std::to_string(value->Int());
    case Json::Type::Bool:
      return value->boolean ? "true" : "false";
    default:
      return "<object>";
  }
}

using Expectations = std::vector<std::pair<const char*, const char*>>;

// One model's expected settings, compared through Render, and a line its text form must contain.
struct Case {
  const char* model;
  Expectations settings;  // path in "settings", value; kNone: the model has no such setting
  const char* line;       // a line of the text form
};

// A new profile of every family shows its factory values by name.
TEST(CliProfileSettings, DefaultProfilesShowTheFactoryValues) {
  // JSON indexes from 0 while the text counts from 1. Q420's slots.1 with colourIndex 4 is "Slot
  // 2: Customize, colour 5". V100's dpiLevel 1 is "Current DPI level: 2 (1600 DPI)", matching
  // dpiLevels.1.dpi. V323's dpiLevels.5, disabled at 10000, is "Level 6".
  const Case cases[] = {
      {"Q420",
       {{"gameMode", "false"},
        {"gameOptions.blockAltTab", "false"},
        {"gameOptions.swapWasdArrows", "false"},
        {"gameOptions.blockWin", kNone},  // always blocked on lit boards, not an option
        {"rollover", "all keys"},
        {"brightness", "4"},
        {"lightingOn", "true"},
        {"currentSlot", "3"},
        {"slots.0.effect", "Light trails"},
        {"slots.0.colour", "#0000FF"},
        {"slots.0.speed", "3"},
        {"slots.1.effect", "Customize"},
        {"slots.1.colourIndex", "4"},
        {"slots.1.colour", "#00FF00"},
        {"slots.2.effect", "All light"},
        {"slots.2.speed", kNone},
        {"slots.3.effect", "Wave"},
        {"slots.3.effectCode", "5"},
        {"slots.3.colourIndex", kNone},
        {"slots.3.speed", "3"},
        {"repeatDelay", "0.50 seconds"},
        {"repeatSpeed", "30.00 repeats per second"}},
       "    Slot 2: Customize, colour 5 (#00FF00)\n"},
      {"Q421",
       {{"brightness", "4"},
        {"currentSlot", "3"},
        {"slots.0.effect", "Light trails"},
        {"slots.0.colourIndex", kNone},
        {"slots.1.effect", "Customize"},
        {"slots.2.effect", "All light"},
        {"slots.3.effect", "Wave"},
        {"slots.3.effectCode", "4"},
        {"slots.3.speed", "3"}},
       "    Slot 4: Wave, speed 3\n"},
      {"Q422",
       {{"gameOptions.blockWin", "true"},
        {"gameOptions.swapLWinAlt", "false"},
        {"gameOptions.swapProgrammableKeys", "false"},
        {"rollover", "all keys"},
        {"brightness", kNone},
        {"slots", kNone},
        {"repeatDelay", "0.50 seconds"}},
       "Windows key blocked\n"},
      {"V100",
       {{"reportRate", "1000"},
        {"dpiLevel", "1"},
        {"dpiLevels.0.dpi", "800"},
        {"dpiLevels.1.dpi", "1600"},
        {"dpiLevels.2.dpi", "3200"},
        {"dpiLevels.2.enabled", "true"},
        {"dpiLevels.0.colour", kNone},
        {"dpiLevels.3", kNone},
        {"effect", "Colorful cycle"},
        {"effectSpeed", "3"},
        {"brightness", "3"},
        {"colour", "#FF0000"},
        {"angleSnapping", kNone},
        {"liftOff", kNone},
        {"pointerSpeed", "10"},
        {"acceleration", "false"},
        {"doubleClickMs", "550"},
        {"basicColour.index", "0"},
        {"basicColour.colour", "#FF0000"}},
       "  Current DPI level: 2 (1600 DPI)\n"},
      {"V323",
       {{"reportRate", "1000"},
        {"dpiLevels.0.dpi", "800"},
        {"dpiLevels.1.dpi", "1600"},
        {"dpiLevels.2.dpi", "3000"},
        {"dpiLevels.3.dpi", "4000"},
        {"dpiLevels.4.dpi", "5000"},
        {"dpiLevels.4.enabled", "true"},
        {"dpiLevels.5.dpi", "10000"},
        {"dpiLevels.5.enabled", "false"},
        {"dpiLevels.1.colour", "#0000FF"},
        {"dpiLevels.3.colour", "#FF00FF"},
        {"lightingOn", "true"},
        {"effect", "Breathe (Color)"},
        {"effectCode", "2"},
        {"liftOff", "low"},
        {"angleSnapping", "0"},
        {"sleepMode", "normal"},
        {"wakeUpMode", "move"},
        {"keyCombinations", "true"},
        {"foreground", kNone},
        {"doubleClickMs", "550"}},
       "    Level 6: disabled, 10000 DPI, #FFFFFF\n"},
      {"V430",
       {{"dpiLevels.0.dpi", "800"},
        {"dpiLevels.5.dpi", "10000"},
        {"effect", "Rainbow Wave"},
        {"foreground", "#FF0000"},
        {"background", "#0000FF"},
        {"direction", "0"},
        {"liftOff", "low"},
        {"sleepMode", kNone},
        {"keyCombinations", "true"},
        {"pointerSpeed", "10"}},
       "  Background colour: #0000FF\n"},
      {"V650",
       {{"reportRate", "1000"},
        {"dpiLevel", "1"},
        {"dpiLevels.2.dpi", "3000"},
        {"dpiLevels.5.dpi", "10000"},
        {"dpiLevels.5.colour", "#FFFFFF"},
        {"lightingOn", kNone},
        {"effect", kNone},
        {"pointerSpeed", kNone}},
       "    Level 1: enabled, 800 DPI, #FF0000\n"},
      // The two one-byte DPI forms: sensor codes and hundreds less one.
      {"V210",
       {{"dpiLevels.2.dpi", "3000"}, {"dpiLevels.5.dpi", "5000"}},
       "Level 5: enabled, 5000"},
      {"V321",
       {{"dpiLevels.0.dpi", "800"}, {"dpiLevels.5.dpi", "10000"}},
       "Level 2: enabled, 1600"},
  };
  // One fixture serves all models, and slot 1 of each is shown without any import, so only the
  // factory values are read.
  CliFixture f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    const CliResult json_run = f.Run({"profile", "show", c.model, "1", "--json"});
    ASSERT_EQ(json_run.status, 0) << json_run.err;
    const std::optional<Json> json = ParseJson(json_run.out);
    ASSERT_TRUE(json) << json_run.out;
    const Json& settings = (*json)["settings"];
    // Besides the named values, the JSON carries the raw block as hex and a field list, and
    // neither may be empty for any model.
    EXPECT_FALSE(settings["hex"].text.empty());
    EXPECT_FALSE(settings["fields"].items.empty());
    for (const auto& [path, value] : c.settings) {
      EXPECT_EQ(Render(Find(settings, path)), value) << path;
    }

    const CliResult text = f.Run({"profile", "show", c.model, "1"});
    ASSERT_EQ(text.status, 0) << text.err;
    const std::size_t line = text.out.find(c.line);
    EXPECT_NE(line, std::string::npos) << text.out;
    // The readable line must come before the text "Settings block (" in the output.
    EXPECT_LT(line, text.out.find("Settings block (")) << "the readable lines come first";
  }
}

// A hand-edited or damaged profile: values nothing decodes are shown as
// their numbers, never guessed at.
TEST(CliProfileSettings, UnknownStoredValuesShowAsNumbers) {
  // One write into the exported image. offset is into the host area when host is set, otherwise
  // into the settings block. word writes value as 32-bit little-endian; otherwise only its low
  // byte is written.
  struct Edit {
    bool host;  // else the settings block
    std::size_t offset;
    std::uint32_t value;
    bool word = false;  // 32 bits, else one byte
  };
  // The paths in numbers must come back as JSON numbers with these values, not as decoded text.
  // The paths in others are compared through Render, as in the default cases.
  struct RawCase {
    const char* model;
    std::vector<Edit> edits;
    Expectations numbers;  // paths that must hold these raw numbers
    Expectations others;
    const char* line;
  };
  // The written values reappear as raw numbers: 0x7F at V323's settings offset 3 is effect 127,
  // and the word 77 in Q420's host area is repeatDelay 77. The byte 0x12 (18) shows as otherBits
  // 16 alongside blockAltTab true. An unknown colour index, 30 or 40, leaves its colour as kNone.
  const RawCase cases[] = {
      {"Q420",
       {{false, 4, 9},
        {false, 5, 99},
        {false, 2, 7},
        {false, 13, 5},
        {false, 1, 0x12},
        {false, 18, 30},
        {true, 0, 77, true}},
       {{"currentSlot", "9"},
        {"slots.0.effect", "99"},
        {"brightness", "7"},
        {"rollover", "5"},
        {"gameOptions.otherBits", "16"},
        {"slots.2.colourIndex", "30"},
        {"repeatDelay", "77"}},
       {{"gameOptions.blockAltTab", "true"},
        {"slots.2.effect", "All light"},
        {"slots.2.colour", kNone}},
       "  Current slot:      9 (unknown value)\n"},
      {"V323",
       {{false, 0, 3},
        {false, 1, 9},
        {false, 3, 0x7F},
        {false, 47, 9},
        {false, 39, 2},
        {true, 42, 40, true}},
       {{"reportRate", "3"},
        {"dpiLevel", "9"},
        {"effect", "127"},
        {"liftOff", "9"},
        {"dpiLevels.5.enabled", "2"},
        {"basicColour.index", "40"}},
       {{"basicColour.colour", kNone}, {"dpiLevels.5.dpi", "10000"}},
       "  Report rate:       3 (unknown value)\n"},
      // A sensor code below the table's first entry has no DPI.
      {"V210",
       {{false, 6, 2}},
       {{"dpiLevels.0.dpi", "2"}},
       {{"dpiLevels.1.dpi", "1600"}},
       "    Level 1: enabled, DPI 2 (unknown value), #FF0000\n"},
  };
  // Each model's slot 2 is exported, edited, imported back and shown. The export gives a whole
  // image, so only the edited bytes differ from a valid profile.
  CliFixture f;
  for (const RawCase& c : cases) {
    SCOPED_TRACE(c.model);
    const std::string exported = f.file(std::string("export.") + c.model);
    ASSERT_EQ(f.Run({"profile", "export", c.model, "2", exported}).status, 0);
    ProfileImage image{*FindModel(c.model), *ReadWholeFile(exported)};
    for (const Edit& e : c.edits) {
      // The edit goes into either the host area or the settings block of the same image bytes.
      const MutableByteView area = e.host ? image.Host() : image.Settings();
      if (e.word) {
        // A false return from the write stops the case.
        ASSERT_TRUE(writeU32le(area, e.offset, e.value));
      } else {
        ASSERT_TRUE(writeU8(area, e.offset, static_cast<std::uint8_t>(e.value)));
      }
    }
    // Seal runs once, after all edits and before the bytes are saved and imported.
    image.Seal();
    const std::string edited = f.file(std::string("edited.") + c.model);
    ASSERT_TRUE(WriteFileAtomic(edited, image.bytes));
    // The edited profile is imported into slot 2 and then read back by profile show.
    ASSERT_EQ(f.Run({"profile", "import", c.model, "2", edited}).status, 0);

    const CliResult json_run = f.Run({"profile", "show", c.model, "2", "--json"});
    ASSERT_EQ(json_run.status, 0) << json_run.err;
    const std::optional<Json> json = ParseJson(json_run.out);
    ASSERT_TRUE(json) << json_run.out;
    const Json& settings = (*json)["settings"];
    for (const auto& [path, value] : c.numbers) {
      const Json* at = Find(settings, path);
      ASSERT_TRUE(at) << path;
      // The type check keeps a value shown as text, such as "9 (unknown value)", from passing,
      // since Render would print a number 9 and a string "9" alike.
      EXPECT_EQ(at->type, Json::Type::Number) << path;
      EXPECT_EQ(Render(at), value) << path;
    }
    for (const auto& [path, value] : c.others) {
      EXPECT_EQ(Render(Find(settings, path)), value) << path;
    }
    const CliResult text = f.Run({"profile", "show", c.model, "2"});
    EXPECT_EQ(text.status, 0);
    // The text form gives the raw number and marks it as an unknown value.
    EXPECT_NE(text.out.find(c.line), std::string::npos) << text.out;
  }
}

}  // namespace
}  // namespace velkor::test
