// A model's page window as the device code sees it. The skinned window
// implements it in the UI layer; the core only shows, hides and re-fonts.
#pragma once

#include <string>

#include "core/util/text.h"

namespace velkor {

class PageWindow {
 public:
  virtual ~PageWindow() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void SetFont(const WideText& face, int charset) = 0;
};

struct PageEntry {
  int pageId;  // 87 performance, 88 backlight, 89 assignment
  int textId;  // caption of the page tab
};

}  // namespace velkor
