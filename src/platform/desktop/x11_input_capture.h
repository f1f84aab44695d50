// The keys and mouse buttons of the whole X session, for recording a
// macro and for picking a key: XInput 2 raw events on the root window,
// which arrive whichever window has the focus and before any program acts
// on them. Asked to, it also grabs the keyboard, so that the keys taken
// here (Alt+Tab, the Super key) do nothing else meanwhile, as the keys a
// recording takes on Windows; the grab ends with Stop() and with the
// object, and never outlives the capture.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "platform/desktop/linux_scan_codes.h"
#include "platform/loop/fd_watch.h"

using Display = struct _XDisplay;

namespace velkor {

struct CapturedKey {
  ScanCode scan;
  bool down = false;
  bool injected = false;   // synthesised (XTEST), not from a keyboard
  std::uint32_t time = 0;  // the server's milliseconds
};

enum class MouseButton { Left, Right, Middle, Back, Forward };

struct CapturedButton {
  MouseButton button = MouseButton::Left;
  bool down = false;
  std::uint32_t time = 0;
  // For a press: the innermost window under the pointer when the press is
  // read, whoever's it is (0: none but the root).
  unsigned long window = 0;
};

class X11InputCapture {
 public:
  struct Handlers {
    std::function<void(const CapturedKey&)> key;
    std::function<void(const CapturedButton&)> button;
  };

  // `displayName`: the $DISPLAY one when empty.
  X11InputCapture(FdWatch& loop, std::string displayName);
  ~X11InputCapture();
  X11InputCapture(const X11InputCapture&) = delete;
  X11InputCapture& operator=(const X11InputCapture&) = delete;

  // Starts taking events (again with new handlers when running); false
  // when there is no X server or it lacks XInput 2.2. A refused grab (a
  // menu of another program holds the keyboard) still captures; Grabbing()
  // tells.
  bool Start(Handlers handlers, bool grabKeyboard);
  // Ends capture and grab; nothing arrives afterwards.
  void Stop();
  bool Capturing() const { return display_ != nullptr; }
  bool Grabbing() const { return grabbing_; }

 private:
  void Dispatch();
  void FindSyntheticDevices();
  void Grab();
  void Ungrab();
  unsigned long WindowAtPointer() const;
  std::optional<CapturedKey> KeyOf(int xKeycode, bool down, int sourceId, unsigned long time) const;

  FdWatch& loop_;
  std::string display_name_;
  Display* display_ = nullptr;
  int fd_ = -1;
  int opcode_ = 0;
  int keyboard_ = 0;  // the master keyboard
  bool grabbing_ = false;
  std::set<int> synthetic_;  // device ids of the XTEST devices
  Handlers handlers_;
};

}  // namespace velkor
