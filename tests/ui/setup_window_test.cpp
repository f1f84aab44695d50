// The function setup window over the generated default skin set,
// offscreen, inside the tray program with a simulated keyboard: recording
// keys in the macro manager, saving and cancelling, import and export, the
// insert page, the chooser and the small pages, and the assignment menu
// opening the window.
#include "ui/setup_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProcess>
#include <QTimer>
#include <optional>

#include "core/assign/edit_assignment.h"
#include "core/macro/macro_record.h"
#include "core/skins/skin_contract_dialogs.h"
#include "core/texts/language_setting.h"
#include "core/texts/text_tables.h"
#include "core/util/files.h"
#include "main_window_fixture.h"
#include "skin/message_box.h"
#include "skin/qt_support.h"
#include "support/file_util.h"
#include "support/modal_guard.h"
#include "support/qt_wait.h"
#include "support/skin_press.h"
#include "support/temp_dir.h"
#include "support/window_shot.h"
#include "ui/tray_program.h"

namespace velkor::ui {
namespace {

using test::Until;

// Linux input codes of the keys the tests type, and their HID usages.
constexpr unsigned kEvdevA = 30, kEvdevB = 48, kEvdevDelete = 111;
// The recorded macro words carry these HID usages, while the tests send the evdev codes.
constexpr std::uint16_t kUsageA = 0x04, kUsageB = 0x05, kUsageDelete = 0x4C;

using test::Press;

// A key as X hands it to Qt: the native scan code is the X key code.
void Key(QWidget& window, unsigned evdev, bool down, std::uint32_t timeMs) {
  // X key codes are evdev codes plus 8, so A (30) arrives with native scan code 38. The event goes
  // to the focused widget, or to the window when nothing has focus.
  QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, 0, Qt::NoModifier, evdev + 8, 0, 0);
  // Recorded delays come from these timestamps, as kRecordedAB shows for RecordAB's times.
  event.setTimestamp(timeMs);
  QWidget* to = window.focusWidget() ? window.focusWidget() : &window;
  QApplication::sendEvent(to, &event);
}

// A mouse button on the page picture at (x, y) of the window's own skin.
void Mouse(SetupWindow& window, int x, int y, bool down, std::uint32_t timeMs) {
  const QPointF at(x, y);
  // The position is in the skin's coordinates on Image1, and the global point is mapped from that
  // same widget.
  QMouseEvent event(down ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, at,
                    window.Image1->mapToGlobal(at), Qt::LeftButton,
                    down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
  event.setTimestamp(timeMs);
  QApplication::sendEvent(window.Image1, &event);
}

std::string Caption(const TSkin& skin, const char* element) {
  const TSkinButton* b = skin.FindButton(element);
  // A missing element yields a string naming it, so a failed comparison says which element was
  // absent.
  return b ? Utf8FromUtf16(b->Caption) : "<missing " + std::string(element) + ">";
}

std::vector<std::string> Rows(QListWidget& list) {
  std::vector<std::string> rows;
  for (int i = 0; i < list.count(); ++i) rows.push_back(list.item(i)->text().toStdString());
  return rows;
}

using test::Shot;

std::vector<std::uint16_t> Actions(const AssignmentRecord& record) {
  const FunctionRecord& f = record.Function;
  // Only the first ActionCount words are in use; the rest of the action array is ignored.
  return {f.Actions.begin(), f.Actions.begin() + f.ActionCount};
}

class SetupWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    // The configuration starts in English, so captions and messages are compared with English
    // text.
    ASSERT_TRUE(StartInEnglish(Config()));
    // The guard gets a way to reject the setup window. It is set up before program_ exists, hence
    // the null check in the lambda.
    guard_.emplace("the setup window", [this] {
      if (program_) program_->Setup().reject();
    });
    ProgramOptions options;
    options.configFolder = Config();
    options.skinFolder = std::string(VELKOR_SKIN_SET_DIR) + "/skins/";
    options.iconFolder = dir_.file("icons") + "/";
    // Only a simulated V323 is attached.
    options.simulate = std::vector<const ModelInfo*>{FindModel("V323")};
    std::string failure;
    program_ = TrayProgram::Create(std::move(options), &failure);
    ASSERT_TRUE(program_ && program_->CompleteStart(&failure)) << failure;
    // Messages are recorded as skin and text instead of shown, and answered with answer_. Tests
    // change answer_ to choose OK or Cancel.
    setup().message = [this](const std::string& skin, const WideText& text) {
      messages_.push_back({skin, Utf8FromUtf16(text)});
      return answer_;
    };
    // Popup menus are not run. The menu's object name is recorded, and the action whose text
    // equals pick_ is returned, or null when none matches.
    setup().pickMenu = [this](SkinMenu& menu, const QRect&) -> QAction* {
      menus_.push_back(menu.objectName().toStdString());
      for (QAction* a : menu.actions()) {
        if (a->text() == pick_) return a;
      }
      return nullptr;
    };
  }
  void TearDown() override {
    // The guard is reset first, while the program its lambda reaches is still alive.
    guard_.reset();
    program_.reset();
  }

  std::string Config() { return dir_.file("config") + "/"; }
  std::string StorePath() { return Config() + macro_files::kStoreFileName; }
  SetupWindow& setup() { return program_->Setup(); }

  // Runs the manager on `record`; `act` runs once the window shows.
  int RunManager(AssignmentRecord& record, const std::function<void(SetupWindow&)>& act) {
    // onShown runs act while the window is up. Each act here ends by pressing Ok or Cancel, after
    // which RunSetup returns the result. shown catches a window that never appeared.
    bool shown = false;
    setup().onShown = [&](SetupWindow& w) {
      shown = true;
      act(w);
    };
    const int result =
        setup().RunSetup(std::string(kSkinMacroManagerFile), SetupMode::MacroManagement, record);
    EXPECT_TRUE(shown);
    return result;
  }

  // A new macro named `name` through the name field and "BUTTON_New".
  static void NewMacro(SetupWindow& w, const char16_t* name) {
    // The new macro is named from the name field and becomes the current macro, as later tests see
    // in currentRow.
    w.NameField().setText(QString::fromStdU16String(name));
    Press(*w.MainPage(), "BUTTON_New");
  }

  // Records "A" pressed and released, then "B", with gaps of 100, 200 and
  // 50 ms.
  static void RecordAB(SetupWindow& w) {
    TSkin& page = *w.MainPage();
    // While recording, the toggle reads STOP and BUTTON_New is disabled.
    Press(page, "BUTTON_Start_Record");
    ASSERT_TRUE(w.Editor().recording());
    EXPECT_EQ(Caption(page, "BUTTON_Start_Record"), "STOP");
    EXPECT_FALSE(page.IsEnabled("BUTTON_New"));
    // Worked timings: A down at 1000 and up at 1100 gives 100 ms, and the repeat at 1030 adds no
    // line. A up to B down (1100 to 1300) gives 200 ms, and B down to up gives 50 ms.
    Key(w, kEvdevA, true, 1000);
    Key(w, kEvdevA, true, 1030);  // auto-repeat of the held key
    Key(w, kEvdevA, false, 1100);
    Key(w, kEvdevB, true, 1300);
    Key(w, kEvdevB, false, 1350);
    Press(page, "BUTTON_Start_Record");
    EXPECT_FALSE(w.Editor().recording());
    EXPECT_EQ(Caption(page, "BUTTON_Start_Record"), "START");
  }

  test::TempDir dir_;
  std::unique_ptr<TrayProgram> program_;
  std::optional<test::ModalGuard> guard_;
  int answer_ = kDialogOk;
  QString pick_;
  std::vector<std::pair<std::string, std::string>> messages_;
  std::vector<std::string> menus_;
};

// A key press is its usage, a delay is 0xC000 plus its milliseconds, and a release is 0x4000 plus
// the usage. Seven words make the seven lines of the view.
const std::vector<std::uint16_t> kRecordedAB = {
    kUsageA, 0xC000 + 100, 0x4000 + kUsageA, 0xC000 + 200, kUsageB, 0xC000 + 50, 0x4000 + kUsageB};

TEST_F(SetupWindowTest, RecordedKeysBecomeLinesAndSaveWritesTheStore) {
  AssignmentRecord record = NewMacroRecord();
  const int result = RunManager(record, [&](SetupWindow& w) {
    TSkin& page = *w.MainPage();
    // In management mode the OK button reads SAVE.
    EXPECT_EQ(Caption(page, "Ok"), "SAVE");
    EXPECT_EQ(Caption(page, "Caption Title"), "Macro manager");
    NewMacro(w, u"Fire");
    ASSERT_EQ(Rows(w.MacroListView()), std::vector<std::string>{"Fire"});
    RecordAB(w);
    EXPECT_EQ(w.Editor().list().Words(), kRecordedAB);
    const std::vector<std::string> rows = Rows(w.ActionView());
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[1], "100 ms");
    EXPECT_EQ(rows[5], "50 ms");
    EXPECT_TRUE(page.IsEnabled("BUTTON_New"));
    EXPECT_TRUE(page.IsEnabled("Macro_Item_Delete_All"));
    Shot(w, "macro-manager.png");
    // Saving puts the current macro's name and words into the record and writes the store to disk.
    Press(page, "Ok");
  });
  EXPECT_EQ(result, kDialogOk);
  EXPECT_EQ(MacroName(record), u"Fire");
  EXPECT_EQ(Actions(record), kRecordedAB);

  // A fresh store read from the same folder shows that the file holds the macro.
  MacroStore reread(Config());
  ASSERT_EQ(reread.ReadMacros(), MacroLoadResult::Loaded);
  ASSERT_EQ(reread.count(), 1);
  EXPECT_EQ(reread.name(0), u"Fire");
  EXPECT_EQ(Actions(reread.slot(0)), kRecordedAB);

#ifdef VELKORCTL_PATH
  // When the command-line tool is built, it must list the same macro from this configuration
  // folder within 30 seconds.
  QProcess ctl;
  ctl.start(QStringLiteral(VELKORCTL_PATH),
            {QStringLiteral("--config-dir"), QString::fromStdString(Config()),
             QStringLiteral("macro"), QStringLiteral("list")});
  ASSERT_TRUE(ctl.waitForFinished(30000));
  EXPECT_EQ(ctl.exitCode(), 0);
  EXPECT_TRUE(ctl.readAllStandardOutput().contains("Fire"));
#endif
}

TEST_F(SetupWindowTest, CancelLeavesTheStoreFileAsItWas) {
  AssignmentRecord record = NewMacroRecord();
  ASSERT_EQ(RunManager(record,
                       [&](SetupWindow& w) {
                         NewMacro(w, u"Fire");
                         RecordAB(w);
                         Press(*w.MainPage(), "Ok");
                       }),
            kDialogOk);
  // The store's bytes after the first save, compared with the file after the cancelled session.
  const std::optional<Bytes> before = ReadWholeFile(StorePath());
  ASSERT_TRUE(before);

  AssignmentRecord again = record;
  const int result = RunManager(again, [&](SetupWindow& w) {
    TSkin& page = *w.MainPage();
    // Opened on a record naming Fire, the manager selects that macro and shows its seven lines.
    ASSERT_EQ(w.MacroListView().currentRow(), 0);  // opened on its own macro
    EXPECT_EQ(Rows(w.ActionView()).size(), 7u);
    RecordAB(w);  // recorded anew, then more changes
    NewMacro(w, u"Other");
    Press(page, "BUTTON_Delete");
    // Deleting asks first, and the message hook answers with answer_, OK by default; the Cancel
    // press that follows discards the whole session.
    EXPECT_EQ(messages_.back().second, "Sure to delete the selected macro?");
    Press(page, "Cancel");
  });
  // Cancel returns kDialogCancel and leaves the record with its old words. The store file stays
  // byte-for-byte the same.
  EXPECT_EQ(result, kDialogCancel);
  EXPECT_EQ(Actions(again), kRecordedAB);
  EXPECT_EQ(ReadWholeFile(StorePath()), before);
}

TEST_F(SetupWindowTest, ExportThenImportBesideFireAndFire1MakesFire2) {
  const std::string exported = dir_.file("fire.macro");
  AssignmentRecord record = NewMacroRecord();
  const int result = RunManager(record, [&](SetupWindow& w) {
    TSkin& page = *w.MainPage();
    // Created in this order, Fire#1 is row 0 and Fire, now the current macro, is row 1.
    NewMacro(w, u"Fire#1");
    NewMacro(w, u"Fire");
    ASSERT_EQ(w.MacroListView().currentRow(), 1);
    EXPECT_FALSE(page.IsEnabled("BUTTON_ExportMacro"));  // nothing recorded yet
    RecordAB(w);
    ASSERT_TRUE(page.IsEnabled("BUTTON_ExportMacro"));
    // The file hook gets a save path without extension and an open path with it. Export adds the
    // extension, so both name the same file.
    w.chooseMacroFile = [&](bool save) {
      return QString::fromStdString(save ? dir_.file("fire") : exported);
    };
    Press(page, "BUTTON_ExportMacro");  // the extension is added
    ASSERT_TRUE(ReadWholeFile(exported));
    Press(page, "BUTTON_ImportMacro");
    // Fire and Fire#1 are already taken, so the import is named Fire#2. It is appended and
    // selected, with the exported words.
    EXPECT_EQ(Rows(w.MacroListView()), (std::vector<std::string>{"Fire#1", "Fire", "Fire#2"}));
    EXPECT_EQ(w.MacroListView().currentRow(), 2);
    EXPECT_EQ(w.Editor().list().Words(), kRecordedAB);
    Press(page, "Ok");
  });
  EXPECT_EQ(result, kDialogOk);
  EXPECT_EQ(MacroName(record), u"Fire#2");
}

TEST_F(SetupWindowTest, ClicksOnThePageAreRecordedButNotThoseOnItsElements) {
  AssignmentRecord record = NewMacroRecord();
  RunManager(record, [&](SetupWindow& w) {
    TSkin& page = *w.MainPage();
    NewMacro(w, u"Fire");
    Press(page, "BUTTON_Start_Record");
    Mouse(w, 200, 570, true, 100);  // bare page below the macro buttons
    // Down at 100 and up at 180 give a left press, an 80 ms delay and a release: 0x2001, 0xC000 +
    // 80, 0x6001.
    Mouse(w, 200, 570, false, 180);
    const TSkinButton* stop = page.FindButton("BUTTON_Start_Record");
    ASSERT_NE(stop, nullptr);
    // The click on the record toggle stops the recording and is no line.
    Mouse(w, stop->Area.Rect.left + 4, stop->Area.Rect.top + 4, true, 400);
    Mouse(w, stop->Area.Rect.left + 4, stop->Area.Rect.top + 4, false, 450);
    EXPECT_FALSE(w.Editor().recording());
    EXPECT_EQ(w.Editor().list().Words(), (std::vector<std::uint16_t>{0x2001, 0xC000 + 80, 0x6001}));
    EXPECT_EQ(Rows(w.ActionView())[0], "MS-Left");
    Press(page, "Cancel");
  });
}

TEST_F(SetupWindowTest, RenamingInPlaceToAnotherMacrosNameSelectsThatMacro) {
  AssignmentRecord record = NewMacroRecord();
  RunManager(record, [&](SetupWindow& w) {
    NewMacro(w, u"Fire");
    NewMacro(w, u"Ice");
    QLineEdit& rename = w.RenameField();
    // Double-clicking a line opens the rename field over it, holding the current name.
    w.DoubleClickMacroLine(0);
    ASSERT_TRUE(rename.isVisible());
    EXPECT_EQ(rename.text(), QStringLiteral("Fire"));
    rename.setText(QStringLiteral("Ice"));
    Q_EMIT rename.textEdited(rename.text());
    // Typing a name that another macro has turns the field magenta.
    EXPECT_TRUE(rename.styleSheet().contains(QStringLiteral("#ff00ff")));
    // Return on a taken name renames nothing and selects the macro of that name instead.
    Q_EMIT rename.returnPressed();
    EXPECT_FALSE(rename.isVisible());
    EXPECT_EQ(Rows(w.MacroListView()), (std::vector<std::string>{"Fire", "Ice"}));
    EXPECT_EQ(w.MacroListView().currentRow(), 1);

    w.DoubleClickMacroLine(0);
    // A free name renames the macro in place, keeps the row and updates the name field too.
    rename.setText(QStringLiteral("Flame"));
    Q_EMIT rename.returnPressed();
    EXPECT_EQ(Rows(w.MacroListView()), (std::vector<std::string>{"Flame", "Ice"}));
    EXPECT_EQ(w.MacroListView().currentRow(), 0);
    EXPECT_EQ(w.NameField().text(), QStringLiteral("Flame"));
    Press(*w.MainPage(), "Cancel");
  });
}

TEST_F(SetupWindowTest, MacroAdoptedWhileOpenShowsInTheListAndKeepsTheSelection) {
  AssignmentRecord record = NewMacroRecord();
  RunManager(record, [&](SetupWindow& w) {
    NewMacro(w, u"Fire");
    Press(*w.MainPage(), "Ok");
  });
  RunManager(record, [&](SetupWindow& w) {
    // A two-word macro (A pressed and released) is adopted from a profile while the manager is
    // open.
    AssignmentRecord adopted = NewMacroRecord();
    SetMacroName(adopted, u"Ice");
    adopted.Function.Actions[0] = kUsageA;
    adopted.Function.Actions[1] = 0x4000 + kUsageA;
    adopted.Function.ActionCount = 2;
    program_->Layer().Macros().AdoptProfileMacro(adopted);
    // The adopted macro is appended to the list, and the selection stays on Fire in row 0.
    EXPECT_EQ(Rows(w.MacroListView()), (std::vector<std::string>{"Fire", "Ice"}));
    EXPECT_EQ(w.MacroListView().currentRow(), 0);
    Press(*w.MainPage(), "Cancel");
  });
}

TEST_F(SetupWindowTest, MessagesAskBeforeRecordingWithoutMacroAndBeforeClearingTheList) {
  AssignmentRecord record = NewMacroRecord();
  RunManager(record, [&](SetupWindow& w) {
    TSkin& page = *w.MainPage();
    w.Editor().SelectMacro(-1);  // as opened on a macro that is not stored
    Press(page, "BUTTON_Start_Record");
    ASSERT_EQ(messages_.size(), 1u);
    // The hint skin is used for this message, and recording does not start.
    EXPECT_EQ(messages_[0].first, kMessageHintSkin);
    EXPECT_EQ(messages_[0].second, "Before you start recording, please select the macro!");
    EXPECT_FALSE(w.Editor().recording());

    NewMacro(w, u"Fire");
    RecordAB(w);
    // With Cancel as the answer the list keeps its seven lines; with OK it is cleared.
    answer_ = kDialogCancel;
    Press(page, "Macro_Item_Delete_All");
    EXPECT_EQ(messages_.back().first, kMessageSkin);
    EXPECT_EQ(messages_.back().second, "DO YOU REALLY WANT TO DELETE THE MACRO CONTENT?");
    EXPECT_EQ(w.ActionView().count(), 7);
    answer_ = kDialogOk;
    Press(page, "Macro_Item_Delete_All");
    EXPECT_EQ(w.ActionView().count(), 0);
    Press(page, "Cancel");
  });
}

TEST_F(SetupWindowTest, ActionMenuInsertsDelaysAndMouseEventsAndTheDelayEditorClamps) {
  AssignmentRecord record = NewMacroRecord();
  RunManager(record, [&](SetupWindow& w) {
    NewMacro(w, u"Fire");
    RecordAB(w);
    pick_ = QString::fromStdU16String(TextById(197));  // insert delay after
    w.OpenActionMenu(6);
    ASSERT_EQ(menus_.back(), "TntPopupMenuMacroEdit");
    ASSERT_EQ(w.ActionView().count(), 8);
    EXPECT_EQ(Rows(w.ActionView())[7], "20 ms");
    ASSERT_TRUE(w.DelayEditor().isVisible());
    w.DelayEditor().setText(QStringLiteral("20000"));
    // Delays are clamped to 16383 ms, so 20000 is stored as 0xC000 + 16383, which is 0xFFFF.
    Q_EMIT w.DelayEditor().returnPressed();
    EXPECT_EQ(Rows(w.ActionView())[7], "16383 ms");

    w.DoubleClickActionLine(7);
    ASSERT_TRUE(w.DelayEditor().isVisible());
    w.DelayEditor().setText(QStringLiteral("5"));
    // Escape closes the editor without applying 5, leaving 16383.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&w.DelayEditor(), &escape);
    EXPECT_FALSE(w.DelayEditor().isVisible());
    EXPECT_EQ(Rows(w.ActionView())[7], "16383 ms");

    w.Editor().list().SelectOnly(0);
    w.RunActionMenuItem(static_cast<int>(ActionMenuItem::Mouse) + 0x02 * 10 +
                        static_cast<int>(MouseEdit::Click));
    EXPECT_EQ(Rows(w.ActionView())[0], "MS-Right");
    EXPECT_EQ(w.Editor().list().Words()[0], 0x2002);
    EXPECT_EQ(w.Editor().list().Words()[1], 0x6002);
    Press(*w.MainPage(), "Ok");
  });
  // The saved macro has ten words: seven recorded, the delay and the two mouse words, with the
  // clamped delay last.
  MacroStore reread(Config());
  ASSERT_EQ(reread.ReadMacros(), MacroLoadResult::Loaded);
  const std::vector<std::uint16_t> saved = Actions(reread.slot(0));
  ASSERT_EQ(saved.size(), 10u);
  EXPECT_EQ(saved.back(), 0xC000 + 16383);
}

TEST_F(SetupWindowTest, InsertPageRecordsAfterTheCurrentLineAndCancelRestores) {
  AssignmentRecord record = NewMacroRecord();
  RunManager(record, [&](SetupWindow& w) {
    TSkin& page = *w.MainPage();
    NewMacro(w, u"Fire");
    RecordAB(w);
    // Index 2 is the third line, A's release; ShowLines makes the view show that selection.
    w.Editor().list().SelectOnly(2);
    w.ActionView().ShowLines(w.Editor().list());
    // The insert page opens and the main page's caption turns to INSERT. The insert page's Ok
    // stays disabled until something changes.
    Press(page, "Macro_Item_Insert");
    ASSERT_NE(w.InsertPage(), nullptr);
    TSkin& insert = *w.InsertPage();
    EXPECT_TRUE(w.Editor().insertPageOpen());
    EXPECT_EQ(Caption(page, "Caption Insert Option"), "INSERT");
    EXPECT_EQ(Caption(insert, "Insert Mode Select"), "Start Record after");
    EXPECT_FALSE(insert.IsEnabled("Ok"));  // nothing changed yet
    EXPECT_FALSE(page.IsEnabled("BUTTON_New"));
    Shot(w, "macro-insert-page.png");

    Press(insert, "BUTTON_Start_Record");
    ASSERT_TRUE(w.Editor().recording());
    // Delete pressed and released 40 ms apart records three words, placed after the selected line:
    // 7 + 3 = 10 words, the new ones at indices 3 to 5.
    Key(w, kEvdevDelete, true, 5000);
    Key(w, kEvdevDelete, false, 5040);
    Press(insert, "BUTTON_Start_Record");
    std::vector<std::uint16_t> words = w.Editor().list().Words();
    ASSERT_EQ(words.size(), 10u);
    EXPECT_EQ(words[3], kUsageDelete);  // after line 3 ("A" released)
    EXPECT_EQ(words[4], 0xC000 + 40);
    EXPECT_EQ(words[5], 0x4000 + kUsageDelete);
    EXPECT_TRUE(insert.IsEnabled("Ok"));

    // Cancel on the insert page drops the inserted words and returns the main page to its playback
    // caption.
    Press(insert, "Cancel");
    EXPECT_FALSE(w.Editor().insertPageOpen());
    EXPECT_EQ(w.Editor().list().Words(), kRecordedAB);
    EXPECT_EQ(Caption(page, "Caption Insert Option"), "PLAYBACK-OPTION");
    EXPECT_TRUE(page.IsEnabled("BUTTON_New"));

    pick_ = QString::fromStdU16String(TextById(197));
    Press(page, "Macro_Item_Insert");
    Press(*w.InsertPage(), "Insert Mode Select");
    EXPECT_EQ(menus_.back(), "TntPopupMenuMacroInsert");
    ASSERT_NE(w.InsertPage(), nullptr);
    EXPECT_NE(w.InsertPage()->FindButton("Insert_Delay"), nullptr);  // the delay page
    w.InsertDelayField().setText(QStringLiteral("35"));
    Press(*w.InsertPage(), "Ok");
    words = w.Editor().list().Words();
    ASSERT_EQ(words.size(), 8u);
    EXPECT_EQ(words[3], 0xC000 + 35);
    Press(page, "Cancel");
  });
}

TEST_F(SetupWindowTest, ChooserClosesUnseenWithoutMacrosAndReturnsThePickedMacro) {
  AssignmentRecord record = NewMacroRecord();
  bool shown = false;
  setup().onShown = [&](SetupWindow&) { shown = true; };
  // With no stored macros the chooser returns Cancel without ever showing.
  EXPECT_EQ(setup().RunSetup(std::string(kSkinSelectMacroFile), SetupMode::MacroSelect, record),
            kDialogCancel);
  EXPECT_FALSE(shown);

  RunManager(record, [&](SetupWindow& w) {
    NewMacro(w, u"Fire");
    RecordAB(w);
    NewMacro(w, u"Empty");
    Press(*w.MainPage(), "Ok");
  });
  AssignmentRecord chosen = NewMacroRecord();
  pick_ = QStringLiteral("Fire");
  setup().onShown = [&](SetupWindow& w) {
    TSkin& page = *w.MainPage();
    EXPECT_EQ(Caption(page, "Caption Title"), "Select a macro");
    EXPECT_EQ(Caption(page, "Macro Select"), "");  // no macro of that name
    Shot(w, "macro-chooser.png");
    // Pressing the selector opens a menu, and the pick hook returns Fire.
    Press(page, "Macro Select");
    EXPECT_EQ(Caption(page, "Macro Select"), "Fire");
    // Repeat Always sets the record's loop mode to UntilPress.
    Press(page, "Repeat Always");
    Press(page, "Ok");
  };
  EXPECT_EQ(setup().RunSetup(std::string(kSkinSelectMacroFile), SetupMode::MacroSelect, chosen),
            kDialogOk);
  EXPECT_EQ(MacroName(chosen), u"Fire");
  EXPECT_EQ(LoopModeOf(chosen), LoopMode::UntilPress);
  // The chosen record carries the stored macro's seven words.
  EXPECT_EQ(Actions(chosen).size(), kRecordedAB.size());
}

TEST_F(SetupWindowTest, HotKeyPageCapturesTheKeyIntoItsField) {
  AssignmentRecord record{};
  setup().onShown = [&](SetupWindow& w) {
    TSkin& page = *w.MainPage();
    EXPECT_EQ(Caption(page, "Caption Title"), "Combo Key");
    // The key field has focus, so Key sends Delete to it and the field shows the key's name.
    w.KeyField().setFocus();
    Key(w, kEvdevDelete, true, 10);
    Key(w, kEvdevDelete, false, 20);
    EXPECT_EQ(w.KeyField().text().toStdString(), "Delete");
    // The modifier buttons join the key. The record then holds five words ending in Delete's
    // usage, and the display name reads Ctrl+Alt+Delete.
    Press(page, "Ctrl");
    Press(page, "Alt");
    Shot(w, "hot-key.png");
    Press(page, "Ok");
  };
  ASSERT_EQ(setup().RunSetup(std::string(kSkinShortcutFile), SetupMode::HotKey, record), kDialogOk);
  EXPECT_EQ(Actions(record), (std::vector<std::uint16_t>{0x0100, 0, 0x0400, 0, kUsageDelete}));
  EXPECT_EQ(Utf8FromUtf16(MacroDisplayName(SetupMode::HotKey, record)), "Ctrl+Alt+Delete");
}

TEST_F(SetupWindowTest, RepeatPagesBuildTheirRecordsOrCancelWithoutAKey) {
  AssignmentRecord record{};
  setup().onShown = [&](SetupWindow& w) {
    Shot(w, "key-repeat.png");
    // Pressing Ok with no key chosen returns Cancel.
    Press(*w.MainPage(), "Ok");
  };
  EXPECT_EQ(setup().RunSetup(std::string(kSkinFireKeyboardFile), SetupMode::KeyboardRepeat, record),
            kDialogCancel);

  pick_ = QString::fromStdU16String(TextById(104));  // "MB Click"
  setup().onShown = [&](SetupWindow& w) {
    TSkin& page = *w.MainPage();
    Press(page, "btn");
    EXPECT_EQ(Caption(page, "btn"), pick_.toStdString());
    // Speed is clamped to 255 as it is set, so 300 reads 255.
    w.SpeedField().setText(QStringLiteral("300"));
    EXPECT_EQ(w.SpeedField().text(), QStringLiteral("255"));
    w.RepeatField().setText(QStringLiteral("3"));
    Shot(w, "mouse-repeat.png");
    Press(page, "Ok");
  };
  ASSERT_EQ(setup().RunSetup(std::string(kSkinFireButtonFile), SetupMode::MouseBtnRepeat, record),
            kDialogOk);
  // The words are press, 255 ms (0xC0FF), release, 255 ms. RepeatCount holds the 3 typed in the
  // repeat field.
  EXPECT_EQ(Actions(record), (std::vector<std::uint16_t>{0x2004, 0xC0FF, 0x6004, 0xC0FF}));
  EXPECT_EQ(record.Function.RepeatCount, 3);
}

TEST_F(SetupWindowTest, AssignmentMenuOpensTheManagerForTheButton) {
  const AssignmentDialogs& dialogs = program_->Layer().Env().assignmentDialogs;
  // The assignment environment's dialogs point at this program's setup window.
  ASSERT_EQ(dialogs.setup, &setup());
  TClassDevice* model = program_->Registry().ModelByCode("V323");
  ASSERT_NE(model, nullptr);
  // The simulated V323 attaches only after start-up events run, so the test waits for it.
  ASSERT_TRUE(Until([&] { return model->IsAttached(); }));
  SetupMode shownMode = SetupMode::HotKey;
  setup().onShown = [&](SetupWindow& w) {
    shownMode = w.Editor().mode();
    NewMacro(w, u"Fire");
    RecordAB(w);
    Press(*w.MainPage(), "Ok");
  };
  // Editing assignment 0 with MacroManagement opens the manager in that mode. The macro saved
  // there then names the assignment.
  EXPECT_TRUE(EditAssignment(model, AssignItem::MacroManagement, 0, dialogs));
  EXPECT_EQ(shownMode, SetupMode::MacroManagement);
  EXPECT_EQ(Utf8FromUtf16(AssignmentDisplayName(model, 0)), "Fire");
}

}  // namespace
}  // namespace velkor::ui
