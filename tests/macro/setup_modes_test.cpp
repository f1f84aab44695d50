// Hot-key and repeat pages: showing a record, building it on OK, and the
// text the assignment page shows for it.
#include "core/macro/setup_modes.h"

#include <gtest/gtest.h>

#include "core/macro/macro_record.h"
#include "core/texts/text_tables.h"
#include "core/util/keys.h"

namespace velkor {
namespace {

// Action words used as captured keys; the hot-key test expects kKeyDelete unchanged in Actions[4],
// so a key word is stored exactly as captured.
constexpr std::uint16_t kKeyA = 0x0004;
constexpr std::uint16_t kKeyDelete = 0x004C;
// The key-repeat test expects this word in Actions[0] and 0x50CD in Actions[2]; the two differ
// only in the 0x4000 bit.
constexpr std::uint16_t kPlayPause = 0x10CD;  // consumer key word

// Sets Kind and TextId, which BuildHotKey and BuildMouseRepeat are expected to keep, and puts
// 0xC00A in slot 0, which ShowHotKey reads as no key.
AssignmentRecord Template(std::uint8_t kind, std::uint8_t textId) {
  AssignmentRecord r;
  r.Function.Kind = kind;
  r.Function.TextId = textId;
  r.Function.Actions[0] = 0xC00A;
  return r;
}

// The key-text lookup is dereferenced directly, so only words with a known key text are passed in.
WideText NameOf(std::uint16_t word) { return KeyTextOfKeyCode(KeyCodeOfActionWord(word))->name; }

class SetupModes : public ::testing::Test {
 protected:
  // English texts are chosen before each test so that display names such as "LB Click" and "Shift"
  // can be compared with English strings.
  void SetUp() override { Texts().ChooseTextList(kEnglish); }
};

TEST_F(SetupModes, HotKeyBuildsModifierWordsAndKey) {
  AssignmentRecord edit = Template(3, 19);
  // A word beyond the five that a hot key writes, used to show that BuildHotKey leaves it alone.
  edit.Function.Actions[7] = 0x1234;
  HotKeyPage page = ShowHotKey(edit);
  EXPECT_EQ(page.key.word, 0);  // the template's 0xC00A names no key
  // Modifier 0 becomes 0x0100 in Actions[0] and modifier 2 becomes 0x0400 in Actions[2]; they show
  // as "Ctrl" and "Alt". Modifier 1 gives 0x0200 (Shift).
  ClickModifier(page, edit, 0, true);
  ClickModifier(page, edit, 2, true);
  page.key = CapturedKeyOfWord(kKeyDelete);
  ASSERT_TRUE(BuildHotKey(page, edit));
  const FunctionRecord& f = edit.Function;
  EXPECT_EQ(f.Kind, 3);
  EXPECT_EQ(f.TextId, 19);
  // Five slots are written: four modifier words in box order, then the key. An unchecked box
  // leaves its slot at 0.
  EXPECT_EQ(f.ActionCount, 5);
  EXPECT_EQ(f.RepeatCount, 0);
  const std::uint16_t want[] = {0x0100, 0, 0x0400, 0, kKeyDelete};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(f.Actions[i], want[i]) << i;
  EXPECT_EQ(f.Actions[7], 0x1234);  // words past the count stay
  EXPECT_EQ(MacroDisplayName(SetupMode::HotKey, edit), u"Ctrl+Alt+" + NameOf(kKeyDelete));

  // Shown again, the page is what was built.
  const HotKeyPage again = ShowHotKey(edit);
  EXPECT_EQ(again.key.word, kKeyDelete);
  // The boxes are read back from the nonzero modifier words, which here are slots 0 and 2.
  EXPECT_EQ(again.modifiers, (std::array<bool, 4>{true, false, true, false}));
}

TEST_F(SetupModes, HotKeyWithoutKeyNeedsACheckedBox) {
  AssignmentRecord edit = Template(3, 19);
  HotKeyPage page = ShowHotKey(edit);
  // A copy is taken to show that a refused build leaves the record unchanged.
  const AssignmentRecord before = edit;
  EXPECT_FALSE(BuildHotKey(page, edit));  // nothing chosen: Cancel
  EXPECT_EQ(edit, before);

  ClickModifier(page, edit, 1, true);  // Shift only, no key
  ASSERT_TRUE(BuildHotKey(page, edit));
  // Shift alone is enough for OK; the key slot stays 0, and the name has no trailing plus.
  EXPECT_EQ(edit.Function.Actions[1], 0x0200);
  EXPECT_EQ(edit.Function.Actions[4], 0);
  EXPECT_EQ(MacroDisplayName(SetupMode::HotKey, edit), u"Shift");
}

TEST_F(SetupModes, HotKeyNoneClearsTheWordsButKeepsTheChoice) {
  AssignmentRecord edit = Template(3, 19);
  HotKeyPage page = ShowHotKey(edit);
  ClickModifier(page, edit, 3, true);  // Win
  // Checking None clears the page's boxes, but unchecking it later brings the Win box back.
  ClickNoModifier(page, edit, true);
  EXPECT_EQ(page.modifiers, (std::array<bool, 4>{}));
  EXPECT_FALSE(BuildHotKey(page, edit));  // "None" and no key
  page.key = CapturedKeyOfWord(kKeyA);
  ASSERT_TRUE(BuildHotKey(page, edit));
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(edit.Function.Actions[i], 0) << i;
  // Every modifier word is 0, yet header bytes 41 and 45 are set; this is what lets unchecking
  // None restore Win.
  EXPECT_EQ(edit.MacroHeader[41], 1);
  EXPECT_EQ(edit.MacroHeader[45], 1);  // the Win choice is remembered
  EXPECT_EQ(MacroDisplayName(SetupMode::HotKey, edit), NameOf(kKeyA));
  ClickNoModifier(page, edit, false);
  EXPECT_EQ(page.modifiers, (std::array<bool, 4>{false, false, false, true}));
}

TEST_F(SetupModes, MouseRepeatRecordAndDisplay) {
  AssignmentRecord edit = Template(2, 18);
  const MouseRepeatPage shown = ShowMouseRepeat(edit);  // no actions: left, 0, 0
  EXPECT_EQ(shown.button, RepeatButton::Left);
  EXPECT_EQ(shown.speed, 0);
  // When the record has no repeat actions, the name falls back to the left button.
  EXPECT_EQ(MacroDisplayName(SetupMode::MouseBtnRepeat, edit), u"LB Click");

  // "300" is clamped to a speed of 255 and "7" becomes the repeat count.
  MouseRepeatPage page{RepeatButton::Right, FieldNumber(u"300"), FieldNumber(u"7")};
  ASSERT_TRUE(BuildMouseRepeat(page, edit));
  const FunctionRecord& f = edit.Function;
  // The press word 0x2002 and the release word 0x6002 differ by 0x4000; each is followed by the
  // delay word 0xC000 | 255 = 0xC0FF.
  const std::uint16_t want[] = {0x2002, 0xC0FF, 0x6002, 0xC0FF};
  EXPECT_EQ(f.ActionCount, 4);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(f.Actions[i], want[i]) << i;
  EXPECT_EQ(f.RepeatCount, 7);
  EXPECT_EQ(f.Kind, 2);
  EXPECT_EQ(MacroDisplayName(SetupMode::MouseBtnRepeat, edit), u"RB Click");

  // Only the press word changes, from 0x2002 (right) to 0x2004 (middle). The speed is still read
  // from the 0xC0FF delay and the times from RepeatCount.
  edit.Function.Actions[0] = 0x2004;  // middle
  const MouseRepeatPage middle = ShowMouseRepeat(edit);
  EXPECT_EQ(middle.button, RepeatButton::Middle);
  EXPECT_EQ(middle.speed, 255);
  EXPECT_EQ(middle.times, 7);
  EXPECT_EQ(MacroDisplayName(SetupMode::MouseBtnRepeat, edit), u"MB Click");
}

TEST_F(SetupModes, KeyRepeatNeedsAKey) {
  AssignmentRecord edit = Template(4, 17);
  KeyRepeatPage page = ShowKeyRepeat(edit);
  EXPECT_EQ(page.key.word, 0);
  const AssignmentRecord before = edit;
  EXPECT_FALSE(BuildKeyRepeat(page, edit));  // OK without a key is Cancel
  EXPECT_EQ(edit, before);

  page.key = CapturedKeyOfWord(kPlayPause);
  page.speed = 20;
  // A count of 0 is stored as RepeatCount 0, with no substitute value.
  page.times = 0;
  ASSERT_TRUE(BuildKeyRepeat(page, edit));
  // Speed 20 gives the delay word 0xC000 | 20 = 0xC014 after both the press and the release.
  const std::uint16_t want[] = {kPlayPause, 0xC014, 0x50CD, 0xC014};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(edit.Function.Actions[i], want[i]) << i;
  EXPECT_EQ(edit.Function.RepeatCount, 0);
  EXPECT_EQ(MacroDisplayName(SetupMode::KeyboardRepeat, edit), u"Play/Pause");

  const KeyRepeatPage shown = ShowKeyRepeat(edit);
  EXPECT_EQ(shown.key.word, kPlayPause);
  EXPECT_EQ(shown.speed, 20);
}

TEST_F(SetupModes, MacroModesShowTheName) {
  // Both macro modes show the macro's own name instead of text derived from its actions.
  AssignmentRecord r = NewMacroRecord();
  SetMacroName(r, u"Fire");
  EXPECT_EQ(MacroDisplayName(SetupMode::MacroSelect, r), u"Fire");
  EXPECT_EQ(MacroDisplayName(SetupMode::MacroManagement, r), u"Fire");
}

TEST(FieldNumber, ReadsDigitsUpTo255) {
  // Empty text, signed text or text containing non-digits reads as 0. Digit strings above 255 read
  // as 255, even when they are too long for an int.
  const std::pair<std::u16string, int> cases[] = {
      {u"20", 20}, {u"0", 0},  {u"255", 255}, {u"300", 255}, {u"99999999999999", 255},
      {u"", 0},    {u"1a", 0}, {u"-5", 0},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(FieldNumber(text), value);
}

}  // namespace
}  // namespace velkor
