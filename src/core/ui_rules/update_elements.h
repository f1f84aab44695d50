// The update notice on the main window: "Update Tool" carries the number of
// devices due for new firmware, "Update Button" offers the current model's
// own firmware update.
#pragma once

#include <array>
#include <string_view>

#include "core/util/text.h"

namespace velkor {

class TClassDevice;

struct UpdateElements {
  // Normal, hover and pressed pictures of "Update Tool" (from the skin
  // folder): its plain face, or the one that shows a count.
  std::array<std::string_view, 3> toolPictures;
  // The count while positive; else empty (the hint shows on hovering).
  WideText toolCaption;
  // "Version update", and the update window's notice on the next line.
  WideText toolHint;
  bool toolEnabled = false;
  WideText buttonCaption;  // "Update Button"
  bool buttonVisible = false;
};

// `noticeCount` devices are due (the update window's check); `noticeText`
// lists them; `current` is the shown model (none: nullptr).
UpdateElements UpdateElementsFor(int noticeCount, const WideText& noticeText,
                                 const TClassDevice* current);

}  // namespace velkor
