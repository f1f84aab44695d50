// Picking an assignment-menu item for a button, and what the assignment
// page shows for it.
#include "core/assign/edit_assignment.h"

#include <gtest/gtest.h>

#include "assign_fakes.h"
#include "core/macro/macro_record.h"
#include "core/texts/text_tables.h"
#include "support/sim_rig.h"

namespace velkor {
namespace {

using test::Rec;

class EditAssignmentTest : public testing::Test {
 protected:
  // Selects the English text list, since the tests compare English captions.
  void SetUp() override { Texts().ChooseTextList(kEnglish); }

  // A button record with something in every part, so that a kept or
  // replaced part shows.
  AssignmentRecord Holding(const FunctionRecord& function) {
    // Header bytes are numbered 1, 2, 3 and so on, so any header that is kept or cleared can be
    // told from the default.
    AssignmentRecord r;
    for (std::size_t i = 0; i < r.MacroHeader.size(); ++i) {
      r.MacroHeader[i] = static_cast<std::uint8_t>(i + 1);
    }
    r.Function = function;
    return r;
  }

  test::SimRig rig;
  TClassDevice& keyboard = rig.Model("Q420");  // four buttons
  TClassDevice& mouse = rig.Model("V210");     // eight buttons and their FN layer
  test::FakeTextDialog text;
  test::FakeSetupWindow setup;
  // Both dialogs are fakes, so no window opens and each request can be inspected.
  AssignmentDialogs dialogs{&text, &setup};
};

TEST_F(EditAssignmentTest, LaunchStoresTheFirst520CharactersAndTheSlot) {
  const AssignmentRecord before = Holding(Rec(0, 13, 0, 1, {0x2001}));
  test::SetButtonRecord(keyboard, 3, before);
  test::PutWide(test::LaunchBuffer(keyboard, 3), u"/old/program");
  // 600 characters cycling a to z, longer than the 520 that are kept.
  std::u16string long_path(600, u'x');
  for (std::size_t i = 0; i < long_path.size(); ++i)
    long_path[i] = static_cast<char16_t>(u'a' + i % 26);
  text.answer = long_path;

  ASSERT_TRUE(EditAssignment(&keyboard, AssignItem::AssignLaunch, 3, dialogs));

  ASSERT_EQ(text.requests.size(), 1u);
  const TextDialogRequest& shown = text.requests[0];
  EXPECT_EQ(shown.skinFile, "skin_lanuch_program.ini");
  EXPECT_EQ(shown.text, u"/old/program");
  EXPECT_EQ(shown.title, u"Launch Program");
  EXPECT_EQ(shown.prompt, u"Enter or select program");
  EXPECT_EQ(shown.note, u"This function works when Velkor Software is running in background.");

  const ByteView buffer = test::LaunchBuffer(keyboard, 3);
  // 1042 bytes: 520 UTF-16 characters take 1040, and bytes 1040 and 1041 hold the NUL.
  ASSERT_EQ(buffer.size(), 1042u);
  EXPECT_EQ(test::GetWide(buffer), long_path.substr(0, 520));
  EXPECT_EQ(buffer[1040], 0);
  EXPECT_EQ(buffer[1041], 0);
  const AssignmentRecord after = test::ButtonRecord(keyboard, 3);
  // The header bytes from Holding survive; only the function part is replaced.
  EXPECT_EQ(after.MacroHeader, before.MacroHeader);
  EXPECT_EQ(after.Function, Rec(9, 76, 1, 1, {0x3083}));
  // The text buffer of the same button is not touched.
  EXPECT_EQ(test::GetWide(test::TextBuffer(keyboard, 3)), u"");
}

// A string is stored in the text buffer, and the launch buffer of that button stays empty.
TEST_F(EditAssignmentTest, StringGoesToTheTextBuffer) {
  text.answer = u"gg wp";
  ASSERT_TRUE(EditAssignment(&keyboard, AssignItem::AssignString, 2, dialogs));
  EXPECT_EQ(text.requests.at(0).skinFile, "skin_send_string.ini");
  EXPECT_EQ(text.requests.at(0).prompt, u"Please enter the string");
  EXPECT_EQ(text.requests.at(0).title, u"Assign a string");
  EXPECT_EQ(test::GetWide(test::TextBuffer(keyboard, 2)), u"gg wp");
  EXPECT_EQ(test::GetWide(test::LaunchBuffer(keyboard, 2)), u"");
  EXPECT_EQ(test::ButtonRecord(keyboard, 2).Function, Rec(9, 101, 1, 1, {0x30C2}));
}

// Both a cancelled dialog and an empty answer return false and leave the record and the path
// untouched, checked for each in turn.
TEST_F(EditAssignmentTest, CancelOrEmptyTextChangesNothing) {
  const AssignmentRecord before = Holding(Rec(6, 36, 0, 2, {0x0100, 0x0006}));
  test::SetButtonRecord(keyboard, 1, before);
  test::PutWide(test::LaunchBuffer(keyboard, 1), u"/bin/kept");
  for (const std::optional<WideText>& answer :
       {std::optional<WideText>{}, std::optional<WideText>{u""}}) {
    text.answer = answer;
    EXPECT_FALSE(EditAssignment(&keyboard, AssignItem::AssignLaunch, 1, dialogs));
    EXPECT_EQ(test::ButtonRecord(keyboard, 1), before);
    EXPECT_EQ(test::GetWide(test::LaunchBuffer(keyboard, 1)), u"/bin/kept");
  }
}

// Copy writes its fixed record without any dialog and keeps the header; the same record is named
// "Copy" in DisplayNames.
TEST_F(EditAssignmentTest, PlainItemsCopyTheTemplateAndKeepTheHeader) {
  const AssignmentRecord before = Holding(Rec(8, 7, 1, 3, {1, 2, 3}));
  test::SetButtonRecord(keyboard, 0, before);
  ASSERT_TRUE(EditAssignment(&keyboard, AssignItem::Copy, 0, dialogs));
  const AssignmentRecord after = test::ButtonRecord(keyboard, 0);
  EXPECT_EQ(after.MacroHeader, before.MacroHeader);
  EXPECT_EQ(after.Function, Rec(6, 36, 0, 2, {0x0100, 0x0006}));
  EXPECT_TRUE(text.requests.empty());
  EXPECT_TRUE(setup.calls.empty());
}

TEST_F(EditAssignmentTest, MissingButtonsSubmenusAndModelsChangeNothing) {
  text.answer = u"/bin/true";
  // -1 and 4 lie outside the four-button keyboard's indices 0 to 3.
  for (const int button : {-1, 4}) {
    EXPECT_FALSE(EditAssignment(&keyboard, AssignItem::Copy, button, dialogs));
    EXPECT_FALSE(EditAssignment(&keyboard, AssignItem::AssignLaunch, button, dialogs));
    EXPECT_FALSE(EditAssignment(&keyboard, AssignItem::HotKey, button, dialogs));
  }
  EXPECT_TRUE(text.requests.empty());
  const AssignmentRecord before = test::ButtonRecord(keyboard, 0);
  // The Editor item, a null model and empty dialogs each return false, and the record read before
  // is unchanged.
  EXPECT_FALSE(EditAssignment(&keyboard, AssignItem::Editor, 0, dialogs));
  EXPECT_FALSE(EditAssignment(nullptr, AssignItem::Copy, 0, dialogs));
  EXPECT_FALSE(EditAssignment(&keyboard, AssignItem::AssignLaunch, 0, {}));
  EXPECT_EQ(test::ButtonRecord(keyboard, 0), before);
}

// With ok false nothing is stored; each item must still open exactly one setup call with its skin
// file and mode.
TEST_F(EditAssignmentTest, EachSetupItemOpensItsMode) {
  struct Case {
    AssignItem item;
    const char* skin;
    SetupMode mode;
  };
  const Case cases[] = {
      {AssignItem::HotKey, "skin_shortcut.ini", SetupMode::HotKey},
      {AssignItem::MouseBtnRepeat, "skin_fire_button.ini", SetupMode::MouseBtnRepeat},
      {AssignItem::KeyboardRepeat, "skin_fire_keyboard.ini", SetupMode::KeyboardRepeat},
      {AssignItem::MacroManagement, "skin_macro_manager.ini", SetupMode::MacroManagement},
      {AssignItem::MacroSelect, "skin_select_macro.ini", SetupMode::MacroSelect},
  };
  setup.ok = false;
  for (const Case& c : cases) {
    setup.calls.clear();
    EXPECT_FALSE(EditAssignment(&mouse, c.item, 5, dialogs));
    ASSERT_EQ(setup.calls.size(), 1u);
    EXPECT_EQ(setup.calls[0].skinFile, c.skin);
    EXPECT_EQ(setup.calls[0].mode, c.mode);
  }
}

// An existing hot key is handed to the setup as it is, while a click is replaced by a fresh
// hot-key record that keeps the header.
TEST_F(EditAssignmentTest, HotKeyKeepsAHotKeyAndStartsEmptyOverAClick) {
  AssignmentRecord hot_key = Holding(Rec(3, 19, 0, 5, {0x0100, 0, 0x0400, 0, 0x004C}));
  test::SetButtonRecord(mouse, 9, hot_key);
  setup.ok = false;
  EXPECT_FALSE(EditAssignment(&mouse, AssignItem::HotKey, 9, dialogs));
  EXPECT_EQ(setup.calls.at(0).given, hot_key);
  EXPECT_EQ(test::ButtonRecord(mouse, 9), hot_key);  // Cancel stores nothing

  const AssignmentRecord click = Holding(Rec(0, 13, 0, 1, {0x2001}));
  test::SetButtonRecord(mouse, 10, click);
  EXPECT_FALSE(EditAssignment(&mouse, AssignItem::HotKey, 10, dialogs));
  EXPECT_EQ(setup.calls.at(1).given.Function, Rec(3, 19, 0, 0, {0xC00A}));
  EXPECT_EQ(setup.calls.at(1).given.MacroHeader, click.MacroHeader);
}

// A repeat keeps its function but is handed over with a default header instead of Holding's
// numbered one.
TEST_F(EditAssignmentTest, RepeatsStartWithoutAHeader) {
  const AssignmentRecord repeat = Holding(Rec(4, 17, 3, 4, {0x0004, 0xC010, 0x4004, 0xC010}));
  test::SetButtonRecord(keyboard, 2, repeat);
  setup.ok = false;
  EditAssignment(&keyboard, AssignItem::KeyboardRepeat, 2, dialogs);
  EXPECT_EQ(setup.calls.at(0).given.Function, repeat.Function);
  EXPECT_EQ(setup.calls.at(0).given.MacroHeader, AssignmentRecord{}.MacroHeader);
}

// OK stores the setup's record whole, header included, replacing the numbered header of Holding.
TEST_F(EditAssignmentTest, SetupOkStoresTheWholeRecord) {
  AssignmentRecord macro = NewMacroRecord();
  SetMacroName(macro, u"Combo");
  macro.Function.ActionCount = 2;
  macro.Function.Actions[0] = 0x0004;
  macro.Function.Actions[1] = 0x4004;
  setup.result = macro;
  test::SetButtonRecord(mouse, 0, Holding(Rec(0, 13, 0, 1, {0x2001})));
  ASSERT_TRUE(EditAssignment(&mouse, AssignItem::MacroSelect, 0, dialogs));
  EXPECT_EQ(test::ButtonRecord(mouse, 0), macro);
}

TEST_F(EditAssignmentTest, DisplayNames) {
  auto set = [&](int button, const FunctionRecord& f) {
    AssignmentRecord r;
    r.Function = f;
    test::SetButtonRecord(keyboard, button, r);
  };
  set(0, Rec(6, 36, 0, 2, {0x0100, 0x0006}));
  EXPECT_EQ(AssignmentDisplayName(&keyboard, 0), u"Copy");

  set(1, Rec(9, 76, 1, 1, {0x3081}));
  EXPECT_EQ(AssignmentDisplayName(&keyboard, 1), u"Launch Program");
  test::PutWide(test::LaunchBuffer(keyboard, 1), u"/usr/games/nethack");
  EXPECT_EQ(AssignmentDisplayName(&keyboard, 1), u"nethack");
  test::PutWide(test::LaunchBuffer(keyboard, 1), u"C:\\Games\\Quake\\quake.exe");
  EXPECT_EQ(AssignmentDisplayName(&keyboard, 1), u"quake.exe");

  set(2, Rec(9, 101, 1, 1, {0x30C2}));
  EXPECT_EQ(AssignmentDisplayName(&keyboard, 2), u"Assign a string");
  test::PutWide(test::TextBuffer(keyboard, 2), u"see you");
  // Once the text buffer holds text, the text itself replaces the item's title.
  EXPECT_EQ(AssignmentDisplayName(&keyboard, 2), u"see you");

  // Dialog kinds are named by the setup window, whatever their TextId.
  set(3, Rec(2, 18, 0, 4, {0x2004, 0xC00A, 0x6004, 0xC00A}));
  EXPECT_EQ(AssignmentDisplayName(&keyboard, 3), u"MB Click");
  AssignmentRecord macro = NewMacroRecord();
  SetMacroName(macro, u"Reload");
  macro.Function.Kind = 0x88;
  test::SetButtonRecord(keyboard, 3, macro);
  EXPECT_EQ(AssignmentDisplayName(&keyboard, 3), u"Reload");

  AssignmentRecord hot_key;
  hot_key.Function = Rec(3, 0, 0, 5, {0x0100, 0, 0, 0, 0x0006});
  test::SetButtonRecord(keyboard, 3, hot_key);
  // Hot keys and key repeats are named by MacroDisplayName, and a repeat's name is not empty.
  EXPECT_EQ(AssignmentDisplayName(&keyboard, 3), MacroDisplayName(SetupMode::HotKey, hot_key));
  AssignmentRecord key_repeat;
  key_repeat.Function = Rec(4, 0, 0, 4, {0x0006, 0xC00A, 0x4006, 0xC00A});
  test::SetButtonRecord(keyboard, 3, key_repeat);
  EXPECT_EQ(AssignmentDisplayName(&keyboard, 3),
            MacroDisplayName(SetupMode::KeyboardRepeat, key_repeat));
  EXPECT_FALSE(AssignmentDisplayName(&keyboard, 3).empty());

  // Button 4 on the keyboard and a null model both give an empty name.
  EXPECT_EQ(AssignmentDisplayName(&keyboard, 4), u"");
  EXPECT_EQ(AssignmentDisplayName(nullptr, 0), u"");
}

}  // namespace
}  // namespace velkor
