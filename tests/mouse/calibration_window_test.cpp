// The calibration window over a V323: what each view shows, and how the
// window and calibration mode open and close together.
#include "core/mouse/calibration_window.h"

#include <gtest/gtest.h>

#include <map>

#include "core/texts/text_tables.h"
#include "v323_rig.h"

namespace velkor {
namespace {

using test::V323Rig;
using View = CalibrationSession::View;

// Records what the window shows; elements never set count as shown.
struct ShownView : PageView {
  // Holds the last caption set for each element name.
  std::map<std::string, WideText> captions;
  std::map<std::string, bool> visible;
  // Of the three files passed in, only the first one is kept.
  std::map<std::string, std::string> pictures;  // the normal picture
  // Stays -1 until a PROGRESS_BAR update with a maximum of 100 arrives.
  int progress = -1;

  void SetCaption(const std::string& e, const WideText& t) override { captions[e] = t; }
  void SetEnabled(const std::string&, bool) override {}
  void SetVisible(const std::string& e, bool v) override { visible[e] = v; }
  void SetChecked(const std::string&, bool) override {}
  void SetSlider(const std::string&, int, int, int, bool) override {}
  void SetEditText(const std::string&, const WideText&) override {}
  void SetColour(const std::string&, PageColour) override {}
  void SetTint(const std::string&, std::optional<PageColour>, int) override {}
  void SetSelectable(bool) override {}
  std::optional<PagePoint> ElementOrigin(const std::string&) const override { return std::nullopt; }
  void PopupMenu(const std::string&, const std::vector<PageMenuItem>&) override {}
  void SetProgress(const std::string& e, int position, int max) override {
    // Only the named bar on a 0 to 100 scale is recorded; other progress updates are ignored.
    if (e == "PROGRESS_BAR" && max == 100) progress = position;
  }
  void SetPictures(const std::string& e, const std::array<std::string, 3>& files) override {
    pictures[e] = files[0];
  }
  bool Shown(const std::string& e) const {
    auto it = visible.find(e);
    return it == visible.end() || it->second;
  }
};

// A modal window whose user is a script: it runs while the window is open.
struct ScriptedWindows : PageWindowFactory {
  // Runs inside RunDialog after onOpen, so it sees the view as it was set up on opening and can
  // click while the window is modal.
  std::function<void(ScriptedWindows&)> script;
  // Set to false to make RunDialog refuse to show a window without calling onOpen.
  bool loads = true;
  ShownView view;
  // The request is kept so that Click can deliver events through its onEvent.
  PageWindowRequest request;
  // Set by the close callback handed out in OpenDialog and cleared at the start of each run.
  bool closed = false;

  std::unique_ptr<PageWindow> Create(const PageWindowRequest&) override { return nullptr; }
  bool RunDialog(const PageWindowRequest& r,
                 const std::function<void(const OpenDialog&)>& onOpen) override {
    if (!loads) return false;
    request = r;
    closed = false;
    const OpenDialog open{view, [this] { closed = true; }};
    onOpen(open);
    // Returning from RunDialog after the script stands for the window being dismissed, whether or
    // not the close callback was called.
    if (script) script(*this);
    return true;
  }
  void Click(const std::string& element) {
    // Delivers the click synchronously, so the view reflects its effects as soon as Click returns.
    request.onEvent(PageEvent::Of(PageEvent::Kind::Click, element));
  }
};

struct CalibrationWindowRig : V323Rig {
  explicit CalibrationWindowRig(std::uint8_t result) {
    // The device calibrates in three steps, 10 ms apart, then reports the result. Clearing the log
    // makes the command counts cover only what the window run sends.
    dev->SetCalibrationPlan({.steps = 3, .intervalMs = 10, .result = result});
    dev->ClearCommandLog();
  }
  // The request file is expected under the "V323" folder as "V323/skin_calibration.ini".
  bool Run() { return RunCalibrationWindow(model().Calibration(), windows, "skins/", "V323"); }
  ScriptedWindows windows;
};

TEST(CalibrationWindow, EachViewShowsItsButtons) {
  struct Case {
    View view;
    std::vector<std::string> shown, hidden;
  };
  const Case cases[] = {
      {View::Start,
       {"BUTTON_START", "BUTTON_DEFAULT", "BUTTON_CANCEL", "TITLE"},
       {"BUTTON_RETRY", "BUTTON_COMPLETE", "PROGRESS_BAR", "CAPTION RESULT"}},
      {View::Running,
       {"BUTTON_CANCEL", "PROGRESS_BAR", "CAPTION ACTION HINT"},
       {"BUTTON_START", "BUTTON_RETRY", "BUTTON_COMPLETE", "BUTTON_DEFAULT", "CAPTION RESULT"}},
      {View::Success,
       {"BUTTON_COMPLETE", "CAPTION RESULT", "PROGRESS_BAR"},
       {"BUTTON_START", "BUTTON_RETRY", "BUTTON_DEFAULT", "BUTTON_CANCEL"}},
      {View::Failure,
       {"BUTTON_RETRY", "BUTTON_COMPLETE", "CAPTION RESULT"},
       {"BUTTON_START", "BUTTON_DEFAULT", "BUTTON_CANCEL", "CAPTION ACTION HINT"}},
  };
  // Visibility per view is checked through CalibrationElementShown alone, without opening a
  // window.
  for (const Case& c : cases) {
    for (const auto& e : c.shown) EXPECT_TRUE(CalibrationElementShown(c.view, e)) << e;
    for (const auto& e : c.hidden) EXPECT_FALSE(CalibrationElementShown(c.view, e)) << e;
  }
}

TEST(CalibrationWindow, ARunAdvancesTheBarAndShowsTheResult) {
  // Each outcome gets a fresh rig, so the command counts below belong to one run only.
  for (const std::uint8_t result : {kCalibrationSucceeded, kCalibrationFailed}) {
    CalibrationWindowRig r(result);
    const bool success = result == kCalibrationSucceeded;
    std::vector<int> progress;
    r.windows.script = [&](ScriptedWindows& w) {
      EXPECT_EQ(w.request.file, "V323/skin_calibration.ini");
      EXPECT_EQ(w.view.pictures["ACTION IMAGE"], "V323/SurfaceCalibrationBtnP1_normal.bmp");
      EXPECT_EQ(w.view.captions["BUTTON_START"], TextById(268));
      w.Click("BUTTON_START");
      EXPECT_EQ(w.view.pictures["ACTION IMAGE"], "V323/SurfaceCalibrationBtnP2_normal.bmp");
      // Each 10 ms settle covers one step of the plan, and the bar reads 1, 2, 3. It reaches 100
      // only after the extra 30 ms, together with the result.
      for (int i = 0; i < 3; ++i) {
        r.rig.Settle(10);
        progress.push_back(w.view.progress);
      }
      r.rig.Settle(30);
      EXPECT_EQ(w.view.progress, 100);
      EXPECT_EQ(w.view.captions["CAPTION RESULT"], TextById(success ? 279 : 280));
      EXPECT_EQ(w.view.pictures["ACTION IMAGE"],
                success ? "V323/SurfaceCalibrationBtnP3_normal.bmp"
                        : "V323/SurfaceCalibrationBtnP3Fail_normal.bmp");
      EXPECT_FALSE(w.closed);
      if (!success) {
        // Retry sends StartCalibration again, which is why a failed run counts two starts.
        w.Click("BUTTON_RETRY");
        EXPECT_EQ(w.view.pictures["ACTION IMAGE"], "V323/SurfaceCalibrationBtnP2_normal.bmp");
        EXPECT_FALSE(w.view.Shown("CAPTION RESULT"));
        // The plan's result is fixed, so the retried run fails again.
        r.rig.Settle(100);
        EXPECT_EQ(w.view.captions["CAPTION RESULT"], TextById(280));
      }
      // Completing a failed run restores the default surface.
      w.Click("BUTTON_COMPLETE");
      EXPECT_TRUE(w.closed);
    };
    EXPECT_TRUE(r.Run());
    EXPECT_EQ(progress, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(r.model().Calibration().IsOpen());
    // Success sends one start and no DefaultSurface. Failure sends a second start from Retry and
    // one DefaultSurface from Complete. LeaveCalibration is sent once either way.
    EXPECT_EQ(r.commands(Command::StartCalibration), success ? 1u : 2u);
    EXPECT_EQ(r.commands(Command::DefaultSurface), success ? 0u : 1u);
    EXPECT_EQ(r.commands(Command::LeaveCalibration), 1u);
    EXPECT_FALSE(r.dev->Calibrating());
  }
}

TEST(CalibrationWindow, LeavingByExitOrUnplugEndsCalibrationMode) {
  {
    // "Exit" closes the window without the session knowing.
    CalibrationWindowRig r(kCalibrationSucceeded);
    r.windows.script = [&](ScriptedWindows& w) {
      w.Click("BUTTON_START");
      // After 15 ms only one step has passed, so the window returns while the device is still
      // calibrating. Leaving is still sent once.
      r.rig.Settle(15);
    };
    EXPECT_TRUE(r.Run());
    EXPECT_EQ(r.commands(Command::LeaveCalibration), 1u);
    EXPECT_FALSE(r.dev->Calibrating());
    // Events after the window has gone change nothing.
    r.rig.Settle(100);
    EXPECT_FALSE(r.model().Calibration().IsOpen());
  }
  {
    CalibrationWindowRig r(kCalibrationSucceeded);
    r.windows.script = [&](ScriptedWindows& w) {
      // Unplugging the device while the window is open must close it through the close callback.
      r.rig.hid.Unplug(*r.dev);
      r.rig.Settle();
      EXPECT_TRUE(w.closed);
    };
    EXPECT_TRUE(r.Run());
    EXPECT_FALSE(r.model().Calibration().IsOpen());
  }
}

TEST(CalibrationWindow, OpensOnlyWhenCalibrationModeIsAnswered) {
  CalibrationWindowRig r(kCalibrationSucceeded);
  bool opened = false;
  r.windows.script = [&](ScriptedWindows&) { opened = true; };
  // With the one answer to EnterCalibration dropped, Run fails before any window opens, and no
  // leave is sent because the device never entered the mode.
  r.dev->DropAnswersTo(Command::EnterCalibration, 1);
  EXPECT_FALSE(r.Run());
  EXPECT_FALSE(opened);
  EXPECT_EQ(r.commands(Command::LeaveCalibration), 0u);

  // A window that cannot be shown leaves calibration mode at once.
  r.windows.loads = false;
  EXPECT_FALSE(r.Run());
  // The log has been cleared only once, in the constructor, so this count of 1 comes from the
  // second run alone.
  EXPECT_EQ(r.commands(Command::LeaveCalibration), 1u);
  EXPECT_FALSE(r.dev->Calibrating());
}

}  // namespace
}  // namespace velkor
