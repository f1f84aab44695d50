// The profile menu, the link check box, Reset and RESET DEFAULT.
#include <gtest/gtest.h>

#include <string>

#include "core/registry/registry.h"
#include "core/ui_rules/main_actions.h"
#include "core/ui_rules/profile_menu.h"
#include "links/link_fixture.h"
#include "ui_rules/ui_rig.h"

namespace velkor {
namespace {

using test::kQ420;
using test::kV323;

// Writes a profile's name as the profile manager stores it.
void Rename(TClassDevice& model, int profile, const WideText& name) {
  // The first 42 bytes are zeroed first so a shorter name leaves no characters of the old one; at
  // most 20 UTF-16 units are then written, low byte first.
  MutableByteView image = model.LinkedProgram(profile).image;
  std::fill(image.begin(), image.begin() + 42, std::uint8_t{0});
  for (std::size_t i = 0; i < name.size() && i < 20; ++i) {
    image[2 * i] = static_cast<std::uint8_t>(name[i] & 0xFF);
    image[2 * i + 1] = static_cast<std::uint8_t>(name[i] >> 8);
  }
}

// Both models are plugged and settled, and Q420 starts as the current model.
struct TwoDevices : ::testing::Test {
  void SetUp() override {
    ui.rig.set.Plug("Q420");
    ui.rig.set.Plug("V323");
    ui.rig.Settle(200);
    ui.Registry().CurrentIndex = kQ420;
  }
  test::UiRig ui;
  TClassDevice& q420 = ui.Model(kQ420);
  TClassDevice& v323 = ui.Model(kV323);
};

TEST_F(TwoDevices, ProfileMenuShowsNamesAsTyped) {
  Rename(q420, 0, u"A&B");
  Rename(q420, 1, u"");
  Rename(q420, 2, u"-");
  Rename(q420, 4, u"Ωmega");
  q420.SelectProfile(2);

  // Captions double "&" (A&B becomes A&&B) and show "-" as "-&"; an empty name falls back to
  // "PROFILE" plus the one-based number, and isDefault marks the selected profile 2.
  const auto menu = ProfileMenu(q420);
  const WideText captions[] = {u"A&&B", u"PROFILE2", u"-&", u"PROFILE4", u"Ωmega"};
  for (int i = 0; i < 5; ++i) {
    const ProfileMenuItem& item = menu[static_cast<std::size_t>(i)];
    EXPECT_EQ(item.tag, i);
    EXPECT_EQ(item.caption, captions[i]) << i;
    EXPECT_EQ(item.isDefault, i == 2) << i;
  }
  // The "Profile Select" caption shows the name itself.
  EXPECT_EQ(ProfileDisplayName(q420, 0), u"A&B");
  // Indexes outside 0..4 give an empty name.
  EXPECT_EQ(ProfileDisplayName(q420, 5), u"");
  EXPECT_EQ(ProfileDisplayName(q420, -1), u"");
}

TEST_F(TwoDevices, LinkCheckBoxFollowsTheCurrentProfilesLink) {
  // A real program file is made so a link can point at it; "gone" names a path where no file is
  // made.
  const std::string game = test::MakeProgram(ui.rig.dir.file("quake"));
  struct Case {
    const char* what;
    std::string linked;
    bool on;
    LinkCheckBox expected;
  };
  const Case cases[] = {
      {"no link", "", true, {false, false}},
      {"link on", game, true, {true, true}},
      {"link off", game, false, {true, false}},
      {"linked file gone", ui.rig.dir.file("gone"), true, {false, false}},
  };
  // Each case relinks the current profile: no link or a missing file disables the box, and a
  // present file enables it with the check following the link's on flag.
  for (const Case& c : cases) {
    test::LinkProfile(q420, q420.CurrentProfile, c.linked, c.on);
    const LinkCheckBox box = LinkCheckBoxState(q420);
    EXPECT_EQ(box.enabled, c.expected.enabled) << c.what;
    EXPECT_EQ(box.checked, c.expected.checked) << c.what;
  }
}

TEST_F(TwoDevices, ResetDiscardsTheEditsOfEveryModel) {
  // The unedited names are kept to compare with after the reset.
  const WideText q420Name = ProfileDisplayName(q420, 0);
  const WideText v323Name = ProfileDisplayName(v323, 1);
  Rename(q420, 0, u"edited");
  Rename(v323, 1, u"edited too");
  v323.SelectProfile(3);

  // The reset restores the names in both models, keeps Q420 current but reports a model change,
  // and brings V323's current profile back to its active one.
  const Selection s = DiscardAllEdits(ui.Registry());
  EXPECT_TRUE(s.selected);
  EXPECT_TRUE(s.modelChanged);  // the current model is built again
  EXPECT_EQ(ui.Registry().CurrentIndex, kQ420);
  EXPECT_EQ(ProfileDisplayName(q420, 0), q420Name);
  EXPECT_EQ(ProfileDisplayName(v323, 1), v323Name);
  EXPECT_EQ(v323.CurrentProfile, v323.ActiveProfile);
}

TEST_F(TwoDevices, ResetDefaultAsksThenResetsOnlyTheCurrentProfile) {
  const Question q = ResetDefaultQuestion();
  EXPECT_EQ(q.title, u"Default");
  EXPECT_EQ(q.message,
            u"Are you sure you want to reset the current profile to the factory settings?");
  EXPECT_EQ(q.note, u"We recommend saving before resetting your profile!");

  ui.Registry().CurrentIndex = kV323;
  v323.SelectProfile(1);
  Rename(v323, 1, u"mine");
  Rename(v323, 2, u"kept");
  // Only V323's current profile 1 goes back to "PROFILE2"; profile 2 keeps "kept".
  ASSERT_TRUE(ResetCurrentProfile(ui.Registry()));
  EXPECT_EQ(ProfileDisplayName(v323, 1), u"PROFILE2");
  EXPECT_EQ(ProfileDisplayName(v323, 2), u"kept");
}

}  // namespace
}  // namespace velkor
