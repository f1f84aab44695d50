// The mouse pages without a screen: every element of the mouse layouts has
// its binding, and on a bound V323 (and the wheel device) what the pages
// show and what clicks, sliders, edits and menu picks on them do.
#include <gtest/gtest.h>

#include "core/assign/assignment_menu.h"
#include "core/assign/edit_assignment.h"
#include "core/mouse/mouse_page_table.h"
#include "core/mouse/mouse_page_view.h"
#include "core/texts/text_tables.h"
#include "mouse_rig.h"
#include "support/fake_pages.h"
#include "v323_rig.h"

namespace velkor {
namespace {

using test::FakePage;
using test::FakePageFactory;
namespace v323 = test::v323;

// Indexes into model().Pages, in the order BuildPages creates the mouse pages.
constexpr int kPerformance = 0, kLighting = 1, kAssignment = 2;

// Each mouse layout's skin elements each resolve to a binding, and the binding count equals the
// element count, so no binding lacks an element. The keyboard backlight layout has no mouse
// bindings at all.
TEST(MousePageTable, EveryElementOfTheMouseLayoutsIsBoundOrADecoration) {
  for (ModelSkinLayout layout :
       {ModelSkinLayout::MousePerformanceThreeLevels, ModelSkinLayout::MousePerformance,
        ModelSkinLayout::MousePerformanceSensor, ModelSkinLayout::MousePerformanceFull,
        ModelSkinLayout::MousePerformanceV430, ModelSkinLayout::MouseBacklight,
        ModelSkinLayout::MouseBacklightV430, ModelSkinLayout::MouseAssignment,
        ModelSkinLayout::MouseAssignmentCombo, ModelSkinLayout::WheelAssignment}) {
    const auto elements = ModelLayoutElements(layout);
    ASSERT_FALSE(elements.empty());
    for (const SkinElementSpec& e : elements) {
      EXPECT_TRUE(FindMouseBinding(layout, e.name)) << static_cast<int>(layout) << " " << e.name;
    }
    EXPECT_EQ(MousePageBindings(layout).size(), elements.size());
  }
  // The skins' slider names are crossed over: "Light Bright" is the speed.
  EXPECT_EQ(FindMouseBinding(ModelSkinLayout::MouseBacklight, "Light Bright TrackBar")->action,
            MousePageAction::Speed);
  // The index is consistent with 16 colours per user set counted from zero: (4−1)×16 + (16−1) =
  // 63.
  EXPECT_EQ(FindMouseBinding(ModelSkinLayout::MouseBacklightV430, "User4 Color16")->index, 63);
  EXPECT_TRUE(MousePageBindings(ModelSkinLayout::KeyboardBacklight).empty());
}

// A bound V323 with its pages built on fakes, in English.
struct PagesRig : test::V323Rig {
  // English is chosen before the pages are built, so captions compare against English texts. The
  // fake factory must be installed before BuildPages so every page is a FakePage. The result is a
  // bit mask with one bit per page built.
  PagesRig() {
    Texts().setLanguageSetting(kEnglish);
    Texts().ChooseTextList(kEnglish);
    rig.Env().pageWindows = &factory;
    built = model().BuildPages("skins/", 0, 0);
  }
  // The factory is a member destroyed with this rig, so the environment must not keep pointing at
  // it.
  ~PagesRig() { rig.Env().pageWindows = nullptr; }
  // The cast relies on the fake factory having built every page.
  FakePage& Page(int i) {
    return static_cast<FakePage&>(*model().Pages[static_cast<std::size_t>(i)]);
  }
  std::string Caption(int page, const std::string& e) {
    return Utf8FromUtf16(Page(page).captions[e]);
  }
  std::string Edit(const std::string& e) { return Utf8FromUtf16(Page(kPerformance).edits[e]); }

  FakePageFactory factory;
  int built = 0;
};

std::string Text(int id) { return Utf8FromUtf16(TextById(id)); }

// Fixed captions take their text ids from the binding table. The effect caption names the default
// effect 2 (text 246), and the level selector shows the default count of five. Button captions use
// the same display names as the assignment code.
TEST(MousePages, V323CaptionsCarryTheirTexts) {
  PagesRig r;
  ASSERT_EQ(r.built, 0b111);
  const struct {
    int page;
    const char* element;
    int textId;
  } fixed[] = {
      {kPerformance, "DPI Caption", 241},
      {kPerformance, "DPI Level Select Caption", 255},
      {kPerformance, "Double Click Caption", 243},
      {kPerformance, "Cursor Speed Caption", 244},
      {kPerformance, "Click Fast Caption", 99},
      {kPerformance, "Click Slow Caption", 98},
      {kPerformance, "Cursor Speed Fast Caption", 99},
      {kPerformance, "Cursor Speed Slow Caption", 98},
      {kPerformance, "Cursor Acceleration", 245},
      {kPerformance, "Report Rate Caption", 250},
      {kPerformance, "Surface Calibration", 267},
      {kPerformance, "Sensor LiftOff Caption", 296},
      {kPerformance, "Sensor LiftOff Manual", 297},
      {kPerformance, "Sensor LiftOff Low", 298},
      {kPerformance, "Sensor LiftOff High", 299},
      {kPerformance, "Sensor Angle Snapping Caption", 300},
      {kPerformance, "Sleep Mode Caption", 320},
      {kPerformance, "Sleep Mode Std", 321},
      {kPerformance, "Sleep Mode Game", 322},
      {kPerformance, "Wakeup Mode Caption", 323},
      {kPerformance, "Wakeup Mode Motion", 324},
      {kPerformance, "Wakeup Mode Motion-Click", 325},
      {kLighting, "Backlight Effect Caption", 110},
      {kLighting, "Backlight Effect OnOff", 110},
      {kLighting, "Speed Caption", 114},
      {kLighting, "Speed Fast Caption", 99},
      {kLighting, "Speed Slow Caption", 98},
      {kLighting, "Brightness Caption", 111},
      {kLighting, "Brightness Dark Caption", 112},
      {kLighting, "Brightness Light Caption", 113},
      {kLighting, "Basic Color Caption", 109},
      {kLighting, "Color Preview Caption", 115},
      {kAssignment, "Device ComboKey Caption", 326},
      {kAssignment, "Key Caption", 116},
  };
  for (const auto& c : fixed) EXPECT_EQ(r.Caption(c.page, c.element), Text(c.textId)) << c.element;
  EXPECT_EQ(r.Caption(kLighting, "Color Preview R Caption"), "R");
  EXPECT_EQ(r.Caption(kLighting, "Color Preview G Caption"), "G");
  EXPECT_EQ(r.Caption(kLighting, "Color Preview B Caption"), "B");
  EXPECT_EQ(r.Caption(kLighting, "Backlight Effect"), Text(246)) << "default effect 2";
  EXPECT_EQ(r.Caption(kPerformance, "DPI Level Select"), "5");
  TMouseModel& m = r.model();
  for (int b = 0; b < 8; ++b) {
    EXPECT_EQ(r.Page(kAssignment).captions["Btn" + std::to_string(b + 1)],
              AssignmentDisplayName(&m, b));
  }
  EXPECT_EQ(r.Caption(kAssignment, "Btn1"), Text(kTextLeftClick));

  // The FN layer: the caption names it, the buttons show that layer.
  r.Page(kAssignment).Click("Key Caption");
  EXPECT_TRUE(m.FnLayerShown());
  EXPECT_TRUE(r.Page(kAssignment).checked["Key Caption"]);
  EXPECT_EQ(r.Caption(kAssignment, "Key Caption"), Text(116) + " [" + Text(kTextMouseFn) + " + ]");
  r.Page(kAssignment).Click("Key Caption");
  EXPECT_EQ(r.Caption(kAssignment, "Key Caption"), Text(116));
}

// A DPI edit is capped at 19000 while typing. Apply then stores the value rounded to the nearest
// multiple of 50, with at least 50: 10 becomes 50 and 1234 becomes 1250. The stored value is
// written back into the edit and into the device's two little-endian level bytes.
TEST(MousePages, V323DpiEditsKeepTheEntryRules) {
  PagesRig r;
  TMouseModel& m = r.model();
  FakePage& perf = r.Page(kPerformance);
  m.ShowPage(kPerformance);
  EXPECT_EQ(r.Edit("DPI1 Edit"), "800");
  const struct {
    const char* typed;
    const char* shown;  // while typing
    int stored;         // on Apply
  } cases[] = {{"99999", "19000", 19000}, {"10", "10", 50}, {"1234", "1234", 1250}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    perf.Type("DPI2 Edit", Utf16FromUtf8(c.typed));
    EXPECT_EQ(r.Edit("DPI2 Edit"), c.shown);
    m.Apply(true);
    EXPECT_EQ(m.DpiValue(1), c.stored);
    EXPECT_EQ(r.Edit("DPI2 Edit"), std::to_string(c.stored));
    const Bytes device = r.deviceSettings();
    // The level value is little-endian: the low byte is at LevelAt(1)+1 and the high byte at +2.
    EXPECT_EQ(device[v323::LevelAt(1) + 1] | (device[v323::LevelAt(1) + 2] << 8), c.stored);
  }
  // Showing the page normalises what was typed.
  perf.Type("DPI3 Edit", u"60");
  m.ShowPage(kPerformance);
  // 60 rounds to the nearest step of 50, which is 50.
  EXPECT_EQ(r.Edit("DPI3 Edit"), "50");
}

// The level-count menu has four entries, starting at "2", with the default five levels checked.
// Lowering the count to three pulls the selected fifth level (index 4) back to the last valid one
// (index 2). Levels above the count are disabled and their edits hidden.
TEST(MousePages, V323LevelCountMenuSwitchesLevels) {
  PagesRig r;
  TMouseModel& m = r.model();
  FakePage& perf = r.Page(kPerformance);
  EXPECT_FALSE(perf.enabled["DPI6 Mode"]) << "level 6 is off by default";
  EXPECT_FALSE(perf.visible["DPI6 Edit"]);
  perf.Click("DPI Level Select");
  ASSERT_EQ(perf.menuElement, "DPI Level Select");
  ASSERT_EQ(perf.menu.size(), 4u);
  EXPECT_EQ(Utf8FromUtf16(perf.menu.front().caption), "2");
  EXPECT_TRUE(perf.menu.back().checked);
  perf.Click("DPI5 Mode");
  EXPECT_EQ(m.CurrentDpiLevel(), 4);
  perf.Click("DPI Level Select");
  perf.Pick(3);
  EXPECT_EQ(m.DpiLevelCount(), 3);
  EXPECT_EQ(m.CurrentDpiLevel(), 2) << "the current level moves into the range";
  EXPECT_EQ(r.Caption(kPerformance, "DPI Level Select"), "3");
  EXPECT_TRUE(perf.checked["DPI3 Mode"]);
  EXPECT_FALSE(perf.checked["DPI5 Mode"]);
  EXPECT_TRUE(perf.enabled["DPI3 Mode"]);
  EXPECT_FALSE(perf.enabled["DPI4 Mode"]);
  EXPECT_FALSE(perf.visible["DPI4 Edit"]);
  EXPECT_TRUE(perf.visible["DPI3 Edit"]);
}

// The double-click slider runs from 0 to 10, reversed, and position 5 is 550 ms. Cursor speed
// starts at −5, which maps to pointer speed 1, and report rate position 3 stores code 8. Each
// radio writes its own byte and becomes the checked one of its group.
TEST(MousePages, V323PointerAndSensorControlsEditTheProfile) {
  PagesRig r;
  TMouseModel& m = r.model();
  FakePage& perf = r.Page(kPerformance);
  const test::FakeSlider click = perf.sliders["Click TrackBar"];
  EXPECT_EQ(click.max, 10);
  EXPECT_TRUE(click.reversed);
  EXPECT_EQ(click.position, 5);  // 550 ms
  perf.Slide("Click TrackBar", 10);
  EXPECT_EQ(m.DoubleClickTime(), 900);
  perf.Slide("Cursor Speed TrackBar", -5);
  EXPECT_EQ(m.PointerSpeed(), 1);
  EXPECT_EQ(perf.sliders["Cursor Speed TrackBar"].min, -5);
  perf.Click("Cursor Acceleration");
  EXPECT_TRUE(m.Acceleration());
  EXPECT_TRUE(perf.checked["Cursor Acceleration"]);
  perf.Slide("Report Rate TrackBar", 3);
  EXPECT_EQ(r.block()[v323::kRate], 8);
  perf.Slide("Sensor Angle Snapping TrackBar", 4);
  EXPECT_EQ(r.block()[v323::kAngle], 4);

  const struct {
    const char* element;
    std::size_t byte;
    int value;
  } radios[] = {{"Sensor LiftOff High", v323::kLiftOff, 2},
                {"Sensor LiftOff Manual", v323::kLiftOff, 0},
                {"Sleep Mode Game", v323::kSleep, 1},
                {"Wakeup Mode Motion-Click", v323::kWake, 1}};
  for (const auto& c : radios) {
    perf.Click(c.element);
    EXPECT_EQ(r.block()[c.byte], c.value) << c.element;
    EXPECT_TRUE(perf.checked[c.element]) << c.element;
  }
  // Choosing Manual unchecked High, and Low was never chosen.
  EXPECT_FALSE(perf.checked["Sensor LiftOff Low"]);
  // Clicking the combo-key caption here stores 0 and leaves the caption unchecked.
  r.Page(kAssignment).Click("Device ComboKey Caption");
  EXPECT_EQ(r.block()[v323::kCombo], 0);
  EXPECT_FALSE(r.Page(kAssignment).checked["Device ComboKey Caption"]);
}

// The effect menu lists eight effects with the default effect 2 checked. The skin's slider names
// are crossed: "Light Bright TrackBar" sets speed and "Light Speed TrackBar" sets brightness.
// Effects without a colour hide the colour panel and edits, and those without speed disable the
// speed slider.
TEST(MousePages, V323LightingControlsFollowTheEffect) {
  PagesRig r;
  TMouseModel& m = r.model();
  FakePage& light = r.Page(kLighting);
  light.Click("Backlight Effect");
  ASSERT_EQ(light.menuElement, "Backlight Effect");
  ASSERT_EQ(light.menu.size(), 8u);
  EXPECT_TRUE(light.menu[2].checked);
  light.Pick(0);  // "All light": colour, no speed
  EXPECT_EQ(r.block()[v323::kEffect] & 0x7F, 0);
  EXPECT_EQ(r.Caption(kLighting, "Backlight Effect"), Text(127));
  EXPECT_FALSE(light.enabled["Light Bright TrackBar"]);
  EXPECT_FALSE(light.enabled["Speed Caption"]);
  EXPECT_TRUE(light.visible["Color Select Panel"]);
  EXPECT_TRUE(light.visible["Color Preview Edit R"]);

  // Basic colours stay exclusive and copy into the lighting colour.
  light.Click("Basic Color3");
  EXPECT_TRUE(light.checked["Basic Color3"]);
  EXPECT_FALSE(light.checked["Basic Color1"]);
  EXPECT_EQ(m.Colour(), m.BasicColour(2));
  // An entry above 255 is capped at 255 and also goes into the selected basic colour, because the
  // lighting colour and that slot move together.
  light.Type("Color Preview Edit G", u"300");
  EXPECT_EQ(m.Colour().g, 255);
  EXPECT_EQ(m.BasicColour(2).g, 255);
  // An entry that is not a number leaves the edit showing the model's blue value.
  light.Type("Color Preview Edit B", u"1x");
  EXPECT_EQ(Utf8FromUtf16(light.edits["Color Preview Edit B"]), std::to_string(m.Colour().b));

  light.Click("Backlight Effect");
  light.Pick(3);  // "Colorful cycle": no colour
  EXPECT_FALSE(light.visible["Color Select Panel"]);
  EXPECT_FALSE(light.visible["Color Preview Edit R"]);
  EXPECT_FALSE(light.enabled["Basic Color1"]);
  EXPECT_TRUE(light.enabled["Light Bright TrackBar"]);
  light.Slide("Light Bright TrackBar", 1);
  EXPECT_EQ(r.block()[v323::kSpeed], 1);
  light.Slide("Light Speed TrackBar", 0);
  EXPECT_EQ(r.block()[v323::kBrightness], 0);

  // Lighting off: nothing to adjust.
  light.Click("Backlight Effect OnOff");
  EXPECT_EQ(r.block()[v323::kLightOn], 0);
  EXPECT_FALSE(light.checked["Backlight Effect OnOff"]);
  EXPECT_FALSE(light.enabled["Backlight Effect"]);
  EXPECT_FALSE(light.enabled["Light Speed TrackBar"]);

  // The LED preview paints both zones with the brightness's opacity.
  light.Click("Backlight Effect OnOff");
  // With lighting back on and the lighting page made current, the preview can refresh during
  // Settle. Brightness 0, set through the crossed slider above, gives opacity 60.
  m.CheckPageIndex(kLighting);
  r.rig.Settle(300);
  ASSERT_TRUE(light.tints["Led Sim Scroll"].has_value());
  EXPECT_EQ(light.opacities["Led Sim Logo"], 60);
}

// A button cannot lose the left click while no other button has it. Clicking it then shows a hint
// instead of opening the assignment menu. Once button 2 takes the left click, button 1 opens a
// menu, and a successful pick leaves the hint empty.
TEST(MousePages, V323ButtonsNeedAnotherLeftClick) {
  PagesRig r;
  TMouseModel& m = r.model();
  FakePage& assign = r.Page(kAssignment);
  // Button 1 is the only left click: it cannot be given away.
  assign.Click("Btn1");
  EXPECT_EQ(assign.assignmentMenus, 0);
  EXPECT_EQ(assign.hintElement, "Btn1");
  EXPECT_EQ(assign.hint, TextById(kTextNeedsLeftClick));

  assign.Click("Btn2");
  ASSERT_EQ(assign.assignmentMenus, 1);
  EXPECT_EQ(assign.menuElement, "Btn2");
  assign.Pick(static_cast<int>(AssignItem::MouseBtnLeft));
  EXPECT_EQ(r.Caption(kAssignment, "Btn2"), Text(kTextLeftClick));
  // Now button 1 may change.
  assign.hint.clear();
  assign.Click("Btn1");
  EXPECT_EQ(assign.assignmentMenus, 2);
  assign.Pick(static_cast<int>(AssignItem::Copy));
  EXPECT_EQ(r.Caption(kAssignment, "Btn1"), Text(MenuItem(AssignItem::Copy).caption));
  EXPECT_TRUE(assign.hint.empty());

  // In the FN layer the button that holds the layer shows "Mouse FN" and
  // takes no function.
  assign.Click("Btn3");
  assign.Pick(static_cast<int>(AssignItem::Shift));
  assign.Click("Key Caption");
  EXPECT_EQ(r.Caption(kAssignment, "Btn3"), Text(kTextMouseFn));
  const int menus = assign.assignmentMenus;
  assign.Click("Btn3");
  EXPECT_EQ(assign.assignmentMenus, menus);
  EXPECT_TRUE(m.FnLayerShown());
}

// The V430 offers 14 effects. Meteor enables foreground, background and direction, and the picker
// edits whichever of the two colours is checked. Custom Breathing shows only user set 2, and a
// colour event from the panel lands in the checked user colour: set 2, colour 5 is UserColour(1,
// 4), counted from zero.
TEST(MousePages, V430PickerEditsTheColourTheEffectShows) {
  test::MouseRig r("V430");
  Texts().setLanguageSetting(kEnglish);
  Texts().ChooseTextList(kEnglish);
  FakePageFactory factory;
  r.rig.Env().pageWindows = &factory;
  TMouseModel& m = r.model();
  ASSERT_EQ(m.BuildPages("skins/", 0, 0), 0b111);
  FakePage& light = static_cast<FakePage&>(*m.Pages[kLighting]);
  light.Click("Backlight Effect");
  ASSERT_EQ(light.menu.size(), 14u);
  light.Pick(3);  // "Meteor": foreground and background, a direction
  EXPECT_TRUE(light.enabled["Foreground Color"]);
  EXPECT_TRUE(light.enabled["Direction-1"]);
  EXPECT_FALSE(light.enabled["Basic Color1"]);
  EXPECT_TRUE(light.visible["Color Select Panel"]) << "the foreground is edited";
  light.Type("Color Preview Edit R", u"7");
  EXPECT_EQ(m.ForegroundColour().r, 7);
  light.Click("Blackground Color");
  EXPECT_TRUE(light.checked["Blackground Color"]);
  EXPECT_FALSE(light.checked["Foreground Color"]);
  light.Type("Color Preview Edit G", u"9");
  EXPECT_EQ(m.BackgroundColour().g, 9);
  light.Click("Direction-1");
  EXPECT_EQ(m.Field(MouseField::Direction), 1);

  light.Click("Backlight Effect");
  light.Pick(11);  // "Custom Breathing": user set 2 only
  EXPECT_TRUE(light.visible["User2 Color1"]);
  EXPECT_FALSE(light.visible["User Color1"]);
  EXPECT_FALSE(light.enabled["Foreground Color"]);
  light.Click("User2 Color5");
  EXPECT_TRUE(light.checked["User2 Color5"]);
  PageEvent picked = PageEvent::Of(PageEvent::Kind::Colour, "Color Select Panel");
  picked.colour = {1, 2, 3};
  light.request.onEvent(picked);
  EXPECT_EQ(m.UserColour(1, 4), (RgbColour{1, 2, 3}));
  // The local factory goes out of scope at the end of the test, so the environment pointer is
  // cleared first.
  r.rig.Env().pageWindows = nullptr;
}

// The V650 builds a single page (mask 1). Its assignment menu offers wheel mode but not DPI, and
// button 1 shows text 106 by default. Because it has no left-click rule, button 1 opens the menu
// at once.
TEST(MousePages, V650OffersWheelModeAndLabelsItsButtons) {
  test::SimRig rig;
  Texts().setLanguageSetting(kEnglish);
  Texts().ChooseTextList(kEnglish);
  FakePageFactory factory;
  rig.Env().pageWindows = &factory;
  TClassDevice& v650 = rig.Model("V650");
  ASSERT_EQ(v650.BuildPages("skins/", 0, 0), 1);
  const AssignMenuVisibility shown = MenuVisibility(&v650);
  EXPECT_TRUE(shown.Shown(AssignItem::WheelMode));
  EXPECT_FALSE(shown.Shown(AssignItem::Dpi));
  FakePage& page = static_cast<FakePage&>(*v650.Pages[0]);
  EXPECT_EQ(Utf8FromUtf16(page.captions["Btn1"]), Text(106)) << "\"Wheel Mode\" by default";
  page.Click("Btn1");
  ASSERT_EQ(page.assignmentMenus, 1) << "the wheel device needs no left click";
  page.Pick(static_cast<int>(AssignItem::Copy));
  EXPECT_EQ(Utf8FromUtf16(page.captions["Btn1"]), Text(MenuItem(AssignItem::Copy).caption));
  rig.Env().pageWindows = nullptr;
}

}  // namespace
}  // namespace velkor
