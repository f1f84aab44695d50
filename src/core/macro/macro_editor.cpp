/*
 * Runs the setup window's macro pages over a store, a recorder and the action list. Open copies
 * the record in, and for the macro modes loads the macros and selects one; Display rebuilds the
 * list from the edit record. Recording feeds the recorder's events into the list, and whichever
 * way it stops, RecordingEnded saves the list into the store and shows it again. The insert page
 * keeps a backup of the edit record and list position so that cancelling restores them. Field
 * ranges and button states follow from the mode, the store and the list.
 */
#include "core/macro/macro_editor.h"

#include <algorithm>

#include "core/macro/macro_record.h"

namespace velkor {

namespace M = macro_layout;

// ---- Number fields ----

SetupNumberRange SetupFieldRange(SetupNumberField field, SetupMode mode) {
  // Speed takes 1..255; Repeat takes 0..255, or 1..255 in macro management; the delay fields take
  // 1..1000.
  switch (field) {
    case SetupNumberField::Speed:
      return {1, 255};
    case SetupNumberField::Repeat:
      return {mode == SetupMode::MacroManagement ? 1 : 0, 255};
    case SetupNumberField::FixedDelay:
    case SetupNumberField::InsertFixed:
    case SetupNumberField::InsertDelay:
      break;
  }
  return {1, 1000};
}

// Control characters such as backspace (0x08) and DEL pass, so editing keys still work in the
// field.
bool FieldAcceptsChar(char16_t c) { return (c >= u'0' && c <= u'9') || c < 0x20 || c == 0x7F; }

// Repeat in hot-key mode: "300" gives 255, "" gives 0, "12a" gives the minimum 0; Speed "0" gives
// 1.
int ClampedFieldValue(SetupNumberField field, SetupMode mode, std::u16string_view text) {
  const SetupNumberRange range = SetupFieldRange(field, mode);
  if (text.empty()) return range.min;
  long value = 0;
  for (const char16_t c : text) {
    if (c < u'0' || c > u'9') return range.min;
    value = std::min<long>(value * 10 + (c - u'0'), 1L << 30);
  }
  return static_cast<int>(std::clamp<long>(value, range.min, range.max));
}

// ---- Opening ----

void MacroEditor::SetCaptures(bool keyboard, bool mouse) {
  recorder_.SetKeyboardHook(keyboard, true);
  recorder_.SetMouseHook(mouse, true);
}

bool MacroEditor::Open(SetupMode mode, const AssignmentRecord& record) {
  mode_ = mode;
  recorder_.StopRecording();
  insert_open_ = false;
  backup_.reset();
  store_.editRecord() = record;
  const bool keyField = mode == SetupMode::HotKey || mode == SetupMode::KeyboardRepeat;
  // Only the key-field modes capture the keyboard on opening; no mode captures the mouse.
  SetCaptures(keyField, false);
  if (mode != SetupMode::MacroManagement && mode != SetupMode::MacroSelect) return true;
  store_.LoadMacros(true);
  // False only in macro select with no macros to choose.
  if (mode == SetupMode::MacroSelect && store_.count() == 0) return false;
  SelectMacro(store_.FindMacroByName(MacroName(record)));
  return true;
}

// ---- Showing and saving ----

void MacroEditor::Display() {
  AssignmentRecord& edit = store_.editRecord();
  // A delay line in the list turns the record's delay flag on; nothing here turns it off.
  if (list_.Load(edit.Function)) SetRecordFlags(edit, RecordFlags(edit) | M::kRecordDelays);
  const std::uint8_t count = PlayCount(edit);
  // A play count of 0 is shown as 1.
  repeat_ = count == 0 ? 1 : count;
}

void MacroEditor::SelectMacro(int index) {
  store_.Select(index);
  Display();
}

bool MacroEditor::StoreActions(bool saveFile) {
  const std::vector<std::uint16_t> words = list_.Words();
  const bool stored = store_.StoreActions(words, repeat_);
  // The file is written only on request and in macro management; the store's result is returned
  // either way.
  if (saveFile && mode_ == SetupMode::MacroManagement) {
    store_.NameUnnamedMacros(true);
    store_.SaveMacros();
  }
  return stored;
}

// ---- Recording ----

RecordToggle MacroEditor::ToggleRecording(int insertPos) {
  if (recording()) {
    StopRecording();
    return RecordToggle::Stopped;
  }
  if (store_.selected() < 0) return RecordToggle::NeedsMacro;
  // A negative position starts afresh from the template function with an empty list; otherwise
  // recording inserts into the current lines.
  if (insertPos < 0) {
    store_.editRecord().Function = MacroTemplateFunction();
    list_.Clear();
  }
  store_.NameUnnamedMacros(false);
  SetCaptures(true, true);
  list_.SetInsertPos(insertPos);
  recorder_.StartRecording(list_, RecordOptions::Of(store_.editRecord()));
  return RecordToggle::Started;
}

void MacroEditor::StopRecording() {
  // Read before stopping, so RecordingEnded runs only after a real recording; the captures go off
  // in both cases.
  const bool wasRecording = recorder_.recording();
  recorder_.StopRecording();
  SetCaptures(false, false);
  if (wasRecording) RecordingEnded();
}

void MacroEditor::RecordingEnded() {
  SetCaptures(false, false);
  if (!list_.empty()) StoreActions(false);
  // Display reloads the list, and Load resets the current line to -1, so it is kept here and
  // restored, clamped: 7 in a list now of 5 lines becomes 4, and an empty list gives -1.
  const int current = list_.current();
  store_.SelectIntoEditRecord(store_.selected());
  Display();
  list_.SelectOnly(std::min(current, list_.size() - 1));
}

KeyOutcome MacroEditor::OnKey(const KeyEvent& event) {
  KeyOutcome out = recorder_.OnKey(event);
  // The recorder ended the recording itself at the list's limit.
  if (out.stopped) RecordingEnded();
  return out;
}

MouseOutcome MacroEditor::OnMouse(const MouseEvent& event) {
  MouseOutcome out = recorder_.OnMouse(event);
  if (out.stopped) RecordingEnded();
  return out;
}

// ---- Renaming in place ----

bool MacroEditor::NameTakenByOther(int line, std::u16string_view name) const {
  // An empty name never counts as taken.
  if (name.empty()) return false;
  for (int i = 0; i < store_.count(); ++i) {
    if (i != line && MacroNameEquals(store_.slot(i), name)) return true;
  }
  return false;
}

RenameResult MacroEditor::CommitRename(int line, std::u16string_view name) {
  if (line < 0 || line >= store_.count()) return RenameResult::Refused;
  if (NameTakenByOther(line, name)) {
    int other = 0;
    while (other == line || !MacroNameEquals(store_.slot(other), name)) ++other;
    SelectMacro(other);
    return RenameResult::SelectedOther;
  }
  if (store_.selected() != line) SelectMacro(line);
  // An empty name has the store name the unnamed macros rather than storing an empty name.
  if (name.empty()) {
    store_.NameUnnamedMacros(false);
    return RenameResult::Named;
  }
  store_.StoreEditRecordAs(line, name);
  return RenameResult::Renamed;
}

// ---- Insert page ----

void MacroEditor::OpenInsertPage(InsertMode mode, int scrollTop) {
  insert_open_ = true;
  insert_mode_ = mode;
  // Taken before any insert: record, scroll position, current line, selection and line count.
  backup_ = InsertBackup{store_.editRecord(), scrollTop, list_.current(), list_.SelectedLines(),
                         list_.size()};
}

RecordToggle MacroEditor::ToggleInsertRecording() {
  if (recording()) {
    StopRecording();
    return RecordToggle::Stopped;
  }
  if (store_.selected() < 0) return RecordToggle::NeedsMacro;
  // Every insert mode but RecordBefore counts as after. Current 3 gives 3 before or 4 after; no
  // current in six lines gives 0 before or 6 after; an empty list gives -1, appending.
  const bool after = insert_mode_ != InsertMode::RecordBefore;
  int pos = -1;
  if (list_.current() >= 0) {
    pos = list_.current() + (after ? 1 : 0);
  } else if (!list_.empty()) {
    pos = after ? list_.size() : 0;
  }
  store_.NameUnnamedMacros(false);
  SetCaptures(true, true);
  list_.SetInsertPos(pos);
  // Inserted recordings measure their delays, whatever the macro's own
  // delay options say; those options stay as the user set them.
  recorder_.StartRecording(list_, RecordOptions::Of(NewMacroRecord()));
  return RecordToggle::Started;
}

void MacroEditor::InsertPageOk(int delayMs) {
  // Stopping first lands any recorded lines in the list before the delay is placed.
  StopRecording();
  if (insert_mode_ == InsertMode::DelayBefore || insert_mode_ == InsertMode::DelayAfter) {
    const int current = list_.current();
    int at = list_.size();
    if (current >= 0) at = insert_mode_ == InsertMode::DelayBefore ? current : current + 1;
    list_.SetInsertPos(at);
    // A full list refuses the delay, and the selection stays as it was.
    if (list_.InsertDelayLine(delayMs)) list_.SelectOnly(at);
    list_.SetInsertPos(-1);
  }
  StoreActions(false);
  insert_open_ = false;
  backup_.reset();
}

int MacroEditor::CancelInsertPage() {
  StopRecording();
  insert_open_ = false;
  // Without a backup there is nothing to restore, and the scroll position returned is 0.
  if (!backup_) return 0;
  const InsertBackup kept = *backup_;
  backup_.reset();
  // The name may have changed while the page was open; it stays.
  AssignmentRecord restored = kept.edit;
  CopyMacroName(store_.editRecord(), restored);
  store_.editRecord() = restored;
  if (store_.selected() >= 0) store_.StoreEditRecord(store_.selected());
  Display();
  // Display cleared the selection, so the saved one is put back onto the reloaded lines.
  for (const int line : kept.selected) list_.SetSelected(line, true);
  list_.SetCurrent(kept.current);
  return kept.scrollTop;
}

bool MacroEditor::InsertPageOkEnabled() const {
  // OK is on while recording or once the line count differs from the backup's.
  return recording() || (backup_ && list_.size() != backup_->lineCount);
}

// ---- Enable states ----

MacroButtons MacroEditor::Buttons() const {
  MacroButtons b;
  if (insert_open_) return b;
  const int selected = store_.selected();
  // There is room when the store is not full or a macro with an empty name is found.
  const bool room = !store_.full() || store_.FindMacroByName(u"") >= 0;
  b.newMacro = room;
  b.importMacro = room;
  if (selected < 0) return b;
  b.remove = true;
  // Copying needs a free place; an empty-named macro does not count here.
  b.copy = !store_.full();
  b.exportMacro = !list_.empty() && !MacroName(store_.editRecord()).empty();
  b.options = true;
  return b;
}

ActionButtons MacroEditor::ActionButtonStates() const {
  // Every action button is off while the insert page is open.
  if (insert_open_) return {};
  return list_.Buttons(store_.selected() >= 0, recording());
}

}  // namespace velkor
