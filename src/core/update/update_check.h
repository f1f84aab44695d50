// Which connected devices are due for new firmware, and the update pass
// that brings the ticked ones up to date one after another with their
// models' own firmware. The update window draws the list and the progress
// page; this is the logic under it.
#pragma once

#include <functional>
#include <vector>

#include "core/registry/registry.h"
#include "core/update/update_flow.h"

namespace velkor {

// Elements of the update window's progress page the pass reports to.
inline constexpr const char* kPassStateElement = "Caption State";
inline constexpr const char* kPassProgressElement = "ProgressBar";

// One model the pass updated.
struct PassEntry {
  int modelIndex = -1;
  int result = kUpdateNotStarted;  // of RunFirmwareUpdate
  std::optional<TransferOutcome> outcome;
};

class UpdateChecker {
 public:
  UpdateChecker(ModelRegistry& registry, FirmwareUpdater& updater);

  // Told the number of due devices after every check (the main window's
  // SetUpdateNotice).
  std::function<void(int count)> onNotice;

  // Marks every bound device whose model carries newer firmware, or whose
  // firmware the model does not support, as due; reports the count. False
  // (nothing done) while an update pass runs.
  bool CheckForUpdates();
  // "<display name>(<firmware file title>, V: <version>)" per due device,
  // in registry order, joined with "\n".
  WideText PendingUpdatesText() const;
  static WideText PendingLine(const TClassDevice& model);
  int DueCount() const;
  // A due device is ticked (not UpdateDeselected).
  bool AnyTickedDue() const;

  bool Running() const { return running_; }

  // Updates every due, ticked model in registry order with its own
  // firmware, without asking, reporting to `page`. `onModel` is told each
  // model and its line before its update starts.
  std::vector<PassEntry> RunUpdatePass(
      UpdatePage* page, PathField* pathField,
      const std::function<void(TClassDevice& model, const WideText& line)>& onModel = {});

 private:
  ModelRegistry& registry_;
  FirmwareUpdater& updater_;
  bool running_ = false;
};

}  // namespace velkor
