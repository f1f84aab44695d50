#include "core/ui_rules/update_elements.h"

#include <string>

#include "core/device/device.h"
#include "core/texts/text_tables.h"
#include "core/ui_rules/screen_texts.h"

namespace velkor {

namespace {
constexpr std::array<std::string_view, 3> kToolPictures{"Main_UpdateToolButton_normal.bmp",
                                                        "Main_UpdateToolButton_over.bmp",
                                                        "Main_UpdateToolButton_down.bmp"};
constexpr std::array<std::string_view, 3> kToolNoticePictures{"Main_UpdateToolButton-1_normal.bmp",
                                                              "Main_UpdateToolButton-1_over.bmp",
                                                              "Main_UpdateToolButton-1_down.bmp"};
}  // namespace

UpdateElements UpdateElementsFor(int noticeCount, const WideText& noticeText,
                                 const TClassDevice* current) {
  UpdateElements e;
  const bool notice = noticeCount > 0;
  const bool attached = current != nullptr && current->IsAttached();
  e.toolPictures = notice ? kToolNoticePictures : kToolPictures;
  e.toolHint = TextById(kTextVersionUpdate);
  if (notice && !noticeText.empty()) e.toolHint += u"\n" + noticeText;
  // Without a notice the icon stays bare: its hint tells what it is when
  // the pointer rests on it (the words do not fit the icon itself).
  if (notice) e.toolCaption = Utf16FromUtf8(std::to_string(noticeCount));
  e.toolEnabled = notice || attached;
  e.buttonCaption = TextById(kTextFirmwareUpdate);
  e.buttonVisible = attached && current->UpdatePending;
  return e;
}

}  // namespace velkor
