// The macro manager and chooser without their window: opening, recording
// into the list, renaming in place, the insert page and the enable states.
#include "core/macro/macro_editor.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/util/files.h"
#include "macro/macro_fixtures.h"
#include "support/temp_dir.h"

namespace velkor {
namespace {

using Words = std::vector<std::uint16_t>;
using test::RawMacro;

constexpr std::uint16_t Ms(int ms) { return static_cast<std::uint16_t>(0xC000 + ms); }

RawMacro Macro(std::u16string name, Words actions, std::uint8_t flags = 0x05) {
  RawMacro m;
  m.name = std::move(name);
  m.actions = std::move(actions);
  m.flags = flags;
  return m;
}

AssignmentRecord Named(std::u16string_view name, std::uint8_t playCount = 7) {
  AssignmentRecord r = NewMacroRecord();
  SetMacroName(r, name);
  SetPlayCount(r, playCount);
  return r;
}

class MacroEditorTest : public ::testing::Test {
 protected:
  void Store(const std::vector<RawMacro>& macros) {
    ASSERT_TRUE(MakeFolders(dir_.file("config")));
    ASSERT_TRUE(WriteFileAtomic(dir_.file("config/macro.nox"), test::StoreFile(macros)));
  }
  Words StoredWords(int index) const {
    const FunctionRecord& f = store_.slot(index).Function;
    return Words(f.Actions.begin(), f.Actions.begin() + f.ActionCount);
  }
  void Type(KeyCode code, std::uint32_t t) {
    editor_.OnKey({.code = code, .down = true, .timeMs = t});
    editor_.OnKey({.code = code, .down = false, .timeMs = t + 1});
  }

  test::TempDir dir_;
  MacroStore store_{dir_.file("config")};
  MacroEditor editor_{store_};
};

TEST_F(MacroEditorTest, OpensOnTheMacroNamedLikeTheRecord) {
  const Words fire = {0x0004, Ms(25), 0x4004};
  Store({Macro(u"Jump", {0x002C, 0x402C}), Macro(u"Fire", fire, 0x04)});

  AssignmentRecord caller = Named(u"Fire");
  SetRecordFlags(caller, 0x04);
  ASSERT_TRUE(editor_.Open(SetupMode::MacroSelect, caller));
  EXPECT_EQ(store_.selected(), 1);
  EXPECT_EQ(editor_.list().Words(), fire);
  EXPECT_EQ(editor_.repeat(), 7) << "the caller's options stay";
  EXPECT_NE(RecordFlags(editor_.editRecord()) & 0x01, 0) << "a delay turns delay recording on";
  EXPECT_FALSE(editor_.recorder().keyboardHooked());

  ASSERT_TRUE(editor_.Open(SetupMode::MacroManagement, Named(u"Gone")));
  EXPECT_EQ(store_.selected(), -1);
  EXPECT_EQ(editor_.editRecord(), NewMacroRecord());
  EXPECT_TRUE(editor_.list().empty());
  EXPECT_FALSE(editor_.StoreActions(false)) << "no macro selected";

  EXPECT_TRUE(editor_.Open(SetupMode::HotKey, Named(u"")));
  EXPECT_TRUE(editor_.recorder().keyboardHooked());
  EXPECT_TRUE(editor_.Open(SetupMode::MouseBtnRepeat, Named(u"")));
  EXPECT_FALSE(editor_.recorder().keyboardHooked());
}

TEST_F(MacroEditorTest, ChooserWithAnEmptyStoreCancels) {
  EXPECT_FALSE(editor_.Open(SetupMode::MacroSelect, Named(u"Fire")));
  EXPECT_TRUE(editor_.Open(SetupMode::MacroManagement, Named(u"Fire")));
}

TEST_F(MacroEditorTest, RecordsAnewOrAtALine) {
  const Words abc = {0x0004, 0x0005, 0x0006, 0x4006};
  Store({Macro(u"M", abc, 0x00)});
  ASSERT_TRUE(editor_.Open(SetupMode::MacroManagement, Named(u"M", 1)));
  SetRecordFlags(store_.editRecord(), 0);

  // From the start button: the macro is recorded anew.
  ASSERT_EQ(editor_.ToggleRecording(-1), RecordToggle::Started);
  EXPECT_TRUE(editor_.list().empty());
  EXPECT_TRUE(editor_.recorder().mouseHooked());
  Type(0x07, 100);
  EXPECT_EQ(editor_.ToggleRecording(-1), RecordToggle::Stopped);
  EXPECT_FALSE(editor_.recorder().keyboardHooked());
  EXPECT_EQ(StoredWords(0), (Words{0x0007, 0x4007}));

  // "Start Record after" on the first line inserts behind it and keeps
  // the rest.
  ASSERT_EQ(editor_.ToggleRecording(1), RecordToggle::Started);
  Type(0x08, 0);
  editor_.StopRecording();
  EXPECT_EQ(StoredWords(0), (Words{0x0007, 0x0008, 0x4008, 0x4007}));

  ASSERT_TRUE(editor_.Open(SetupMode::MacroManagement, Named(u"Other")));
  EXPECT_EQ(editor_.ToggleRecording(-1), RecordToggle::NeedsMacro);
}

TEST_F(MacroEditorTest, RecordingStopsAndStoresAtTheLimit) {
  Store({Macro(u"M", {})});
  ASSERT_TRUE(editor_.Open(SetupMode::MacroManagement, Named(u"M")));
  SetRecordFlags(store_.editRecord(), 0);  // no delays
  ASSERT_EQ(editor_.ToggleRecording(-1), RecordToggle::Started);
  for (std::uint32_t t = 0; t < 100; ++t) Type(t % 2 == 0 ? 0x04 : 0x05, t * 10);
  EXPECT_FALSE(editor_.recording());
  EXPECT_FALSE(editor_.recorder().keyboardHooked());
  EXPECT_EQ(StoredWords(0).size(), 125u);
}

TEST_F(MacroEditorTest, RenamesInPlace) {
  Store({Macro(u"Jump", {0x002C}), Macro(u"Fire", {0x0004}), Macro(u"", {0x0005})});
  ASSERT_TRUE(editor_.Open(SetupMode::MacroManagement, Named(u"Jump")));
  EXPECT_TRUE(editor_.NameTakenByOther(0, u"Fire"));
  EXPECT_FALSE(editor_.NameTakenByOther(0, u"Jump"));
  EXPECT_FALSE(editor_.NameTakenByOther(1, u"Dash"));

  EXPECT_EQ(editor_.CommitRename(0, u"Fire"), RenameResult::SelectedOther);
  EXPECT_EQ(store_.selected(), 1);
  EXPECT_EQ(store_.names(), (std::vector<WideText>{u"Jump", u"Fire", u""}));

  EXPECT_EQ(editor_.CommitRename(1, u"Dash"), RenameResult::Renamed);
  EXPECT_EQ(store_.name(1), u"Dash");
  EXPECT_EQ(MacroName(editor_.editRecord()), u"Dash");
  EXPECT_EQ(StoredWords(1), Words{0x0004});

  EXPECT_EQ(editor_.CommitRename(2, u""), RenameResult::Named);
  EXPECT_EQ(store_.name(2), u"New-00001");
  EXPECT_EQ(editor_.CommitRename(3, u"X"), RenameResult::Refused);
}

TEST_F(MacroEditorTest, InsertPageKeepsAndRestores) {
  const Words ab = {0x0004, 0x4004, 0x0005, 0x4005};
  Store({Macro(u"M", ab, 0x03)});  // fixed delay in the macro's options
  ASSERT_TRUE(editor_.Open(SetupMode::MacroManagement, Named(u"M")));
  SetRecordFlags(store_.editRecord(), 0x03);
  editor_.list().SelectOnly(1);

  editor_.OpenInsertPage(InsertMode::RecordAfter, 42);
  EXPECT_EQ(editor_.Buttons(), MacroButtons{}) << "nothing while the page is open";
  EXPECT_FALSE(editor_.InsertPageOkEnabled());
  ASSERT_EQ(editor_.ToggleInsertRecording(), RecordToggle::Started);
  EXPECT_TRUE(editor_.InsertPageOkEnabled());
  editor_.OnKey({.code = 0x06, .down = true, .timeMs = 0});
  editor_.OnKey({.code = 0x06, .down = false, .timeMs = 70});
  // Measured delays, not the macro's fixed delay; inserted after line 2.
  EXPECT_EQ(editor_.list().Words(),
            (Words{0x0004, 0x4004, 0x0006, Ms(70), 0x4006, 0x0005, 0x4005}));
  EXPECT_EQ(editor_.CancelInsertPage(), 42);
  EXPECT_FALSE(editor_.insertPageOpen());
  EXPECT_EQ(editor_.list().Words(), ab);
  EXPECT_EQ(StoredWords(0), ab);
  EXPECT_EQ(editor_.list().current(), 1);
  EXPECT_EQ(RecordFlags(editor_.editRecord()), 0x03);

  // The delay page inserts its delay before the current line on "Ok".
  editor_.list().SelectOnly(2);
  editor_.OpenInsertPage(InsertMode::DelayBefore, 0);
  editor_.InsertPageOk(
      ClampedFieldValue(SetupNumberField::InsertDelay, SetupMode::MacroManagement, u"5000"));
  EXPECT_EQ(StoredWords(0), (Words{0x0004, 0x4004, Ms(1000), 0x0005, 0x4005}));
  EXPECT_EQ(editor_.list().current(), 2);
}

TEST_F(MacroEditorTest, MacroButtonStates) {
  std::vector<RawMacro> hundred;
  for (int i = 0; i < 100; ++i)
    hundred.push_back(Macro(u"M" + std::u16string(1, u'A' + i % 26), {0x0004}));
  hundred[0].name = u"First";
  hundred[99].name = u"";
  struct Case {
    const char* name;
    std::vector<RawMacro> macros;
    std::u16string open;
    MacroButtons buttons;
  };
  const Case cases[] = {
      {"empty store", {}, u"X", {true, false, false, true, false, false}},
      {"a macro selected", {Macro(u"A", {0x0004})}, u"A", {true, true, true, true, true, true}},
      {"an empty macro cannot be exported",
       {Macro(u"A", {})},
       u"A",
       {true, true, true, true, false, true}},
      {"full store with an unnamed slot", hundred, u"First", {true, true, false, true, true, true}},
  };
  for (const Case& c : cases) {
    Store(c.macros);
    ASSERT_TRUE(editor_.Open(SetupMode::MacroManagement, Named(c.open))) << c.name;
    EXPECT_EQ(editor_.Buttons(), c.buttons) << c.name;
  }
  hundred[99].name = u"Last";
  Store(hundred);
  ASSERT_TRUE(editor_.Open(SetupMode::MacroManagement, Named(u"First")));
  EXPECT_FALSE(editor_.Buttons().newMacro);
  EXPECT_FALSE(editor_.Buttons().importMacro);
}

TEST(NumberFields, ClampEachModesRange) {
  struct Case {
    SetupNumberField field;
    SetupMode mode;
    const char16_t* text;
    int value;
  };
  const Case cases[] = {
      {SetupNumberField::Speed, SetupMode::MouseBtnRepeat, u"300", 255},
      {SetupNumberField::Speed, SetupMode::KeyboardRepeat, u"0", 1},
      {SetupNumberField::Speed, SetupMode::KeyboardRepeat, u"", 1},
      {SetupNumberField::Repeat, SetupMode::MacroManagement, u"0", 1},
      {SetupNumberField::Repeat, SetupMode::MacroManagement, u"256", 255},
      {SetupNumberField::Repeat, SetupMode::MouseBtnRepeat, u"0", 0},
      {SetupNumberField::Repeat, SetupMode::MacroSelect, u"x1", 0},
      {SetupNumberField::FixedDelay, SetupMode::MacroManagement, u"0", 1},
      {SetupNumberField::FixedDelay, SetupMode::MacroManagement, u"1001", 1000},
      {SetupNumberField::InsertFixed, SetupMode::MacroManagement, u"20", 20},
      {SetupNumberField::InsertDelay, SetupMode::MacroManagement, u"99999999999999", 1000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClampedFieldValue(c.field, c.mode, c.text), c.value)
        << static_cast<int>(c.field) << " " << static_cast<int>(c.mode);
  }
  EXPECT_TRUE(FieldAcceptsChar(u'7'));
  EXPECT_TRUE(FieldAcceptsChar(u'\b'));
  EXPECT_FALSE(FieldAcceptsChar(u'-'));
  EXPECT_FALSE(FieldAcceptsChar(u'a'));
}

}  // namespace
}  // namespace velkor
