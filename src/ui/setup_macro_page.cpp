// The macro manager (mode 3) and the macro chooser (mode 4): the macro
// list and its operations, the options, recording and renaming.
#include <QListWidget>
#include <QScrollBar>

#include "core/macro/macro_record.h"
#include "core/texts/text_tables.h"
#include "skin/list_lines.h"
#include "skin/message_box.h"
#include "skin/skin_controls.h"
#include "ui/setup_texts.h"
#include "ui/setup_window.h"

namespace velkor::ui {

namespace T = setup_text;
namespace M = macro_layout;

namespace {

// Pairs a skin element with the id of the text set as its caption.
struct CaptionText {
  const char* element;
  int textId;
};

// Applied in order by SetUpMacroPage.
constexpr CaptionText kManagerCaptions[] = {
    {"Caption Macro Select", T::kMacroSelect},
    {"Caption Macro Name", T::kMacroName},
    {"Caption Macro Data", T::kMacroData},
    {"Caption Key SeqEx NO", T::kColumnNo},
    {"Caption Key SeqEx Device", T::kColumnDevice},
    {"Caption Key SeqEx Action", T::kColumnAction},
    {"Caption Key SeqEx Key", T::kColumnKey},
    {"Caption Insert Option", T::kPlaybackOption},
    {"Caption Edit Times", T::kRepeat},
    {"Caption BUTTON_LoopTimes_Until_Press", T::kRepeatUntilPress},
    {"Caption BUTTON_LoopTimes_Until_Release", T::kRepeatUntilRelease},
    {"Caption Delay On", T::kDelayOn},
    {"Caption Delay Off", T::kDelayOff},
    {"Caption Delay Fixed", T::kDelayFixed},
    {"Caption Delay Time", T::kDelayTime},
    {"Caption Record Mode", T::kRecordMode},
    {"Caption Record Before", T::kRecordBefore},
    {"Caption Record After", T::kRecordAfter},
};

constexpr CaptionText kChooserCaptions[] = {
    {"Caption Macro Select", T::kChooserHint},
    {"Caption Repeat Times", T::kRepeat},
    {"Caption Repeat Always", T::kRepeatUntilPress},
    {"Caption Repeat Break", T::kRepeatUntilRelease},
};

// The position of each entry in the three-entry lists is the choice's index. For the loop radios
// that index is cast to LoopMode in MacroClick and compared with LoopIndex in ShowOptions.
const std::vector<std::string> kDelayRadios = {"BUTTON_Delay_ON", "BUTTON_Delay_OFF",
                                               "BUTTON_Delay_ON_FIXED"};
const std::vector<std::string> kLoopRadios = {"BUTTON_LoopTimes", "BUTTON_LoopTimes_Until_Press",
                                              "BUTTON_LoopTimes_Until_Release"};
// The chooser names the same three loop modes with other elements.
const std::vector<std::string> kChooserLoopRadios = {"Repeat Times", "Repeat Always",
                                                     "Repeat Break"};
const std::vector<std::string> kRecordRadios = {"Record Before", "Record After"};
// Any of the three toggles recording in MacroClick.
const std::vector<std::string> kRecordButtons = {"BUTTON_Start_Record", "BUTTON_Record_Start",
                                                 "BUTTON_Record_Stop"};

// The fuchsia of a name another macro has.
const QColor kTakenName(255, 0, 255);

QString Q(const WideText& text) { return QString::fromStdU16String(text); }

// A chooser menu caption: "&" doubled, a lone "-" is no separator.
QString MenuCaption(const WideText& name) {
  QString caption = Q(name);
  if (caption == QStringLiteral("-")) return QStringLiteral("-&");
  return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Valid only while the enum values equal the radio positions.
int LoopIndex(LoopMode mode) { return static_cast<int>(mode); }

}  // namespace

// The delay, loop and record radios form groups 1, 2 and 3. The three single buttons get -1 as
// their group.
void SetupWindow::SetUpMacroPage(TSkin& page) {
  for (const CaptionText& c : kManagerCaptions) page.SetCaption(c.element, TextById(c.textId));
  page.SetCaption("Caption Edit Delay", u"ms");
  page.SetCheckButton(kDelayRadios, 1);
  page.SetCheckButton(kLoopRadios, 2);
  page.SetCheckButton(kRecordRadios, 3);
  page.SetCheckButton("BUTTON_Delay_ON_OFF", -1, false);
  page.SetCheckButton("BUTTON_Start_Record", -1, false);
  page.SetCheckButton("Macro_Item_Insert", -1, false);

  // The list's item height comes from the skin element. Its background is cut from the page
  // composite at that element's rectangle, so the list is drawn over the skin's own picture.
  macro_list_->SetItemHeight(ItemHeightFromSkin(page, "BUTTON_List_MacroName"));
  if (const TSkinButton* area = page.FindButton("BUTTON_List_MacroName")) {
    macro_list_->SetBackground(page.Composite(), area->Area.Rect);
  }
  AttachControl(&page, "BUTTON_List_MacroName", macro_list_, false);
  action_view_->SetUp(page, skin_folder_);
  AttachControl(&page, "BUTTON_List_key_sequence_ex", action_view_, false);
  AttachControl(&page, "Edit_Macro_Name", name_edit_, false);
  AttachControl(&page, "Edit_Times", repeat_edit_, false);
  AttachControl(&page, "Edit_Fixed_Delay", fixed_delay_edit_, false);
}

void SetupWindow::SetUpChooserPage(TSkin& page) {
  for (const CaptionText& c : kChooserCaptions) page.SetCaption(c.element, TextById(c.textId));
  page.SetCheckButton(kChooserLoopRadios, 2);
}

// ---- Showing ----

void SetupWindow::ShowAll() {
  ShowMacroList();
  ShowActions();
  ShowOptions();
  ShowEnableStates();
}

// The selected name goes to both spellings of the select caption. A selection of -1 shows an empty
// name and no current row.
void SetupWindow::ShowMacroList() {
  TSkin* page = Skin();
  if (!page) return;
  const int selected = store_.selected();
  const WideText name = selected >= 0 ? store_.name(selected) : WideText();
  for (const char* element : {"Macro Select", "Macro_Select"}) page->SetCaption(element, name);
  // While an in-place rename is open, the name field is left alone. Otherwise its taken-name color
  // is cleared.
  if (!rename_edit_->isVisible()) {
    name_edit_->setText(Q(name));
    name_edit_->setStyleSheet(QString());
  }
  if (mode_ != SetupMode::MacroManagement) return;
  // Only the manager shows the list. Signals are blocked so that clearing, refilling and setting
  // the row do not come back as line clicks.
  const QSignalBlocker block(macro_list_);
  const std::vector<WideText> names = store_.names();
  macro_list_->clear();
  for (const WideText& n : names) macro_list_->addItem(Q(n));
  macro_list_->setCurrentRow(selected);
  if (selected >= 0) macro_list_->scrollToItem(macro_list_->item(selected));
}

void SetupWindow::ShowActions() {
  if (mode_ != SetupMode::MacroManagement) return;
  action_view_->ShowLines(editor_.list());
  const int current = editor_.list().current();
  // While recording, the current line is kept in view. With no insert position (insertPos() < 0)
  // it only needs to be visible; while inserting mid-list it is centered.
  if (editor_.recording() && current >= 0 && current < action_view_->count()) {
    action_view_->scrollToItem(action_view_->item(current),
                               editor_.list().insertPos() < 0
                                   ? QAbstractItemView::EnsureVisible
                                   : QAbstractItemView::PositionAtCenter);
  }
}

void SetupWindow::ShowOptions() {
  TSkin* page = Skin();
  if (!page) return;
  const AssignmentRecord& edit = store_.editRecord();
  const std::uint8_t flags = RecordFlags(edit);
  const bool delays = (flags & M::kRecordDelays) != 0;
  const bool fixed = (flags & M::kUseFixedDelay) != 0;
  // The loop radios show in both modes. The delay, record and number fields exist only in the
  // manager.
  const int loop = LoopIndex(LoopModeOf(edit));
  const std::vector<std::string>& loops =
      mode_ == SetupMode::MacroSelect ? kChooserLoopRadios : kLoopRadios;
  for (int i = 0; i < 3; ++i) page->SetChecked(loops[static_cast<std::size_t>(i)], i == loop);
  if (mode_ != SetupMode::MacroManagement) return;
  page->SetChecked("BUTTON_Delay_ON_OFF", delays);
  // The same rule as the insert page: the fixed bit wins over the record-delays bit.
  page->SetChecked("BUTTON_Delay_ON", delays && !fixed);
  page->SetChecked("BUTTON_Delay_OFF", !delays && !fixed);
  page->SetChecked("BUTTON_Delay_ON_FIXED", fixed);
  const bool after = (flags & M::kRecordAfter) != 0;
  page->SetChecked("Record After", after);
  page->SetChecked("Record Before", !after);
  repeat_edit_->setText(QString::number(editor_.repeat()));
  fixed_delay_edit_->setText(QString::number(FixedDelayMs(edit)));
}

void SetupWindow::ShowEnableStates() {
  TSkin* page = Skin();
  if (!page || mode_ != SetupMode::MacroManagement) return;
  // A recording made from the insert page does not count here, because that page carries its own
  // stop control.
  const bool recording = editor_.recording() && !editor_.insertPageOpen();
  const MacroButtons b = editor_.Buttons();
  const ActionButtons a = editor_.ActionButtonStates();
  if (recording) {
    // Only the stop controls stay live.
    for (const auto& button : page->Buttons()) {
      const std::string& name = button->Name;
      // Names starting with "Caption" are labels and keep their state. The two buttons left
      // enabled are the ones that can stop the recording.
      if (name.rfind("Caption", 0) == 0 || name == "BUTTON_Start_Record" ||
          name == "BUTTON_Record_Stop") {
        continue;
      }
      page->SetEnabled(name, false);
    }
  } else {
    page->SetEnabled(std::vector<std::string>{"Ok", "Cancel", "Exit"}, true);
    page->SetEnabled("Macro_Select", !editor_.insertPageOpen());
    page->SetEnabled("BUTTON_New", b.newMacro);
    page->SetEnabled("BUTTON_Delete", b.remove);
    page->SetEnabled("BUTTON_Copy", b.copy);
    page->SetEnabled("BUTTON_ImportMacro", b.importMacro);
    page->SetEnabled("BUTTON_ExportMacro", b.exportMacro);
    for (const auto* group : {&kDelayRadios, &kLoopRadios, &kRecordRadios}) {
      page->SetEnabled(*group, b.options);
    }
    page->SetEnabled("BUTTON_Delay_ON_OFF", b.options);
    page->SetEnabled("Insert_Delay", a.insertDelay);
    page->SetEnabled("Macro_Item_Delete", a.remove);
    page->SetEnabled("Macro_Item_Up", a.up);
    page->SetEnabled("Macro_Item_Down", a.down);
    page->SetEnabled("Macro_Item_Delete_All", a.removeAll);
    page->SetEnabled("Macro_Item_Insert", a.insertPage || editor_.insertPageOpen());
    // Without a macro the record buttons say why they cannot start.
    page->SetEnabled(kRecordButtons, !editor_.insertPageOpen());
  }
  page->SetCaption("BUTTON_Start_Record", TextById(editor_.recording() ? T::kStop : T::kStart));
  page->SetChecked("BUTTON_Start_Record", editor_.recording());
  // Outside recording and the insert page, the separate start and stop buttons mirror each other.
  if (!recording && !editor_.insertPageOpen()) {
    page->SetEnabled("BUTTON_Record_Start", !editor_.recording());
    page->SetEnabled("BUTTON_Record_Stop", editor_.recording());
  }
  page->SetChecked("Macro_Item_Insert", editor_.insertPageOpen());
  // The list, name field and number fields take input only when neither recording nor the insert
  // page is active.
  const bool idle = !recording && !editor_.insertPageOpen();
  macro_list_->setEnabled(idle);
  name_edit_->setEnabled(idle);
  repeat_edit_->setEnabled(idle && b.options);
  fixed_delay_edit_->setEnabled(idle && b.options);
  // The action view is also locked while a line's delay editor is open, that is while
  // delayEditorLine() >= 0.
  action_view_->setEnabled(!recording && editor_.list().delayEditorLine() < 0);
}

void SetupWindow::SelectAndShow(int index) {
  editor_.SelectMacro(index);
  ShowAll();
}

// ---- Clicks ----

void SetupWindow::MacroClick(TSkin& page, const std::string& name) {
  AssignmentRecord& edit = store_.editRecord();
  const auto setFlags = [&](std::uint8_t set, std::uint8_t clear) {
    SetRecordFlags(edit, static_cast<std::uint8_t>((RecordFlags(edit) | set) & ~clear));
  };
  const std::vector<std::string>& loops =
      mode_ == SetupMode::MacroSelect ? kChooserLoopRadios : kLoopRadios;
  // The loop radios are checked first, by position, and that position is the LoopMode set on the
  // record.
  for (std::size_t i = 0; i < loops.size(); ++i) {
    if (name == loops[i]) {
      SetLoopMode(edit, static_cast<LoopMode>(i));
      ShowOptions();
      return;
    }
  }
  if (name == "Macro_Select" || name == "Macro Select") {
    // An open in-place rename is closed without saving before the menu opens.
    if (rename_edit_->isVisible()) CommitRename(false);
    ChooseMacro(page, name);
  } else if (name == "BUTTON_New") {
    NewMacro();
  } else if (name == "BUTTON_Delete") {
    DeleteMacro();
  } else if (name == "BUTTON_Copy") {
    CopyMacro();
  } else if (name == "BUTTON_ImportMacro") {
    ImportMacro();
  } else if (name == "BUTTON_ExportMacro") {
    ExportMacro();
  } else if (name == "BUTTON_Start_Record" || name == "BUTTON_Record_Start" ||
             name == "BUTTON_Record_Stop") {
    ToggleRecording(-1);
  } else if (name == "BUTTON_Delay_ON_OFF") {
    // The box's checked state decides whether kRecordDelays is set or cleared; kUseFixedDelay is
    // left as it is.
    if (page.IsChecked(name)) {
      setFlags(M::kRecordDelays, 0);
    } else {
      setFlags(0, M::kRecordDelays);
    }
    ShowOptions();
  } else if (name == "BUTTON_Delay_ON") {
    setFlags(M::kRecordDelays, M::kUseFixedDelay);
    ShowOptions();
  } else if (name == "BUTTON_Delay_OFF") {
    setFlags(0, M::kRecordDelays | M::kUseFixedDelay);
    ShowOptions();
  } else if (name == "BUTTON_Delay_ON_FIXED") {
    setFlags(M::kRecordDelays | M::kUseFixedDelay, 0);
    ShowOptions();
  } else if (name == "Record Before" || name == "Record After") {
    // Both record radios decide from "Record After" alone: checked sets kRecordAfter, unchecked
    // clears it.
    if (page.IsChecked("Record After")) {
      setFlags(M::kRecordAfter, 0);
    } else {
      setFlags(0, M::kRecordAfter);
    }
    ShowOptions();
  } else if (name == "Insert_Delay") {
    RunActionMenuItem(static_cast<int>(ActionMenuItem::DelayBefore));
  } else if (name == "Macro_Item_Delete") {
    RunActionMenuItem(static_cast<int>(ActionMenuItem::Delete));
  } else if (name == "Macro_Item_Up" || name == "Macro_Item_Down") {
    // The list is stored only when the move happened. The current line is scrolled into view
    // either way.
    if (editor_.list().Move(name == "Macro_Item_Up" ? -1 : 1)) StoreAfterEdit();
    const int current = editor_.list().current();
    if (current >= 0) action_view_->scrollToItem(action_view_->item(current));
  } else if (name == "Macro_Item_Delete_All") {
    // The list is cleared only after the user confirms with Ok.
    if (Message(kMessageSkin, T::kDeleteAll) == kDialogOk) {
      editor_.list().Clear();
      StoreAfterEdit();
    }
  } else if (name == "Macro_Item_Insert") {
    // Checking the toggle reopens the page in the editor's last insert mode. Unchecking it closes
    // the page as a cancel.
    if (page.IsChecked(name)) {
      OpenInsertPage(editor_.insertMode());
    } else {
      CloseInsertPage(false);
    }
  }
}

void SetupWindow::ChooseMacro(TSkin& page, const std::string& element) {
  SkinMenu menu(this);
  menu.setObjectName(QStringLiteral("TntPopupMenu"));
  const std::vector<WideText> names = store_.names();
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Each action's data is the macro's index in names(), which SelectAndShow receives.
    menu.addAction(MenuCaption(names[i]))->setData(static_cast<int>(i));
  }
  if (QAction* picked = Pick(menu, element, page)) SelectAndShow(picked->data().toInt());
}

void SetupWindow::ClickMacroLine(int row) {
  // Clicking another line while renaming saves the rename first. The selection then changes only
  // when neither recording nor the insert page is active.
  if (rename_edit_->isVisible() && row != rename_row_) CommitRename(true);
  if (editor_.recording() || editor_.insertPageOpen()) return;
  SelectAndShow(row);
}

void SetupWindow::NewMacro() {
  // The new macro takes the name field's text. A negative index means none was made, and nothing
  // changes.
  const int index = store_.NewMacro(name_edit_->text().toStdU16String());
  if (index < 0) return;
  SelectAndShow(index);
  name_edit_->setFocus();
  name_edit_->selectAll();
}

void SetupWindow::DeleteMacro() {
  const int selected = store_.selected();
  // A macro must be selected, and the user must confirm with Ok.
  if (selected < 0 || Message(kMessageSkin, T::kDeleteMacro) != kDialogOk) return;
  store_.DeleteMacro(selected);
  // The store picks the next selection after the delete, which may be -1.
  SelectAndShow(store_.selected());
}

void SetupWindow::CopyMacro() {
  // The actions being edited are stored first, so the copy includes them.
  editor_.StoreActions(false);
  const int index = store_.CopyMacro();
  if (index < 0) return;
  SelectAndShow(index);
  name_edit_->setFocus();
  name_edit_->selectAll();
}

void SetupWindow::ImportMacro() {
  // Runs only if the editor enables importing and a file chooser is set. An empty path means the
  // choice was dropped.
  if (!editor_.Buttons().importMacro || !chooseMacroFile) return;
  const QString path = chooseMacroFile(false);
  if (path.isEmpty()) return;
  const int index = store_.ImportMacro(path.toStdString());
  if (index >= 0) SelectAndShow(index);
}

void SetupWindow::ExportMacro() {
  if (!editor_.Buttons().exportMacro || !chooseMacroFile) return;
  QString path = chooseMacroFile(true);
  if (path.isEmpty()) return;
  const QString extension = QString::fromLatin1(macro_files::kExportExtension);
  // A path without the export extension, in any letter case, gets it appended. For example "macro"
  // becomes "macro" plus the extension.
  if (!path.endsWith(extension, Qt::CaseInsensitive)) path += extension;
  store_.ExportMacro(path.toStdString());
}

// ---- Recording ----

void SetupWindow::ToggleRecording(int insertPos) {
  // -1 is passed for the insert position. RecordingChanged runs even when the toggle was refused
  // for lack of a macro.
  if (editor_.ToggleRecording(insertPos) == RecordToggle::NeedsMacro) {
    Message(kMessageHintSkin, T::kNeedsMacro);
  }
  RecordingChanged();
}

void SetupWindow::RecordingChanged() {
  // The global capture is updated first, so hooks and the keyboard grab follow the new recording
  // state. The scroll position is restored only once recording has stopped, because while
  // recording ShowActions scrolls to the current line.
  SyncGlobalInput();
  const int top = action_view_->verticalScrollBar()->value();
  ShowAll();
  if (!editor_.recording()) action_view_->verticalScrollBar()->setValue(top);
  if (editor_.insertPageOpen()) ShowInsertPage();
}

// ---- Names ----

void SetupWindow::DoubleClickMacroLine(int row) {
  if (editor_.recording() || editor_.insertPageOpen()) return;
  StartRename(row);
}

void SetupWindow::StartRename(int row) {
  // Rows outside 0..count()-1 are ignored.
  if (row < 0 || row >= store_.count()) return;
  // Selecting refills the list: the line's item is taken afterwards.
  if (store_.selected() != row) SelectAndShow(row);
  QListWidgetItem* item = macro_list_->item(row);
  if (!item) return;
  rename_row_ = row;
  rename_edit_->setFont(macro_list_->font());
  // The editor covers the line's own rectangle with the list's font, so it looks like the line
  // being typed into.
  rename_edit_->setGeometry(macro_list_->visualItemRect(item));
  rename_edit_->setText(item->text());
  rename_edit_->setStyleSheet(QString());
  rename_edit_->show();
  rename_edit_->raise();
  rename_edit_->setFocus();
  rename_edit_->selectAll();
}

void SetupWindow::NameEdited() {
  auto* edit = qobject_cast<QLineEdit*>(sender());
  if (!edit) return;
  // The in-place editor checks against its own row, and the name field checks against the selected
  // macro. A name another macro already has turns kTakenName's color.
  const int line = edit == rename_edit_ ? rename_row_ : store_.selected();
  const bool taken = editor_.NameTakenByOther(line, edit->text().toStdU16String());
  edit->setStyleSheet(taken ? QStringLiteral("color: %1").arg(kTakenName.name()) : QString());
}

void SetupWindow::CommitRename(bool enter) {
  const bool inPlace = rename_edit_->isVisible();
  const QString text = inPlace ? rename_edit_->text() : name_edit_->text();
  // The editor is hidden and rename_row_ reset before the commit, so anything the commit causes
  // does not see an open rename. With enter false, the text is dropped.
  rename_edit_->hide();
  const int row = rename_row_;
  rename_row_ = -1;
  if (enter && row >= 0) editor_.CommitRename(row, text.toStdU16String());
  ShowAll();
}

void SetupWindow::NumberEdited(TCenterEdit* edit, SetupNumberField field) {
  const std::u16string text = edit->text().toStdU16String();
  const int value = ClampedFieldValue(field, mode_, text);
  // Text that is not exactly the clamped number's decimal form is replaced. That replacement
  // arrives here again as the clamped text and is handled then.
  if (edit->text() != QString::number(value)) {
    edit->setText(QString::number(value));
    return;  // the change comes back here
  }
  switch (field) {
    // The repeat count goes to the editor and to both repeat records, and the speed goes to both
    // records. The insert delay is read only when the insert page's Ok runs.
    case SetupNumberField::Repeat:
      editor_.SetRepeat(value);
      mouse_repeat_.times = value;
      key_repeat_.times = value;
      break;
    case SetupNumberField::Speed:
      mouse_repeat_.speed = value;
      key_repeat_.speed = value;
      break;
    case SetupNumberField::FixedDelay:
      SetFixedDelayMs(store_.editRecord(), value);
      break;
    case SetupNumberField::InsertFixed:
      editor_.insertFixedDelayMs = value;
      break;
    case SetupNumberField::InsertDelay:
      break;
  }
}

void SetupWindow::StoreAfterEdit() {
  // Stores the edited action list, then refreshes the lines and the buttons that depend on them.
  editor_.StoreActions(false);
  ShowActions();
  ShowEnableStates();
}

}  // namespace velkor::ui
