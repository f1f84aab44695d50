// Typing a text through XTEST into a window that has the focus, on a
// private Xvfb: characters of the layout, characters it lacks, and the
// key map left as it was.
#include <gtest/gtest.h>

#include "platform/desktop/xtest_typer.h"
#include "platform/x11_test_client.h"
#include "platform/xvfb_server.h"

namespace velkor {
namespace {

TEST(TypedCharacters, LineEndsControlsAndSurrogates) {
  struct Case {
    WideText text;
    std::u32string typed;
  };
  const Case cases[] = {
      {u"ok", U"ok"},
      {u"a\r\nb\nc\rd", U"a\rb\rc\rd"},
      {u"a\tb", U"a\tb"},
      {u"a\x01\x1B\x7F\x85z", U"az"},
      {u"\U0001F600!", U"\U0001F600!"},
      {u"x\xD800y\xDC00z", U"xyz"},  // lone surrogates
      {u"", U""},
  };
  for (const Case& c : cases) EXPECT_EQ(TypedCharacters(c.text), c.typed);
}

class XTestTyperTest : public testing::Test {
 protected:
  void SetUp() override {
    if (server.display().empty()) GTEST_SKIP() << "Xvfb is not available";
    // Generous, so that a busy machine still reads the temporary map
    // before it goes.
    typer = XTestTextTyper::Open(server.display(), 300);
    ASSERT_NE(typer, nullptr);
  }

  test::XvfbServer server;
  std::unique_ptr<XTestTextTyper> typer;
};

TEST_F(XTestTyperTest, TypesCharactersTheLayoutLacksAndPutsTheMapBack) {
  const std::vector<unsigned long> before = test::CoreKeyMap(server.display());
  test::TypingTarget target(server.display());
  ASSERT_TRUE(target.ok());
  // "us": the accented letters and the ideograph are on no key.
  EXPECT_TRUE(typer->Type(u"\u00E4\u00E9\u6F22 ok"));
  EXPECT_EQ(target.WaitFor(6, 5000), U"\u00E4\u00E9\u6F22 ok");
  EXPECT_EQ(test::CoreKeyMap(server.display()), before);
}

TEST_F(XTestTyperTest, ShiftAndAltGrComeFromTheLayout) {
  test::TypingTarget target(server.display());
  ASSERT_TRUE(target.ok());
  EXPECT_TRUE(typer->Type(u"Hi! A:\r"));
  EXPECT_EQ(target.WaitFor(7, 5000), U"Hi! A:\r");
  if (!test::SetLayout(server.display(), "de")) GTEST_SKIP() << "setxkbmap is not available";
  const std::vector<unsigned long> german = test::CoreKeyMap(server.display());
  // German keys: z and y swapped, umlauts, @ on AltGr+Q, { on AltGr+7.
  EXPECT_TRUE(typer->Type(u"zy\u00C4\u00DF@{"));
  EXPECT_EQ(target.WaitFor(13, 5000), U"Hi! A:\rzy\u00C4\u00DF@{");
  EXPECT_EQ(test::CoreKeyMap(server.display()), german);
}

TEST_F(XTestTyperTest, CapsLockStaysOnAndDoesNotChangeTheText) {
  test::TypingTarget target(server.display());
  ASSERT_TRUE(target.ok());
  test::LockCaps(server.display(), true);
  // The missing letter and its capital share a temporary key.
  EXPECT_TRUE(typer->Type(u"aB1\u00E4\u00C4"));
  EXPECT_EQ(target.WaitFor(5, 5000), U"aB1\u00E4\u00C4");
  EXPECT_TRUE(test::CapsLocked(server.display()));
}

TEST_F(XTestTyperTest, ManyMissingCharactersTakeTurnsOnTheSpareKeys) {
  test::TypingTarget target(server.display());
  ASSERT_TRUE(target.ok());
  // More different missing characters than an evdev map has free codes.
  std::u32string expected;
  WideText text;
  for (char16_t c = 0x4E00; c < 0x4E00 + 160; ++c) {
    text.push_back(c);
    expected.push_back(c);
  }
  EXPECT_TRUE(typer->Type(text));
  EXPECT_EQ(target.WaitFor(expected.size(), 20000), expected);
}

TEST(XTestTyper, NoServerNoTyper) { EXPECT_EQ(XTestTextTyper::Open(":99999"), nullptr); }

}  // namespace
}  // namespace velkor
