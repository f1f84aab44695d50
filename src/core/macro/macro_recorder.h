// Recording keys and mouse buttons into the macro editor's action list, and
// catching one key for the key field of the hot-key and key-repeat pages.
//
// The window's input capture (keyboard and mouse, switched on and off like
// system-wide hooks) hands every key and button event here with the time
// the system stamped on it; the recorder turns them into action and delay
// lines. Keyboard and mouse keep their own clocks: a delay line measures
// the time since the previous event of the same device, and only the first
// event after a capture was switched starts both clocks.
#pragma once

#include <cstdint>
#include <optional>

#include "core/macro/action_list.h"
#include "core/macro/setup_modes.h"
#include "core/records/function_record.h"
#include "core/util/keys.h"

namespace velkor {

// Longest recorded delay; a longer pause is recorded as this.
inline constexpr std::uint32_t kMaxRecordedDelayMs = 5000;
// Delay between the press and the release written for a key that reports
// only its press.
inline constexpr int kPressOnlyKeyDelayMs = 10;

// Keys whose release the keyboard does not report (Hangul and Hanja: the
// kernel makes up their release right after the press). Each press is
// recorded as press, 10 ms, release.
bool IsPressOnlyKey(KeyCode code);

// The macro's recording options (header of the edit record).
struct RecordOptions {
  bool recordDelays = true;
  bool useFixedDelay = false;
  int fixedDelayMs = 20;
  static RecordOptions Of(const AssignmentRecord& record);
};

struct KeyEvent {
  KeyCode code = 0;  // 0: the event has no key and is dropped
  bool down = true;
  bool extended = false;  // the key came with the E0 prefix
  bool injected = false;  // made by a program, not the keyboard
  std::uint32_t timeMs = 0;
  bool windowActive = true;   // the setup window is in front
  bool captureField = false;  // the key field is shown and has the focus
};

// Where a mouse button event happened.
enum class ClickPlace : std::uint8_t {
  Page,       // the window's own surface, on no element: recorded
  Element,    // a visible, enabled skin element (the stop button, ...)
  Elsewhere,  // a child control (the lists), another window, or the
              // window is not in front
};

struct MouseEvent {
  std::uint8_t button = 0;  // one mask: 0x01 left .. 0x10 forward
  bool down = true;
  std::uint32_t timeMs = 0;
  ClickPlace place = ClickPlace::Page;
};

struct KeyOutcome {
  bool swallow = false;  // the key goes no further
  // A key press caught for the key field (its word and name).
  std::optional<CapturedKey> captured;
  bool stopped = false;  // the list reached 125 lines: recording ended
};

struct MouseOutcome {
  bool recorded = false;
  bool stopped = false;
};

class MacroRecorder {
 public:
  // ---- Captures ----

  // Switch a capture; every switch clears that device's last-event state
  // (so the next event gets no delay line). With `remember` the state is
  // what the window wants, restored when the program becomes active again.
  void SetKeyboardHook(bool on, bool remember);
  void SetMouseHook(bool on, bool remember);
  bool keyboardHooked() const { return keyboard_on_; }
  bool mouseHooked() const { return mouse_on_; }
  bool keyboardHookWanted() const { return keyboard_wanted_; }
  bool mouseHookWanted() const { return mouse_wanted_; }
  // The program lost or regained the focus: both captures go off, then
  // back to what the window wants.
  void ApplicationDeactivated();
  void ApplicationActivated();

  // ---- Recording ----

  // Lines go into `target` at its insertion point until StopRecording or
  // until it holds 125 lines. The target must outlive the recording.
  void StartRecording(ActionList& target, const RecordOptions& options);
  void StopRecording() { target_ = nullptr; }
  bool recording() const { return target_ != nullptr; }

  // ---- Events ----
  // Events arrive only while their capture is on; others are ignored.

  KeyOutcome OnKey(const KeyEvent& event);
  MouseOutcome OnMouse(const MouseEvent& event);

  std::uint8_t mouseButtons() const { return mouse_buttons_; }

 private:
  void StartClocks(std::uint32_t time);
  static std::uint32_t Elapsed(std::uint32_t time, std::uint32_t& last);
  // Delay line (by the options) and action line; false when it did not fit.
  bool Record(std::uint32_t delay, std::uint16_t word);
  bool StopWhenFull();

  bool keyboard_on_ = false;
  bool mouse_on_ = false;
  bool keyboard_wanted_ = false;
  bool mouse_wanted_ = false;

  KeyCode last_key_code_ = 0;
  std::uint8_t last_key_flags_ = 0;
  std::uint32_t last_key_time_ = 0;
  bool key_time_set_ = false;
  std::uint8_t mouse_buttons_ = 0;
  std::uint32_t last_mouse_time_ = 0;
  bool mouse_time_set_ = false;

  ActionList* target_ = nullptr;
  RecordOptions options_;
};

}  // namespace velkor
