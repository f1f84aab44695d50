// Typing a text into the focused window needs an X server with XTEST;
// where there is none (a console, a Wayland session without XWayland), a
// "Type text" button says so once instead of doing nothing silently.
#pragma once

#include <string>

#include "core/desktop_actions/host_actions.h"
#include "platform/desktop/kept_settings.h"

namespace velkor {

class UnsupportedTextTyper : public TextTyper {
 public:
  explicit UnsupportedTextTyper(DesktopNotice notice) : notice_(std::move(notice)) {}
  bool Type(const WideText&) override {
    if (!told_ && notice_) notice_("Typing a text is not supported on this desktop yet.");
    told_ = true;
    return false;
  }

 private:
  DesktopNotice notice_;
  bool told_ = false;
};

}  // namespace velkor
