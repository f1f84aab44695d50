// The assignment menu's table, which items a model shows, and how records
// read from devices are named after the menu's templates.
#include "core/assign/identify.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "assign_fakes.h"
#include "core/assign/assignment_menu.h"
#include "support/sim_rig.h"

namespace velkor {
namespace {

using test::Rec;

// Collects the names of items that have no parent, in table order, so the test pins both which
// items sit at the top of the menu and their order; a child such as MacroSelect never shows up
// here because its parent is set.
TEST(AssignmentMenu, TopLevelOrder) {
  std::vector<std::string> top;
  for (const AssignMenuItem& item : AssignmentMenu()) {
    if (!item.parent) top.emplace_back(item.name);
  }
  const std::vector<std::string> expected = {"Macro",
                                             "MacroManagement",
                                             "AssignLaunch",
                                             "AssignString",
                                             "MultiMedia",
                                             "Profile",
                                             "Dpi",
                                             "ReportRate",
                                             "Window",
                                             "Editor",
                                             "MouseBtnLeft",
                                             "MouseBtnRight",
                                             "MouseBtnMid",
                                             "MouseBtn4B",
                                             "MouseBtn5F",
                                             "MouseBtnLDBClick",
                                             "FireButton",
                                             "MouseBtnRepeat",
                                             "KeyboardRepeat",
                                             "HotKey",
                                             "ScrollUp",
                                             "ScrollDown",
                                             "TiltLeft",
                                             "TiltRight",
                                             "WindowsKey",
                                             "Shift",
                                             "OpenDriver",
                                             "WheelMode",
                                             "Delete",
                                             "ScreenShot",
                                             "KeyDisabled"};
  EXPECT_EQ(top, expected);
}

// Rows where a slip is easy: captions that differ from the text id, long
// action lists, a kind that differs from its neighbours, hidden items.
TEST(AssignmentMenu, TemplateRows) {
  // caption is the menu item's caption text id, shown is its design visibility, and templ is the
  // record the item stands for, whose second Rec argument is the TextId.
  struct Row {
    const char* name;
    const char* parent;
    int caption;
    bool shown;
    FunctionRecord templ;
  };
  // In MacroSelect the caption (55) differs from the template's text id (7), and MacroManagement
  // shares that same template under caption 54, so the test checks caption and template
  // separately.
  const Row rows[] = {
      {"MacroSelect", "Macro", 55, true, Rec(8, 7, 1, 0, {0xC00A})},
      {"MacroManagement", "", 54, true, Rec(8, 7, 1, 0, {0xC00A})},
      {"AssignLaunch", "", 76, true, Rec(9, 76, 1, 1, {0x3080})},
      {"ProfileDown", "Profile", 75, true, Rec(9, 75, 1, 1, {0x30F3})},
      {"Max", "Window", 50, false,
       Rec(7, 50, 1, 9, {0x0400, 0x002C, 0xC00A, 0x402C, 0x4400, 0xC00A, 0x001B, 0xC00A, 0x401B})},
      {"Search", "Editor", 49, true, Rec(7, 49, 0, 2, {0x0100, 0x0009})},
      {"MouseBtnLDBClick", "", 16, true, Rec(0, 16, 2, 4, {0x2001, 0xC014, 0x6001, 0xC014})},
      {"HotKey", "", 19, true, Rec(3, 19, 0, 0, {0xC00A})},
      {"Shift", "", 56, false, Rec(9, 56, 1, 1, {0x3007})},
      {"KeyDisabled", "", 77, true, Rec(7, 77, 1, 0, {})},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto id = FindMenuItem(row.name);
    // Stops the row here on a failed lookup, because the next line dereferences the id.
    ASSERT_TRUE(id);
    const AssignMenuItem& item = MenuItem(*id);
    // A top-level item has no parent, so its expected parent is the empty string.
    EXPECT_EQ(item.parent ? std::string(MenuItem(*item.parent).name) : "", row.parent);
    EXPECT_EQ(item.caption, row.caption);
    EXPECT_EQ(item.designShown, row.shown);
    ASSERT_NE(TemplateOf(*id), nullptr);
    EXPECT_EQ(*TemplateOf(*id), row.templ);
  }
  // A submenu header such as Window has no template of its own, so TemplateOf gives nullptr for
  // it.
  EXPECT_EQ(TemplateOf(AssignItem::Window), nullptr);
  EXPECT_FALSE(FindMenuItem("Nothing"));
}

// Each case gives the expected state of three model-dependent groups: the mouse-button items share
// one flag, Dpi and ReportRate share another, and WheelMode and ScreenShot share a third.
TEST(AssignmentMenu, VisibilityFollowsTheModel) {
  test::SimRig rig;
  struct Case {
    const char* model;
    bool mouse, dpi, shift, wheel;
  };
  // Q420: DPI and report-rate groups but no mouse buttons, so no DPI menu.
  const Case cases[] = {{"Q420", false, false, false, false},
                        {"V100", true, false, false, false},
                        {"V210", true, true, true, false},
                        {"V650", false, false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    const AssignMenuVisibility v = MenuVisibility(&rig.Model(c.model));
    EXPECT_EQ(v.Shown(AssignItem::MouseBtnLeft), c.mouse);
    EXPECT_EQ(v.Shown(AssignItem::FireButton), c.mouse);
    EXPECT_EQ(v.Shown(AssignItem::MouseBtnRepeat), c.mouse);
    EXPECT_EQ(v.Shown(AssignItem::Dpi), c.dpi);
    EXPECT_EQ(v.Shown(AssignItem::ReportRate), c.dpi);
    EXPECT_EQ(v.Shown(AssignItem::Shift), c.shift);
    EXPECT_EQ(v.Shown(AssignItem::WheelMode), c.wheel);
    EXPECT_EQ(v.Shown(AssignItem::ScreenShot), c.wheel);
    // Design visibility stays.
    EXPECT_TRUE(v.Shown(AssignItem::HotKey));
    EXPECT_TRUE(v.Shown(AssignItem::KeyDisabled));
    EXPECT_FALSE(v.Shown(AssignItem::Macro));
    EXPECT_FALSE(v.Shown(AssignItem::Profile));
    EXPECT_FALSE(v.Shown(AssignItem::Execute));
    EXPECT_FALSE(v.Shown(AssignItem::OpenDriver));
  }
  // With a null model the groups do not all agree: Shift is hidden but Dpi is shown.
  const AssignMenuVisibility none = MenuVisibility(nullptr);
  EXPECT_FALSE(none.Shown(AssignItem::Shift));
  EXPECT_TRUE(none.Shown(AssignItem::Dpi));
}

// textId is the TextId that IdentifyFunction must give a record that arrives with TextId 0.
struct IdentifyCase {
  const char* what;
  FunctionRecord record;
  int textId;  // 77: replaced by "Button off"
};

// Lets gtest name each parameter by its description in failure output instead of dumping the
// record's bytes.
void PrintTo(const IdentifyCase& c, std::ostream* os) { *os << c.what; }

class Identify : public testing::TestWithParam<IdentifyCase> {};

TEST_P(Identify, NamesTheRecord) {
  SCOPED_TRACE(GetParam().what);
  FunctionRecord record = GetParam().record;
  ASSERT_TRUE(IdentifyFunction(record));
  EXPECT_EQ(record.TextId, GetParam().textId);
  // A 77 result replaces the entire record with the Button off template; any other result changes
  // only TextId.
  if (GetParam().textId == 77) {
    // The whole record becomes the "Button off" function.
    EXPECT_EQ(record, Rec(7, 77, 1, 0, {}));
  } else {
    // A copy of the input with only TextId set; comparing whole records shows that kind, counts
    // and actions came through untouched.
    FunctionRecord expected = GetParam().record;
    expected.TextId = static_cast<std::uint8_t>(GetParam().textId);
    EXPECT_EQ(record, expected);  // nothing else changes
  }
}

// Writes junk at index ActionCount and at 124, past the used actions; the ctrl+c case with junk
// still expects 36, so matching may only look at the first ActionCount words.
FunctionRecord WithJunkPastCount(FunctionRecord r) {
  r.Actions[r.ActionCount] = 0x1234;
  r.Actions[124] = 0xFFFF;
  return r;
}

// Cases that differ in a single field from a match: left click with 2 in the third field, or
// double click with 0 there, gives 77. Kind 6 with actions like a kind-7 item also gives 77. Items
// that are not shown still get their ids (53, 73). Both macro records, including kind 0x88, map to
// 7 whatever their actions.
INSTANTIATE_TEST_SUITE_P(
    Records, Identify,
    testing::Values(
        IdentifyCase{"ctrl+c", Rec(6, 0, 0, 2, {0x0100, 0x0006}), 36},
        IdentifyCase{"ctrl+c, words past the count differ",
                     WithJunkPastCount(Rec(6, 0, 0, 2, {0x0100, 0x0006})), 36},
        IdentifyCase{"left click", Rec(0, 0, 0, 1, {0x2001}), 13},
        IdentifyCase{"double click", Rec(0, 0, 2, 4, {0x2001, 0xC014, 0x6001, 0xC014}), 16},
        IdentifyCase{"left click played twice", Rec(0, 0, 2, 1, {0x2001}), 77},
        IdentifyCase{"double click actions held", Rec(0, 0, 0, 4, {0x2001, 0xC014, 0x6001, 0xC014}),
                     77},
        IdentifyCase{"macro", Rec(8, 0, 3, 3, {0x0004, 0xC064, 0x4004}), 7},
        IdentifyCase{"macro repeating until next press", Rec(0x88, 0, 0, 1, {0x0005}), 7},
        IdentifyCase{"find is a command, not an edit", Rec(7, 0, 0, 2, {0x0100, 0x0009}), 49},
        IdentifyCase{"kind must agree", Rec(6, 0, 0, 2, {0x0800, 0x0007}), 77},
        IdentifyCase{"hidden item", Rec(7, 0, 0, 2, {0x0800, 0x0015}), 53},
        IdentifyCase{"hidden submenu", Rec(9, 0, 1, 1, {0x30F1}), 73},
        IdentifyCase{"launch slot 0", Rec(9, 0, 1, 1, {0x3080}), 76},
        IdentifyCase{"button off", Rec(7, 0, 1, 0, {}), 77},
        IdentifyCase{"zeroed", Rec(0, 0, 0, 0, {}), 77},
        IdentifyCase{"unknown key", Rec(6, 0, 0, 1, {0x0004}), 77}));

// A record whose TextId is already set (99) is returned unchanged with false, even though nothing
// in the menu matches its contents.
TEST(IdentifyFunction, LeavesNamedRecordsAlone) {
  FunctionRecord record = Rec(0, 99, 5, 1, {0x7777});
  const FunctionRecord before = record;
  EXPECT_FALSE(IdentifyFunction(record));
  EXPECT_EQ(record, before);
}

// A kind-8 record matches MacroSelect, the earlier of the two items that share the macro template;
// a kind-1 record with no actions matches nothing.
TEST(FindTemplate, MacroMatchesTheFirstMacroItem) {
  const AssignMenuItem* item = FindTemplate(AssignmentMenu(), Rec(8, 0, 1, 0, {}));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->id, AssignItem::MacroSelect);
  EXPECT_EQ(FindTemplate(AssignmentMenu(), Rec(1, 0, 0, 0, {})), nullptr);
}

// The device code's adopt step names what a device holds.
TEST(AssignmentIdentifier, NamesRecordsReadFromADevice) {
  // Plugging a device makes its adopt step run the records it reads through the identifier set on
  // the environment.
  test::SimRig rig;
  AssignmentIdentifier identifier;
  rig.Env().identifier = &identifier;
  rig.set.SetFactory([](const ModelInfo& model) {
    Bytes image = sim::ZeroMemoryImage(model);
    // The test writes its record at the sum of the settings and colour block lengths, which is
    // where button 0's function record lies in this image.
    const std::size_t functions = model.settingsBlock.length + model.colourBlock.length;
    Rec(6, 0, 0, 2, {0x0100, 0x0006}).Encode(MutableByteView(image).subspan(functions));
    // Sealing comes after the record is written, so whatever sealing computes covers it.
    sim::SealMemoryImage(model, image);
    return image;
  });
  rig.set.Plug("Q420");
  rig.Settle(200);
  TClassDevice& model = rig.Model("Q420");
  ASSERT_TRUE(model.IsAttached());
  // Button 0 carries the ctrl+c record and is named 36; button 1 is still zeroed, so it becomes
  // the whole Button off record.
  EXPECT_EQ(test::ButtonRecord(model, 0).Function.TextId, 36);
  EXPECT_EQ(test::ButtonRecord(model, 1).Function, Rec(7, 77, 1, 0, {}));
}

}  // namespace
}  // namespace velkor
