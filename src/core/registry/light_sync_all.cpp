/*
 * Broadcasts a light-sync record to matching lit models, and runs a repeating timer that stamps
 * every model with the host tick, deferring by a second while postpone says so.
 */
#include "core/registry/light_sync_all.h"

#include "core/registry/registry.h"

namespace velkor {

int ApplyLightSyncAll(ModelRegistry& registry, const LightSyncRecord* record, bool keep, bool live,
                      int category) {
  for (int i = 0; i < registry.ModelCount(); ++i) {
    TClassDevice* m = registry.ModelAt(i);
    if (!m || !m->IsAvailable(false) || !m->HasLighting()) continue;
    const int cat = m->DeviceCategory();
    // Category 2 tests bit value 4; -1 takes any model with a nonzero category.
    const bool matches = category < 0 ? cat != 0 : (cat & (1 << category)) != 0;
    if (!matches) continue;
    if (!record || (static_cast<std::uint32_t>(cat) & record->DeviceMask) != 0) {
      m->ApplyLightSync(record, keep, live);
    } else {
      m->ApplyLightSync(nullptr, false, false);
    }
  }
  return registry.ModelCount();
}

LightSyncStampTimer::LightSyncStampTimer(Host& host, ModelRegistry& registry)
    : host_(host), registry_(registry), timer_(host, kIntervalMs, true, [this] { Fire(); }) {}

void LightSyncStampTimer::Restart() {
  timer_.SetInterval(kIntervalMs);
  timer_.Restart();
}

void LightSyncStampTimer::Fire() {
  if (host_.Terminating()) return;
  // A postponed stamp retries after 1 s; Restart later puts the interval back to 10 s.
  if (postpone && postpone()) {
    timer_.SetInterval(kRetryMs);
    timer_.Start();
    return;
  }
  registry_.StampModels(-1);  // the registry's listener restarts us at 10 s
  Restart();
}

}  // namespace velkor
