/*
 * Derives the update tool and button state, lists due models, and tracks which due models the
 * automatic hint has offered. UpdateHint runs in order: Noticed after each check, Fire when its
 * timer goes off, and Offered once the update window opens.
 */
#include "core/ui_rules/update_elements.h"

#include <algorithm>
#include <string>

#include "core/device/device.h"
#include "core/registry/registry.h"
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
  // The notice text goes on a second line of the hint only when there is a notice and the text is
  // not empty.
  if (notice && !noticeText.empty()) e.toolHint += u"\n" + noticeText;
  // Without a notice the icon stays bare: its hint tells what it is when
  // the pointer rests on it (the words do not fit the icon itself).
  if (notice) e.toolCaption = Utf16FromUtf8(std::to_string(noticeCount));
  e.toolEnabled = notice || attached;
  e.buttonCaption = TextById(kTextFirmwareUpdate);
  // attached is false for a null model, so current is never dereferenced here without one.
  e.buttonVisible = attached && current->UpdatePending;
  return e;
}

std::vector<int> DueModels(const ModelRegistry& registry) {
  std::vector<int> due;
  for (int i = 0; i < registry.ModelCount(); ++i) {
    const TClassDevice* m = registry.ModelAt(i);
    if (m != nullptr && m->UpdatePending) due.push_back(i);
  }
  return due;
}

bool UpdateHint::Noticed(const std::vector<int>& due) {
  const auto isDue = [&](int i) { return std::find(due.begin(), due.end(), i) != due.end(); };
  // A device that is no longer due is offered again when it comes back due.
  std::erase_if(offered_, [&](int i) { return !isDue(i); });
  // Pending while any due index is missing from offered_: offered {1} with due {1,3} gives true,
  // and with due {1} gives false.
  pending_ = std::any_of(due.begin(), due.end(), [&](int i) {
    return std::find(offered_.begin(), offered_.end(), i) == offered_.end();
  });
  return pending_;
}

UpdateHintStep UpdateHint::Fire(int dueCount, bool exiting, bool busy) const {
  // Exiting or a count of zero drops the hint whatever is pending, while busy only defers it.
  if (!pending_ || exiting || dueCount <= 0) return UpdateHintStep::Drop;
  return busy ? UpdateHintStep::Wait : UpdateHintStep::Open;
}

void UpdateHint::Offered(const std::vector<int>& due) {
  for (int i : due) {
    if (std::find(offered_.begin(), offered_.end(), i) == offered_.end()) offered_.push_back(i);
  }
  // pending_ is cleared here rather than in the const Fire, so a hint that waited keeps retrying
  // until the window actually opens.
  pending_ = false;
}

}  // namespace velkor
