// The three small modes of the function setup window: a key combination
// (hot key, function kind 3), a mouse button fired repeatedly (kind 2) and a
// keyboard key fired repeatedly (kind 4). Each has a page state that the
// window binds to its controls, filled from a record (Show...) and turned
// back into the record on OK (Build...), and the text the assignment page
// shows for such a record (MacroDisplayName).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/records/function_record.h"
#include "core/util/text.h"

namespace velkor {

// Modes of the function setup window, in the numbering the callers use.
enum class SetupMode : int {
  HotKey = 0,
  MouseBtnRepeat = 1,
  KeyboardRepeat = 2,
  MacroManagement = 3,
  MacroSelect = 4,
};

// A captured key: its press word (key code in bits 0..11, 0x1000 added for
// a consumer-control key; 0 = none) and the name the key field shows.
struct CapturedKey {
  std::uint16_t word = 0;
  WideText name;
};

// The key field's content for an action word: its name, or no key at all
// (word 0, empty name) when the word names no key.
CapturedKey CapturedKeyOfWord(std::uint16_t word);

// Hot-key page. `noModifier` is the "None" box; while it is checked the
// four modifier boxes show unchecked (the header keeps their choice).
struct HotKeyPage {
  bool noModifier = false;
  std::array<bool, 4> modifiers{};  // Ctrl, Shift, Alt, Win
  CapturedKey key;
};
HotKeyPage ShowHotKey(const AssignmentRecord& record);
// The "None" box clicked: NoModifier goes into the header; the modifier
// boxes show unchecked while it is set, else the header's choice.
void ClickNoModifier(HotKeyPage& page, AssignmentRecord& edit, bool checked);
// Modifier box `index` (0 Ctrl .. 3 Win) clicked: its header byte follows.
void ClickModifier(HotKeyPage& page, AssignmentRecord& edit, int index, bool checked);
// OK: without "None" each checked box gives its modifier word and its
// header byte; with "None" all four words are 0. The record is built when
// there is a key or a checked box: the four words and the key word,
// ActionCount 5, RepeatCount 0 (Kind, TextId and later words are kept).
// False (Cancel) otherwise, with the record unchanged.
bool BuildHotKey(const HotKeyPage& page, AssignmentRecord& edit);

// Repeat pages. speed: milliseconds between press and release and between
// repetitions; times: repetitions (0 = until the button is released).
enum class RepeatButton : int { Left = 0, Right = 1, Middle = 2 };  // menu tags

struct MouseRepeatPage {
  RepeatButton button = RepeatButton::Left;
  int speed = 0;
  int times = 0;
};
MouseRepeatPage ShowMouseRepeat(const AssignmentRecord& record);
// Always builds: press, delay, release, delay; RepeatCount = times. Speed
// and times are limited to 0..255.
bool BuildMouseRepeat(const MouseRepeatPage& page, AssignmentRecord& edit);

struct KeyRepeatPage {
  CapturedKey key;
  int speed = 0;
  int times = 0;
};
KeyRepeatPage ShowKeyRepeat(const AssignmentRecord& record);
// False (Cancel) without a captured key; otherwise as for the mouse page
// with the key's press and release words.
bool BuildKeyRepeat(const KeyRepeatPage& page, AssignmentRecord& edit);

// A numeric field's text as the pages read it on OK: 0 when it is not a
// number, values above 255 read as 255.
int FieldNumber(std::u16string_view text);

// The text shown for an assignment edited in `mode`: the menu caption of
// the repeated mouse button (current language), the repeated key's name,
// the hot key as "Ctrl+Alt+Delete" (modifiers from the header's check
// bytes unless NoModifier is set), or a macro's name.
WideText MacroDisplayName(SetupMode mode, const AssignmentRecord& record);

}  // namespace velkor
