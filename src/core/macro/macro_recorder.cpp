#include "core/macro/macro_recorder.h"

#include <algorithm>

#include "core/macro/macro_record.h"
#include "core/records/action_word.h"

namespace velkor {

namespace {

// The flag bits a key event is told apart by: a held key repeats its press
// with the same bits, so a repeat looks like the event before it.
constexpr std::uint8_t kExtendedBit = 0x01;
constexpr std::uint8_t kInjectedBit = 0x10;
constexpr std::uint8_t kUpBit = 0x80;

constexpr std::uint8_t kMouseMasks =
    action::kLeft | action::kRight | action::kMiddle | action::kBack | action::kForward;

std::uint8_t KeyFlags(const KeyEvent& e, bool down) {
  return static_cast<std::uint8_t>((e.extended ? kExtendedBit : 0) |
                                   (e.injected ? kInjectedBit : 0) | (down ? 0 : kUpBit));
}

std::uint16_t KeyWord(KeyCode code, bool down) {
  auto word = static_cast<std::uint16_t>(code & 0x0FFF);
  if (!down) word |= action::kReleaseFlag;
  if (IsConsumerKey(code)) word |= 0x1000;
  return word;
}

bool IsSingleMouseButton(std::uint8_t mask) {
  return mask != 0 && (mask & kMouseMasks) == mask && (mask & (mask - 1)) == 0;
}

}  // namespace

bool IsPressOnlyKey(KeyCode code) { return code == 0x90 || code == 0x91; }

RecordOptions RecordOptions::Of(const AssignmentRecord& record) {
  const std::uint8_t flags = RecordFlags(record);
  RecordOptions o;
  o.recordDelays = (flags & macro_layout::kRecordDelays) != 0;
  o.useFixedDelay = (flags & macro_layout::kUseFixedDelay) != 0;
  o.fixedDelayMs = FixedDelayMs(record);
  return o;
}

// ---- Captures ----

void MacroRecorder::SetKeyboardHook(bool on, bool remember) {
  last_key_code_ = 0;
  last_key_flags_ = 0;
  key_time_set_ = false;
  keyboard_on_ = on;
  if (remember) keyboard_wanted_ = on;
}

void MacroRecorder::SetMouseHook(bool on, bool remember) {
  mouse_buttons_ = 0;
  mouse_time_set_ = false;
  mouse_on_ = on;
  if (remember) mouse_wanted_ = on;
}

void MacroRecorder::ApplicationDeactivated() {
  SetKeyboardHook(false, false);
  SetMouseHook(false, false);
}

void MacroRecorder::ApplicationActivated() {
  SetKeyboardHook(keyboard_wanted_, false);
  SetMouseHook(mouse_wanted_, false);
}

// ---- Recording ----

void MacroRecorder::StartRecording(ActionList& target, const RecordOptions& options) {
  target_ = &target;
  options_ = options;
}

void MacroRecorder::StartClocks(std::uint32_t time) {
  if (!key_time_set_) {
    key_time_set_ = true;
    last_key_time_ = time;
  }
  if (!mouse_time_set_) {
    mouse_time_set_ = true;
    last_mouse_time_ = time;
  }
}

std::uint32_t MacroRecorder::Elapsed(std::uint32_t time, std::uint32_t& last) {
  // Stamps wrap around; the difference is taken as an unsigned number.
  const std::uint32_t delay = std::min(time - last, kMaxRecordedDelayMs);
  last = time;
  return delay;
}

bool MacroRecorder::Record(std::uint32_t delay, std::uint16_t word) {
  if (options_.recordDelays && delay != 0) {
    const int ms =
        options_.useFixedDelay ? std::max(options_.fixedDelayMs, 1) : static_cast<int>(delay);
    target_->InsertDelayLine(ms);
  }
  return target_->InsertActionLine(word);
}

bool MacroRecorder::StopWhenFull() {
  if (target_ == nullptr || !target_->full()) return false;
  StopRecording();
  return true;
}

// ---- Events ----

KeyOutcome MacroRecorder::OnKey(const KeyEvent& event) {
  KeyOutcome out;
  if (!keyboard_on_) return out;
  out.swallow = event.windowActive && (event.captureField || recording());

  KeyCode code = event.code;
  bool down = event.down;
  const bool autoRelease = IsPressOnlyKey(code);
  if (autoRelease) {
    // The release is the kernel's own, right after the press: the press
    // stands for both. Every press counts, even the same key again.
    if (!down) return out;
    last_key_code_ = 0;
  }
  const std::uint8_t flags = KeyFlags(event, down);
  if (code == 0 || (code == last_key_code_ && flags == last_key_flags_)) return out;
  last_key_code_ = code;
  last_key_flags_ = flags;

  StartClocks(event.timeMs);
  const std::uint32_t delay = Elapsed(event.timeMs, last_key_time_);
  const std::uint16_t word = KeyWord(code, down);

  if (event.captureField) {
    if (down) {
      // A key the program cannot name cannot be shown in the field.
      CapturedKey key = CapturedKeyOfWord(word);
      if (key.word != 0) out.captured = std::move(key);
    }
    return out;
  }
  if (!recording()) return out;
  if (Record(delay, word) && autoRelease && down) {
    if (options_.recordDelays) target_->InsertDelayLine(kPressOnlyKeyDelayMs);
    target_->InsertActionLine(action::Release(static_cast<std::uint16_t>(word & 0x3FFF)));
  }
  out.stopped = StopWhenFull();
  return out;
}

MouseOutcome MacroRecorder::OnMouse(const MouseEvent& event) {
  MouseOutcome out;
  if (!mouse_on_ || !IsSingleMouseButton(event.button)) return out;
  const std::uint8_t buttons =
      event.down ? (mouse_buttons_ | event.button) : (mouse_buttons_ & ~event.button);
  if (buttons == mouse_buttons_) return out;
  mouse_buttons_ = buttons;
  StartClocks(event.timeMs);
  const std::uint32_t delay = Elapsed(event.timeMs, last_mouse_time_);
  if (event.place != ClickPlace::Page || !recording()) return out;
  const std::uint16_t press = action::Mouse(event.button);
  out.recorded = Record(delay, event.down ? press : action::Release(press));
  out.stopped = StopWhenFull();
  return out;
}

}  // namespace velkor
