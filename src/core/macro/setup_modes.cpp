/*
 * Converts between assignment records and the setup window's page states for hot keys,
 * mouse-button repeats and key repeats. Show functions read action words and header check bytes,
 * Click functions keep page and header in step, and Build functions write action words,
 * ActionCount and RepeatCount back. Both repeat modes share the four-word layout WriteRepeat
 * writes; a hot key is four modifier words followed by the key word. MacroDisplayName builds the
 * assignment page text with the same readers.
 */
#include "core/macro/setup_modes.h"

#include <algorithm>

#include "core/macro/macro_record.h"
#include "core/records/action_word.h"
#include "core/texts/text_tables.h"
#include "core/util/keys.h"

namespace velkor {

namespace M = macro_layout;

namespace {

// Parallel to kModifierNames, the page's modifier array and the header's check bytes: index 0
// Ctrl, 1 Shift, 2 Alt, 3 Win.
constexpr std::uint16_t kModifierWords[4] = {action::kCtrl, action::kShift, action::kAlt,
                                             action::kWin};
constexpr const char16_t* kModifierNames[4] = {u"Ctrl", u"Shift", u"Alt", u"Win"};
// Captions of the mouse-button menu ("LB Click", "RB Click", "MB Click").
constexpr int kButtonCaptionText = 102;

bool NoModifier(const AssignmentRecord& record) { return record.MacroHeader[M::kNoModifier] != 0; }
bool ModifierChecked(const AssignmentRecord& record, std::size_t j) {
  return record.MacroHeader[M::kModifierChecks + j] != 0;
}

std::uint16_t DelayWord(int speed) {
  // The low byte carries the speed, clamped (300 gives 255), and the show functions read it back
  // with a 0xFF mask.
  return static_cast<std::uint16_t>(action::kDelayFlag | std::clamp(speed, 0, 255));
}

// Press, delay, release, delay, played `times` times.
void WriteRepeat(AssignmentRecord& edit, std::uint16_t press, std::uint16_t release, int speed,
                 int times) {
  FunctionRecord& f = edit.Function;
  f.Actions[0] = press;
  f.Actions[1] = DelayWord(speed);
  f.Actions[2] = release;
  f.Actions[3] = DelayWord(speed);
  f.ActionCount = 4;
  // Times are clamped like the speed; 0 means repeat until release.
  f.RepeatCount = static_cast<std::uint8_t>(std::clamp(times, 0, 255));
}

}  // namespace

CapturedKey CapturedKeyOfWord(std::uint16_t word) {
  const KeyCode code = KeyCodeOfActionWord(word);
  // A word without a key code, or with a code that has no name, reads as no key at all (word 0,
  // empty name).
  if (code == 0) return {};
  const std::optional<KeyCodeText> text = KeyTextOfKeyCode(code);
  if (!text || text->name.empty()) return {};
  return {word, text->name};
}

// ---- Hot key ----

HotKeyPage ShowHotKey(const AssignmentRecord& record) {
  HotKeyPage page;
  // The key sits in the fifth word, after the four modifier words BuildHotKey writes.
  page.key = CapturedKeyOfWord(record.Function.Actions[4]);
  page.noModifier = NoModifier(record);
  for (std::size_t j = 0; j < 4; ++j) {
    // While None is set the boxes show unchecked, but the header bytes keep their values.
    page.modifiers[j] = !page.noModifier && ModifierChecked(record, j);
  }
  return page;
}

void ClickNoModifier(HotKeyPage& page, AssignmentRecord& edit, bool checked) {
  edit.MacroHeader[M::kNoModifier] = checked ? 1 : 0;
  page.noModifier = checked;
  // Unchecking None brings the boxes back from the header bytes, which were never cleared.
  for (std::size_t j = 0; j < 4; ++j) page.modifiers[j] = !checked && ModifierChecked(edit, j);
}

void ClickModifier(HotKeyPage& page, AssignmentRecord& edit, int index, bool checked) {
  // An index outside 0..3 is ignored, leaving page and header unchanged.
  if (index < 0 || index > 3) return;
  const auto j = static_cast<std::size_t>(index);
  page.modifiers[j] = checked;
  edit.MacroHeader[M::kModifierChecks + j] = checked ? 1 : 0;
}

bool BuildHotKey(const HotKeyPage& page, AssignmentRecord& edit) {
  std::uint16_t words[4] = {};
  bool anyChecked = false;
  if (!page.noModifier) {
    for (std::size_t j = 0; j < 4; ++j) {
      words[j] = page.modifiers[j] ? kModifierWords[j] : 0;
      anyChecked = anyChecked || page.modifiers[j];
    }
  }
  // With None checked nothing counts as checked, so a key is required; Shift alone without a key
  // still builds [Shift word in second place, zeros elsewhere].
  if (page.key.word == 0 && !anyChecked) return false;
  // With None the header keeps its earlier modifier choice, so unchecking None later restores it.
  if (!page.noModifier) {
    for (std::size_t j = 0; j < 4; ++j)
      edit.MacroHeader[M::kModifierChecks + j] = page.modifiers[j];
  }
  FunctionRecord& f = edit.Function;
  std::copy(std::begin(words), std::end(words), f.Actions.begin());
  f.Actions[4] = page.key.word;
  // Always five words; unchecked modifiers occupy zero words rather than being dropped.
  f.ActionCount = 5;
  f.RepeatCount = 0;
  return true;
}

// ---- Mouse-button repeat ----

MouseRepeatPage ShowMouseRepeat(const AssignmentRecord& record) {
  const FunctionRecord& f = record.Function;
  MouseRepeatPage page;
  // An empty function record shows the default page: left button, speed 0, times 0.
  if (f.ActionCount == 0) return page;
  // Right is tested before Middle; a press word with neither shows as Left.
  if (f.Actions[0] & action::kRight) {
    page.button = RepeatButton::Right;
  } else if (f.Actions[0] & action::kMiddle) {
    page.button = RepeatButton::Middle;
  }
  page.speed = f.Actions[1] & 0xFF;
  page.times = f.RepeatCount;
  return page;
}

bool BuildMouseRepeat(const MouseRepeatPage& page, AssignmentRecord& edit) {
  std::uint8_t mask = action::kLeft;
  if (page.button == RepeatButton::Right) mask = action::kRight;
  if (page.button == RepeatButton::Middle) mask = action::kMiddle;
  WriteRepeat(edit, action::Mouse(mask), action::Mouse(mask, 0, true), page.speed, page.times);
  return true;
}

// ---- Keyboard-key repeat ----

KeyRepeatPage ShowKeyRepeat(const AssignmentRecord& record) {
  const FunctionRecord& f = record.Function;
  KeyRepeatPage page;
  page.key = CapturedKeyOfWord(f.Actions[0]);
  // Speed and times are read only when a key was found, so a record without one shows zeros.
  if (page.key.word != 0) {
    page.speed = f.Actions[1] & 0xFF;
    page.times = f.RepeatCount;
  }
  return page;
}

bool BuildKeyRepeat(const KeyRepeatPage& page, AssignmentRecord& edit) {
  if (page.key.word == 0) return false;
  // Keeps the low 14 bits of the press word, which include the key code and the consumer-control
  // bit, and adds the release flag.
  const auto release = static_cast<std::uint16_t>((page.key.word & 0x3FFF) | action::kReleaseFlag);
  WriteRepeat(edit, page.key.word, release, page.speed, page.times);
  return true;
}

int FieldNumber(std::u16string_view text) {
  if (text.empty()) return 0;
  int value = 0;
  for (const char16_t c : text) {
    if (c < u'0' || c > u'9') return 0;
    // Capping at 256 while accumulating keeps long digit strings from overflowing: "99999999999"
    // ends at 256 and returns 255; any non-digit, a sign included, gives 0.
    value = std::min(value * 10 + (c - u'0'), 256);
  }
  return std::min(value, 255);
}

// ---- Display names ----

WideText MacroDisplayName(SetupMode mode, const AssignmentRecord& record) {
  switch (mode) {
    case SetupMode::HotKey: {
      // Only the key name comes from the page; modifiers are read from the header, giving "Shift"
      // for Shift alone without a key.
      const HotKeyPage page = ShowHotKey(record);
      WideText text;
      if (!NoModifier(record)) {
        for (std::size_t j = 0; j < 4; ++j) {
          if (!ModifierChecked(record, j)) continue;
          if (!text.empty()) text += u'+';
          text += kModifierNames[j];
        }
      }
      if (!page.key.name.empty()) {
        if (!text.empty()) text += u'+';
        text += page.key.name;
      }
      return text;
    }
    case SetupMode::MouseBtnRepeat:
      // The button's menu tag is the offset from the first caption, so Right shows the second
      // caption.
      return TextById(kButtonCaptionText + static_cast<int>(ShowMouseRepeat(record).button));
    case SetupMode::KeyboardRepeat:
      return ShowKeyRepeat(record).key.name;
    case SetupMode::MacroManagement:
    case SetupMode::MacroSelect:
      return MacroName(record);
  }
  // Reached only for a mode value outside the named enumerators.
  return {};
}

}  // namespace velkor
