// The desktop's keyboard and pointer settings that a profile carries, in the
// units the profiles store them: keyboard repeat delay 0..3 (steps of
// 250 ms) and speed 0..31, pointer speed 1..20, acceleration on or off,
// double-click time in milliseconds. `persist` asks the desktop to keep the
// value across sessions (a profile being applied) rather than only for now
// (a slider being dragged). The platform layer has X11 and GNOME backends;
// tests and the command-line tool use the in-memory one.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velkor {

class DesktopSettings {
 public:
  virtual ~DesktopSettings() = default;
  virtual std::optional<int> KeyboardDelay() = 0;
  virtual std::optional<int> KeyboardSpeed() = 0;
  virtual bool SetKeyboardDelay(int delay, bool persist) = 0;
  virtual bool SetKeyboardSpeed(int speed, bool persist) = 0;
  virtual std::optional<bool> MouseAcceleration() = 0;
  virtual bool SetMouseAcceleration(bool on, bool persist) = 0;
  virtual std::optional<int> PointerSpeed() = 0;
  virtual bool SetPointerSpeed(int speed, bool persist) = 0;
  virtual std::optional<int> DoubleClickTime() = 0;
  virtual bool SetDoubleClickTime(int ms, bool persist) = 0;
};

// Keeps the values in memory and records every write ("delay=2 persist").
class MemoryDesktopSettings : public DesktopSettings {
 public:
  int delay = 1, speed = 31, pointerSpeed = 10, doubleClick = 500;
  bool acceleration = false;
  std::vector<std::string> writes;

  std::optional<int> KeyboardDelay() override { return delay; }
  std::optional<int> KeyboardSpeed() override { return speed; }
  bool SetKeyboardDelay(int v, bool persist) override {
    return Record("delay", delay = v, persist);
  }
  bool SetKeyboardSpeed(int v, bool persist) override {
    return Record("speed", speed = v, persist);
  }
  std::optional<bool> MouseAcceleration() override { return acceleration; }
  bool SetMouseAcceleration(bool on, bool persist) override {
    acceleration = on;
    return Record("acceleration", on ? 1 : 0, persist);
  }
  std::optional<int> PointerSpeed() override { return pointerSpeed; }
  bool SetPointerSpeed(int v, bool persist) override {
    return Record("pointer", pointerSpeed = v, persist);
  }
  std::optional<int> DoubleClickTime() override { return doubleClick; }
  bool SetDoubleClickTime(int v, bool persist) override {
    return Record("doubleclick", doubleClick = v, persist);
  }

 private:
  bool Record(const char* what, int value, bool persist) {
    writes.push_back(std::string(what) + "=" + std::to_string(value) + (persist ? " persist" : ""));
    return true;
  }
};

}  // namespace velkor
