// What the keyboards other than the Q420 do differently: the RGB boards
// with 270-byte settings blocks (and Q530/Q642 with 108-LED layers), the
// LED keyboard with one brightness byte per key, and the keyboards without
// lighting with their 5-byte block and eight keys. Offsets are typed in as
// the reference document gives them.
#include <gtest/gtest.h>

#include "core/lighting/light_sync.h"
#include "keyboard_rig.h"
#include "q420_tables.h"

namespace velkor {
namespace {

using test::KeyboardRig;
using test::q420::Sealed;

constexpr int kW = 39, kQ = 38, kA = 59;
constexpr std::uint16_t kBlockSeed = 0x8032;

// The boards of a family from the model table, so that a new board is
// tested with its family without being listed here.
std::vector<std::string> Boards(DeviceFamily family, std::string_view besides = {}) {
  std::vector<std::string> codes;
  for (const ModelInfo& m : AllModels()) {
    if (m.family == family && m.code != besides) codes.emplace_back(m.code);
  }
  if (codes.empty()) ADD_FAILURE() << "no boards of that family";
  return codes;
}

std::size_t SettingsAt(KeyboardRig& r) { return r.model().Profiles().Layout().settingsBlock; }
std::size_t ColourAt(KeyboardRig& r) { return r.model().Profiles().Layout().colourBlock; }

// Entry of an LED in a layer laid out 18 LEDs to a row.
std::size_t Entry(const LedPosition& led) {
  return static_cast<std::size_t>(led.row) * 18 + static_cast<std::size_t>(led.column);
}

// ---- RGB boards with 270-byte blocks ----

TEST(Rgb270Keyboards, EditsLandFourBytesBeforeTheQ420s) {
  for (const std::string& code : Boards(DeviceFamily::RgbKeyboard, "Q420")) {
    SCOPED_TRACE(code);
    KeyboardRig r(code);
    TKeyboardModel& m = r.model();
    const std::size_t a = SettingsAt(r);
    ASSERT_TRUE(m.SelectSlot(0));
    ASSERT_TRUE(m.SetCurrentEffect(1));  // Ripple: list at 73, pair at 12
    ASSERT_TRUE(m.SetColourIndex(2));
    ASSERT_TRUE(m.SetSelectedColour({9, 8, 7}));
    ASSERT_TRUE(m.SetSpeed(0));
    ASSERT_TRUE(m.SetAllKeyRollover(false));
    EXPECT_EQ(r.image()[a + 5], 1);
    EXPECT_EQ(r.image()[a + 9], 0);
    EXPECT_EQ(r.image()[a + 12], 2);
    EXPECT_EQ(r.image()[a + 13], 0);
    EXPECT_EQ(Bytes(r.image().begin() + a + 73 + 6, r.image().begin() + a + 73 + 9),
              (Bytes{9, 8, 7}));
    ASSERT_TRUE(m.SetCurrentEffect(7));  // the two colours at 262
    EXPECT_EQ(m.ColourList(), (std::vector<Rgb>{{255, 0, 0}, {255, 127, 0}}));
    r.rig.Settle(150);
    const Bytes shown = r.dev->ShownSettings();
    EXPECT_EQ(shown.size(), 270u);
    EXPECT_EQ(shown[5], 7);
    EXPECT_TRUE(Sealed(shown, kBlockSeed));
  }
}

TEST(Rgb270Keyboards, PaintingUsesTheBoardsLayerSize) {
  const struct {
    const char* code;
    std::size_t layer, leds;
  } cases[] = {{"Q310", 378, 126}, {"Q530", 324, 108}, {"Q642", 324, 108}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    KeyboardRig r(c.code);
    TKeyboardModel& m = r.model();
    ASSERT_TRUE(m.Geometry().valid);
    ASSERT_TRUE(m.SelectSlot(1));  // "Customize"
    ASSERT_TRUE(m.ClickKey(kQ, false));
    const std::size_t q = Entry(*m.LedOfKey(kQ));
    // Colour 4 of the slot's list, green, in the green plane of layer 1.
    const std::size_t at = ColourAt(r) + c.layer + q;
    EXPECT_EQ(r.image()[at], 0);
    EXPECT_EQ(r.image()[at + c.leds], 255);
    EXPECT_EQ(r.image()[at + 2 * c.leds], 0);
    r.rig.Settle(150);
    const Bytes shown = r.dev->ShownLayer(1);
    ASSERT_EQ(shown.size(), c.layer);
    EXPECT_EQ(shown[c.leds + q], 255);
    m.RefreshLedPreview();
    EXPECT_EQ(m.Preview().keys[kQ], (Rgb{0, 255, 0}));
    EXPECT_EQ(m.Preview().keys[kW], (Rgb{0, 0, 255}));
  }
}

// ---- The LED keyboard ----

TEST(LedKeyboard, LayersHoldOneLevelPerKey) {
  KeyboardRig r("Q421");
  TKeyboardModel& m = r.model();
  ASSERT_TRUE(m.Geometry().valid);
  const std::size_t b = ColourAt(r);
  const std::size_t w = Entry(*m.LedOfKey(kW)), q = Entry(*m.LedOfKey(kQ));
  for (std::size_t j = 0; j < 4; ++j) {
    EXPECT_EQ(r.image()[b + 126 * j + w], 255) << j;
    EXPECT_EQ(r.image()[b + 126 * j + q], 0) << j;
  }

  ASSERT_TRUE(m.SelectSlot(1));  // slot 1 shows "Customize", code 7
  EXPECT_EQ(m.CurrentEffect(), 7);
  const LightingControls controls = m.Controls();
  EXPECT_EQ(controls.colours, 0);
  EXPECT_TRUE(controls.keys);
  EXPECT_TRUE(controls.levels);
  EXPECT_FALSE(m.SetSelectedColour({1, 2, 3}));

  // A click turns a lit key off and a dark one full on.
  ASSERT_TRUE(m.ClickKey(kW, false));
  EXPECT_EQ(r.image()[b + 126 + w], 0);
  ASSERT_TRUE(m.ClickKey(kQ, false));
  EXPECT_EQ(r.image()[b + 126 + q], 255);
  // Selected keys take a level.
  EXPECT_FALSE(m.SetSelectedKeysLevel(40));  // none selected
  ASSERT_TRUE(m.ClickKey(kA, true));
  ASSERT_TRUE(m.ClickKey(kW, true));
  EXPECT_FALSE(m.SetSelectedKeysLevel(256));
  ASSERT_TRUE(m.SetSelectedKeysLevel(40));
  const std::size_t a = Entry(*m.LedOfKey(kA));
  EXPECT_EQ(r.image()[b + 126 + a], 40);
  EXPECT_EQ(r.image()[b + 126 + w], 40);
  EXPECT_EQ(r.image()[b + 126 + q], 255);
  EXPECT_EQ(r.image()[b + a], 255);  // slot 0's layer stays

  // The live upload sends the 126-byte layer; the preview shows grey.
  r.rig.Settle(150);
  const Bytes shown = r.dev->ShownLayer(1);
  ASSERT_EQ(shown.size(), 126u);
  EXPECT_EQ(shown[a], 40);
  EXPECT_EQ(r.dev->Commits(), 0u);
  m.RefreshLedPreview();
  EXPECT_EQ(m.Preview().keys[kA], (Rgb{40, 40, 40}));
  EXPECT_EQ(m.Preview().keys[kQ], (Rgb{255, 255, 255}));
}

TEST(LedKeyboard, EffectsKeepOnlyASpeedByte) {
  KeyboardRig r("Q421");
  TKeyboardModel& m = r.model();
  const std::size_t a = SettingsAt(r);
  EXPECT_EQ(Bytes(r.image().begin() + a, r.image().begin() + a + 18),
            (Bytes{0, 0, 4, 1, 3, 0, 7, 2, 4, 1, 3, 3, 3, 3, 3, 3, 3, 3}));
  ASSERT_TRUE(m.SetCurrentEffect(6));  // Raindrop
  ASSERT_TRUE(m.SetSpeed(1));
  EXPECT_EQ(r.image()[a + 16], 1);
  EXPECT_FALSE(m.ColourIndex());
  EXPECT_FALSE(m.SetColourIndex(0));
  EXPECT_FALSE(m.SetCurrentEffect(8));  // the RGB boards' "Customize"
  ASSERT_TRUE(m.SetCurrentEffect(2));   // All light has no speed
  EXPECT_FALSE(m.SetSpeed(1));

  LightSyncRecord record;
  record.Effect = 1;  // Breathe
  record.Speed = 2;
  record.Brightness = 0;
  m.ApplyLightSync(&record, false, false);
  EXPECT_EQ(r.image()[a + 5 + 3], 3);
  EXPECT_EQ(r.image()[a + 13], 2);
  EXPECT_EQ(r.image()[a + 2], 1);
  EXPECT_EQ(r.dev->ShownSettings()[5 + 3], 3);
  EXPECT_TRUE(Sealed(r.dev->ShownSettings(), kBlockSeed));
}

// ---- Keyboards without lighting ----

TEST(PlainKeyboards, FiveByteBlockWithTheirOwnOptionBits) {
  for (const std::string& code : Boards(DeviceFamily::PlainKeyboard)) {
    SCOPED_TRACE(code);
    KeyboardRig r(code);
    TKeyboardModel& m = r.model();
    ASSERT_TRUE(m.IsAttached());
    EXPECT_FALSE(m.Geometry().valid);
    const std::size_t a = SettingsAt(r);
    EXPECT_EQ(a, 22204u);
    EXPECT_EQ(Bytes(r.image().begin() + a, r.image().begin() + a + 3), (Bytes{0, 0x08, 1}));
    EXPECT_TRUE(Sealed(ByteView(r.image()).subspan(a, 5), kBlockSeed));

    // All seven check elements are options here; "Dis win" starts on.
    EXPECT_EQ(m.GameOptionElements().size(), 7u);
    ASSERT_TRUE(m.SetGameOption(kBlockWin, false));
    ASSERT_TRUE(m.SetGameOption(kSwapLWinAlt, true));
    ASSERT_TRUE(m.SetGameOption(kSwapKeysWithF1F4, true));
    EXPECT_FALSE(m.SetGameOption(0x10, true));
    EXPECT_EQ(m.GameOptions(), kSwapLWinAlt | kSwapKeysWithF1F4);
    ASSERT_TRUE(m.SetGameMode(true));
    ASSERT_TRUE(m.SetAllKeyRollover(false));
    EXPECT_EQ(Bytes(r.image().begin() + a, r.image().begin() + a + 3), (Bytes{1, 0xA0, 0}));

    // Nothing of the lighting exists.
    EXPECT_FALSE(m.SetBrightness(2));
    EXPECT_FALSE(m.SelectSlot(1));
    EXPECT_FALSE(m.SetCurrentEffect(0));
    EXPECT_FALSE(m.ClickKey(kW, false));
    m.CheckPageIndex(1);
    EXPECT_FALSE(m.PreviewRunning());

    // The edits go up live: 33, the block with 5, 34; nothing stored.
    r.dev->ClearCommandLog();
    r.rig.Settle(150);
    EXPECT_EQ(r.commands(Command::LiveBegin), 1u);
    EXPECT_EQ(r.commands(Command::WriteSettings), 1u);
    EXPECT_EQ(r.commands(Command::LiveEnd), 1u);
    const Bytes shown = r.dev->ShownSettings();
    EXPECT_EQ(Bytes(shown.begin(), shown.begin() + 3), (Bytes{1, 0xA0, 0}));
    EXPECT_TRUE(Sealed(shown, kBlockSeed));
    EXPECT_EQ(r.deviceBytes(0, 3), (Bytes{0, 0x08, 1}));
  }
}

TEST(PlainKeyboards, EightKeysAndTheRepeatAfterTheBlock) {
  KeyboardRig r("Q751");
  TKeyboardModel& m = r.model();
  // Key 8's record in the image and in its device block at 256 + 7 x 256.
  const ByteView image = r.image();
  const Bytes on_device = r.deviceBytes(256 + 7 * 256, 254);
  EXPECT_EQ(Bytes(image.begin() + 20156 + 7 * 256, image.begin() + 20156 + 7 * 256 + 254),
            on_device);
  EXPECT_NE(on_device[1], 0);  // a function with a name
  EXPECT_EQ(r.commands(Command::WriteFunction) + r.commands(Command::WriteSettings), 0u);

  ASSERT_TRUE(m.SetRepeatDelay(3));
  ASSERT_TRUE(m.SetRepeatSpeed(7));
  EXPECT_EQ(r.image()[22209], 3);
  EXPECT_EQ(r.image()[22213], 7);
  EXPECT_EQ(r.desktop.delay, 3);
}

TEST(PlainKeyboards, StatusEventCarriesTheBlockButNeverItsChecksum) {
  KeyboardRig r("Q422");
  TKeyboardModel& m = r.model();
  const std::size_t a = SettingsAt(r);
  r.dev->ChangeSettingsOnDevice(2, Bytes{0});
  r.rig.Settle(5);
  EXPECT_FALSE(m.AllKeyRollover());
  EXPECT_TRUE(Sealed(ByteView(r.image()).subspan(a, 5), kBlockSeed));
  r.rig.Settle(400);  // read back after the change event
  EXPECT_EQ(r.image()[a + 2], 0);
  EXPECT_TRUE(Sealed(ByteView(r.image()).subspan(a, 5), kBlockSeed));
}

TEST(PlainKeyboards, LitBoardsOfferNoWinKeyOption) {
  KeyboardRig r("Q420");
  TKeyboardModel& m = r.model();
  EXPECT_FALSE(m.SetGameOption(kBlockWin, true));
  EXPECT_FALSE(m.SetGameOption(kSwapLWinAlt, true));
  EXPECT_EQ(m.GameOptions(), 0);
}

}  // namespace
}  // namespace velkor
