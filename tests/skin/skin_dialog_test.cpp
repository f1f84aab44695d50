// The dialog base: which element or key closes a dialog with which result,
// the hooks, placement, the modal counter, a skin without close elements,
// and the click guard after a dialog.
#include "skin/skin_dialog.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTimer>
#include <functional>
#include <vector>

#include "qt_support.h"
#include "skin/skin_window.h"
#include "support/temp_dir.h"
#include "test_skins.h"

namespace velkor {
namespace {

// Integer midpoint of a rectangle, used as the click target; for a rectangle from 20 to 100 across
// and 84 to 108 down it gives (60, 96).
PixelPoint Centre(const PixelRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Both skin files are written into the temporary folder by SetUp; the second holds only "Other",
// so it has no element that can close a dialog.
constexpr const char* kDialogSkin = "skin_dialog.ini";
constexpr const char* kNoCloseSkin = "skin_no_close.ini";

class SkinDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Switched on for every test and reset to nullopt in TearDown, so the override never outlives
    // the fixture.
    SetSkinForegroundOverride(true);
    test::SkinMaker m(240, 120);
    m.Add("Caption Title", 0, 4, 200, 20);
    m.Add("Other", 20, 40, 80, 24);
    m.Add("Ok", 20, 84, 80, 24);
    m.Add("Cancel", 140, 84, 80, 24);
    m.Add("Exit", 216, 4, 20, 18);
    // A failed write stops the test here, before any dialog is run on a missing file.
    ASSERT_TRUE(m.Write(dir.path(), kDialogSkin));
    test::SkinMaker none(240, 120);
    none.Add("Other", 20, 40, 80, 24);
    ASSERT_TRUE(none.Write(dir.path(), kNoCloseSkin));
    dialog.SetSkinFolder(dir.path());
    // Runs count into the fixture's own state; with nullptr they count into ProgramModalState()
    // instead, as the held-button test shows.
    dialog.SetModalState(&modal);
  }
  void TearDown() override { SetSkinForegroundOverride(std::nullopt); }

  // Once the dialog runs: checks it counts as modal, then `act`.
  void WhenShown(std::function<void()> act) {
    // RunSkin blocks until the dialog closes, so the action must be queued before the call; a zero
    // timer fires once the dialog's event loop is spinning, and using the dialog as context drops
    // it if the dialog is gone.
    QTimer::singleShot(0, &dialog, [this, act] {
      ASSERT_NE(dialog.Skin(), nullptr);
      EXPECT_EQ(modal.Count(), 1);
      act();
    });
  }
  void Click(const std::string& name) {
    // Finds the element in the running skin, so this is only valid inside a WhenShown action.
    const TSkinButton* b = dialog.Skin()->FindButton(name);
    ASSERT_NE(b, nullptr);
    const PixelPoint p = Centre(b->Area.Rect);
    // The pointer is moved onto the element before the click, as a user's mouse would be.
    test::MouseMove(dialog.Image1, p.x, p.y);
    test::MouseClick(dialog.Image1, p.x, p.y);
  }
  void Key(int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    // sendEvent delivers the key at once, inside the current call, rather than queueing it.
    QApplication::sendEvent(&dialog, &press);
  }

  // Declared first so the application exists before the dialog member is constructed, since
  // members are built in declaration order.
  QApplication& app = test::App();
  test::TempDir dir;
  SkinDialog dialog;
  ModalState modal;
};

TEST_F(SkinDialogTest, CloseElementsAndKeysGiveTheirResults) {
  struct Case {
    const char* what;
    std::function<void()> act;
    int result;
  };
  const Case cases[] = {
      {"Ok", [this] { Click("Ok"); }, kDialogOk},
      {"Cancel", [this] { Click("Cancel"); }, kDialogCancel},
      {"Exit", [this] { Click("Exit"); }, kDialogCancel},
      {"Enter", [this] { Key(Qt::Key_Return); }, kDialogOk},
      {"Escape", [this] { Key(Qt::Key_Escape); }, kDialogCancel},
      {"closed", [this] { dialog.close(); }, kDialogCancel},
  };
  // The same dialog object is reused for every case, so each run must leave no skin and a modal
  // count of 0 behind for the next one.
  for (const Case& c : cases) {
    // Labels any failure below with the case's name.
    SCOPED_TRACE(c.what);
    WhenShown(c.act);
    EXPECT_EQ(dialog.RunSkin(kDialogSkin), c.result);
    EXPECT_EQ(dialog.Skin(), nullptr);
    EXPECT_EQ(modal.Count(), 0);
  }
}

TEST_F(SkinDialogTest, HooksSeeTheSkinOtherClicksAndTheResult) {
  std::vector<std::string> calls;
  SkinDialogHooks hooks;
  hooks.onCreate = [&](TSkin& skin) {
    calls.push_back("create");
    skin.SetCaption("Caption Title", u"Title");
  };
  // Only elements that do not close the dialog reach this hook: the expected calls list "click
  // Other" but never Ok.
  hooks.onClick = [&](TSkin&, TSkinButton& b) {
    calls.push_back("click " + b.Name);
    // The form carries one dialog at a time (were a second one shown,
    // Escape would close it).
    QTimer escape;
    escape.setSingleShot(true);
    QObject::connect(&escape, &QTimer::timeout, [this] { Key(Qt::Key_Escape); });
    escape.start(0);
    EXPECT_EQ(dialog.RunSkin(kDialogSkin), kDialogCancel);
    // The outer run is still open, so the count stays at 1 after the nested call returns.
    EXPECT_EQ(modal.Count(), 1);
  };
  // The expected "close 1" is the outer run's Ok result, reported once, after the clicks.
  hooks.onClose = [&](int result) { calls.push_back("close " + std::to_string(result)); };
  WhenShown([this] {
    EXPECT_EQ(dialog.pos(), QPoint(30, 50));  // at the corner given
    EXPECT_EQ(dialog.Skin()->FindButton("Caption Title")->Caption, u"Title");
    Click("Other");  // not a close element: the dialog stays
    ASSERT_NE(dialog.Skin(), nullptr);
    EXPECT_EQ(dialog.Skin()->FindButton("Caption Title")->Caption, u"Title");
    Click("Ok");
  });
  // The rectangle's first two numbers are where the dialog is placed.
  EXPECT_EQ(dialog.RunSkin(kDialogSkin, hooks, {30, 50, 400, 400}), kDialogOk);
  EXPECT_EQ(calls, (std::vector<std::string>{"create", "click Other", "close 1"}));
}

TEST_F(SkinDialogTest, EnterNeedsAnOkTheUserCouldClick) {
  SkinDialogHooks hooks;
  // Disabled before the dialog is shown, so the user could not click Ok.
  hooks.onCreate = [](TSkin& skin) { skin.SetEnabled("Ok", false); };
  WhenShown([this] {
    // Key_Enter here, where the first test uses Key_Return; neither closes the dialog while Ok is
    // disabled.
    Key(Qt::Key_Enter);
    EXPECT_TRUE(dialog.isVisible());
    Key(Qt::Key_Escape);
  });
  EXPECT_EQ(dialog.RunSkin(kDialogSkin, hooks), kDialogCancel);
}

TEST_F(SkinDialogTest, SkinWithoutCloseElementsOrFileAnswersTwoUnseen) {
  bool created = false;
  SkinDialogHooks hooks;
  hooks.onCreate = [&](TSkin&) { created = true; };
  std::vector<bool> heard;
  modal.SetListener([&](bool open) { heard.push_back(open); });
  // No close element means no way out for the user, so the run answers Cancel without calling
  // onCreate.
  EXPECT_EQ(dialog.RunSkin(kNoCloseSkin, hooks), kDialogCancel);
  // Silences the loader's report of the missing file for this one call; nullptr restores the
  // default afterwards.
  SetSkinDiagnostics([](const std::string&) {});
  EXPECT_EQ(dialog.RunSkin("skin_missing.ini", hooks), kDialogCancel);
  SetSkinDiagnostics(nullptr);
  EXPECT_FALSE(created);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.Skin(), nullptr);
  EXPECT_EQ(modal.Count(), 0);
  // Each run still opens and closes the modal state once, even though nothing was shown, hence two
  // true/false pairs.
  EXPECT_EQ(heard, (std::vector<bool>{true, false, true, false}));
}

TEST_F(SkinDialogTest, WindowBeneathIgnoresAButtonHeldAcrossTheDialog) {
  // A window whose element would take a press that moves onto it.
  test::SkinMaker m(200, 100);
  m.Add("Go", 20, 20, 100, 40);
  ASSERT_TRUE(m.Write(dir.path(), "skin_main.ini"));
  QWidget form;
  int clicks = 0;
  // The callback counts clicks on the main window's elements.
  auto main = LoadSkin(
      dir.path(), "skin_main.ini", &form, nullptr, [&](TSkin*, TSkinButton*) { ++clicks; }, 0, 0, 0,
      0);
  ASSERT_NE(main, nullptr);
  SkinImage* image = ImageOf(*main);

  // A dialog of the program (not opened by a click on that window) closes
  // while the user still holds the button that closed it.
  dialog.SetModalState(nullptr);
  QTimer::singleShot(0, &dialog, [this] {
    EXPECT_EQ(ProgramModalState().Count(), 1);
    Key(Qt::Key_Escape);
  });
  EXPECT_EQ(dialog.RunSkin(kDialogSkin), kDialogCancel);
  // Moved onto "Go" with the button still held down; that press began inside the dialog, so the
  // window must not take it.
  test::MouseMove(image, 70, 40, true);
  EXPECT_FALSE(main->FindButton("Go")->Area.Pressed);
  test::SendMouse(image, QEvent::MouseButtonRelease, 70, 40, false);
  EXPECT_EQ(clicks, 0);

  // The next press is the user's own.
  test::MouseClick(image, 70, 40);
  // A fresh press and release after the dialog is gone counts as a normal click.
  EXPECT_EQ(clicks, 1);
}

TEST_F(SkinDialogTest, FurtherPagesShowAloneAndRouteTheirClicks) {
  constexpr const char* kPageSkin = "skin_page.ini";
  // The test pictures have fixed names: the page shares the dialog's.
  test::SkinMaker m(240, 120);
  m.Add("Other", 20, 40, 80, 24);
  m.Add("Cancel", 140, 40, 80, 24);
  ASSERT_TRUE(m.Write(dir.path(), kPageSkin));
  // Outside a run there is no dialog skin to attach a page to, so it answers nullptr.
  EXPECT_EQ(dialog.LoadPage(kPageSkin), nullptr);  // no run in progress

  std::unique_ptr<TSkin> page;
  std::vector<std::pair<const TSkin*, std::string>> clicks;
  SkinDialogHooks hooks;
  hooks.onCreate = [&](TSkin&) {
    // A page file that cannot be loaded gives nullptr.
    EXPECT_EQ(dialog.LoadPage("absent.ini"), nullptr);
    page = dialog.LoadPage(kPageSkin);
  };
  hooks.onClick = [&](TSkin& skin, TSkinButton& b) { clicks.emplace_back(&skin, b.Name); };
  WhenShown([&] {
    ASSERT_NE(page, nullptr);
    SkinImage* own = ImageOf(*page);
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(dialog.Image1->isVisible());
    // A page is loaded hidden; ShowPage swaps which picture is visible.
    EXPECT_FALSE(own->isVisible());  // loaded hidden

    dialog.ShowPage(*page);
    EXPECT_FALSE(dialog.Image1->isVisible());
    EXPECT_TRUE(own->isVisible());
    const PixelPoint p = Centre(page->FindButton("Other")->Area.Rect);
    test::MouseMove(own, p.x, p.y);
    test::MouseClick(own, p.x, p.y);

    dialog.ShowPage(*dialog.Skin());
    EXPECT_TRUE(dialog.Image1->isVisible());
    EXPECT_FALSE(own->isVisible());
    Click("Other");
    dialog.ShowPage(*page);
    const PixelPoint c = Centre(page->FindButton("Cancel")->Area.Rect);
    test::MouseMove(own, c.x, c.y);
    // Close elements never reach onClick, which is why only the two "Other" clicks are recorded.
    test::MouseClick(own, c.x, c.y);  // a page's close element closes the dialog
  });
  EXPECT_EQ(dialog.RunSkin(kDialogSkin, hooks), kDialogCancel);
  // The first click came through the page and the second through the dialog's own skin, which is
  // what the pointer comparisons tell apart.
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[0].first, page.get());
  EXPECT_EQ(clicks[0].second, "Other");
  EXPECT_NE(clicks[1].first, page.get());
  EXPECT_EQ(clicks[1].second, "Other");
  page.reset();
}

}  // namespace
}  // namespace velkor
