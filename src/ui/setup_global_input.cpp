/*
 * Bridges the setup window to the platform's X11 input capture, which is created once in the
 * constructor. Start wraps the caller's key and button callbacks as capture handlers. Each handler
 * turns a captured event into a plain GlobalKey or GlobalButton before calling out. Stop,
 * Capturing and Grabbing pass straight through to the capture.
 */
#include "ui/setup_global_input.h"

#include "platform/desktop/x11_input_capture.h"

namespace velkor::ui {

namespace {

// One bit per button, the same values the Qt-side mask uses. A value outside the enum leaves the
// switch and gives 0.
std::uint8_t MaskOf(MouseButton button) {
  switch (button) {
    case MouseButton::Left:
      return 0x01;
    case MouseButton::Right:
      return 0x02;
    case MouseButton::Middle:
      return 0x04;
    case MouseButton::Back:
      return 0x08;
    case MouseButton::Forward:
      return 0x10;
  }
  return 0;
}

}  // namespace

GlobalInput::GlobalInput(FdWatch& loop)
    : capture_(std::make_unique<X11InputCapture>(loop, std::string())) {}

GlobalInput::~GlobalInput() = default;

bool GlobalInput::Start(std::function<void(const GlobalKey&)> onKey,
                        std::function<void(const GlobalButton&)> onButton, bool grabKeyboard) {
  X11InputCapture::Handlers handlers;
  // An empty callback is moved in but never called.
  handlers.key = [onKey = std::move(onKey)](const CapturedKey& k) {
    if (onKey) onKey({k.scan.scan, k.scan.extended, k.down, k.injected, k.time});
  };
  handlers.button = [onButton = std::move(onButton)](const CapturedButton& b) {
    if (onButton) onButton({MaskOf(b.button), b.down, b.time, b.window});
  };
  return capture_->Start(std::move(handlers), grabKeyboard);
}

void GlobalInput::Stop() { capture_->Stop(); }

bool GlobalInput::Capturing() const { return capture_->Capturing(); }

bool GlobalInput::Grabbing() const { return capture_->Grabbing(); }

}  // namespace velkor::ui
