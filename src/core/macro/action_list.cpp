/*
 * Converts a function record's action words into shown lines, skipping the words no line shows,
 * names them for display, and keeps the edit state in step: the lines, a parallel selection vector
 * of the same length, the current line, the insertion point and the delay-editor line. Every new
 * line enters through InsertAt, which shifts the current and editor indices so they stay on their
 * items. Recording writes at the insertion point and advances it, while the menu and button edits
 * place lines by the current line. Removal and Move change lines_ and selected_ together, so the
 * two never differ in length.
 */
#include "core/macro/action_list.h"

#include <algorithm>
#include <string>

#include "core/records/action_word.h"
#include "core/util/keys.h"

namespace velkor {

namespace {

// Pairs a button mask with its shown name; the table's order is the order LineText joins names in.
struct MouseButtonName {
  std::uint8_t mask;
  const char16_t* name;
};
constexpr MouseButtonName kMouseButtonNames[] = {{action::kLeft, u"MS-Left"},
                                                 {action::kRight, u"MS-Right"},
                                                 {action::kMiddle, u"MS-Middle"},
                                                 {action::kBack, u"MS-Backward"},
                                                 {action::kForward, u"MS-Forward"}};

// True only when the mask equals one entry's mask exactly, so InsertMouse refuses any combination
// that is not itself an entry.
bool IsSingleButton(std::uint8_t mask) {
  return std::any_of(std::begin(kMouseButtonNames), std::end(kMouseButtonNames),
                     [mask](const MouseButtonName& b) { return b.mask == mask; });
}

// Empty when the word maps to key code 0 or the code has no text; LineOfWord drops keys on that
// emptiness.
WideText NameOfKeyWord(std::uint16_t word) {
  const KeyCode code = KeyCodeOfActionWord(word);
  if (code == 0) return {};
  const std::optional<KeyCodeText> text = KeyTextOfKeyCode(code);
  return text ? text->name : WideText();
}

// Widens each byte to one char16_t, which fits the ASCII text of the "%d ms" format.
WideText WideAscii(const std::string& text) { return WideText(text.begin(), text.end()); }

}  // namespace

// ---- Lines ----

std::optional<ActionLine> LineOfWord(std::uint16_t word) {
  // Delay words are recognised before the high-bit test, so that test never applies to them.
  if (action::IsDelay(word)) return ActionLine{word, LineKind::Delay};
  if ((word & 0x8000) != 0) return std::nullopt;
  const bool release = action::IsRelease(word);
  switch (action::SourceOf(word)) {
    case action::Source::Keyboard:
    case action::Source::Consumer:
      // A keyboard or consumer key without a name gets no line rather than a blank one.
      if (NameOfKeyWord(word).empty()) return std::nullopt;
      return ActionLine{word, release ? LineKind::KeyUp : LineKind::KeyDown};
    case action::Source::Mouse:
      // Mouse words always get a line; with no known button bit set, LineText gives them empty
      // text.
      return ActionLine{word, release ? LineKind::MouseUp : LineKind::MouseDown};
    case action::Source::Device:
      break;
  }
  return std::nullopt;
}

ActionLine DelayLine(int ms) { return ActionLine{action::Delay(ms), LineKind::Delay}; }

WideText LineText(const ActionLine& line) {
  switch (line.kind) {
    case LineKind::Delay:
      // A word holding 20 ms reads "20 ms".
      return WideAscii(FormatText("%d ms", action::DelayMs(line.word)));
    case LineKind::MouseDown:
    case LineKind::MouseUp: {
      WideText text;
      // With left and back both set the text is "MS-Left+MS-Backward", in table order.
      for (const MouseButtonName& b : kMouseButtonNames) {
        if ((action::MouseButtons(line.word) & b.mask) == 0) continue;
        if (!text.empty()) text += u'+';
        text += b.name;
      }
      return text;
    }
    case LineKind::KeyDown:
    case LineKind::KeyUp:
      break;
  }
  return NameOfKeyWord(line.word);
}

// Key kinds leave the switch and take the keyboard picture.
MacroListPicture DevicePicture(LineKind kind) {
  switch (kind) {
    case LineKind::Delay:
      return MacroListPicture::DeviceDelay;
    case LineKind::MouseDown:
    case LineKind::MouseUp:
      return MacroListPicture::DeviceMouse;
    case LineKind::KeyDown:
    case LineKind::KeyUp:
      break;
  }
  return MacroListPicture::DeviceKeyboard;
}

MacroListPicture ActionPicture(LineKind kind) {
  switch (kind) {
    case LineKind::Delay:
      return MacroListPicture::ActionDelay;
    case LineKind::KeyUp:
    case LineKind::MouseUp:
      return MacroListPicture::ActionUp;
    case LineKind::KeyDown:
    case LineKind::MouseDown:
      break;
  }
  return MacroListPicture::ActionDown;
}

// Reads only the first validActions() words; skipped words leave no line, so Words() later returns
// only the shown ones.
MacroLines LinesOfFunction(const FunctionRecord& function) {
  MacroLines out;
  for (std::size_t i = 0; i < function.validActions(); ++i) {
    const std::optional<ActionLine> line = LineOfWord(function.Actions[i]);
    if (!line) continue;
    out.hasDelay = out.hasDelay || line->kind == LineKind::Delay;
    out.lines.push_back(*line);
  }
  return out;
}

// Traces: "  250 ms" is cut to "  250 ", trimmed to "250", giving 250; "-5" clamps to 1; "abc", ""
// or a lone "+" give the fallback 10.
int DelayEditorValue(std::u16string_view text) {
  // Everything from the first "ms" on is ignored, so "30ms5" reads as 30.
  const std::size_t unit = text.find(u"ms");
  if (unit != std::u16string_view::npos) text = text.substr(0, unit);
  const std::string narrow = Utf8FromUtf16(text);
  std::string_view digits = TrimBlanks(narrow);
  bool negative = false;
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) return ActionList::kDelayEditorFallbackMs;
  long value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return ActionList::kDelayEditorFallbackMs;
    // Long digit runs only need to stay above the clamp.
    value = std::min<long>(value * 10 + (c - '0'), 1L << 30);
  }
  // A negative value ends at 1 through the clamp below.
  if (negative) value = -value;
  return static_cast<int>(std::clamp<long>(value, 1, action::kMaxDelayMs));
}

// ---- Contents ----

bool ActionList::Load(const FunctionRecord& function) {
  MacroLines shown = LinesOfFunction(function);
  lines_ = std::move(shown.lines);
  // The selection vector is rebuilt to the new length; old indices would point at other lines.
  selected_.assign(lines_.size(), false);
  current_ = -1;
  insert_pos_ = -1;
  delay_editor_line_ = -1;
  return shown.hasDelay;
}

void ActionList::Clear() {
  lines_.clear();
  selected_.clear();
  current_ = -1;
  insert_pos_ = -1;
  delay_editor_line_ = -1;
}

std::vector<std::uint16_t> ActionList::Words() const {
  std::vector<std::uint16_t> words;
  words.reserve(lines_.size());
  for (const ActionLine& line : lines_) words.push_back(line.word);
  return words;
}

// ---- Selection ----

bool ActionList::IsSelected(int line) const {
  return Valid(line) && selected_[static_cast<std::size_t>(line)];
}

std::vector<int> ActionList::SelectedLines() const {
  std::vector<int> out;
  for (int i = 0; i < size(); ++i) {
    if (selected_[static_cast<std::size_t>(i)]) out.push_back(i);
  }
  return out;
}

int ActionList::SelectedCount() const {
  return static_cast<int>(std::count(selected_.begin(), selected_.end(), true));
}

// An out-of-range line clears both the selection and the current line.
void ActionList::SelectOnly(int line) {
  ClearSelection();
  current_ = Valid(line) ? line : -1;
  if (current_ >= 0) selected_[static_cast<std::size_t>(current_)] = true;
}

// Out-of-range lines are ignored, and the current line is left unchanged.
void ActionList::SetSelected(int line, bool selected) {
  if (Valid(line)) selected_[static_cast<std::size_t>(line)] = selected;
}

void ActionList::SetCurrent(int line) { current_ = Valid(line) ? line : -1; }

void ActionList::ClearSelection() { std::fill(selected_.begin(), selected_.end(), false); }

// ---- Recording ----

void ActionList::SetInsertPos(int pos) { insert_pos_ = pos < 0 ? -1 : std::min(pos, size()); }

// The index is clamped to 0..size, so -1 lands at the front and a large index appends. With the
// current line at 3, an insert at 3 moves it to 4, still the same item; insert_pos_ is not shifted
// here, callers advance it.
void ActionList::InsertAt(int index, ActionLine line) {
  index = std::clamp(index, 0, size());
  lines_.insert(lines_.begin() + index, line);
  selected_.insert(selected_.begin() + index, false);
  if (current_ >= index) ++current_;
  if (delay_editor_line_ >= index) ++delay_editor_line_;
}

// Inserts at the insertion point and moves it on: at position 2 the delay lands at 2 and the point
// becomes 3, so the next recorded line follows it.
bool ActionList::InsertDelayLine(int ms) {
  if (full()) return false;
  if (insert_pos_ < 0) {
    InsertAt(size(), DelayLine(ms));
  } else {
    InsertAt(insert_pos_, DelayLine(ms));
    ++insert_pos_;
  }
  return true;
}

bool ActionList::InsertActionLine(std::uint16_t word) {
  if (full()) return false;
  const std::optional<ActionLine> line = LineOfWord(word);
  // A word LineOfWord refuses is still inserted, shown as a key press, so a recording keeps every
  // word.
  const ActionLine shown = line ? *line : ActionLine{word, LineKind::KeyDown};
  const int at = insert_pos_ < 0 ? size() : insert_pos_;
  InsertAt(at, shown);
  if (insert_pos_ >= 0) ++insert_pos_;
  current_ = at;
  return true;
}

// ---- Menu and button edits ----

ActionMenuItems ActionList::MenuItems() const {
  // Insert needs exactly one selected line and room for one more.
  const int count = SelectedCount();
  ActionMenuItems items;
  items.insert = count == 1 && !full();
  if (count == 1) {
    const int line = SelectedLines().front();
    items.editDelay = lines_[static_cast<std::size_t>(line)].kind == LineKind::Delay;
  }
  items.remove = count > 0;
  return items;
}

ActionButtons ActionList::Buttons(bool macroSelected, bool recording) const {
  ActionButtons b;
  // Every button is off without a selected macro or while recording.
  if (!macroSelected || recording) return b;
  const ActionMenuItems items = MenuItems();
  const std::vector<int> chosen = SelectedLines();
  b.insertDelay = items.insert;
  b.remove = items.remove;
  b.up = !chosen.empty() && chosen.front() > 0;
  b.down = !chosen.empty() && chosen.back() < size() - 1;
  b.insertPage = chosen.size() == 1 && !full();
  b.removeAll = !empty();
  return b;
}

// With the current line at 4, Before inserts at 4 and After at 5; without a current line the delay
// is appended.
int ActionList::InsertDelay(Place place) {
  if (full()) return -1;
  int at = size();
  if (Valid(current_)) at = place == Place::Before ? current_ : current_ + 1;
  InsertAt(at, DelayLine(kNewDelayMs));
  SelectOnly(at);
  OpenDelayEditor(at);
  return at;
}

bool ActionList::InsertMouse(std::uint8_t mask, MouseEdit edit) {
  if (!IsSingleButton(mask)) return false;
  // A click needs two lines, so a list holding kMaxLines - 1 lines refuses it.
  const int needed = edit == MouseEdit::Click ? 2 : 1;
  if (size() + needed > kMaxLines) return false;
  // Inserting before the current line with at++ puts the release after the press: current 3 and a
  // click give the press at 3, the release at 4, the old line at 5, and the release becomes
  // current.
  int at = Valid(current_) ? current_ : size();
  const std::uint16_t press = action::Mouse(mask);
  if (edit != MouseEdit::Up) InsertAt(at++, ActionLine{press, LineKind::MouseDown});
  if (edit != MouseEdit::Down)
    InsertAt(at++, ActionLine{action::Release(press), LineKind::MouseUp});
  SelectOnly(at - 1);
  return true;
}

bool ActionList::Move(int direction) {
  if (direction != -1 && direction != 1) return false;
  const std::vector<int> chosen = SelectedLines();
  if (size() < 2 || !Valid(current_) || chosen.empty()) return false;
  if (chosen.front() + direction < 0 || chosen.back() + direction >= size()) return false;
  // Walk from the end the block moves towards, so a line never jumps over
  // another selected line.
  auto step = [&](int line) {
    const int to = line + direction;
    std::swap(lines_[static_cast<std::size_t>(line)], lines_[static_cast<std::size_t>(to)]);
    std::vector<bool>::swap(selected_[static_cast<std::size_t>(line)],
                            selected_[static_cast<std::size_t>(to)]);
    // The current line follows its item; when the swapped-in neighbour was current, it moves the
    // other way.
    if (current_ == line) {
      current_ = to;
    } else if (current_ == to) {
      current_ = line;
    }
  };
  if (direction < 0) {
    std::for_each(chosen.begin(), chosen.end(), step);
  } else {
    std::for_each(chosen.rbegin(), chosen.rend(), step);
  }
  return true;
}

bool ActionList::RemoveSelected() {
  const std::vector<int> chosen = SelectedLines();
  if (chosen.empty()) return false;
  // Erasing from the highest index down keeps the lower indices still to erase valid.
  for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
    lines_.erase(lines_.begin() + *it);
    selected_.erase(selected_.begin() + *it);
  }
  // The editor closes because its index may now name another line.
  delay_editor_line_ = -1;
  SelectOnly(std::min(chosen.front(), size() - 1));
  return true;
}

// ---- In-place delay editor ----

bool ActionList::OpenDelayEditor(int line) {
  if (!Valid(line) || lines_[static_cast<std::size_t>(line)].kind != LineKind::Delay) return false;
  delay_editor_line_ = line;
  return true;
}

bool ActionList::CommitDelayEditor(std::u16string_view text) {
  // An editor that is closed or whose line no longer exists yields false and stays closed.
  if (!Valid(delay_editor_line_)) {
    delay_editor_line_ = -1;
    return false;
  }
  // The whole line is replaced by a fresh delay line of the read value.
  lines_[static_cast<std::size_t>(delay_editor_line_)] = DelayLine(DelayEditorValue(text));
  delay_editor_line_ = -1;
  return true;
}

}  // namespace velkor
