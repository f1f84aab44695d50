// Light synchronisation across the registry: handing the common record to
// every lit model, and the 10-second host stamp that keeps the devices'
// animations in step.
#pragma once

#include <cstdint>
#include <functional>

#include "core/hid/host.h"
#include "core/lighting/light_sync.h"

namespace velkor {

class ModelRegistry;

// Hands a record (or nullptr: leave synchronisation) to every available lit
// model of the category (-1: any category). Models outside the record's
// device mask leave synchronisation. Returns the number of registered models.
int ApplyLightSyncAll(ModelRegistry& registry, const LightSyncRecord* record, bool keep, bool live,
                      int category);

// The main window's stamp timer: every 10 s all models get the host tick;
// while the program is busy it tries again each second.
class LightSyncStampTimer {
 public:
  static constexpr std::uint32_t kIntervalMs = 10000;
  static constexpr std::uint32_t kRetryMs = 1000;

  LightSyncStampTimer(Host& host, ModelRegistry& registry);
  void Start() { timer_.Start(); }
  void Stop() { timer_.Stop(); }
  bool Enabled() const { return timer_.Enabled(); }
  std::uint32_t Interval() const { return timer_.Interval(); }
  // Called after every stamp (StampModels): back to 10 s from now.
  void Restart();

  // Why a stamp must wait: an update runs, the window is busy, a click
  // handler of a skinned window runs.
  std::function<bool()> postpone;

 private:
  void Fire();
  Host& host_;
  ModelRegistry& registry_;
  HostTimer timer_;
};

}  // namespace velkor
