// The main window over the generated default skin set, offscreen, with the
// tray program and simulated (or demo) devices behind it: what its menus and
// buttons do to the models, the devices and the stored language.
#include "ui/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QBackingStore>
#include <QElapsedTimer>
#include <QImage>
#include <QScreen>
#include <QThread>
#include <set>

#include "core/device/device.h"
#include "core/skins/skin_contract.h"
#include "core/skins/skin_contract_models.h"
#include "core/texts/language_setting.h"
#include "core/texts/text_tables.h"
#include "core/ui_rules/device_captions.h"
#include "core/ui_rules/profile_menu.h"
#include "core/ui_rules/screen_texts.h"
#include "core/util/files.h"
#include "main_window_fixture.h"
#include "sim/virtual_model_device.h"
#include "skin/qt_support.h"
#include "support/qt_wait.h"
#include "support/temp_dir.h"
#include "ui/tray_program.h"

namespace velkor::ui {
namespace {

using test::Until;

std::string U8(const WideText& text) { return Utf8FromUtf16(text); }

class MainWindowTest : public MainWindowFixture {};

TEST_F(MainWindowTest, LanguageMenuRetextsEveryCaptionStoresTheChoiceAndSurvivesARestart) {
  ASSERT_TRUE(Start({"Q420"}));
  const std::string cancelEnglish = Caption("Cancel");
  const std::string resetEnglish = Caption("RESET DEFAULT");
  const int german = *LanguageOfCode("de");
  const int chinese = *LanguageOfCode("zh-Hans");

  const QList<QAction*> items = MenuOf("Language");
  ASSERT_EQ(items.size(), 5);
  // Each language is named in its own language and drawn in its own fonts.
  QAction* deutsch = Item(items, QStringLiteral("DEUTSCH"));
  ASSERT_NE(deutsch, nullptr);
  EXPECT_TRUE(items[chinese]->font().families().contains(QStringLiteral("Noto Sans CJK SC")))
      << items[chinese]->font().families().join(',').toStdString();
  deutsch->trigger();

  EXPECT_EQ(PeekLanguageSetting(Config()), german);
  EXPECT_EQ(Caption("Cancel"), U8(TextById(82)));
  EXPECT_NE(Caption("Cancel"), cancelEnglish);
  EXPECT_NE(Caption("RESET DEFAULT"), resetEnglish);
  EXPECT_EQ(Caption("Language"), "DEUTSCH");
  EXPECT_EQ(program_->TrayIcon().ConfigAction().text(),
            QString::fromStdU16String(TextById(kTextConfig)));

  // A restart reads the stored choice.
  program_.reset();
  Texts().setLanguageSetting(0);
  Texts().ChooseTextList(0);
  ASSERT_TRUE(Start({"Q420"}));
  EXPECT_EQ(Caption("Language"), "DEUTSCH");
  EXPECT_NE(Caption("Cancel"), cancelEnglish);
}

TEST_F(MainWindowTest, ProfileMenuShowsNamesAsTypedAndItsPickReachesTheDevice) {
  ASSERT_TRUE(Start({"Q420"}));
  TClassDevice& model = *Registry().CurrentModel();
  // Profile 3 is named "A&B".
  MutableByteView image = model.LinkedProgram(2).image;
  ASSERT_GE(image.size(), 8u);
  std::fill(image.begin(), image.begin() + 8, 0);
  const std::u16string name = u"A&B";
  for (std::size_t i = 0; i < name.size(); ++i) image[2 * i] = static_cast<std::uint8_t>(name[i]);

  const QList<QAction*> items = MenuOf("Profile Select");
  ASSERT_EQ(items.size(), 5);
  EXPECT_EQ(items[2]->text(), QStringLiteral("A&&B")) << "a menu shows '&&' as '&'";
  EXPECT_EQ(Window().OpenMenu()->defaultAction(), items[model.CurrentProfile]) << "current: bold";

  sim::VirtualModelDevice& device = *program_->Sim()->DeviceOf("Q420")->App();
  device.ClearCommandLog();
  items[2]->trigger();
  EXPECT_EQ(model.CurrentProfile, 2);
  EXPECT_EQ(Caption("Profile Select"), "A&B");
  // The device shows the chosen profile's settings.
  EXPECT_TRUE(Until([&] { return device.LiveShown(); }));
  EXPECT_FALSE(device.CommandLog().empty());
}

TEST_F(MainWindowTest, ResetDiscardsTheUnappliedEditsOfEveryModel) {
  ASSERT_TRUE(Start({"Q420", "V323"}));
  TClassDevice& first = *Registry().ModelAt(Registry().CurrentIndex);
  Window().PickProfile(3);
  Skin().Click("Next Device Page");
  TClassDevice& second = *Registry().CurrentModel();
  ASSERT_NE(&first, &second);
  Window().PickProfile(4);
  ASSERT_EQ(first.CurrentProfile, 3);
  ASSERT_EQ(second.CurrentProfile, 4);

  Skin().Click("Reset");
  EXPECT_EQ(first.CurrentProfile, first.ActiveProfile);
  EXPECT_EQ(second.CurrentProfile, second.ActiveProfile);
  EXPECT_EQ(Caption("Profile Select"), U8(ProfileDisplayName(second, second.ActiveProfile)));
}

TEST_F(MainWindowTest, DemoOffersAllNineteenModelsInTheDeviceMenuAndSwitchesWithTabsAndCaptions) {
  // Every name the window looks up is one the skin set promises.
  std::set<std::string> lookups;
  SetSkinLookupObserver([&](const std::string& name) { lookups.insert(name); });
  ASSERT_TRUE(Start(std::nullopt, /*demo=*/true));
  ASSERT_TRUE(Until([&] { return SelectableCount(Registry()) == 19; }));
  EXPECT_NE(Caption("SW/FW Version").find("DEMO-SW"), std::string::npos);
  EXPECT_NE(Caption("SW/FW Version").find(std::string(kVirtualDeviceText)), std::string::npos);
  // Program and firmware versions on two lines, as the caption's text has them.
  EXPECT_NE(Caption("SW/FW Version").find('\n'), std::string::npos);
  EXPECT_TRUE(Skin().FindButton("SW/FW Version")->WordWrap);

  const QList<QAction*> items = MenuOf("Device Select Popup");
  ASSERT_EQ(items.size(), 19);
  items[4]->trigger();
  EXPECT_EQ(Registry().CurrentIndex, 4);
  EXPECT_EQ(Caption("Device Select Popup"), U8(Registry().CurrentModel()->GetDisplayName()));

  // Tabs: the model's pages only; the others cannot be found by name.
  const auto tabsMatch = [&] {
    const int pages = std::min(Registry().CurrentModel()->PageCount(), 4);
    for (int i = 0; i < 4; ++i) {
      const std::string tab = "Page" + std::to_string(i + 1);
      const TSkinButton* b = Skin().FindButton(tab);
      if ((b != nullptr) != (i < pages) || (b && !b->Visible)) return false;
    }
    return true;
  };
  EXPECT_TRUE(tabsMatch());

  Skin().Click("Next Device Page");
  EXPECT_EQ(Registry().CurrentIndex, 5);
  Window().SelectDevice(18, false);
  Skin().Click("Next Device Page");
  EXPECT_EQ(Registry().CurrentIndex, 0) << "wraps around";
  EXPECT_TRUE(tabsMatch());
  Skin().Click("Prev Device Page");
  EXPECT_EQ(Registry().CurrentIndex, 18);
  EXPECT_TRUE(tabsMatch());

  SetSkinLookupObserver(nullptr);
  const SkinFileSpec* contract = FindSkinFileSpec(kSkinMainFile);
  ASSERT_NE(contract, nullptr);
  // The models' pages are skinned windows too: their lookups go by their
  // own files' contracts.
  const auto inModelFile = [](const std::string& name) {
    for (const SkinFileSpec& file : ModelSkinContract()) {
      if (FindSkinElementSpec(file, name)) return true;
    }
    return false;
  };
  for (const std::string& name : lookups) {
    // The test's own lookups of the tabs' names are part of the check.
    EXPECT_TRUE(FindSkinElementSpec(*contract, name) || inModelFile(name)) << name;
  }
}

TEST_F(MainWindowTest, BusyDisablesEveryElementOnceAndRestoresTheirStates) {
  ASSERT_TRUE(Start({"Q420"}));
  const bool switchEnabled = Skin().IsEnabled("Next Device Page");  // one model: off
  ASSERT_FALSE(switchEnabled);
  Window().BusyUi(false);
  Window().BusyUi(false);
  EXPECT_FALSE(Skin().IsEnabled("Ok"));
  EXPECT_FALSE(program_->TrayIcon().Menu().isEnabled());
  Skin().Click("Cancel");
  EXPECT_TRUE(Window().isVisible()) << "a busy window takes no clicks";
  Window().BusyUi(true);
  EXPECT_FALSE(Skin().IsEnabled("Ok")) << "still inside the outer busy mark";
  Window().BusyUi(true);
  EXPECT_TRUE(Skin().IsEnabled("Ok"));
  EXPECT_FALSE(Skin().IsEnabled("Next Device Page")) << "restored, not blindly enabled";
  EXPECT_TRUE(program_->TrayIcon().Menu().isEnabled());
  Skin().Click("Cancel");
  EXPECT_FALSE(Window().isVisible()) << "Cancel hides";
}

// Hidden, the window holds no backing store of its size; shown again, the
// screen has the whole window as the widgets draw it.
TEST_F(MainWindowTest, HiddenWindowLetsItsBackingStoreGoAndShowsWholeAgain) {
  ASSERT_TRUE(Start({"Q420"}));
  const auto onScreen = [this] {
    return Window()
        .screen()
        ->grabWindow(Window().winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  };
  const auto drawn = [this] {
    return Window().grab().toImage().convertToFormat(QImage::Format_RGB32);
  };
  ASSERT_TRUE(Until([&] { return onScreen() == drawn(); }));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Window().close();
    ASSERT_FALSE(Window().isVisible());
    QBackingStore* store = Window().backingStore();
    ASSERT_NE(store, nullptr);
    EXPECT_LE(store->size().width() * store->size().height(), 1);
    Window().ShowAndRaise();
    EXPECT_TRUE(Until([&] { return store->size() == Window().size() && onScreen() == drawn(); }));
  }
}

}  // namespace
}  // namespace velkor::ui
