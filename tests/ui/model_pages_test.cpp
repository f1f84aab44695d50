// The models' pages inside the main window, offscreen over simulated
// devices: built from the generated skins at "Page Pos", shown by the page
// tabs, driving the keyboard live, and retexted with the language.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <functional>

#include "core/assign/assignment_menu.h"
#include "core/keyboard/keyboard_model.h"
#include "core/mouse/mouse_model.h"
#include "core/registry/registry.h"
#include "main_window_fixture.h"
#include "sim/updatable_device.h"
#include "sim/virtual_model_device.h"
#include "skin/assign_menu_builder.h"
#include "skin/balloon_hint.h"
#include "skin/skin_dialog.h"
#include "support/file_util.h"
#include "support/window_shot.h"

namespace velkor::ui {
namespace {

using test::Until;

class ModelPagesTest : public MainWindowFixture {
 protected:
  // Index of the model in the registry's table, as FindModel reports it. The window's page and
  // picture lookups take this index rather than the code.
  int Index(const char* code) { return FindModel(code)->index; }
  // The cast is unchecked, so this helper relies on "Q420" being a keyboard model in the registry.
  TKeyboardModel& Q420() { return static_cast<TKeyboardModel&>(*Registry().ModelByCode("Q420")); }
  // Pages are numbered from zero and returned by reference, so the page must already be built. The
  // shown model's pages are, and others only after EnsurePages, as the first test checks.
  SkinPage& Page(int page) { return *Window().PageOf(Index("Q420"), page); }
  std::string PageCaption(int page, const char* element) {
    return PageCaption("Q420", page, element);
  }
  // Returns "<missing>" when the skin has no such element. A wrong name then fails the comparison
  // with a readable value instead of dereferencing null.
  std::string PageCaption(const char* code, int page, const char* element) {
    const TSkinButton* b = Window().PageOf(Index(code), page)->Skin().FindButton(element);
    return b ? Utf8FromUtf16(b->Caption) : "<missing>";
  }
  // Tab buttons are numbered from one, so Tab(1) clicks "Page2", the second page.
  void Tab(int page) { Skin().Click("Page" + std::to_string(page + 1)); }
  SkinPage& PageOf(const char* code, int page) { return *Window().PageOf(Index(code), page); }
  TMouseModel& Mouse(const char* code) {
    return static_cast<TMouseModel&>(*Registry().ModelByCode(code));
  }
  // Types into the edit over an element as the user would.
  static void TypeInto(SkinPage& page, const char* element, const char* text) {
    QLineEdit* edit = page.EditOver(element);
    // ASSERT_NE in a void helper returns from the helper only. The calling test carries on and
    // fails at its next check.
    ASSERT_NE(edit, nullptr) << element;
    // In Qt, setText alone does not emit textEdited, so the signal is raised by hand to run the
    // page's handling of user input.
    edit->setText(QString::fromLatin1(text));
    Q_EMIT edit->textEdited(edit->text());
  }
  // The assignment menu's action for an item, found in its submenus too.
  static QAction* MenuAction(QMenu& menu, AssignItem item) {
    // The search is depth-first: a submenu is searched before the entries after it, and the first
    // action carrying the item wins.
    for (QAction* a : menu.actions()) {
      if (a->menu()) {
        if (QAction* inner = MenuAction(*a->menu(), item)) return inner;
      } else if (AssignMenuBuilder::ItemOf(a) == item) {
        return a;
      }
    }
    return nullptr;
  }
  // Picks a menu item the page opened, by its caption.
  bool PickFrom(SkinPage& page, const WideText& caption) {
    // The page's menu is not run. It is hidden, and the matching action is triggered as the user's
    // pick. Captions must match exactly; the result is false when no menu opened or no caption
    // matches.
    SkinMenu* menu = page.OpenMenu();
    if (!menu) return false;
    menu->hide();
    for (QAction* a : menu->actions()) {
      if (a->text() == QString::fromStdU16String(caption)) {
        a->trigger();
        return true;
      }
    }
    return false;
  }
};

TEST_F(ModelPagesTest, EveryModelHasThePagesOfItsTableAtThePagePosition) {
  ASSERT_TRUE(Start({"Q420", "V650"}));
  for (const ModelInfo& info : AllModels()) {
    // ModelAt gives the registry's model for the table index. Its PageCount decides which of the
    // page slots below must exist.
    const TClassDevice& m = *Registry().ModelAt(info.index);
    // Built when first shown; the shown keyboard's already are.
    EXPECT_EQ(Window().PagesBuilt(info.index), info.index == Index("Q420")) << info.code;
    // EnsurePages builds the pages of models not yet shown. The first four slots are then checked:
    // a page must exist exactly for the indices below PageCount.
    EXPECT_TRUE(Window().EnsurePages(info.index)) << info.code;
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(Window().PageOf(info.index, i) != nullptr, i < m.PageCount())
          << info.code << " page " << i;
    }
    // Only models whose table entry has keyboardPicture set get a picture page.
    EXPECT_EQ(Window().PictureOf(info.index) != nullptr, info.keyboardPicture) << info.code;
  }
  SkinPage* wheel = Window().PageOf(Index("V650"), 0);
  ASSERT_NE(wheel, nullptr);
  // A page's image sits at the window's page origin, checked here on the wheel model's first page.
  EXPECT_EQ(wheel->Image()->pos(), QPoint(Window().PageOrigin().x, Window().PageOrigin().y));
}

TEST_F(ModelPagesTest, TabsShowOnePageAndThePictureGoesWithIt) {
  ASSERT_TRUE(Start({"Q420"}));
  // Pages appear only after start-up events run, so the test waits for the first page instead of
  // checking at once.
  ASSERT_TRUE(Until([&] { return Page(0).Shown(); }));
  SkinPage* picture = Window().PictureOf(Index("Q420"));
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->Shown());
  // Switching tabs shows just the chosen page. The keyboard picture is not tied to one tab and
  // stays shown throughout.
  Tab(1);
  EXPECT_TRUE(Page(1).Shown());
  EXPECT_FALSE(Page(0).Shown());
  EXPECT_FALSE(Page(2).Shown());
  EXPECT_TRUE(picture->Shown());
  // The picture sits where the lighting page's "Keyboard Pos" is.
  const TSkinButton* pos = Page(1).Skin().FindButton("Keyboard Pos");
  ASSERT_NE(pos, nullptr);
  // The marker element is hidden; only its rectangle is used, as an offset from the page image's
  // position.
  EXPECT_FALSE(pos->Visible);
  EXPECT_EQ(picture->Image()->pos(),
            Page(1).Image()->pos() + QPoint(pos->Area.Rect.left, pos->Area.Rect.top));
}

TEST_F(ModelPagesTest, BreatheFromTheLightingPageReachesTheKeyboardLive) {
  ASSERT_TRUE(Start({"Q420"}));
  Tab(1);
  TKeyboardModel& m = Q420();
  // Kept so the caption after Reset can be compared with it, since Reset returns to the stored
  // effect.
  const std::string shownBefore = PageCaption(1, "Backlight Effect");
  Page(1).Skin().Click("Backlight Effect");
  ASSERT_TRUE(PickFrom(Page(1), TextById(128)));  // "Breathe"
  // Picking Breathe sets the model's effect number to 3 and the dropdown's caption to the effect's
  // text.
  EXPECT_EQ(m.CurrentEffect(), 3);
  EXPECT_EQ(PageCaption(1, "Backlight Effect"), "Breathe");
  // The simulated device's application side, whose shown settings reflect what the model wrote to
  // it.
  auto device = program_->Sim()->DeviceOf("Q420")->App();
  // The effect byte moves with the current slot: slot 0 is byte 5 and slot 1 is byte 6. The write
  // reaches the simulated device asynchronously, hence the wait.
  const std::size_t effectByte = 5 + static_cast<std::size_t>(m.CurrentSlot());
  EXPECT_TRUE(Until([&] { return device->ShownSettings()[effectByte] == 3; }));
  // Breathe takes a colour, so the colour picker's panel is visible within the page image.
  EXPECT_TRUE(Page(1).Picker()->Panel()->isVisibleTo(Page(1).Image()));

  // "Colorful cycle" has no colours: the picker goes.
  Page(1).Skin().Click("Backlight Effect");
  ASSERT_TRUE(PickFrom(Page(1), TextById(129)));
  // Both the picker panel and the red component edit are hidden for an effect without colours.
  EXPECT_FALSE(Page(1).Picker()->Panel()->isVisibleTo(Page(1).Image()));
  EXPECT_FALSE(Page(1).EditOver("Color Preview Edit R")->isVisibleTo(Page(1).Image()));

  // RESET drops the edits, and the page shows the stored effect again.
  Skin().Click("Reset");
  EXPECT_EQ(PageCaption(1, "Backlight Effect"), shownBefore);
  EXPECT_TRUE(Page(1).Shown());
}

TEST_F(ModelPagesTest, CustomizeKeysTakeClicksAndTheLedPreviewTintsThem) {
  ASSERT_TRUE(Start({"Q420"}));
  Tab(1);
  TKeyboardModel& m = Q420();
  SkinPage& picture = *Window().PictureOf(Index("Q420"));
  Page(1).Skin().Click("LightEffect2");  // slot 1 shows "Customize"
  EXPECT_EQ(m.CurrentSlot(), 1);
  // In a Customize slot the picture's keys are enabled, and a rubber band lets several of them be
  // selected at once.
  ASSERT_TRUE(picture.Skin().IsEnabled("KEY_Q"));
  EXPECT_TRUE(picture.Skin().RubberBand());

  picture.Skin().Click("KEY_Q");
  // A click on a key marks layer 1, the current slot, as changed in the model's dirty mask.
  EXPECT_TRUE(m.DirtyMask() & TKeyboardModel::DirtyLayer(1));
  // Route with true adds a key to the selection as the rubber band would, and each routed key
  // shows checked.
  picture.Route(picture.Skin().FindButton("KEY_E"), true);
  picture.Route(picture.Skin().FindButton("KEY_R"), true);
  EXPECT_TRUE(m.KeySelected(40));
  EXPECT_TRUE(picture.Skin().IsChecked("KEY_E"));
  EXPECT_TRUE(picture.Skin().IsChecked("KEY_R"));

  // WASD are lit blue in every layer of a default profile.
  const TSkinButton* w = picture.Skin().FindButton("KEY_W");
  ASSERT_NE(w, nullptr);
  // The tint appears some time after start-up, so the colour is waited for; the alpha is checked
  // once the tint is there.
  EXPECT_TRUE(Until([&] { return w->MaskColor == 0xFF0000u; }));
  EXPECT_EQ(w->MaskAlpha, 120);

  Page(1).Skin().Click("LightEffect3");  // "All light": the keys rest
  EXPECT_FALSE(picture.Skin().IsEnabled("KEY_Q"));
}

TEST_F(ModelPagesTest, AProgrammableKeyTakesItsFunctionFromTheAssignmentMenu) {
  ASSERT_TRUE(Start({"Q420"}));
  Tab(2);
  Page(2).Skin().Click("Macro Button1");
  // Clicking a programmable key opens the assignment menu. The menu is hidden and its action
  // triggered directly.
  SkinMenu* menu = Page(2).OpenMenu();
  ASSERT_NE(menu, nullptr);
  menu->hide();
  // The item sits in a submenu.
  const std::function<QAction*(QMenu&)> find = [&](QMenu& m) -> QAction* {
    for (QAction* a : m.actions()) {
      if (a->menu()) {
        if (QAction* inner = find(*a->menu())) return inner;
      } else if (AssignMenuBuilder::ItemOf(a) == AssignItem::Mute) {
        return a;
      }
    }
    return nullptr;
  };
  QAction* mute = find(*menu);
  ASSERT_NE(mute, nullptr);
  mute->trigger();
  // The key's label takes the caption text of the Mute menu item.
  EXPECT_EQ(PageCaption(2, "MacroLabel1"),
            Utf8FromUtf16(TextById(MenuItem(AssignItem::Mute).caption)));
}

TEST_F(ModelPagesTest, ALanguageChangeRetextsTheShownLightingPage) {
  ASSERT_TRUE(Start({"Q420"}));
  Tab(1);
  TKeyboardModel& m = Q420();
  // The effect's text id stays the same across languages. TextById reads the current language, so
  // the caption must follow it.
  const int effectText = m.Lighting()->Effect(m.CurrentEffect())->textId;
  EXPECT_EQ(PageCaption(1, "Backlight Effect"), Utf8FromUtf16(TextById(effectText)));
  const std::string english = PageCaption(1, "Brightness Caption");
  // After switching to German, the effect caption matches TextById of the same id, now German. The
  // brightness caption differs from the English one, and the page stays shown.
  Window().PickLanguage(*LanguageOfCode("de"));
  EXPECT_EQ(PageCaption(1, "Backlight Effect"), Utf8FromUtf16(TextById(effectText)));
  EXPECT_NE(PageCaption(1, "Brightness Caption"), english);
  EXPECT_TRUE(Page(1).Shown());
}

TEST_F(ModelPagesTest, V323DpiEditsAndLevelCountReachTheDeviceAndTheProfileOnApply) {
  ASSERT_TRUE(Start({"V323"}));
  ASSERT_TRUE(Until([&] { return PageOf("V323", 0).Shown(); }));
  TMouseModel& m = Mouse("V323");
  SkinPage& perf = PageOf("V323", 0);
  // A value above the maximum is clamped while typing, so 99999 becomes 19000 in the edit at once.
  TypeInto(perf, "DPI1 Edit", "99999");
  EXPECT_EQ(perf.EditOver("DPI1 Edit")->text(), "19000");
  // These two are left as typed until Apply. After Apply, 10 reads 50 and 1234 reads 1250.
  TypeInto(perf, "DPI2 Edit", "10");
  TypeInto(perf, "DPI3 Edit", "1234");

  perf.Skin().Click("DPI Level Select");
  // Choosing three levels disables the fourth level's mode and hides its edit.
  ASSERT_TRUE(PickFrom(perf, u"3"));
  EXPECT_EQ(m.DpiLevelCount(), 3);
  EXPECT_EQ(PageCaption("V323", 0, "DPI Level Select"), "3");
  EXPECT_FALSE(perf.Skin().IsEnabled("DPI4 Mode"));
  EXPECT_FALSE(perf.EditOver("DPI4 Edit")->isVisibleTo(perf.Image()));

  Skin().Click("Apply");
  EXPECT_EQ(perf.EditOver("DPI2 Edit")->text(), "50");
  EXPECT_EQ(perf.EditOver("DPI3 Edit")->text(), "1250");
  // Level k's record: enabled, DPI (u16), colour; at 9 + 6k in the block.
  const auto dpiOf = [](ByteView block, int level) {
    const std::size_t at = 9 + 6 * static_cast<std::size_t>(level);
    // Worked example: level 1's record starts at byte 15. Its enabled flag is byte 15 and its DPI
    // is bytes 16 (low) and 17 (high), so 50 reads 0x32 | 0x00 << 8.
    return std::pair{block[at] != 0, block[at + 1] | (block[at + 2] << 8)};
  };
  auto device = program_->Sim()->DeviceOf("V323")->App();
  // The simulated device's settings block, read after Apply wrote it.
  const ByteView shown =
      device->Memory().BlockBytes(*device->Memory().Block(sim::BlockKind::Settings));
  EXPECT_EQ(dpiOf(shown, 0), std::pair(true, 19000));
  EXPECT_EQ(dpiOf(shown, 1), std::pair(true, 50));
  EXPECT_EQ(dpiOf(shown, 2), std::pair(true, 1250));
  EXPECT_EQ(dpiOf(shown, 3).first, false);
  // The current profile's file is read back whole. It must have exactly the checked size, and the
  // same level records are read from its 53-byte slice at offset 43324.
  const std::string text = test::ReadText(m.Profiles().FileName(m.CurrentProfile));
  const Bytes file(text.begin(), text.end());
  ASSERT_EQ(file.size(), 43457u);
  const ByteView saved = ByteView(file).subspan(43324, 53);
  EXPECT_EQ(dpiOf(saved, 1), std::pair(true, 50));
  EXPECT_EQ(dpiOf(saved, 2), std::pair(true, 1250));
  EXPECT_EQ(dpiOf(saved, 3).first, false);
}

TEST_F(ModelPagesTest, V323KeepsALeftClickAndTheHintSaysSo) {
  ASSERT_TRUE(Start({"V323"}));
  Tab(2);
  SkinPage& assign = PageOf("V323", 2);
  ASSERT_TRUE(assign.Shown());
  assign.Skin().Click("Btn1");  // the only left click
  // The only left click cannot be reassigned: no menu opens, and the balloon hint gives the
  // reason.
  EXPECT_EQ(assign.OpenMenu(), nullptr);
  EXPECT_TRUE(BalloonHint().Showing());
  EXPECT_EQ(BalloonHint().Text(), QString::fromStdU16String(TextById(kTextNeedsLeftClick)));
  // Cancelled so no hint is left showing after the test.
  BalloonHint().Cancel();
}

TEST_F(ModelPagesTest, V650OffersWheelModeNotDpiAndCopyLabelsTheButton) {
  ASSERT_TRUE(Start({"V650"}));
  // On the V650 the assignment page is the first page, index 0.
  SkinPage& assign = PageOf("V650", 0);
  ASSERT_TRUE(Until([&] { return assign.Shown(); }));
  assign.Skin().Click("Btn2");
  SkinMenu* menu = assign.OpenMenu();
  ASSERT_NE(menu, nullptr);
  menu->hide();
  QAction* wheel = MenuAction(*menu, AssignItem::WheelMode);
  ASSERT_NE(wheel, nullptr);
  EXPECT_TRUE(wheel->isVisible());
  bool dpiMenu = false;
  // The DPI submenu is recognised by containing DpiInc. It must exist in the menu but be hidden
  // for this model.
  for (QAction* a : menu->actions()) {
    if (a->menu() && MenuAction(*a->menu(), AssignItem::DpiInc)) {
      dpiMenu = true;
      EXPECT_FALSE(a->isVisible()) << "the DPI submenu";
    }
  }
  EXPECT_TRUE(dpiMenu);
  QAction* copy = MenuAction(*menu, AssignItem::Copy);
  ASSERT_NE(copy, nullptr);
  // Triggering Copy labels Btn2 with the Copy item's caption.
  copy->trigger();
  EXPECT_EQ(PageCaption("V650", 0, "Btn2"),
            Utf8FromUtf16(TextById(MenuItem(AssignItem::Copy).caption)));
}

}  // namespace
}  // namespace velkor::ui

namespace velkor::ui {
namespace {

// The calibration window opens over the main window from the V323's
// performance page; the simulated mouse's events run its bar, and each
// view shows its own action picture.
TEST_F(ModelPagesTest, V323CalibrationRunsItsBarAndShowsTheResult) {
  ASSERT_TRUE(Start({"V323"}));
  SkinPage& perf = PageOf("V323", 0);
  ASSERT_TRUE(Until([&] { return perf.Shown(); }));
  auto device = program_->Sim()->DeviceOf("V323")->App();
  // The simulated mouse will report three progress steps 40 ms apart, then success.
  device->SetCalibrationPlan({.steps = 3, .intervalMs = 40, .result = kCalibrationSucceeded});

  std::vector<int> progress;
  std::vector<std::string> pictures;
  bool sawDialog = false;
  // Entering calibration mode is an exchange whose wait runs events: the
  // window is looked for until it is there.
  QTimer poll;
  // Clicking the calibration button blocks in the dialog's modal loop. This 5 ms timer runs inside
  // that loop, finds the dialog and drives it from there.
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<SkinDialog*>(QApplication::activeModalWidget());
    // The dialog can be active before its skin is loaded, so polling continues until both exist.
    if (!dialog || !dialog->Skin()) return;
    // Stopped first so the handler runs only once, even though its own waits process events and
    // timeouts.
    poll.stop();
    sawDialog = true;
    // Whatever fails below, the window goes: the test must not hang on it.
    const std::unique_ptr<SkinDialog, void (*)(SkinDialog*)> closer(
        dialog, [](SkinDialog* d) { d->done(kDialogCancel); });
    TSkin& skin = *dialog->Skin();
    // The action picture is the first bitmap file of "ACTION IMAGE". It is sampled before start,
    // right after start and on success.
    const auto picture = [&] { return skin.FindButton("ACTION IMAGE")->BitmapFiles[0]; };
    const auto shown = [&](const char* e) { return skin.FindButton(e)->Visible != 0; };
    EXPECT_EQ(Utf8FromUtf16(skin.FindButton("TITLE")->Caption), "Surface Calibration");
    EXPECT_TRUE(shown("BUTTON_START"));
    EXPECT_FALSE(shown("PROGRESS_BAR"));
    pictures.push_back(picture());
    test::Shot(*dialog, "calibration-start.png");
    skin.Click("BUTTON_START");
    pictures.push_back(picture());
    const auto bar = [&] { return skin.FindButton("PROGRESS_BAR")->ProgressValue; };
    // Each of the three steps is waited for in turn. The bar values taken are expected to be
    // exactly 1, 2 and 3.
    for (int step = 1; step <= 3; ++step) {
      EXPECT_TRUE(Until([&] { return bar() >= step; })) << step;
      progress.push_back(bar());
    }
    test::Shot(*dialog, "calibration-running.png");
    EXPECT_TRUE(Until([&] { return shown("BUTTON_COMPLETE"); }));
    // Once the complete button shows, the bar is at 100 and the result caption reports success.
    EXPECT_EQ(bar(), 100);
    EXPECT_EQ(Utf8FromUtf16(skin.FindButton("CAPTION RESULT")->Caption),
              "The calibration was successful.");
    pictures.push_back(picture());
    test::Shot(*dialog, "calibration-success.png");
    skin.Click("BUTTON_COMPLETE");
  });
  poll.start();
  perf.Skin().Click("Surface Calibration");
  // Click returns once the dialog has closed. Stopping the poll here also covers a dialog that
  // never appeared.
  poll.stop();

  EXPECT_TRUE(sawDialog);
  EXPECT_EQ(progress, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(pictures.size(), 3u);
  EXPECT_NE(pictures[0].find("SurfaceCalibrationBtnP1_normal.bmp"), std::string::npos);
  EXPECT_NE(pictures[1].find("SurfaceCalibrationBtnP2_normal.bmp"), std::string::npos);
  EXPECT_NE(pictures[2].find("SurfaceCalibrationBtnP3_normal.bmp"), std::string::npos);
  // After the dialog closes: the model's calibration is closed, the device has left calibration,
  // and the main window is enabled again.
  EXPECT_FALSE(Mouse("V323").Calibration().IsOpen());
  EXPECT_FALSE(device->Calibrating());
  EXPECT_TRUE(Window().isEnabled());
}

}  // namespace
}  // namespace velkor::ui
