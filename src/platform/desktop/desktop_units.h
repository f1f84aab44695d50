// The profiles' units of the keyboard and pointer settings, and what each
// desktop takes instead. Keyboard repeat delay 0..3 is 250 ms plus 250 ms
// a step; repeat speed 0..31 is 2.5 to 30 repeats a second in even steps.
// Pointer speed 1..20 has 10 as the neutral middle.
#pragma once

namespace velkor {

int RepeatDelayMs(int delay);
int RepeatDelayFromMs(int ms);
// Milliseconds between two repeats.
int RepeatIntervalMs(int speed);
int RepeatSpeedFromIntervalMs(int ms);

// GNOME's pointer speed runs from -1 to 1 with 0 as its default.
double GnomePointerSpeed(int speed);
int PointerSpeedFromGnome(double value);

// The X server's pointer control: motion beyond `threshold` pixels at once
// is multiplied by numerator / denominator. Without acceleration every
// motion of a pixel or more is scaled by the speed alone (threshold 1);
// with it, faster motion (beyond the server's usual 4 pixels) moves twice
// as far again, as the server's own default of 2/1 over 4 does.
struct XPointerControl {
  int numerator = 1;
  int denominator = 1;
  int threshold = 1;
};
XPointerControl XPointerControlFor(int speed, bool acceleration);

struct PointerSetting {
  int speed = 10;
  bool acceleration = false;
};
PointerSetting PointerSettingFromX(const XPointerControl& control);

}  // namespace velkor
