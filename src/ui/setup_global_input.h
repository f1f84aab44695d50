// The X session's keys and mouse buttons for the function setup window
// while it records or catches a key: they arrive whichever window has the
// focus, and with the keyboard grabbed the keys taken do nothing else. A
// thin face over the platform's capture that hands on plain values.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace velkor {
class FdWatch;
class X11InputCapture;
}  // namespace velkor

namespace velkor::ui {

struct GlobalKey {
  std::uint8_t scan = 0;
  bool extended = false;
  bool down = false;
  bool injected = false;
  std::uint32_t timeMs = 0;
};

struct GlobalButton {
  std::uint8_t mask = 0;  // 0x01 left .. 0x10 forward
  bool down = false;
  std::uint32_t timeMs = 0;
  // For a press: the innermost native window under the pointer (0: none).
  std::uint64_t window = 0;
};

class GlobalInput {
 public:
  explicit GlobalInput(FdWatch& loop);
  ~GlobalInput();
  GlobalInput(const GlobalInput&) = delete;
  GlobalInput& operator=(const GlobalInput&) = delete;

  // False without an X server with XInput 2.2 (the window then has only
  // the events Qt hands it).
  bool Start(std::function<void(const GlobalKey&)> onKey,
             std::function<void(const GlobalButton&)> onButton, bool grabKeyboard);
  void Stop();
  bool Capturing() const;
  // The keyboard is held (a grab asked for may have been refused).
  bool Grabbing() const;

 private:
  std::unique_ptr<X11InputCapture> capture_;
};

}  // namespace velkor::ui
