// The edit dialogs' rules: what a press outside an edit means, the clicks
// of their elements, the 20 and 520 character cuts, the profile manager's
// working block and its commit / discard of the name and path edits.
#include "core/ui_rules/edit_dialog_rules.h"

#include <gtest/gtest.h>

#include "core/assign/host_slot_text.h"
#include "core/device/device.h"
#include "core/ui_rules/profile_manager_rules.h"
#include "ui_rules/ui_rig.h"

namespace velkor {
namespace {

TEST(EditDialogRules, PressOutsideAnEditCommitsOnLeftAndDiscardsOnRight) {
  struct Case {
    PressButton button;
    bool visible, underCursor;
    std::optional<EditKey> key;
  };
  // Left outside a visible edit commits (Enter) and right discards (Escape); other buttons, a
  // press on the edit itself, and a hidden edit all give no key.
  const Case cases[] = {
      {PressButton::Left, true, false, EditKey::Enter},
      {PressButton::Right, true, false, EditKey::Escape},
      {PressButton::Other, true, false, std::nullopt},
      {PressButton::Left, true, true, std::nullopt},  // a press on the edit itself
      {PressButton::Right, true, true, std::nullopt},
      {PressButton::Left, false, false, std::nullopt},  // a hidden edit
      {PressButton::Right, false, false, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OutsidePressKey(c.button, c.visible, c.underCursor), c.key)
        << static_cast<int>(c.button) << c.visible << c.underCursor;
  }
}

TEST(EditDialogRules, ElementsNameTheirActions) {
  using A = EditDialogAction;
  // "Exit" acts like Cancel; "ProfileN" for N from 1 to 5 maps to the zero-based index N-1,
  // "Profile3_1" still reads as index 2, and "Profile6" and lowercase "profile1" give None.
  const std::pair<const char*, EditDialogClick> cases[] = {
      {"browser", {A::Browse, -1}},      {"Ok", {A::Ok, -1}},
      {"Cancel", {A::Cancel, -1}},       {"Exit", {A::Cancel, -1}},
      {"Profile Apply", {A::Apply, -1}}, {"Import", {A::Import, -1}},
      {"Export", {A::Export, -1}},       {"Profile1", {A::ShowProfile, 0}},
      {"Profile5", {A::ShowProfile, 4}}, {"Profile3_1", {A::ShowProfile, 2}},
      {"Profile6", {A::None, -1}},       {"Profile name", {A::None, -1}},
      {"Hint Caption", {A::None, -1}},   {"profile1", {A::None, -1}},
  };
  for (const auto& [element, click] : cases)
    EXPECT_EQ(EditDialogClickOf(element), click) << element;
}

TEST(EditDialogRules, TextDialogKeepsAtMost520CharactersAndEscapeRestores) {
  // 600 characters are cut to 520 already when the dialog opens.
  const WideText longText(600, u'x');
  TextDialogState opened(longText);
  EXPECT_EQ(opened.Text().size(), 520u);

  TextDialogState state(u"/usr/bin/old");
  // Escape returns the stored text and drops the typed one; Enter stores the typed text, cut to
  // 520, and an empty entry is kept empty.
  EXPECT_EQ(state.Key(EditKey::Escape, u"/typed/but/dropped"), u"/usr/bin/old");
  EXPECT_EQ(state.Text(), u"/usr/bin/old");
  EXPECT_EQ(state.Key(EditKey::Enter, longText), WideText(520, u'x'));
  EXPECT_EQ(state.Text(), WideText(520, u'x'));
  EXPECT_EQ(state.Key(EditKey::Enter, u""), u"");  // an emptied edit is stored empty
}

TEST(ProfileManagerBlock, LayoutIsSelectedThenFiveNamesThenFivePaths) {
  // 5424 = 4 for the 32-bit selection + 5 × 42 for names (20 UTF-16 characters plus a terminator)
  // + 5 × 1042 for paths (520 plus a terminator): 4 + 210 + 5210.
  static_assert(kProfileManagerBlockSize == 5424);
  ProfileManagerBlock block;
  block.SetSelected(-1);
  block.SetName(2, u"AB");
  block.SetPath(1, u"C");
  const ByteView b = block.Bytes();
  ASSERT_EQ(b.size(), 5424u);
  // A selection of -1 is stored as 0xFFFFFFFF and read back as -1.
  EXPECT_EQ(*readU32le(b, 0), 0xFFFFFFFFu);
  EXPECT_EQ(block.Selected(), -1);
  // Name 2 starts at 4 + 2 × 42 = 88, one little-endian UTF-16 unit per character.
  EXPECT_EQ(*readU16le(b, 4 + 2 * 42), u'A');
  EXPECT_EQ(*readU16le(b, 4 + 2 * 42 + 2), u'B');
  // Path 1 starts after the selection and all five names: 4 + 210 + 1042 = 1256.
  EXPECT_EQ(*readU16le(b, 4 + 5 * 42 + 1042), u'C');

  // Cut to 20 and 520 characters, always terminated; out of range is ignored.
  block.SetName(4, WideText(30, u'n'));
  block.SetPath(4, WideText(700, u'p'));
  EXPECT_EQ(block.Name(4), WideText(20, u'n'));
  EXPECT_EQ(block.Path(4), WideText(520, u'p'));
  // The terminator slots stay zero after cutting: name 4's at 4 + 168 + 40 = 212 and path 4's at 4
  // + 210 + 4168 + 1040 = 5422.
  EXPECT_EQ(*readU16le(b, 4 + 4 * 42 + 40), 0u);
  EXPECT_EQ(*readU16le(b, 4 + 5 * 42 + 4 * 1042 + 1040), 0u);
  // Writes to index 5 or -1 leave the block equal to its copy, and reading name 5 gives an empty
  // text.
  const ProfileManagerBlock before = block;
  block.SetName(5, u"x");
  block.SetPath(-1, u"x");
  EXPECT_EQ(block, before);
  EXPECT_EQ(block.Name(5), u"");
}

ProfileManagerBlock FiveProfiles() {
  // The helper names the profiles P1 to P5 with paths /bin/p1 to /bin/p5 and selects profile 1, so
  // the edits open on P2.
  ProfileManagerBlock block;
  for (int i = 0; i < 5; ++i) {
    block.SetName(i, u"P" + WideText(1, static_cast<char16_t>(u'1' + i)));
    block.SetPath(i, u"/bin/p" + WideText(1, static_cast<char16_t>(u'1' + i)));
  }
  block.SetSelected(1);
  return block;
}

TEST(ProfileManagerState, TypedNameIsCommittedBeforeAnotherProfileIsShown) {
  ProfileManagerState state(FiveProfiles());
  EXPECT_EQ(state.NameEdit(), u"P2");
  EXPECT_EQ(state.PathEdit(), u"/bin/p2");

  // The click on "Profile4" presses outside the name edit first: Enter.
  state.Key(EditField::Name, EditKey::Enter, u"Racing");
  state.ShowProfile(3);
  EXPECT_EQ(state.Working().Name(1), u"Racing");
  EXPECT_EQ(state.Selected(), 3);
  EXPECT_EQ(state.NameEdit(), u"P4");
  EXPECT_EQ(state.PathEdit(), u"/bin/p4");
}

TEST(ProfileManagerState, EscapeShowsTheStoredFieldAgainAndLeavesTheOther) {
  ProfileManagerState state(FiveProfiles());
  // Escape restores the path edit from the stored block and leaves the working block unchanged.
  state.Key(EditField::Path, EditKey::Escape, u"/typed");
  EXPECT_EQ(state.PathEdit(), u"/bin/p2");
  EXPECT_EQ(state.Working(), FiveProfiles());

  state.Key(EditField::Path, EditKey::Enter, WideText(600, u'q'));
  EXPECT_EQ(state.Working().Path(1), WideText(520, u'q'));
  EXPECT_EQ(state.PathEdit(), WideText(520, u'q'));
  EXPECT_EQ(state.NameEdit(), u"P2");

  // Shown parts: only the one asked for changes.
  state.ShowProfile(0, ProfileManagerState::kPathPart);
  EXPECT_EQ(state.PathEdit(), u"/bin/p1");
  EXPECT_EQ(state.NameEdit(), u"P2");
  // Index 7 is ignored, so the selection stays at 0.
  state.ShowProfile(7);  // no such profile
  EXPECT_EQ(state.Selected(), 0);
}

TEST(ProfileManagerState, ReplaceKeepsTheSelectedProfile) {
  ProfileManagerState state(FiveProfiles());
  state.ShowProfile(4);
  ProfileManagerBlock imported = FiveProfiles();
  imported.SetName(4, u"Imported");
  imported.SetSelected(0);
  // Replace takes the imported names but keeps selection 4 instead of the imported 0, so the name
  // edit shows profile 4's new name.
  state.Replace(imported);
  EXPECT_EQ(state.Selected(), 4);
  EXPECT_EQ(state.NameEdit(), u"Imported");
}

TEST(ProfileManagerModel, BlockComesFromTheModelAndGoesBackWithTheSelection) {
  test::UiRig ui;
  ui.rig.set.Plug("Q420");
  ui.rig.Settle(200);
  TClassDevice& q420 = ui.Model(test::kQ420);
  q420.SelectProfile(2);

  // The block takes its selection from the model, with unnamed profiles read as "PROFILE1" and so
  // on and empty paths.
  ProfileManagerBlock block = ProfileManagerBlockOf(q420);
  EXPECT_EQ(block.Selected(), 2);
  EXPECT_EQ(block.Name(0), u"PROFILE1");
  EXPECT_EQ(block.Path(0), u"");

  block.SetName(0, u"Work");
  block.SetPath(3, u"/usr/bin/game");
  block.SetSelected(3);
  // Apply writes each name into the first 42 bytes of the linked program's image and each path
  // into its program, selects 3, and reading the block back gives an equal block.
  EXPECT_EQ(ApplyProfileManagerBlock(q420, block), 3);
  EXPECT_EQ(q420.CurrentProfile, 3);
  EXPECT_EQ(SlotText(q420.LinkedProgram(0).image.first(42)), u"Work");
  EXPECT_EQ(SlotText(q420.LinkedProgram(3).program), u"/usr/bin/game");
  EXPECT_EQ(ProfileManagerBlockOf(q420), block);

  // A selection outside 0..4 takes the names but selects nothing.
  block.SetName(1, u"Two");
  // Selection 9 is outside 0..4, so Apply returns -1 and the current profile stays 3, yet the
  // names are still written.
  block.SetSelected(9);
  EXPECT_EQ(ApplyProfileManagerBlock(q420, block), -1);
  EXPECT_EQ(q420.CurrentProfile, 3);
  EXPECT_EQ(SlotText(q420.LinkedProgram(1).image.first(42)), u"Two");
}

}  // namespace
}  // namespace velkor
