// Encoding of the 16-bit action words of a function record.
//
//   15 14 | 13 12  | 11 .. 0
//   1  1  | delay of bits 0..13 milliseconds (1..16383)
//   0  r  | source | event     (r = 1: release, 0: press)
//
// Sources: 0 keyboard (bits 0..7 HID usage, 8..11 modifiers), 1 consumer
// control (bits 0..11 usage), 2 mouse (bits 0..7 buttons, 8..11 signed wheel
// step), 3 device function (bits 0..7 code).
#pragma once

#include <cstdint>

namespace velkor::action {

enum class Source : std::uint8_t { Keyboard = 0, Consumer = 1, Mouse = 2, Device = 3 };

inline constexpr std::uint16_t kDelayFlag = 0xC000;
inline constexpr std::uint16_t kReleaseFlag = 0x4000;
inline constexpr int kMaxDelayMs = 0x3FFF;

// Keyboard modifier bits (left-hand keys).
inline constexpr std::uint16_t kCtrl = 0x0100;
inline constexpr std::uint16_t kShift = 0x0200;
inline constexpr std::uint16_t kAlt = 0x0400;
inline constexpr std::uint16_t kWin = 0x0800;

// Mouse button bits.
inline constexpr std::uint8_t kLeft = 0x01, kRight = 0x02, kMiddle = 0x04, kBack = 0x08,
                              kForward = 0x10, kTiltRight = 0x40, kTiltLeft = 0x80;

// Device function codes (source 3).
enum DeviceCode : std::uint8_t {
  kReportRateCycle = 0x01,
  kReportRateUp = 0x02,
  kReportRateDown = 0x03,
  kDpiCycle = 0x04,
  kDpiUp = 0x05,
  kDpiDown = 0x06,
  kShiftLayer = 0x07,
  kWheelMode = 0x10,
  kLaunchProgramBase = 0x80,  // + host slot 0..63
  kTypeTextBase = 0xC0,       // + host slot 0..63
  kOpenDriver = 0xF0,
  kProfileCycle = 0xF1,
  kProfileUp = 0xF2,
  kProfileDown = 0xF3,
};
inline constexpr int kHostSlots = 64;

constexpr bool IsDelay(std::uint16_t w) { return (w & kDelayFlag) == kDelayFlag; }
constexpr bool IsRelease(std::uint16_t w) { return (w & kDelayFlag) == kReleaseFlag; }
constexpr bool IsPress(std::uint16_t w) { return (w & kDelayFlag) == 0; }
constexpr int DelayMs(std::uint16_t w) { return IsDelay(w) ? (w & 0x3FFF) : 0; }
constexpr Source SourceOf(std::uint16_t w) { return static_cast<Source>((w >> 12) & 3); }

constexpr std::uint8_t KeyUsage(std::uint16_t w) { return static_cast<std::uint8_t>(w & 0xFF); }
constexpr std::uint16_t Modifiers(std::uint16_t w) { return w & 0x0F00; }
constexpr std::uint16_t ConsumerUsage(std::uint16_t w) { return w & 0x0FFF; }
constexpr std::uint8_t MouseButtons(std::uint16_t w) { return static_cast<std::uint8_t>(w & 0xFF); }
// Signed 4-bit wheel step: 1 is one step up, 15 (-1) one step down.
constexpr int WheelStep(std::uint16_t w) {
  const int n = (w >> 8) & 0xF;
  return n >= 8 ? n - 16 : n;
}
constexpr std::uint8_t DeviceFunction(std::uint16_t w) {
  return static_cast<std::uint8_t>(w & 0xFF);
}

// Builders. Out-of-range parts are masked to their bit fields; delays are
// clamped to 1..16383 ms.
constexpr std::uint16_t Delay(int ms) {
  if (ms < 1) ms = 1;
  if (ms > kMaxDelayMs) ms = kMaxDelayMs;
  return static_cast<std::uint16_t>(kDelayFlag | ms);
}
constexpr std::uint16_t Release(std::uint16_t press) {
  return static_cast<std::uint16_t>(press | kReleaseFlag);
}
constexpr std::uint16_t Key(std::uint8_t usage, std::uint16_t modifiers = 0, bool release = false) {
  const auto w = static_cast<std::uint16_t>((modifiers & 0x0F00) | usage);
  return release ? Release(w) : w;
}
constexpr std::uint16_t Consumer(std::uint16_t usage, bool release = false) {
  const auto w = static_cast<std::uint16_t>(0x1000 | (usage & 0x0FFF));
  return release ? Release(w) : w;
}
constexpr std::uint16_t Mouse(std::uint8_t buttons, int wheel = 0, bool release = false) {
  const auto w = static_cast<std::uint16_t>(0x2000 | ((wheel & 0xF) << 8) | buttons);
  return release ? Release(w) : w;
}
constexpr std::uint16_t Device(std::uint8_t code) {
  return static_cast<std::uint16_t>(0x3000 | code);
}

}  // namespace velkor::action
