/*
 * Converts between the profiles' setting units and the values GNOME and the X server take. Each
 * pair of functions is close to inverse: out-of-range inputs are clamped, and the reverse
 * functions round to the nearest profile step.
 */
#include "platform/desktop/desktop_units.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace velkor {

namespace {

constexpr int kDelayBaseMs = 250;
constexpr int kDelayStepMs = 250;
constexpr int kMaxDelay = 3;
constexpr double kSlowestRate = 2.5;  // repeats a second at speed 0
constexpr double kRateSpan = 27.5;    // added at the fastest speed
constexpr int kMaxSpeed = 31;
constexpr int kNeutralPointerSpeed = 10;
constexpr int kMinPointerSpeed = 1;
constexpr int kMaxPointerSpeed = 20;
constexpr int kAccelerationThreshold = 4;
constexpr int kPlainThreshold = 1;
constexpr int kAccelerationFactor = 2;

int Round(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

int RepeatDelayMs(int delay) {
  // Delay 2 gives 250 + 2 * 250 = 750 ms. A delay out of range is clamped first.
  return kDelayBaseMs + kDelayStepMs * std::clamp(delay, 0, kMaxDelay);
}

int RepeatDelayFromMs(int ms) {
  // 600 ms gives (600 - 250) / 250 = 1.4, which rounds to delay 1.
  return std::clamp(Round(static_cast<double>(ms - kDelayBaseMs) / kDelayStepMs), 0, kMaxDelay);
}

int RepeatIntervalMs(int speed) {
  // Speed 31 gives 30 repeats a second, and round(1000 / 30) = 33 ms. Speed 0 gives 2.5 repeats a
  // second and 400 ms.
  const double rate = kSlowestRate + std::clamp(speed, 0, kMaxSpeed) * kRateSpan / kMaxSpeed;
  return Round(1000.0 / rate);
}

int RepeatSpeedFromIntervalMs(int ms) {
  // This guards the division below: a zero or negative interval counts as the fastest speed.
  if (ms <= 0) return kMaxSpeed;
  const double rate = 1000.0 / ms;
  return std::clamp(Round((rate - kSlowestRate) * kMaxSpeed / kRateSpan), 0, kMaxSpeed);
}

double GnomePointerSpeed(int speed) {
  const int s = std::clamp(speed, kMinPointerSpeed, kMaxPointerSpeed);
  // Speed 1 maps to -0.9, speed 10 to 0 and speed 20 to 1.
  return std::clamp(static_cast<double>(s - kNeutralPointerSpeed) / kNeutralPointerSpeed, -1.0,
                    1.0);
}

int PointerSpeedFromGnome(double value) {
  return std::clamp(Round(value * kNeutralPointerSpeed + kNeutralPointerSpeed), kMinPointerSpeed,
                    kMaxPointerSpeed);
}

XPointerControl XPointerControlFor(int speed, bool acceleration) {
  const int s = std::clamp(speed, kMinPointerSpeed, kMaxPointerSpeed);
  XPointerControl c;
  // Speed 15 with acceleration gives 30/10, which reduces to 3/1 over threshold 4. Without
  // acceleration, 15/10 becomes 3/2 over threshold 1. Since s is at least 1, the gcd is never 0.
  c.numerator = acceleration ? s * kAccelerationFactor : s;
  c.denominator = kNeutralPointerSpeed;
  const int common = std::gcd(c.numerator, c.denominator);
  c.numerator /= common;
  c.denominator /= common;
  c.threshold = acceleration ? kAccelerationThreshold : kPlainThreshold;
  return c;
}

PointerSetting PointerSettingFromX(const XPointerControl& control) {
  PointerSetting p;
  // Acceleration is read back from the threshold alone. A denominator of 0 or less keeps the
  // default speed of 10. For 3/1 over 4, the factor is halved to 1.5, which gives speed 15 again.
  p.acceleration = control.threshold >= kAccelerationThreshold;
  if (control.denominator <= 0) return p;
  double factor = static_cast<double>(control.numerator) / control.denominator;
  if (p.acceleration) factor /= kAccelerationFactor;
  p.speed = std::clamp(Round(factor * kNeutralPointerSpeed), kMinPointerSpeed, kMaxPointerSpeed);
  return p;
}

}  // namespace velkor
