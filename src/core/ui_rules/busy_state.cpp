#include "core/ui_rules/busy_state.h"

namespace velkor {

BusyChange BusyState::Set(bool enabled) {
  ui_enabled_ = enabled;
  if (!enabled) return ++count_ == 1 ? BusyChange::BecameBusy : BusyChange::None;
  // An end without a start would otherwise leave the count below zero, and
  // the next real start would then never disable anything.
  if (count_ == 0) return BusyChange::None;
  return --count_ == 0 ? BusyChange::BecameFree : BusyChange::None;
}

}  // namespace velkor
