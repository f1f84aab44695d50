// The macro editor's action list: one line per shown action word, with its
// display kind, the multi-line selection and current line of the list, the
// insertion point that recording writes to, and the edits the list's menu
// and buttons offer (insert delay or mouse event, move, delete, the in-place
// delay editor). The window draws the lines and forwards clicks; after
// every edit it saves the list back into the macro (Words()).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/records/function_record.h"
#include "core/skins/skin_contract_dialogs.h"
#include "core/util/text.h"

namespace velkor {

// How a line is shown; the numbers are those the list packs into a line.
enum class LineKind : std::uint8_t {
  KeyDown = 0,
  KeyUp = 1,
  Delay = 2,
  MouseDown = 3,
  MouseUp = 4,
};

struct ActionLine {
  std::uint16_t word = 0;
  LineKind kind = LineKind::Delay;
  friend bool operator==(const ActionLine&, const ActionLine&) = default;
};

// The line of an action word; nullopt for the words a list skips: words
// 0x8000..0xBFFF, device functions, and keys without a name.
std::optional<ActionLine> LineOfWord(std::uint16_t word);
// A delay line of `ms` clamped to 1..16383.
ActionLine DelayLine(int ms);

// The line's text: the key's name, "MS-Left" .. "MS-Forward" (several
// buttons joined with "+"), or "%d ms".
WideText LineText(const ActionLine& line);
// The pictures of the device and action columns.
MacroListPicture DevicePicture(LineKind kind);
MacroListPicture ActionPicture(LineKind kind);

// Lines of a function record's first ActionCount words, and whether one of
// them is a delay (the editor then shows delay recording as on).
struct MacroLines {
  std::vector<ActionLine> lines;
  bool hasDelay = false;
};
MacroLines LinesOfFunction(const FunctionRecord& function);

// Where the insert-delay items put the new line.
enum class Place : std::uint8_t { Before, After };
// The mouse submenu's items.
enum class MouseEdit : std::uint8_t { Down, Up, Click };

// What the action-list menu shows for the current selection.
struct ActionMenuItems {
  bool insert = false;     // record before/after, insert delay, mouse events
  bool editDelay = false;  // one delay line selected
  bool remove = false;     // "Delete": any selection
};

// Enable states of the buttons beside the list.
struct ActionButtons {
  bool insertDelay = false;  // "Insert_Delay"
  bool remove = false;       // "Macro_Item_Delete"
  bool up = false;           // "Macro_Item_Up"
  bool down = false;         // "Macro_Item_Down"
  bool insertPage = false;   // "Macro_Item_Insert"
  bool removeAll = false;    // "Macro_Item_Delete_All"
  friend bool operator==(const ActionButtons&, const ActionButtons&) = default;
};

class ActionList {
 public:
  static constexpr int kMaxLines = static_cast<int>(record_layout::kMaxActions);
  static constexpr int kNewDelayMs = 20;
  // The in-place editor's value when its text is no number.
  static constexpr int kDelayEditorFallbackMs = 10;

  // ---- Contents ----

  // Replaces the lines by those of `function`, with no selection, no
  // current line and no insertion point; true when a delay line is among
  // them.
  bool Load(const FunctionRecord& function);
  void Clear();
  // The words of all lines in order, as the macro stores them.
  std::vector<std::uint16_t> Words() const;

  const std::vector<ActionLine>& lines() const { return lines_; }
  int size() const { return static_cast<int>(lines_.size()); }
  bool empty() const { return lines_.empty(); }
  bool full() const { return size() >= kMaxLines; }

  // ---- Selection ----

  int current() const { return current_; }
  bool IsSelected(int line) const;
  std::vector<int> SelectedLines() const;
  int SelectedCount() const;
  // The list's own clicks: one line alone (also the right click that opens
  // the menu), a line added or removed (ctrl click), the focused line.
  void SelectOnly(int line);
  void SetSelected(int line, bool selected);
  void SetCurrent(int line);
  void ClearSelection();

  // ---- Recording ----

  // Index where recorded lines go; -1 appends.
  int insertPos() const { return insert_pos_; }
  void SetInsertPos(int pos);
  // Both refuse (false) when the list holds 125 lines. The new line is put
  // at the insertion point, which moves on past it; an action line becomes
  // the current line.
  bool InsertDelayLine(int ms);
  bool InsertActionLine(std::uint16_t word);

  // ---- Menu and button edits ----
  // Each ends with the current line as the only selection; the window then
  // saves the list into the macro.

  ActionMenuItems MenuItems() const;
  ActionButtons Buttons(bool macroSelected, bool recording) const;

  // A 20 ms delay before or after the current line (appended when after
  // the last one or when there is none); the in-place editor opens on it.
  // The new line's index, or -1 when the list is full.
  int InsertDelay(Place place);
  // A mouse event before the current line (appended when there is none):
  // press 0x2000 + mask, release 0x6000 + mask, or both for a click. The
  // last new line becomes current. False when the lines do not fit or the
  // mask names no single button.
  bool InsertMouse(std::uint8_t mask, MouseEdit edit);
  // Moves every selected line one step up (-1) or down (+1). Nothing moves
  // with fewer than two lines, no current line, or when the block would
  // leave the list. The lines stay selected and the current line stays on
  // its item.
  bool Move(int direction);
  // Removes the selected lines; the line now at the first removed position
  // (or the new last line) is current. False without a selection.
  bool RemoveSelected();

  // ---- In-place delay editor ----

  // Opens on a delay line; false for any other line.
  bool OpenDelayEditor(int line);
  // The line under the editor, -1 when closed.
  int delayEditorLine() const { return delay_editor_line_; }
  // Enter, leaving the field or a click elsewhere: the text before "ms",
  // trimmed, as a number (10 when it is none), clamped to 1..16383, becomes
  // the line. False when the editor was not open.
  bool CommitDelayEditor(std::u16string_view text);
  // Escape: the line keeps its value.
  void CancelDelayEditor() { delay_editor_line_ = -1; }

 private:
  bool Valid(int line) const { return line >= 0 && line < size(); }
  void InsertAt(int index, ActionLine line);

  std::vector<ActionLine> lines_;
  std::vector<bool> selected_;
  int current_ = -1;
  int insert_pos_ = -1;
  int delay_editor_line_ = -1;
};

// The in-place editor's reading of its text; see CommitDelayEditor.
int DelayEditorValue(std::u16string_view text);

}  // namespace velkor
