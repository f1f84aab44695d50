// The macro manager and the macro chooser of the function setup window,
// without the window: opening on a record, showing the edit record in the
// action list, saving the list into the selected macro, recording (with the
// recorder), renaming a macro in place, the insert page's backup and
// restore, the enable states of the macro buttons, and the number fields'
// limits. The window binds its controls to this state and calls the
// operations; it shows the messages the results ask for.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/macro/action_list.h"
#include "core/macro/macro_recorder.h"
#include "core/macro/macro_store.h"
#include "core/macro/setup_modes.h"

namespace velkor {

// The window's number fields.
enum class SetupNumberField : std::uint8_t {
  Speed,        // CenterEditSpeed (repeat pages)
  Repeat,       // CenterEditRepeat
  FixedDelay,   // CenterEditFixedDelay (writes FixedDelayMs)
  InsertFixed,  // CenterEditFixedDelay1 (the insert page's fixed delay)
  InsertDelay,  // CenterEditInsertDelay (the insert page's delay length)
};
struct SetupNumberRange {
  int min = 0;
  int max = 0;
};
SetupNumberRange SetupFieldRange(SetupNumberField field, SetupMode mode);
// Typed characters the fields take: digits and control characters.
bool FieldAcceptsChar(char16_t c);
// The value a field shows after a change: its number clamped to the range;
// an empty or non-numeric text gives the minimum.
int ClampedFieldValue(SetupNumberField field, SetupMode mode, std::u16string_view text);

// The insert page's modes, as tagged in its menu.
enum class InsertMode : int {
  RecordBefore = 0,
  RecordAfter = 1,  // the default
  DelayBefore = 2,
  DelayAfter = 3,
};

// Enable states of the manager's macro buttons and option controls.
struct MacroButtons {
  bool newMacro = false;     // "BUTTON_New"
  bool remove = false;       // "BUTTON_Delete"
  bool copy = false;         // "BUTTON_Copy"
  bool importMacro = false;  // "BUTTON_ImportMacro"
  bool exportMacro = false;  // "BUTTON_ExportMacro"
  bool options = false;      // loop, delay and record-mode controls
  friend bool operator==(const MacroButtons&, const MacroButtons&) = default;
};

enum class RecordToggle : std::uint8_t {
  Started,
  Stopped,
  NeedsMacro,  // no macro selected: the window shows text 140
};

enum class RenameResult : std::uint8_t {
  Renamed,        // the line took the name
  Named,          // empty: the line got a generated name
  SelectedOther,  // another macro has the name: that one is selected
  Refused,        // no such line
};

class MacroEditor {
 public:
  explicit MacroEditor(MacroStore& store) : store_(store) {}

  // ---- Opening ----

  // Starts editing `record` in `mode`: the captures go off (the keyboard's
  // goes on for the hot-key and key-repeat pages). The macro modes load the
  // store and select the macro named like the record (its actions, the
  // record's options); with none of that name nothing is selected and the
  // edit record is a new macro. False in the chooser mode when no macro is
  // stored: the window closes with Cancel without showing.
  bool Open(SetupMode mode, const AssignmentRecord& record);
  SetupMode mode() const { return mode_; }
  // The record handed back on OK.
  const AssignmentRecord& editRecord() const { return store_.editRecord(); }

  // ---- Showing and saving ----

  // The edit record's actions into the list; a delay among them turns
  // delay recording on.
  void Display();
  // Selects macro `index` (none when out of range) and shows it.
  void SelectMacro(int index);
  // The list and the repeat field's value (1..255) into the selected macro;
  // with `saveFile` in the manager, unnamed macros are named and the store
  // written (even when the list could not be stored). False with no macro
  // selected or more than 125 lines.
  bool StoreActions(bool saveFile);
  void SetRepeat(int playCount) { repeat_ = playCount; }
  int repeat() const { return repeat_; }

  ActionList& list() { return list_; }
  const ActionList& list() const { return list_; }
  MacroRecorder& recorder() { return recorder_; }
  const MacroRecorder& recorder() const { return recorder_; }

  // ---- Recording ----

  bool recording() const { return recorder_.recording(); }
  // Start or stop. Starting at -1 records the macro anew (the list is
  // emptied); otherwise lines are inserted at `insertPos`.
  RecordToggle ToggleRecording(int insertPos);
  void StopRecording();
  // Input events; recording stops by itself at 125 lines.
  KeyOutcome OnKey(const KeyEvent& event);
  MouseOutcome OnMouse(const MouseEvent& event);

  // ---- Renaming in place ----

  // The name field turns fuchsia while this holds: another macro than
  // `line` has the typed name.
  bool NameTakenByOther(int line, std::u16string_view name) const;
  // Enter (or a left click outside the field).
  RenameResult CommitRename(int line, std::u16string_view name);

  // ---- Insert page ----

  // Opens the page and keeps the edit record and the list's place
  // (`scrollTop` is the window's, handed back by CancelInsertPage).
  void OpenInsertPage(InsertMode mode, int scrollTop);
  bool insertPageOpen() const { return insert_open_; }
  InsertMode insertMode() const { return insert_mode_; }
  void SetInsertMode(InsertMode mode) { insert_mode_ = mode; }
  // The record page's start button: records at the current line, before or
  // after it, with measured delays (the options of a new macro).
  RecordToggle ToggleInsertRecording();
  // "Ok": stops recording; the delay page inserts `delayMs` before or after
  // the current line; saves the list and closes the page.
  void InsertPageOk(int delayMs);
  // "Cancel": stops recording and brings back the kept record, list place
  // and current line; returns the kept scroll position.
  int CancelInsertPage();
  bool InsertPageOkEnabled() const;
  bool InsertPageRecordEnabled() const { return list_.size() < ActionList::kMaxLines; }
  // The insert page's own delay choice and fixed delay.
  std::uint8_t insertFlags = macro_layout::kRecordDelays;
  int insertFixedDelayMs = macro_layout::kDefaultFixedDelayMs;

  // ---- Enable states ----

  MacroButtons Buttons() const;
  ActionButtons ActionButtonStates() const;

 private:
  struct InsertBackup {
    AssignmentRecord edit;
    int scrollTop = 0;
    int current = -1;
    std::vector<int> selected;
    int lineCount = 0;
  };

  void SetCaptures(bool keyboard, bool mouse);
  // Captures off, the list saved and the macro shown again.
  void RecordingEnded();

  MacroStore& store_;
  SetupMode mode_ = SetupMode::MacroManagement;
  ActionList list_;
  MacroRecorder recorder_;
  int repeat_ = 1;
  bool insert_open_ = false;
  InsertMode insert_mode_ = InsertMode::RecordAfter;
  std::optional<InsertBackup> backup_;
};

}  // namespace velkor
