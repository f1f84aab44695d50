#include "core/ui_rules/update_window_rules.h"

#include <algorithm>

#include "core/device/device.h"
#include "core/registry/registry.h"
#include "core/update/update_check.h"

namespace velkor {

std::vector<UpdateRow> UpdateRows(const ModelRegistry& registry) {
  std::vector<UpdateRow> rows;
  for (int i = 0; i < registry.ModelCount() && rows.size() < kUpdateRowNames.size(); ++i) {
    const TClassDevice* m = registry.ModelAt(i);
    if (m == nullptr || !m->UpdatePending) continue;
    rows.push_back({i, UpdateChecker::PendingLine(*m), !m->UpdateDeselected});
  }
  return rows;
}

bool UpdateButtonEnabled(const std::vector<UpdateRow>& rows) {
  return std::any_of(rows.begin(), rows.end(), [](const UpdateRow& r) { return r.ticked; });
}

UpdatePageKind FirstUpdatePage(bool internalStart, bool anyDue) {
  return !internalStart && anyDue ? UpdatePageKind::List : UpdatePageKind::Progress;
}

ProgressButtons IdleProgressButtons(bool manualMode, bool internalStart) {
  return {manualMode, manualMode && !internalStart};
}

int ProgressPercent(int minimum, int maximum, int position) {
  if (maximum <= minimum) return position > minimum ? kUpdateBarMaximum : 0;
  const long long span = static_cast<long long>(maximum) - minimum;
  const long long done = std::clamp<long long>(static_cast<long long>(position) - minimum, 0, span);
  return static_cast<int>(done * kUpdateBarMaximum / span);
}

}  // namespace velkor
