/*
 * Turns a keyboard profile's repeat delay and speed steps into seconds and repeats per second, and
 * builds the two slider captions from a translated name followed by the formatted value.
 */
#include "core/keyboard/keyboard_repeat.h"

#include <algorithm>

#include "core/texts/text_tables.h"

namespace velkor {

namespace {
// Text-table ids passed to TextById for the names of the delay and speed sliders.
constexpr int kRepeatDelayText = 95;
constexpr int kRepeatSpeedText = 100;
}  // namespace

// Values outside the sliders' ranges (a hand-edited profile) show as the
// nearest end.
double RepeatDelaySeconds(int delay) {
  // Each step adds 250 ms to a 250 ms base: delay 1 gives (250 + 250) / 1000 = 0.50 s, and delay 3
  // gives 1.00 s.
  return (std::clamp(delay, 0, kMaxRepeatDelay) * 250 + 250) / 1000.0;
}

double RepeatsPerSecond(int speed) {
  // Linear from 2.5 to 30: speed 0 gives 2.5, speed 31 gives 27.5 + 2.5 = 30.0 repeats a second.
  return std::clamp(speed, 0, kMaxRepeatSpeed) * 27.5 / kMaxRepeatSpeed + 2.5;
}

std::string RepeatDelayValueText(int delay) {
  return FormatText("...%.2f Sec.", RepeatDelaySeconds(delay));
}

std::string RepeatSpeedValueText(int speed) {
  return FormatText("...%.2f T/S.", RepeatsPerSecond(speed));
}

WideText RepeatDelayCaption(int delay) {
  return TextById(kRepeatDelayText) + Utf16FromUtf8(RepeatDelayValueText(delay));
}

WideText RepeatSpeedCaption(int speed) {
  return TextById(kRepeatSpeedText) + Utf16FromUtf8(RepeatSpeedValueText(speed));
}

}  // namespace velkor
