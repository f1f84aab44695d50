// When the setup window holds the session's keyboard and when it lets go.
#include "core/macro/keyboard_grab.h"

#include <gtest/gtest.h>

namespace velkor {
namespace {

struct WantedCase {
  const char* what;
  GrabFacts facts;
  bool holding;
  bool wanted;
};

// open, keyboardCaptured, recording, captureField, windowActive
constexpr GrabFacts kField{true, true, false, true, true};
constexpr GrabFacts kRecording{true, true, true, false, true};

GrabFacts With(GrabFacts f, bool GrabFacts::*fact, bool value) {
  f.*fact = value;
  return f;
}

TEST(KeyboardGrab, HeldWhileRecordingOrWhileTheKeyFieldHasTheFocus) {
  const WantedCase cases[] = {
      {"key field focused, window in front", kField, false, true},
      {"recording, window in front", kRecording, false, true},
      {"recording with the field focused", With(kField, &GrabFacts::recording, true), false, true},
      {"field lost the focus", With(kField, &GrabFacts::captureField, false), true, false},
      {"recording stopped", With(kRecording, &GrabFacts::recording, false), true, false},
      {"window closed", With(kField, &GrabFacts::open, false), true, false},
      {"program inactive (no keyboard capture)", With(kField, &GrabFacts::keyboardCaptured, false),
       true, false},
      {"not taken behind another window", With(kField, &GrabFacts::windowActive, false), false,
       false},
      // Our own grab takes the focus from the window: that keeps it.
      {"kept when the grab took the focus", With(kField, &GrabFacts::windowActive, false), true,
       true},
      {"kept while recording the same way", With(kRecording, &GrabFacts::windowActive, false), true,
       true},
  };
  const KeyboardGrab grab;
  for (const WantedCase& c : cases) {
    EXPECT_EQ(grab.Wanted(c.facts, c.holding), c.wanted) << c.what;
  }
}

TEST(KeyboardGrab, APressOutsideOurWindowsLetsGoUntilTheUserIsBack) {
  KeyboardGrab grab;
  EXPECT_FALSE(grab.ButtonPressed(true, true)) << "a click on our window";
  EXPECT_FALSE(grab.ButtonPressed(false, false)) << "outside, but nothing held";
  EXPECT_FALSE(grab.left());
  EXPECT_TRUE(grab.Wanted(kField, false));

  ASSERT_TRUE(grab.ButtonPressed(false, true));
  EXPECT_TRUE(grab.left());
  // The desktop may show our window in front for a moment while it moves
  // the focus away: no grab until our window has input of its own.
  EXPECT_FALSE(grab.Wanted(kField, false));
  EXPECT_FALSE(grab.Wanted(kRecording, false));
  grab.OwnInput();
  EXPECT_TRUE(grab.Wanted(kField, false));

  ASSERT_TRUE(grab.ButtonPressed(false, true));
  grab.Reset();
  EXPECT_TRUE(grab.Wanted(kField, false)) << "a window opened anew starts afresh";
}

}  // namespace
}  // namespace velkor
