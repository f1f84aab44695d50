// The update notice on the main window: "Update Tool" carries the number of
// devices due for new firmware, "Update Button" offers the current model's
// own firmware update.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "core/util/text.h"

namespace velkor {

class ModelRegistry;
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

// The registry indices of the models due for new firmware, in order.
std::vector<int> DueModels(const ModelRegistry& registry);

// The update hint: when a check finds a device due that the user has not
// been offered yet, the update window opens by itself a moment later, as
// soon as the program is free. Every due device is offered once; a device
// that stops being due (unplugged, updated) is offered again when it is
// found due anew.
inline constexpr int kUpdateHintDelayMs = 3000;
// While the program is busy the hint tries again after this.
inline constexpr int kUpdateHintRetryMs = 1000;

enum class UpdateHintStep {
  Open,  // open the update window now
  Wait,  // the program is busy: try again later
  Drop,  // nothing to offer any more
};

class UpdateHint {
 public:
  // After every check: the due models. True while one of them waits to be
  // offered (the hint timer should run).
  bool Noticed(const std::vector<int>& due);
  // The hint timer went off. `busy`: a dialog is open, the window is busy,
  // firmware is being written or a click is being handled.
  UpdateHintStep Fire(int dueCount, bool exiting, bool busy) const;
  // The update window opened over these due models, by hand or by the
  // hint: they count as offered.
  void Offered(const std::vector<int>& due);
  bool Pending() const { return pending_; }

 private:
  std::vector<int> offered_;
  bool pending_ = false;
};

}  // namespace velkor
