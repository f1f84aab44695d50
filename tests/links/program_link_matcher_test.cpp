// Program-linked profiles over the simulated models in virtual time, with a
// fake window watcher and a fake modal state.
#include "core/links/program_link_matcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/ui_rules/busy_state.h"
#include "links/link_fixture.h"
#include "support/sim_rig.h"

namespace velkor {
namespace {

// Stands in for the desktop's window watcher. A started program is reported only while a handler
// is installed, so Watching() tells whether the matcher has started it.
struct FakeWatcher : WindowWatcher {
  void Start(Handler h) override { handler = std::move(h); }
  void Stop() override { handler = nullptr; }
  bool Watching() const { return static_cast<bool>(handler); }
  void Opened(const StartedProgram& program) {
    if (handler) handler(program);
  }
  Handler handler;
};

// Lets a test open or close the modal dialog that the matcher queries.
struct FakeModal : ModalDialogQuery {
  bool ModalDialogOpen() const override { return open; }
  bool open = false;
};

// These are the model numbers that onSwitched reports for the two plugged models, as the expected
// switched lists below show.
constexpr int kQ420 = 1;
constexpr int kV323 = 15;

// Plugs a Q420 and a V323, settles, creates one program file and records every onSwitched call.
// The matcher is already active when a test begins.
struct LinkRig {
  LinkRig() {
    q420dev = rig.set.Plug("Q420");
    rig.set.Plug("V323");
    rig.Settle(100);
    game = test::MakeProgram(rig.dir.file("games/quake"));
    matcher.onSwitched = [this](int model, int profile) { switched.push_back({model, profile}); };
    matcher.SetActive(true);
  }
  TClassDevice& Q420() { return rig.Model("Q420"); }
  void Link(TClassDevice& model, int profile, const std::string& path, bool on = true) {
    test::LinkProfile(model, profile, path, on);
    // Each link edit is followed by LinksChanged, so that the matcher can re-decide whether to
    // watch; the watching test depends on this.
    matcher.LinksChanged();
  }
  TClassDevice& V323() { return rig.Model("V323"); }
  // Reports the path as both the executable and the first argument, then settles so the queued
  // switch has run before the checks.
  void Start(const std::string& path) {
    watcher.Opened({path, path});
    rig.Settle();
  }

  test::SimRig rig;
  std::shared_ptr<sim::VirtualModelDevice> q420dev;
  FakeWatcher watcher;
  FakeModal modal;
  BusyState busy;
  // Declared after the rig, watcher, busy state and modal it refers to. Members are built in
  // declaration order and destroyed in reverse, so these outlive the matcher.
  ProgramLinkMatcher matcher{*rig.registry, rig.host, watcher, busy, modal};
  std::string game;
  std::vector<std::pair<int, int>> switched;
};

TEST(ProgramLinkMatcher, LinkedProgramSwitchesAppliesAndStamps) {
  LinkRig r;
  r.Link(r.Q420(), 3, r.game);
  r.Link(r.V323(), 1, r.rig.dir.file("other"));
  const auto commits = r.q420dev->Commits();

  r.watcher.Opened({r.game, "quake"});
  // The switch runs after the watcher's report has returned.
  EXPECT_EQ(r.Q420().CurrentProfile, 0);
  r.rig.Settle();

  EXPECT_EQ(r.Q420().CurrentProfile, 3);
  EXPECT_EQ(r.Q420().ActiveProfile, 3);
  // The switch must also apply the profile to the device, which shows as more commits, and send it
  // a host stamp.
  EXPECT_GT(r.q420dev->Commits(), commits);
  EXPECT_TRUE(r.q420dev->HostStamp().has_value());
  EXPECT_EQ(r.V323().CurrentProfile, 0);
  EXPECT_EQ(r.switched, (std::vector<std::pair<int, int>>{{kQ420, 3}}));
}

// Q420 links the same program on profiles 2 and 4 and takes 2, the lower one. Each model switches
// on its own and is reported in model order.
TEST(ProgramLinkMatcher, EveryLinkedModelSwitchesToItsFirstLinkedProfile) {
  LinkRig r;
  r.Link(r.Q420(), 2, r.game);
  r.Link(r.Q420(), 4, r.game);
  r.Link(r.V323(), 4, r.game);
  r.Start(r.game);
  EXPECT_EQ(r.Q420().CurrentProfile, 2);
  EXPECT_EQ(r.V323().CurrentProfile, 4);
  EXPECT_EQ(r.switched, (std::vector<std::pair<int, int>>{{kQ420, 2}, {kV323, 4}}));
}

TEST(ProgramLinkMatcher, NothingSwitches) {
  struct Case {
    const char* what;
    std::function<void(LinkRig&)> setUp;
  };
  const Case cases[] = {
      {"link switched off", [](LinkRig& r) { r.Q420().SetProgramLinkEnabled(3, false); }},
      {"modal dialog open", [](LinkRig& r) { r.modal.open = true; }},
      {"window busy", [](LinkRig& r) { r.busy.Set(false); }},
      {"not watching", [](LinkRig& r) { r.matcher.SetActive(false); }},
      {"linked file gone", [](LinkRig& r) { std::remove(r.game.c_str()); }},
      {"model disabled by its firmware", [](LinkRig& r) { r.Q420().Enabled = false; }},
      {"other program",
       [](LinkRig& r) { r.game = test::MakeProgram(r.rig.dir.file("games/doom")); }},
  };
  // Each case gets a fresh rig and applies its condition after linking profile 3. In "other
  // program", r.game is replaced only after the link, so the started file differs from the linked
  // one.
  for (const Case& c : cases) {
    LinkRig r;
    r.Link(r.Q420(), 3, r.game);
    c.setUp(r);
    r.Start(r.game);
    EXPECT_EQ(r.Q420().CurrentProfile, 0) << c.what;
    EXPECT_TRUE(r.switched.empty()) << c.what;
  }
}

// The modal state is checked again when the queued switch runs, not only when the start is
// reported.
TEST(ProgramLinkMatcher, ModalDialogOpenedBeforeTheQueuedSwitchStopsIt) {
  LinkRig r;
  r.Link(r.Q420(), 3, r.game);
  r.watcher.Opened({r.game, ""});
  r.modal.open = true;
  r.rig.Settle();
  EXPECT_EQ(r.Q420().CurrentProfile, 0);

  // Closed again: the next start switches.
  r.modal.open = false;
  r.Start(r.game);
  EXPECT_EQ(r.Q420().CurrentProfile, 3);
}

// Set(false) and Set(true) nest. Two starts and one end leave it busy, and only the second end
// lets the next start switch.
TEST(ProgramLinkMatcher, BusyPausesUntilTheOutermostEnd) {
  LinkRig r;
  r.Link(r.Q420(), 3, r.game);
  r.busy.Set(false);
  r.busy.Set(false);
  r.busy.Set(true);
  r.Start(r.game);
  EXPECT_EQ(r.Q420().CurrentProfile, 0);
  r.busy.Set(true);
  r.Start(r.game);
  EXPECT_EQ(r.Q420().CurrentProfile, 3);
}

// Watching needs a device and an active link: a desktop whose watcher
// scans processes spends nothing while no profile could follow a program.
TEST(ProgramLinkMatcher, WatchesOnlyWhileADeviceHasAnActiveLink) {
  // With no link, nothing is watched; switching the only link off stops watching as well.
  LinkRig r;
  EXPECT_FALSE(r.watcher.Watching());
  r.Link(r.Q420(), 3, r.game);
  EXPECT_TRUE(r.watcher.Watching());
  r.matcher.SetActive(false);
  EXPECT_FALSE(r.watcher.Watching());
  r.matcher.SetActive(true);
  EXPECT_TRUE(r.watcher.Watching());
  r.Link(r.Q420(), 3, r.game, false);
  EXPECT_FALSE(r.watcher.Watching());
  r.Link(r.Q420(), 3, r.game);
  r.matcher.SetActive(false);
  {
    // A matcher made over a registry that already has a link starts watching on SetActive, without
    // any LinksChanged call.
    FakeWatcher watcher;
    ProgramLinkMatcher matcher(*r.rig.registry, r.rig.host, watcher, r.busy, r.modal);
    matcher.SetActive(true);
    EXPECT_TRUE(watcher.Watching());
  }
}

// In demo mode a linked and started program still leaves the profile at 0.
TEST(ProgramLinkMatcher, DemoModelsAreNotSwitched) {
  test::SimRig rig(/*demo=*/true);
  rig.Settle();
  FakeWatcher watcher;
  FakeModal modal;
  BusyState busy;
  ProgramLinkMatcher matcher(*rig.registry, rig.host, watcher, busy, modal);
  matcher.SetActive(true);
  const std::string game = test::MakeProgram(rig.dir.file("quake"));
  test::LinkProfile(rig.Model("Q420"), 3, game);
  matcher.LinksChanged();
  watcher.Opened({game, ""});
  rig.Settle();
  EXPECT_EQ(rig.Model("Q420").CurrentProfile, 0);
}

// Destroying the matcher before the rig settles must drop its queued switch.
TEST(ProgramLinkMatcher, QueuedSwitchDiesWithTheMatcher) {
  LinkRig r;
  r.Link(r.Q420(), 3, r.game);
  {
    FakeWatcher watcher;
    ProgramLinkMatcher matcher(*r.rig.registry, r.rig.host, watcher, r.busy, r.modal);
    matcher.SetActive(true);
    watcher.Opened({r.game, ""});
  }
  r.rig.Settle();
  EXPECT_EQ(r.Q420().CurrentProfile, 0);
}

}  // namespace
}  // namespace velkor
