// The macro editor's action list: how words are shown, and the edits of
// its menu, buttons and in-place delay editor.
#include "core/macro/action_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/util/keys.h"

namespace velkor {
namespace {

using Words = std::vector<std::uint16_t>;

// Builds a delay word as 0xC000 plus the milliseconds, so Ms(250) is 0xC0FA. The largest word,
// 0xFFFF, is shown as 16383 ms.
constexpr std::uint16_t Ms(int ms) { return static_cast<std::uint16_t>(0xC000 + ms); }

// Builds a kind-8 function record with the words as its actions and their number as ActionCount.
FunctionRecord Function(const Words& words) {
  FunctionRecord f;
  f.Kind = 8;
  for (std::size_t i = 0; i < words.size(); ++i) f.Actions[i] = words[i];
  f.ActionCount = static_cast<std::uint8_t>(words.size());
  return f;
}

// Loads the words into a fresh list with nothing selected and no current line.
ActionList ListOf(const Words& words) {
  ActionList list;
  list.Load(Function(words));
  return list;
}

// Marks the given lines as selected first and then sets the current line, which need not be one of
// them.
ActionList Selected(const Words& words, std::vector<int> lines, int current) {
  ActionList list = ListOf(words);
  for (int line : lines) list.SetSelected(line, true);
  list.SetCurrent(current);
  return list;
}

WideText KeyNameOf(KeyCode code) { return KeyTextOfKeyCode(code)->name; }

// The table shows how the top bits pick the kind: 0x0 key down, 0x4 key up, 0x1 and 0x5 consumer
// keys, 0x2 and 0x6 mouse down and up, and 0xC to 0xF delays. For mouse words the low bits are a
// button mask: 1 left, 2 right, 4 middle, 8 backward, 16 forward. Two set bits are joined with
// "+", as in 0x2003.
TEST(ActionList, ShowsWordsAsLines) {
  struct Row {
    std::uint16_t word;
    bool shown;
    LineKind kind;
    WideText text;
    MacroListPicture device, act;
  };
  using P = MacroListPicture;
  const Row rows[] = {
      {0x0004, true, LineKind::KeyDown, KeyNameOf(0x04), P::DeviceKeyboard, P::ActionDown},
      {0x4004, true, LineKind::KeyUp, KeyNameOf(0x04), P::DeviceKeyboard, P::ActionUp},
      {0x10CD, true, LineKind::KeyDown, KeyNameOf(ConsumerKey(0xCD)), P::DeviceKeyboard,
       P::ActionDown},
      {0x50CD, true, LineKind::KeyUp, KeyNameOf(ConsumerKey(0xCD)), P::DeviceKeyboard, P::ActionUp},
      {0x2001, true, LineKind::MouseDown, u"MS-Left", P::DeviceMouse, P::ActionDown},
      {0x6002, true, LineKind::MouseUp, u"MS-Right", P::DeviceMouse, P::ActionUp},
      {0x2004, true, LineKind::MouseDown, u"MS-Middle", P::DeviceMouse, P::ActionDown},
      {0x2008, true, LineKind::MouseDown, u"MS-Backward", P::DeviceMouse, P::ActionDown},
      {0x6010, true, LineKind::MouseUp, u"MS-Forward", P::DeviceMouse, P::ActionUp},
      {0x2003, true, LineKind::MouseDown, u"MS-Left+MS-Right", P::DeviceMouse, P::ActionDown},
      {Ms(1), true, LineKind::Delay, u"1 ms", P::DeviceDelay, P::ActionDelay},
      {0xFFFF, true, LineKind::Delay, u"16383 ms", P::DeviceDelay, P::ActionDelay},
      {0x8004, false, {}, {}, {}, {}},  // top bits 10
      {0xBFFF, false, {}, {}, {}, {}},
      {0x3004, false, {}, {}, {}, {}},  // device function
      {0x7004, false, {}, {}, {}, {}},
      {0x0000, false, {}, {}, {}, {}},  // no key
  };
  for (const Row& r : rows) {
    const std::optional<ActionLine> line = LineOfWord(r.word);
    ASSERT_EQ(line.has_value(), r.shown) << std::hex << r.word;
    if (!line) continue;
    EXPECT_EQ(line->word, r.word);
    EXPECT_EQ(line->kind, r.kind) << std::hex << r.word;
    EXPECT_EQ(LineText(*line), r.text) << std::hex << r.word;
    EXPECT_EQ(DevicePicture(line->kind), r.device) << std::hex << r.word;
    EXPECT_EQ(ActionPicture(line->kind), r.act) << std::hex << r.word;
  }
}

// Only the first four counted words are read, and 0x3001 and 0x9000 give no line, so two lines
// remain. The delay past the count does not set hasDelay.
TEST(ActionList, LoadsOnlyCountedWordsAndTellsOfDelays) {
  FunctionRecord f = Function({0x0004, 0x3001, 0x9000, 0x4004});
  f.Actions[4] = Ms(10);  // past the count
  MacroLines shown = LinesOfFunction(f);
  EXPECT_FALSE(shown.hasDelay);
  ASSERT_EQ(shown.lines.size(), 2u);

  ActionList list;
  EXPECT_TRUE(list.Load(Function({0x0004, Ms(30), 0x4004})));
  EXPECT_EQ(list.Words(), (Words{0x0004, Ms(30), 0x4004}));
  EXPECT_EQ(list.current(), -1);
  EXPECT_EQ(list.SelectedCount(), 0);
}

// An inserted delay starts at 20 ms, is selected, and opens the delay editor on its line. On
// commit, text that does not parse gives 10 ms, and values are held between 1 and 16383, so "0"
// and "-7" store 1. Escape keeps the 20 ms.
TEST(ActionList, InsertedDelayAndItsEditor) {
  struct Case {
    const char* typed;
    bool escape;
    std::uint16_t stored;
  };
  const Case cases[] = {
      {"0", false, Ms(1)},
      {"20000", false, Ms(16383)},
      {"  250 ms", false, Ms(250)},
      {"abc", false, Ms(10)},
      {"", false, Ms(10)},
      {"-7", false, Ms(1)},
      {"99999999999", false, Ms(16383)},
      {"500", true, Ms(20)},
  };
  for (const Case& c : cases) {
    ActionList list = ListOf({0x0004, 0x4004});
    list.SelectOnly(1);
    const int line = list.InsertDelay(Place::After);
    ASSERT_EQ(line, 2) << c.typed;
    EXPECT_EQ(list.Words().back(), Ms(20));
    EXPECT_EQ(list.delayEditorLine(), 2);
    EXPECT_EQ(list.SelectedLines(), std::vector<int>{2});
    if (c.escape) {
      list.CancelDelayEditor();
    } else {
      const WideText typed(c.typed, c.typed + std::char_traits<char>::length(c.typed));
      EXPECT_TRUE(list.CommitDelayEditor(typed));
    }
    EXPECT_EQ(list.delayEditorLine(), -1);
    EXPECT_EQ(list.Words(), (Words{0x0004, 0x4004, c.stored})) << c.typed;
  }

  // Inserting before places the delay at the current line's index and pushes that line down.
  ActionList list = ListOf({0x0004, 0x4004});
  list.SelectOnly(1);
  EXPECT_EQ(list.InsertDelay(Place::Before), 1);
  EXPECT_EQ(list.Words(), (Words{0x0004, Ms(20), 0x4004}));
  EXPECT_FALSE(list.OpenDelayEditor(0)) << "not a delay line";
  // With no current line, the delay is appended at index 0 of the empty list.
  ActionList none;
  EXPECT_EQ(none.InsertDelay(Place::Before), 0) << "appended without a current line";
}

// A mouse event goes in before the current line, or at the end when there is none. Click inserts a
// down word and then an up word. Afterwards exactly one line is selected.
TEST(ActionList, InsertsMouseEventsBeforeTheCurrentLine) {
  struct Case {
    std::uint8_t mask;
    MouseEdit edit;
    int current;
    Words words;
  };
  const Case cases[] = {
      {0x01, MouseEdit::Down, 1, {0x0004, 0x2001, 0x4004}},
      {0x10, MouseEdit::Up, 0, {0x6010, 0x0004, 0x4004}},
      {0x08, MouseEdit::Click, 1, {0x0004, 0x2008, 0x6008, 0x4004}},
      {0x02, MouseEdit::Click, -1, {0x0004, 0x4004, 0x2002, 0x6002}},
  };
  for (const Case& c : cases) {
    ActionList list = ListOf({0x0004, 0x4004});
    list.SelectOnly(c.current);
    ASSERT_TRUE(list.InsertMouse(c.mask, c.edit));
    EXPECT_EQ(list.Words(), c.words);
    EXPECT_EQ(list.SelectedCount(), 1);
  }
  // A mask with two buttons is refused, so the list stays as it was.
  ActionList list = ListOf({0x0004});
  EXPECT_FALSE(list.InsertMouse(0x03, MouseEdit::Down));
}

// Move shifts every selected line one place in the given direction, and each skipped line moves
// the other way. Nothing moves when a selected line is at the edge in that direction, or when
// there is no current line. The current line follows its item. In the last case, moving 0x0007 up
// from 3 to 2 pushes 0x0006, the current item, down to 3.
TEST(ActionList, MovesTheSelectedBlock) {
  const Words abcde = {0x0004, 0x0005, 0x0006, 0x0007, 0x0008};
  struct Case {
    const char* name;
    std::vector<int> selected;
    int current;
    int direction;
    bool moved;
    Words words;
    std::vector<int> selectedAfter;
    int currentAfter;
  };
  const Case cases[] = {
      {"first line up: nothing", {0, 1}, 0, -1, false, abcde, {0, 1}, 0},
      {"last line down: nothing", {4}, 4, +1, false, abcde, {4}, 4},
      {"no current line: nothing", {2}, -1, -1, false, abcde, {2}, -1},
      {"block up", {2, 3}, 3, -1, true, {0x0004, 0x0006, 0x0007, 0x0005, 0x0008}, {1, 2}, 2},
      {"block down", {1, 2}, 1, +1, true, {0x0004, 0x0007, 0x0005, 0x0006, 0x0008}, {2, 3}, 2},
      {"gapped selection down",
       {0, 2},
       0,
       +1,
       true,
       {0x0005, 0x0004, 0x0007, 0x0006, 0x0008},
       {1, 3},
       1},
      {"current line outside the selection stays on its item",
       {3},
       2,
       -1,
       true,
       {0x0004, 0x0005, 0x0007, 0x0006, 0x0008},
       {2},
       3},
  };
  for (const Case& c : cases) {
    ActionList list = Selected(abcde, c.selected, c.current);
    EXPECT_EQ(list.Move(c.direction), c.moved) << c.name;
    EXPECT_EQ(list.Words(), c.words) << c.name;
    EXPECT_EQ(list.SelectedLines(), c.selectedAfter) << c.name;
    EXPECT_EQ(list.current(), c.currentAfter) << c.name;
  }
  // A single line cannot move down.
  ActionList one = Selected({0x0004}, {0}, 0);
  EXPECT_FALSE(one.Move(+1));
}

TEST(ActionList, RemovesTheSelection) {
  ActionList list = Selected({0x0004, 0x0005, 0x0006, 0x0007}, {1, 3}, 3);
  ASSERT_TRUE(list.RemoveSelected());
  EXPECT_EQ(list.Words(), (Words{0x0004, 0x0006}));
  EXPECT_EQ(list.SelectedLines(), std::vector<int>{1});
  EXPECT_EQ(list.current(), 1);

  ActionList tail = Selected({0x0004, 0x0005}, {1}, 1);
  ASSERT_TRUE(tail.RemoveSelected());
  EXPECT_EQ(tail.current(), 0) << "the new last line";
  // Emptying the list leaves no current line, and a further removal reports false.
  ASSERT_TRUE(tail.RemoveSelected());
  EXPECT_EQ(tail.current(), -1);
  EXPECT_FALSE(tail.RemoveSelected());
}

// Menu items are insert, editDelay and remove. A full list of 125 lines turns insert off. When
// recording or with no macro selected, every button is false, while the menu still follows the
// selection.
TEST(ActionList, MenuAndButtonStates) {
  const Words three = {0x0004, Ms(5), 0x4004};
  Words full(125, Ms(3));
  struct Case {
    const char* name;
    Words words;
    std::vector<int> selected;
    bool macroSelected, recording;
    ActionMenuItems menu;
    ActionButtons buttons;
  };
  const Case cases[] = {
      {"one key line",
       three,
       {0},
       true,
       false,
       {true, false, true},
       {true, true, false, true, true, true}},
      {"one delay line in the middle",
       three,
       {1},
       true,
       false,
       {true, true, true},
       {true, true, true, true, true, true}},
      {"two lines",
       three,
       {1, 2},
       true,
       false,
       {false, false, true},
       {false, true, true, false, false, true}},
      {"no selection",
       three,
       {},
       true,
       false,
       {false, false, false},
       {false, false, false, false, false, true}},
      {"full list",
       full,
       {3},
       true,
       false,
       {false, true, true},
       {false, true, true, true, false, true}},
      {"recording", three, {1}, true, true, {true, true, true}, {}},
      {"no macro", three, {1}, false, false, {true, true, true}, {}},
      {"empty list", {}, {}, true, false, {}, {}},
  };
  for (const Case& c : cases) {
    // The current line is the first selected line, or -1 when nothing is selected.
    const ActionList list = Selected(c.words, c.selected, c.selected.empty() ? -1 : c.selected[0]);
    const ActionMenuItems menu = list.MenuItems();
    EXPECT_EQ(menu.insert, c.menu.insert) << c.name;
    EXPECT_EQ(menu.editDelay, c.menu.editDelay) << c.name;
    EXPECT_EQ(menu.remove, c.menu.remove) << c.name;
    EXPECT_EQ(list.Buttons(c.macroSelected, c.recording), c.buttons) << c.name;
  }
}

// The list holds at most 125 lines. The 124 delays plus one inserted key fill it, and every
// further insert, whether delay line, action line, delay or mouse, is refused. Inserting at
// insertPos 0 moves insertPos to 1 and leaves the current line at 0.
TEST(ActionList, RecordedLinesRefuseTheHundredTwentySixth) {
  ActionList list = ListOf(Words(124, Ms(2)));
  list.SetInsertPos(0);
  EXPECT_TRUE(list.InsertActionLine(0x0004));
  EXPECT_EQ(list.insertPos(), 1);
  EXPECT_EQ(list.current(), 0);
  EXPECT_FALSE(list.InsertDelayLine(5));
  EXPECT_FALSE(list.InsertActionLine(0x0005));
  EXPECT_EQ(list.size(), 125);
  EXPECT_EQ(list.InsertDelay(Place::After), -1);
  EXPECT_FALSE(list.InsertMouse(0x01, MouseEdit::Down));
}

}  // namespace
}  // namespace velkor
