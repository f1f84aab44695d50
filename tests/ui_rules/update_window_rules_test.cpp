// The update window's rules: its rows, its buttons, its first page and the
// bar's percentage.
#include "core/ui_rules/update_window_rules.h"

#include <gtest/gtest.h>

#include "core/update/update_check.h"
#include "ui_rules/ui_rig.h"

namespace velkor {
namespace {

TEST(UpdateWindowRules, RowsAreTheDueModelsInRegistryOrderAtMostTen) {
  test::UiRig ui;
  ModelRegistry& registry = ui.Registry();
  // Before any model is marked due, the rows are empty.
  EXPECT_TRUE(UpdateRows(registry).empty());

  // Due: twelve models from the second on.
  std::vector<int> due;
  // Index 0 is skipped so the first model stays not due, and the assert below then needs at least
  // 13 models in the registry.
  for (int i = 1; i < registry.ModelCount() && due.size() < 12; ++i) due.push_back(i);
  ASSERT_EQ(due.size(), 12u);
  for (int i : due) ui.Model(i).UpdatePending = true;
  // Only the second due model gets UpdateDeselected cleared here, and the loop below expects row 1
  // to be the only ticked row.
  ui.Model(due[1]).UpdateDeselected = false;

  const std::vector<UpdateRow> rows = UpdateRows(registry);
  // Twelve models are due but the list stops at ten, keeping the first ten in registry order.
  ASSERT_EQ(rows.size(), 10u);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    EXPECT_EQ(rows[r].modelIndex, due[r]);
    EXPECT_EQ(rows[r].caption, UpdateChecker::PendingLine(ui.Model(due[r])));
    EXPECT_EQ(rows[r].ticked, r == 1) << r;
  }
  EXPECT_TRUE(UpdateButtonEnabled(rows));
  ui.Model(due[1]).UpdateDeselected = true;
  // With its one ticked model deselected the list has no ticked row, which disables the button
  // just as an empty list does.
  EXPECT_FALSE(UpdateButtonEnabled(UpdateRows(registry)));
  EXPECT_FALSE(UpdateButtonEnabled({}));
}

TEST(UpdateWindowRules, FirstPageAndTheProgressPageButtons) {
  // Only a false first argument with a true second opens the list; each other pair opens the
  // progress page.
  EXPECT_EQ(FirstUpdatePage(false, true), UpdatePageKind::List);
  EXPECT_EQ(FirstUpdatePage(false, false), UpdatePageKind::Progress);  // the device went away
  EXPECT_EQ(FirstUpdatePage(true, true), UpdatePageKind::Progress);
  EXPECT_EQ(FirstUpdatePage(true, false), UpdatePageKind::Progress);

  struct Case {
    bool manual, internalStart, close, browse;
  };
  // Close is on exactly when manual is true; browse is on only when manual is true and
  // internalStart is false.
  for (const Case& c : {Case{true, false, true, true}, Case{true, true, true, false},
                        Case{false, false, false, false}, Case{false, true, false, false}}) {
    const ProgressButtons b = IdleProgressButtons(c.manual, c.internalStart);
    EXPECT_EQ(b.close, c.close) << c.manual << c.internalStart;
    EXPECT_EQ(b.browse, c.browse) << c.manual << c.internalStart;
  }
}

TEST(UpdateWindowRules, ByteRangesScaleToTheBar) {
  struct Case {
    int minimum, maximum, position, percent;
  };
  for (const Case& c : {
           // The percent is clamped to 0..100. For example, 0x1000..0x2000 at 0x1800 is 0x800 of
           // 0x1000, so 50. An empty range reads 0 unless the position passes it.
           Case{0, 65536, 0, 0},
           Case{0, 65536, 32768, 50},
           Case{0, 65536, 65536, 100},
           Case{0, 65536, 70000, 100},  // a last step past the end
           Case{0, 65536, -5, 0},
           Case{0x1000, 0x2000, 0x1800, 50},
           Case{0, 0x7FFFFFFF, 0x7FFFFFFF, 100},  // no overflow on large ranges
           Case{0, 0, 0, 0},                      // an empty range
           Case{10, 10, 11, 100},
       }) {
    EXPECT_EQ(ProgressPercent(c.minimum, c.maximum, c.position), c.percent)
        << c.minimum << ".." << c.maximum << " @" << c.position;
  }
}

}  // namespace
}  // namespace velkor
