// The keyboard pages without a screen: every element of the keyboard
// layouts has its binding, every model builds the pages of its table, and
// on a bound Q420 what the pages show and what clicks, sliders, edits and
// menu picks on them do to the keyboard.
#include "core/keyboard/keyboard_pages.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/assign/edit_assignment.h"
#include "core/keyboard/keyboard_page_table.h"
#include "core/keyboard/keyboard_picture.h"
#include "core/texts/text_tables.h"
#include "q420_rig.h"
#include "support/fake_pages.h"

namespace velkor {
namespace {

using namespace test::q420;
using test::FakePage;
using test::FakePageFactory;

// Indices of the Q420's pages in build order, and the origin passed to BuildPages. The picture's
// position is checked against that origin.
constexpr int kPerformance = 0, kLighting = 1, kAssignment = 2;
constexpr int kLeft = 10, kTop = 40;

// Every element of each layout must have a binding. The equal counts then rule out bindings that
// have no element.
TEST(KeyboardPageTable, EveryElementOfTheKeyboardLayoutsIsBoundOrADecoration) {
  for (ModelSkinLayout layout :
       {ModelSkinLayout::KeyboardPerformance, ModelSkinLayout::KeyboardBacklight,
        ModelSkinLayout::KeyboardAssignment4, ModelSkinLayout::KeyboardAssignment8,
        ModelSkinLayout::KeyboardPicture}) {
    const auto elements = ModelLayoutElements(layout);
    ASSERT_FALSE(elements.empty());
    for (const SkinElementSpec& e : elements) {
      EXPECT_TRUE(FindKeyboardBinding(layout, e.name)) << static_cast<int>(layout) << " " << e.name;
    }
    EXPECT_EQ(KeyboardPageBindings(layout).size(), elements.size());
  }
  // The picture's keys go by key position; the Enter key's partner is Enter.
  const auto enter = FindKeyboardBinding(ModelSkinLayout::KeyboardPicture, kKeyEnterPartner);
  ASSERT_TRUE(enter);
  EXPECT_EQ(enter->index, *KeyPositionOf("KEY_ENTER"));
  EXPECT_TRUE(KeyboardPageBindings(ModelSkinLayout::MouseBacklight).empty());
}

// BuildPages returns one bit per built page, so a model with three pages yields (1 << 3) - 1 =
// 0b111. The factory records the files in request order, and for lit keyboards the picture is
// requested last.
TEST(KeyboardPages, EveryModelBuildsThePagesOfItsTableAndTheLitKeyboardsTheirPicture) {
  Texts().setLanguageSetting(kEnglish);
  Texts().ChooseTextList(kEnglish);
  test::SimRig rig;
  FakePageFactory factory;
  rig.Env().pageWindows = &factory;
  for (const ModelInfo& info : AllModels()) {
    SCOPED_TRACE(std::string(info.code));
    TClassDevice& m = rig.Model(info.code);
    // Cleared for each model so that file i lines up with page i.
    factory.files.clear();
    const int count = m.PageCount();
    EXPECT_EQ(m.BuildPages("skins/", kLeft, kTop), (1 << count) - 1);
    ASSERT_GE(factory.files.size(), static_cast<std::size_t>(count));
    // Texts are filled in before the captions are compared.
    m.UpdatePageTexts();
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(factory.files[static_cast<std::size_t>(i)], m.PageFile(i));
      ASSERT_TRUE(m.Pages[static_cast<std::size_t>(i)]);
      FakePage& page = static_cast<FakePage&>(*m.Pages[static_cast<std::size_t>(i)]);
      EXPECT_FALSE(page.shown);
      // Every model's pages carry the fixed texts of their files.
      const std::optional<ModelSkinLayout> layout = ModelFileLayout(m.PageFile(i));
      ASSERT_TRUE(layout);
      for (const SkinElementSpec& e : ModelLayoutElements(*layout)) {
        if (e.textId < 0) continue;
        // ... but a game option that names its own caption.
        std::span<const GameOptionElement> options;
        if (const KeyboardLayout* k = info.keyboardLayout()) options = k->options;
        // A game option with a positive captionTextId supplies its own caption, so its element
        // skips the fixed-text check.
        const bool ownCaption = std::any_of(options.begin(), options.end(), [&](const auto& o) {
          return o.element == e.name && o.captionTextId > 0;
        });
        if (!ownCaption) {
          EXPECT_EQ(page.captions[std::string(e.name)], TextById(e.textId)) << e.name;
        }
      }
    }
    const bool picture = info.keyboardPicture;
    EXPECT_EQ(m.PictureWindow != nullptr, picture);
    if (picture) {
      EXPECT_EQ(factory.files.back(), std::string(info.fileCode) + "/skin_keyboard.ini");
      const auto& request = static_cast<FakePage&>(*m.PictureWindow).request;
      // The fake page reports a "Keyboard Pos" of (20, 300), and that offset is added to the build
      // origin.
      EXPECT_EQ(request.left, kLeft + 20);  // the fake's "Keyboard Pos"
      EXPECT_EQ(request.top, kTop + 300);
    }
  }
  // The wheel device has the assignment page only, from its own folder.
  factory.files.clear();
  // The result 1 is a single page bit; the file comes from the V655 folder.
  EXPECT_EQ(rig.Model("V650").BuildPages("skins/", 0, 0), 1);
  EXPECT_EQ(factory.files, std::vector<std::string>{"V655/skin_assignment.ini"});
}

// If the picture file is refused, the three pages are still built and PictureWindow stays null. If
// a page file is refused, the result is 0 and every page is null. With no factory at all, the
// result is also 0.
TEST(KeyboardPages, AMissingPageFailsTheBuildAMissingPictureDoesNot) {
  test::SimRig rig;
  FakePageFactory factory;
  rig.Env().pageWindows = &factory;
  TClassDevice& q420 = rig.Model("Q420");
  factory.refuse = {"Q420/skin_keyboard.ini"};
  EXPECT_EQ(q420.BuildPages("skins/", 0, 0), 0b111);
  EXPECT_EQ(q420.PictureWindow, nullptr);
  factory.refuse = {"Q420/skin_assignment.ini"};
  EXPECT_EQ(q420.BuildPages("skins/", 0, 0), 0);
  for (const auto& page : q420.Pages) EXPECT_EQ(page, nullptr);
  rig.Env().pageWindows = nullptr;
  EXPECT_EQ(q420.BuildPages("skins/", 0, 0), 0) << "no factory, no pages";
}

// A bound Q420 with its pages built on fakes, in English.
struct PagesRig : test::Q420Rig {
  // The language is set before building, so the captions come out in English. `built` keeps the
  // returned page mask.
  PagesRig() {
    Texts().setLanguageSetting(kEnglish);
    Texts().ChooseTextList(kEnglish);
    rig.Env().pageWindows = &factory;
    built = model().BuildPages("skins/", kLeft, kTop);
  }
  // factory is destroyed before the base rig, so pageWindows is cleared here first. Otherwise the
  // environment would keep a pointer to a destroyed factory.
  ~PagesRig() { rig.Env().pageWindows = nullptr; }
  FakePage& Page(int i) {
    return static_cast<FakePage&>(*model().Pages[static_cast<std::size_t>(i)]);
  }
  FakePage& Picture() { return static_cast<FakePage&>(*model().PictureWindow); }
  std::string Caption(int page, const std::string& e) {
    return Utf8FromUtf16(Page(page).captions[e]);
  }

  FakePageFactory factory;
  int built = 0;
};

TEST(KeyboardPages, Q420CaptionsCarryTheirTexts) {
  PagesRig r;
  ASSERT_EQ(r.built, 0b111);
  // Each caption element is paired with its text id. The slow/fast captions on different pages
  // share ids 98 and 99.
  const struct {
    int page;
    const char* element;
    int textId;
  } fixed[] = {
      {kPerformance, "Key Mode Caption", 94},
      {kPerformance, "Key Std Mode Caption", 96},
      {kPerformance, "Key Game Mode Caption", 97},
      {kPerformance, "Slow Caption", 98},
      {kPerformance, "Fast Caption", 99},
      {kPerformance, "Repeat Speed Slow Caption", 98},
      {kPerformance, "Repeat Speed Fast Caption", 99},
      {kPerformance, "Test Repeat Caption", 85},
      {kLighting, "Basic Color Caption", 109},
      {kLighting, "Backlight Effect Caption", 110},
      {kLighting, "Brightness Caption", 111},
      {kLighting, "Brightness Dark Caption", 112},
      {kLighting, "Brightness Light Caption", 113},
      {kLighting, "Speed Caption", 114},
      {kLighting, "Speed Slow Caption", 98},
      {kLighting, "Speed Fast Caption", 99},
      {kLighting, "Color Preview Caption", 115},
      {kAssignment, "Macro Button Caption", 116},
      {kAssignment, "G Mode On Caption", 117},
      {kAssignment, "G Mode Off Caption", 118},
      {kAssignment, "G Mode Function Caption", 119},
      {kAssignment, "G Mode Option Dis Alt_Tab", 120},
      {kAssignment, "G Mode Option Dis Alt_F4", 121},
      {kAssignment, "G Mode Option Dis Shift_Tab", 122},
      {kAssignment, "G Mode Option Dis win", 123},
      {kAssignment, "G Mode Option Swap Macro", 124},
      {kAssignment, "G Mode Option Swap WASD", 176},
  };
  for (const auto& c : fixed) {
    EXPECT_EQ(r.Caption(c.page, c.element), Utf8FromUtf16(TextById(c.textId))) << c.element;
  }
  TKeyboardModel& m = r.model();
  // Basic colour captions are text 168 followed by the colour's number.
  EXPECT_EQ(r.Caption(kLighting, "Basic Color A1 Caption"), Utf8FromUtf16(TextById(168)) + "1");
  EXPECT_EQ(r.Caption(kLighting, "Basic Color A2 Caption"), Utf8FromUtf16(TextById(168)) + "2");
  // The effect caption follows the text id of the current effect.
  EXPECT_EQ(r.Caption(kLighting, "Backlight Effect"),
            Utf8FromUtf16(TextById(m.Lighting()->Effect(m.CurrentEffect())->textId)));
  for (int key = 0; key < 4; ++key) {
    EXPECT_EQ(r.Page(kAssignment).captions["MacroLabel" + std::to_string(key + 1)],
              AssignmentDisplayName(&m, key));
  }

  // The repeat captions carry their value, and follow the sliders.
  r.Page(kPerformance).Slide("Repeat Delay", 3);
  r.Page(kPerformance).Slide("Repeat Speed", 0);
  EXPECT_EQ(r.Caption(kPerformance, "Repeat Delay Caption"), "Repeat Delay...1.00 Sec.");
  EXPECT_EQ(r.Caption(kPerformance, "Repeat Speed Caption"), "Repeat Speed...2.50 T/S.");
  const test::FakeSlider delay = r.Page(kPerformance).sliders["Repeat Delay"];
  EXPECT_EQ(delay.max, 3);
  EXPECT_TRUE(delay.reversed);
  EXPECT_EQ(delay.position, 3);
}

TEST(KeyboardPages, Q420BreatheFromTheEffectMenuIsShownLive) {
  PagesRig r;
  TKeyboardModel& m = r.model();
  m.ShowPage(kLighting);
  FakePage& lighting = r.Page(kLighting);
  lighting.Click("Backlight Effect");
  ASSERT_EQ(lighting.menuElement, "Backlight Effect");
  ASSERT_EQ(lighting.menu.size(), m.Lighting()->effects.size());
  // The log is cleared so that only commands from the pick are counted.
  r.dev->ClearCommandLog();
  // After settling, the device's effect setting for the current slot holds 3, and exactly one
  // LiveBegin was sent.
  lighting.Pick(3);  // "Breathe"
  r.rig.Settle(150);
  EXPECT_EQ(r.dev->ShownSettings()[kSlotEffects + static_cast<std::size_t>(m.CurrentSlot())], 3);
  EXPECT_EQ(r.commands(Command::LiveBegin), 1u);
  EXPECT_EQ(r.Caption(kLighting, "Backlight Effect"), "Breathe");
  // Breathe has a speed and a colour list; "Colorful cycle" has no colours.
  EXPECT_TRUE(lighting.enabled["Speed"]);
  EXPECT_TRUE(lighting.visible["Color Select Panel"]);
  lighting.Click("Backlight Effect");
  // Item 4 ("Colorful cycle") hides the colour panel and the RGB edits, and disables the basic
  // colours.
  lighting.Pick(4);
  EXPECT_FALSE(lighting.visible["Color Select Panel"]);
  EXPECT_FALSE(lighting.visible["Color Preview Edit R"]);
  EXPECT_FALSE(lighting.enabled["Basic Color Caption"]);
  EXPECT_FALSE(lighting.enabled["Basic Color1"]);
  // "All light" has colours and no speed.
  lighting.Click("Backlight Effect");
  // Item 2 ("All light") disables the speed controls and enables the colours again.
  lighting.Pick(2);
  EXPECT_FALSE(lighting.enabled["Speed"]);
  EXPECT_FALSE(lighting.enabled["Speed Slow Caption"]);
  EXPECT_TRUE(lighting.enabled["Basic Color1"]);

  // Basic colours are kept exclusive; the edits take 0..255 and nothing else.
  lighting.Click("Basic Color3");
  EXPECT_EQ(*m.ColourIndex(), 2);
  EXPECT_TRUE(lighting.checked["Basic Color3"]);
  EXPECT_FALSE(lighting.checked["Basic Color1"]);
  // 300 is clamped to 255. "12x" is rejected, the image stays the same, and the edit is reset to
  // the colour's current green value.
  lighting.Type("Color Preview Edit R", u"300");
  EXPECT_EQ(m.SelectedColour()->r, 255);
  const Bytes before(r.image().begin(), r.image().end());
  lighting.Type("Color Preview Edit G", u"12x");
  EXPECT_EQ(Bytes(r.image().begin(), r.image().end()), before);
  EXPECT_EQ(lighting.edits["Color Preview Edit G"],
            Utf16FromUtf8(std::to_string(m.SelectedColour()->g)))
      << "the edit shows the colour again";
}

TEST(KeyboardPages, Q420CustomizeKeysOnThePicture) {
  PagesRig r;
  TKeyboardModel& m = r.model();
  m.ShowPage(kLighting);
  FakePage& lighting = r.Page(kLighting);
  FakePage& picture = r.Picture();
  EXPECT_TRUE(picture.shown) << "shown with the page";
  // In the "All light" slot the picture's keys are disabled and cannot be selected. In the
  // Customize slot they become usable.
  lighting.Click("LightEffect3");  // slot 2: "All light"
  EXPECT_FALSE(picture.enabled["KEY_Q"]);
  EXPECT_FALSE(picture.selectable);
  lighting.Click("LightEffect2");  // slot 1: "Customize"
  EXPECT_TRUE(lighting.checked["LightEffect2"]);
  EXPECT_FALSE(lighting.checked["LightEffect3"]);
  ASSERT_TRUE(picture.enabled["KEY_Q"]);
  EXPECT_TRUE(picture.selectable);

  const Bytes before(r.image().begin(), r.image().end());
  // Clicking a key paints it with the selected colour and marks layer 1 dirty.
  picture.Click("KEY_Q");
  EXPECT_NE(Bytes(r.image().begin(), r.image().end()), before) << "Q took the colour";
  EXPECT_TRUE(m.DirtyMask() & TKeyboardModel::DirtyLayer(1));

  // The true argument is a Ctrl-click: it adds a key to the selection, and a second Ctrl-click on
  // the same key removes it.
  picture.Click("KEY_E", true);
  picture.Click("KEY_R", true);
  EXPECT_TRUE(m.KeySelected(kE));
  EXPECT_TRUE(picture.checked["KEY_E"]);
  EXPECT_TRUE(picture.checked["KEY_R"]);
  picture.Click("KEY_E", true);
  EXPECT_FALSE(picture.checked["KEY_E"]) << "Ctrl toggles";

  // A band's end is the selection.
  PageEvent band = PageEvent::Of(PageEvent::Kind::Band);
  band.selected = {"KEY_A", "KEY_S", "Color Change"};
  picture.request.onEvent(band);
  EXPECT_TRUE(m.KeySelected(kA));
  EXPECT_TRUE(m.KeySelected(kS));
  EXPECT_FALSE(picture.checked["KEY_R"]);

  // The LED preview tints the keys at the brightness's opacity.
  r.rig.Settle(200);
  ASSERT_TRUE(m.PreviewRunning());
  ASSERT_TRUE(picture.tints["KEY_W"]);
  EXPECT_EQ(*picture.tints["KEY_W"], (PageColour{0, 0, 255}));
  EXPECT_EQ(picture.opacities["KEY_W"], 120);
  EXPECT_EQ(picture.opacities[std::string(IndicatorNames()[0])], 120);
  lighting.Slide("Brightness", 1);
  r.rig.Settle(200);
  EXPECT_EQ(picture.opacities["KEY_W"], 60);
  EXPECT_EQ(picture.opacities[std::string(IndicatorNames()[0])], 80);
}

TEST(KeyboardPages, Q420PerformanceAndAssignmentEdits) {
  PagesRig r;
  TKeyboardModel& m = r.model();
  FakePage& performance = r.Page(kPerformance);
  FakePage& assignment = r.Page(kAssignment);
  // Std mode turns all-key rollover off, and Game mode turns it back on. The two choices stay
  // exclusive.
  performance.Click("Key Std Mode");
  EXPECT_FALSE(m.AllKeyRollover());
  EXPECT_TRUE(performance.checked["Key Std Mode"]);
  EXPECT_FALSE(performance.checked["Key Game Mode"]);
  performance.Click("Key Game Mode");
  EXPECT_TRUE(m.AllKeyRollover());

  assignment.Click("G Mode On");
  EXPECT_TRUE(m.GameMode());
  EXPECT_TRUE(assignment.checked["G Mode On"]);
  EXPECT_FALSE(assignment.checked["G Mode Off"]);
  // Each click flips the swap bit, from kSwapWasdArrows back to 0.
  assignment.Click("G Mode Option Swap WASD");
  EXPECT_EQ(m.GameOptions(), kSwapWasdArrows);
  assignment.Click("G Mode Option Swap WASD");
  EXPECT_EQ(m.GameOptions(), 0);
  // Blocking the Windows key is always on and cannot be changed.
  assignment.Click("G Mode Option Dis win");
  EXPECT_EQ(m.GameOptions(), 0);
  EXPECT_TRUE(assignment.checked["G Mode Option Dis win"]);
  EXPECT_FALSE(assignment.enabled["G Mode Option Dis win"]);
  // After settling, the device shows game mode as 1.
  r.rig.Settle(150);
  EXPECT_EQ(r.dev->ShownSettings()[kGameMode], 1);

  // A programmable key takes its function from the assignment menu.
  assignment.Click("Macro Button2");
  ASSERT_EQ(assignment.assignmentMenus, 1);
  ASSERT_EQ(assignment.menuElement, "Macro Button2");
  const WideText before = assignment.captions["MacroLabel2"];
  assignment.Pick(static_cast<int>(AssignItem::Mute));
  EXPECT_EQ(assignment.captions["MacroLabel2"], TextById(MenuItem(AssignItem::Mute).caption));
  EXPECT_NE(assignment.captions["MacroLabel2"], before);
  EXPECT_EQ(assignment.captions["MacroLabel1"], AssignmentDisplayName(&m, 0)) << "only key 2";
  assignment.Pick(999);  // no such item
  EXPECT_EQ(assignment.captions["MacroLabel2"], TextById(MenuItem(AssignItem::Mute).caption));
}

// A board without lighting differs by its tables only: no lighting page, no
// picture, eight keys and its own game options.
TEST(KeyboardPages, APlainKeyboardOffersItsOwnKeysAndOptions) {
  // Q422 builds two pages (mask 0b11) with the assignment page at index 1, has no picture, and
  // enables eight keys.
  test::KeyboardRig r("Q422");
  FakePageFactory factory;
  r.rig.Env().pageWindows = &factory;
  TKeyboardModel& m = r.model();
  ASSERT_EQ(m.PageCount(), 2);
  ASSERT_EQ(m.BuildPages("skins/", 0, 0), 0b11);
  EXPECT_EQ(m.PictureWindow, nullptr);
  FakePage& assignment = static_cast<FakePage&>(*m.Pages[1]);
  EXPECT_EQ(assignment.request.file, "Q422/skin_assignment.ini");
  for (int key = 0; key < 8; ++key) {
    const std::string n = std::to_string(key + 1);
    EXPECT_TRUE(assignment.enabled["Macro Button" + n]) << n;
    EXPECT_EQ(assignment.captions["MacroLabel" + n], AssignmentDisplayName(&m, key)) << n;
  }
  // Here blocking the Windows key is an option like the others.
  for (const auto& [element, bit] : {std::pair{"G Mode Option Dis win", kBlockWin},
                                     std::pair{"G Mode Option Swap LWin Alt", kSwapLWinAlt}}) {
    // Here both options start enabled, and one click flips the bit and the check mark together.
    const bool was = (m.GameOptions() & bit) != 0;
    EXPECT_EQ(assignment.checked[element], was) << element;
    EXPECT_TRUE(assignment.enabled[element]) << element;
    assignment.Click(element);
    EXPECT_EQ((m.GameOptions() & bit) != 0, !was) << element;
    EXPECT_EQ(assignment.checked[element], !was) << element;
  }
  // factory is a local declared after r, so it is destroyed first. The pointer is cleared before
  // that happens.
  r.rig.Env().pageWindows = nullptr;
}

}  // namespace
}  // namespace velkor
