/*
 * Builds the single refusal message from `why`, so every refused write on this object shares it.
 */
#include "platform/desktop/kept_settings.h"

namespace velkor {

UnsupportedDesktopSettings::UnsupportedDesktopSettings(DesktopNotice notice, const std::string& why)
    : refused_(std::move(notice),
               "Keyboard and pointer settings are not supported on " + why +
                   ": the desktop keeps its own, and the profiles keep theirs.") {}

}  // namespace velkor
