#include "ui/command_line.h"

#include <gtest/gtest.h>

namespace velkor::ui {
namespace {

TEST(CommandLine, WordsAreWholeAndExactAndDestroyDeleteNeedsDestroy) {
  const struct {
    std::vector<std::string> args;
    bool destroy, destroyDelete, hide, demo, beta;
  } cases[] = {
      {{}, false, false, false, false, false},
      {{"Destroy"}, true, false, false, false, false},
      {{"DestroyDelete", "Destroy"}, true, true, false, false, false},
      {{"DestroyDelete"}, false, false, false, false, false},
      {{"Hide", "Demo", "Beta"}, false, false, true, true, true},
      // Another case, a part of a word or a longer word: ignored.
      {{"destroy", "HIDE", "Dem", "Demos", "Hide=1", "xDestroy"},
       false,
       false,
       false,
       false,
       false},
  };
  for (const auto& c : cases) {
    std::string error;
    const std::optional<CommandLine> line = ParseCommandLine(c.args, &error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->destroy, c.destroy) << ::testing::PrintToString(c.args);
    EXPECT_EQ(line->destroyDelete, c.destroyDelete) << ::testing::PrintToString(c.args);
    EXPECT_EQ(line->hide, c.hide) << ::testing::PrintToString(c.args);
    EXPECT_EQ(line->demo, c.demo) << ::testing::PrintToString(c.args);
    EXPECT_EQ(line->beta, c.beta) << ::testing::PrintToString(c.args);
  }
}

TEST(CommandLine, Options) {
  std::string error;
  std::optional<CommandLine> line =
      ParseCommandLine({"--simulate", "q420,V323,Q420", "--config-dir", "/tmp/c", "Hide"}, &error);
  ASSERT_TRUE(line) << error;
  ASSERT_TRUE(line->simulate);
  ASSERT_EQ(line->simulate->size(), 2u) << "a model given twice is simulated once";
  EXPECT_EQ((*line->simulate)[0]->code, "Q420");
  EXPECT_EQ(line->configDir, "/tmp/c");
  EXPECT_TRUE(line->hide);

  line = ParseCommandLine({"--simulate", "all"}, &error);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->simulate->size(), 19u);

  // As velkorctl reads the list: blanks separate too, and a model's file
  // code names it.
  line = ParseCommandLine({"--simulate", "q420 V655"}, &error);
  ASSERT_TRUE(line && line->simulate) << error;
  ASSERT_EQ(line->simulate->size(), 2u);
  EXPECT_EQ((*line->simulate)[1]->fileCode, "V655");

  const struct {
    std::vector<std::string> args;
    SimCommand sim;
  } sims[] = {
      {{"--sim", "plug", "q420"}, {SimAction::Plug, "Q420", 0}},
      {{"--sim", "unplug", "V650"}, {SimAction::Unplug, "V650", 0}},
      {{"--sim", "key", "V323", "255"}, {SimAction::Key, "V323", 255}},
  };
  for (const auto& c : sims) {
    line = ParseCommandLine(c.args, &error);
    ASSERT_TRUE(line && line->sim) << error;
    EXPECT_EQ(*line->sim, c.sim);
  }
}

TEST(CommandLine, UsageErrors) {
  const std::vector<std::string> cases[] = {
      {"--simulate"},
      {"--simulate", "Q999"},
      {"--simulate", ","},
      {"--config-dir"},
      {"--sim", "plug"},
      {"--sim", "press", "Q420"},
      {"--sim", "plug", "Q999"},
      {"--sim", "key", "Q420"},
      {"--sim", "key", "Q420", "256"},
      {"--sim", "key", "Q420", "-1"},
      {"--sim", "key", "Q420", "3x"},
      {"--simulat", "Q420"},
  };
  for (const auto& args : cases) {
    std::string error;
    EXPECT_FALSE(ParseCommandLine(args, &error)) << ::testing::PrintToString(args);
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace velkor::ui
