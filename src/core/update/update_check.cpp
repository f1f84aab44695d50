#include "core/update/update_check.h"

#include "core/util/text.h"

namespace velkor {

UpdateChecker::UpdateChecker(ModelRegistry& registry, FirmwareUpdater& updater)
    : registry_(registry), updater_(updater) {}

bool UpdateChecker::CheckForUpdates() {
  if (running_) return false;
  for (int i = 0; i < registry_.ModelCount(); ++i) {
    TClassDevice* m = registry_.ModelAt(i);
    if (m == nullptr || m->UpdatePending || !m->IsAttached() || !m->SupportsFirmwareUpdate()) {
      continue;
    }
    if (!m->Enabled || m->DeviceVersion < m->FirmwareVersion) m->UpdatePending = true;
  }
  if (onNotice) onNotice(DueCount());
  return true;
}

int UpdateChecker::DueCount() const {
  int count = 0;
  for (int i = 0; i < registry_.ModelCount(); ++i) {
    const TClassDevice* m = registry_.ModelAt(i);
    if (m && m->UpdatePending) ++count;
  }
  return count;
}

bool UpdateChecker::AnyTickedDue() const {
  for (int i = 0; i < registry_.ModelCount(); ++i) {
    const TClassDevice* m = registry_.ModelAt(i);
    if (m && m->UpdatePending && !m->UpdateDeselected) return true;
  }
  return false;
}

WideText UpdateChecker::PendingLine(const TClassDevice& model) {
  WideText line = model.GetDisplayName();
  const std::string version = model.FirmwareVersion >= 0
                                  ? FormatVersion(static_cast<std::uint16_t>(model.FirmwareVersion))
                                  : "-";
  line += Utf16FromUtf8("(" + model.FirmwareFileTitle() + ", V: " + version + ")");
  return line;
}

WideText UpdateChecker::PendingUpdatesText() const {
  WideText text;
  for (int i = 0; i < registry_.ModelCount(); ++i) {
    const TClassDevice* m = registry_.ModelAt(i);
    if (!m || !m->UpdatePending) continue;
    if (!text.empty()) text += u"\n";
    text += PendingLine(*m);
  }
  return text;
}

std::vector<PassEntry> UpdateChecker::RunUpdatePass(
    UpdatePage* page, PathField* pathField,
    const std::function<void(TClassDevice& model, const WideText& line)>& onModel) {
  std::vector<PassEntry> entries;
  updater_.SetUpdateHooks(page, kPassStateElement, kPassProgressElement);
  CheckForUpdates();
  running_ = true;
  for (int i = 0; i < registry_.ModelCount(); ++i) {
    // Read anew each time: an earlier update's restart rebinds its device.
    TClassDevice* m = registry_.ModelAt(i);
    if (m == nullptr || !m->UpdatePending || m->UpdateDeselected) continue;
    if (onModel) onModel(*m, PendingLine(*m));
    PassEntry entry;
    entry.modelIndex = i;
    entry.result = updater_.RunFirmwareUpdate(m, pathField, page, false, true, kPassProgressElement,
                                              kPassStateElement);
    entry.outcome = updater_.LastOutcome();
    entries.push_back(entry);
    m->FirmwareList.clear();
    updater_.SetUpdateHooks(page, kPassStateElement, kPassProgressElement);
  }
  running_ = false;
  CheckForUpdates();
  updater_.ClearUpdateHooks();
  return entries;
}

}  // namespace velkor
