// The desktop's key repeat as a keyboard profile keeps it (delay 0..3 in
// steps of 250 ms from 250 ms, speed 0..31 from 2.5 to 30 repeats a
// second) and the captions of the performance page's two sliders.
#pragma once

#include <string>

#include "core/util/text.h"

namespace velkor {

inline constexpr int kMaxRepeatDelay = 3;
inline constexpr int kMaxRepeatSpeed = 31;

double RepeatDelaySeconds(int delay);
double RepeatsPerSecond(int speed);
// "...1.00 Sec." and "...2.50 T/S.": what follows the slider's name.
std::string RepeatDelayValueText(int delay);
std::string RepeatSpeedValueText(int speed);
// The whole captions: "Repeat Delay" / "Repeat Speed" in the current
// language, then the value text.
WideText RepeatDelayCaption(int delay);
WideText RepeatSpeedCaption(int speed);

}  // namespace velkor
