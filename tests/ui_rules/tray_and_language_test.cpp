// The tray icon's menu and picture, and the language menu.
#include <gtest/gtest.h>

#include "core/ui_rules/language_menu.h"
#include "core/ui_rules/tray_rules.h"
#include "ui_rules/ui_rig.h"

namespace velkor {
namespace {

TEST(TrayRules, ConfigWorksOnlyWithADevice) {
  test::UiRig ui;
  // DevicePresent follows plugging and unplugging once the rig has settled.
  EXPECT_FALSE(DevicePresent(ui.Registry()));
  auto dev = ui.rig.set.Plug("V323");
  ui.rig.Settle(100);
  EXPECT_TRUE(DevicePresent(ui.Registry()));

  // The menu has the same five entries either way, and only Config's enabled state follows
  // presence: the first separator and the update check are hidden, the second separator is shown,
  // and Exit is always enabled.
  for (const bool present : {true, false}) {
    const auto menu = TrayMenu(present);
    ASSERT_EQ(menu.size(), 5u);
    EXPECT_EQ(menu[0].name, "Config");
    EXPECT_EQ(menu[0].caption, u"Configuration");
    EXPECT_TRUE(menu[0].isDefault);
    EXPECT_EQ(menu[0].enabled, present);
    EXPECT_FALSE(menu[1].visible);  // separator above the update check
    EXPECT_FALSE(menu[2].visible);  // the update check
    EXPECT_TRUE(menu[3].separator && menu[3].visible);
    EXPECT_EQ(menu[4].caption, u"Exit");
    EXPECT_TRUE(menu[4].enabled);
  }

  ui.rig.hid.Unplug(*dev);
  ui.rig.Settle(100);
  EXPECT_FALSE(DevicePresent(ui.Registry()));
}

TEST(TrayRules, Picture) {
  struct Case {
    bool present, iconLoaded, unpluggedLoaded;
    std::optional<std::string_view> picture;
  };
  // A present device shows Icon.ico; an absent one shows IconUnplug.ico only when that picture
  // loaded, else Icon.ico; without the main icon there is no picture at all.
  const Case cases[] = {
      {true, true, true, "Icon.ico"},     {false, true, true, "IconUnplug.ico"},
      {false, true, false, "Icon.ico"},   {true, false, true, std::nullopt},
      {false, false, true, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TrayPicture(c.present, c.iconLoaded, c.unpluggedLoaded), c.picture)
        << c.present << c.iconLoaded << c.unpluggedLoaded;
  }
}

TEST(LanguageMenu, EachLanguageInItsOwnNameAndFonts) {
  // Five languages in tag order, each captioned in its own script, and every font list ends with
  // "Arial Unicode MS".
  const auto menu = LanguageMenu();
  ASSERT_EQ(menu.size(), 5u);
  struct Expected {
    int tag;
    std::u16string caption;
    std::vector<std::string> fonts;
  };
  const Expected expected[] = {
      {kEnglish, u"ENGLISH", {"Arial", "Arial Unicode MS"}},
      {kSimplifiedChinese,
       u"中文(简体)",
       {"宋体", "SimSun", "Noto Sans CJK SC", "Arial Unicode MS"}},
      {kTraditionalChinese,
       u"中文(繁體)",
       {"微軟正黑體", "Microsoft JhengHei", "Noto Sans CJK TC", "Arial Unicode MS"}},
      {kGerman, u"DEUTSCH", {"Arial", "Arial Unicode MS"}},
      {kJapanese,
       u"日本語",
       {"ＭＳ Ｐゴシック", "MS PGothic", "Noto Sans CJK JP", "Arial Unicode MS"}},
  };
  for (std::size_t i = 0; i < menu.size(); ++i) {
    EXPECT_EQ(menu[i].tag, expected[i].tag);
    EXPECT_EQ(menu[i].caption, expected[i].caption) << i;
    EXPECT_EQ(menu[i].fonts, expected[i].fonts) << i;
  }
  // Tag 5 lies past the five listed languages, so it has no fonts.
  EXPECT_TRUE(LanguageFonts(5).empty());
}

}  // namespace
}  // namespace velkor
