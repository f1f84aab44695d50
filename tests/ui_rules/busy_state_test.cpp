// BusyUi nests: only the outermost pair acts.
#include "core/ui_rules/busy_state.h"

#include <gtest/gtest.h>

#include <vector>

namespace velkor {
namespace {

TEST(BusyState, OnlyTheOutermostPairActs) {
  using enum BusyChange;
  struct Case {
    std::vector<bool> calls;
    std::vector<BusyChange> changes;
    bool busyAfter;
  };
  const Case cases[] = {
      {{false, true}, {BecameBusy, BecameFree}, false},
      {{false, false, true, true}, {BecameBusy, None, None, BecameFree}, false},
      {{false, false, true}, {BecameBusy, None, None}, true},
      // An end without a start must not make the next start a nested one.
      {{true, false, true}, {None, BecameBusy, BecameFree}, false},
  };
  for (const Case& c : cases) {
    BusyState busy;
    std::vector<BusyChange> changes;
    for (const bool enabled : c.calls) changes.push_back(busy.Set(enabled));
    EXPECT_EQ(changes, c.changes);
    EXPECT_EQ(busy.Busy(), c.busyAfter);
    EXPECT_EQ(busy.UiEnabled(), c.calls.back());
  }
}

}  // namespace
}  // namespace velkor
