// The light-sync dialog's model in virtual time: which controls work in
// which mode, what reaches the devices and when, the colour fields, the
// user colours, and how the dialog ends.
#include "core/lighting/light_sync_dialog.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/util/files.h"
#include "sim/virtual_host.h"
#include "support/temp_dir.h"

namespace velkor {
namespace {

struct Call {
  std::optional<LightSyncRecord> record;
  bool keep = false;
  bool live = false;
  int category = 0;
  std::uint64_t at = 0;
};

class LightSyncDialogTest : public ::testing::Test {
 protected:
  LightSyncDialogTest()
      : model_(host_, [this](const LightSyncRecord* r, bool keep, bool live, int category) {
          calls_.push_back(
              {r ? std::optional(*r) : std::nullopt, keep, live, category, host_.Now()});
        }) {}

  void Open(const LightSyncRecord& record = {}, int categories = 0b11) {
    model_.Open(record, categories);
    calls_.clear();
  }

  sim::VirtualHost host_;
  std::vector<Call> calls_;
  LightSyncDialogModel model_;
};

TEST_F(LightSyncDialogTest, OpeningPreviewsTheRecordOnEveryLitDevice) {
  LightSyncRecord r;
  r.Effect = 3;
  r.Color = 0x123456;
  model_.Open(r, 0b10);
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].category, -1);
  EXPECT_TRUE(calls_[0].live);
  EXPECT_FALSE(calls_[0].keep);
  EXPECT_EQ(calls_[0].record->Effect, 3);
  EXPECT_EQ(model_.View().rgbText, "563412");  // RRGGBB of 0x00BBGGRR
}

TEST_F(LightSyncDialogTest, ModeAndEffectDecideWhatCanBeUsed) {
  struct Case {
    int effect;
    bool rgb;
    bool speed;
    bool colour;
  };
  const Case cases[] = {
      {0, false, false, true},  // all light in one colour does not move
      {0, true, true, false},  {1, false, true, true},
      {1, true, true, false},  {2, false, true, false},  // the colour cycle has its own colours
      {3, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "effect " << c.effect << " rgb " << c.rgb);
    LightSyncRecord r;
    r.Effect = static_cast<std::uint8_t>(c.effect);
    r.RgbMode = c.rgb ? 1 : 0;
    Open(r);
    const LightSyncView v = model_.View();
    EXPECT_EQ(v.speedEnabled, c.speed);
    EXPECT_EQ(v.colourAllowed, c.colour);
    EXPECT_EQ(v.mixerEnabled, c.colour);  // custom mode is where a dialog starts
    EXPECT_FALSE(v.paletteEnabled);
    EXPECT_EQ(v.userColours[0].has_value(), c.colour);
    EXPECT_EQ(v.appendEnabled, c.colour);
  }
  Open();
  model_.SetCustomMode(false);
  EXPECT_TRUE(model_.View().paletteEnabled);
  EXPECT_FALSE(model_.View().mixerEnabled);
  EXPECT_TRUE(calls_.empty());  // switching the editor shows nothing new
}

TEST_F(LightSyncDialogTest, IconsFollowThePresentKindsAndTheMask) {
  LightSyncRecord r;
  r.DeviceMask = 0b101;  // keyboards and mouse pads take part
  Open(r, 0b011);        // a keyboard and a mouse are plugged
  LightSyncView v = model_.View();
  EXPECT_TRUE(v.iconEnabled[0] && v.iconEnabled[1]);
  EXPECT_FALSE(v.iconEnabled[2] || v.iconChecked[2]);
  EXPECT_TRUE(v.iconChecked[0]);
  EXPECT_FALSE(v.iconChecked[1]);

  model_.SetKindTakesPart(1, true);
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].category, 1);  // only the mice are told
  EXPECT_EQ(calls_[0].record->DeviceMask, 0b111u);

  model_.SetCategories(0b001, false);  // the mouse went away
  EXPECT_FALSE(model_.View().iconEnabled[1]);
  EXPECT_EQ(calls_.size(), 1u);
  model_.SetCategories(0b011, true);
  EXPECT_EQ(calls_.size(), 2u);
  EXPECT_TRUE(model_.View().iconChecked[1]);
}

TEST_F(LightSyncDialogTest, ClicksPreviewAtOnceWithTheChangedRecord) {
  Open();
  model_.SetEffect(2);
  model_.SetSpeed(9);  // kept within 0..3
  model_.SetBrightness(-1);
  model_.SetRgbMode(true);
  model_.SetEffect(7);  // no such effect: nothing happens
  ASSERT_EQ(calls_.size(), 4u);
  const LightSyncRecord& last = *calls_.back().record;
  EXPECT_EQ(last.Effect, 2);
  EXPECT_EQ(last.Speed, 3);
  EXPECT_EQ(last.Brightness, 0);
  EXPECT_EQ(last.RgbMode, 1);
  EXPECT_FALSE(model_.PreviewPending());  // nothing waits to be shown
}

TEST_F(LightSyncDialogTest, ChannelsAreKeptInRangeAndTypedOnesAreCollected) {
  struct Case {
    int value;
    int shown;
  };
  const Case cases[] = {{300, 255}, {-4, 0}, {128, 128}, {255, 255}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Open();
    EXPECT_EQ(model_.SetChannel(0, c.value), c.shown);
    EXPECT_EQ(model_.View().channels[0], c.shown);
    ASSERT_EQ(calls_.size(), 1u);  // a slider previews at once
    EXPECT_EQ(calls_[0].record->Color & 0xFF, static_cast<std::uint32_t>(c.shown));
  }

  Open();
  EXPECT_EQ(model_.TypeChannel(1, 300), 255);
  model_.TypeChannel(2, 17);
  EXPECT_TRUE(calls_.empty());
  host_.Advance(100);
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].record->Color, 0x11FF00u);
  EXPECT_EQ(model_.View().rgbText, "00FF11");
}

TEST_F(LightSyncDialogTest, RgbTextIsSixHexDigits) {
  struct Case {
    std::u16string text;
    std::optional<std::uint32_t> colour;  // 0x00BBGGRR
  };
  const Case cases[] = {
      {u"FF8000", 0x0080FFu},   {u"#00ff7f", 0x7FFF00u},    {u"000000", 0u},
      {u"FF800", std::nullopt}, {u"FF80000", std::nullopt}, {u"GG0000", std::nullopt},
      {u"", std::nullopt},      {u"#", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8FromUtf16(c.text));
    EXPECT_EQ(ParseRgbText(c.text), c.colour);
    Open();
    const std::uint32_t before = model_.CurrentColour();
    EXPECT_EQ(model_.TypeRgbText(c.text), c.colour.has_value());
    EXPECT_EQ(model_.CurrentColour(), c.colour.value_or(before));
    host_.Advance(100);
    EXPECT_EQ(calls_.size(), c.colour ? 1u : 0u);
  }
  EXPECT_EQ(RgbText(0x0080FF), "FF8000");
}

TEST_F(LightSyncDialogTest, PickerDragPreviewsAtMostEvery100MsAndEndsOnTheLastColour) {
  Open();
  std::uint32_t colour = 0;
  for (int step = 1; step <= 35; ++step) {  // a drag with a move every 10 ms
    colour = 0x000100u * static_cast<std::uint32_t>(step);
    EXPECT_TRUE(model_.PickerColour(colour));
    host_.Advance(10);
  }
  host_.Advance(200);
  ASSERT_GE(calls_.size(), 3u);  // the devices follow the drag
  ASSERT_LE(calls_.size(), 4u);
  for (std::size_t i = 1; i < calls_.size(); ++i) {
    EXPECT_GE(calls_[i].at - calls_[i - 1].at, 100u);
  }
  EXPECT_EQ(calls_.back().record->Color, colour);

  calls_.clear();
  EXPECT_FALSE(model_.PickerColour(colour));  // the same colour again
  model_.SetCustomMode(false);
  EXPECT_FALSE(model_.PickerColour(0x00FF00));  // the picker is the custom mix's
  host_.Advance(200);
  EXPECT_TRUE(calls_.empty());
}

TEST_F(LightSyncDialogTest, UserSlotsStoreWithCtrlAndPickWithout) {
  LightSyncRecord r;
  r.UserColors[2] = 0x00AA00;
  r.UserColors[5] = LightSyncRecord::kEmptyColour;
  r.Color = 0x0000CC;
  Open(r);

  model_.ClickUserSlot(2, true);
  EXPECT_TRUE(calls_.empty());  // the devices are not touched
  EXPECT_EQ(model_.Result().UserColors[2], 0x0000CCu);
  EXPECT_EQ(model_.View().selectedSlot, 2);

  model_.ClickUserSlot(0, false);  // red
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].record->Color, 0x0000FFu);
  EXPECT_EQ(model_.CurrentColour(), 0x0000FFu);

  model_.ClickUserSlot(5, false);  // an empty slot gives black
  EXPECT_EQ(model_.CurrentColour(), 0u);
  EXPECT_EQ(*model_.View().userColours[5], 0u);
}

TEST_F(LightSyncDialogTest, AppendFillsTheSelectedOrFirstEmptySlot) {
  LightSyncRecord r;
  r.UserColors.fill(0x010101);
  r.UserColors[4] = LightSyncRecord::kEmptyColour;
  r.UserColors[7] = LightSyncRecord::kEmptyColour;
  r.Color = 0x00ABCD;
  Open(r);
  EXPECT_TRUE(model_.AppendToUser());
  EXPECT_EQ(model_.Result().UserColors[4], 0x00ABCDu);
  EXPECT_EQ(model_.View().selectedSlot, 4);
  model_.SetChannel(0, 0);
  EXPECT_TRUE(model_.AppendToUser());  // the selected slot again
  EXPECT_EQ(model_.Result().UserColors[4], 0x00AB00u);
  EXPECT_EQ(model_.Result().UserColors[7], LightSyncRecord::kEmptyColour);

  r.UserColors.fill(0x010101);  // no empty slot, none selected
  Open(r);
  EXPECT_FALSE(model_.AppendToUser());
  EXPECT_FALSE(model_.View().appendEnabled);
  EXPECT_EQ(model_.Result().UserColors, r.UserColors);
  model_.ClickUserSlot(1, true);  // choosing a slot makes it work again
  EXPECT_TRUE(model_.View().appendEnabled);
}

TEST_F(LightSyncDialogTest, PaletteCellsGiveTheirColour) {
  std::set<std::uint32_t> colours;
  for (int i = 0; i < kPaletteCells; ++i) colours.insert(PaletteColour(i));
  EXPECT_EQ(colours.size(), static_cast<std::size_t>(kPaletteCells));
  EXPECT_EQ(PaletteColour(0), 0x0000FFu);  // red first
  EXPECT_EQ(PaletteColour(28), 0u);        // black last
  Open();
  model_.SetCustomMode(false);
  model_.PickPaletteCell(5);
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].record->Color, PaletteColour(5));
  EXPECT_EQ(model_.View().paletteCell, 5);
  model_.PickPaletteCell(29);
  EXPECT_EQ(calls_.size(), 1u);
}

TEST_F(LightSyncDialogTest, CancelGivesTheDevicesTheirOwnLightingBack) {
  Open();
  model_.PickerColour(0x00FF00);  // a preview still waiting
  model_.Cancel();
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_FALSE(calls_[0].record);
  EXPECT_FALSE(calls_[0].keep || calls_[0].live);
  EXPECT_EQ(calls_[0].category, -1);
  host_.Advance(500);
  EXPECT_EQ(calls_.size(), 1u);
  EXPECT_FALSE(model_.IsOpen());
}

TEST_F(LightSyncDialogTest, OkStoresTheFileAndAppliesForGood) {
  test::TempDir dir;
  const std::string folder = dir.path() + "/";
  LightSyncRecord r;
  r.DeviceMask = 3;
  Open(r);
  model_.SetEffect(0);
  model_.SetChannel(1, 300);
  model_.ClickUserSlot(8, true);
  calls_.clear();
  ASSERT_TRUE(model_.Confirm(folder));
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_TRUE(calls_[0].keep);
  EXPECT_FALSE(calls_[0].live);
  const LightSyncRecord expected = model_.Result();
  EXPECT_EQ(*calls_[0].record, expected);
  EXPECT_EQ(expected.Color, 0xFFFF00u);  // blue with green at 255
  EXPECT_EQ(expected.UserColors[8], 0xFFFF00u);
  const auto file = ReadWholeFile(folder + kLightSyncFileName);
  ASSERT_TRUE(file);
  EXPECT_EQ(LightSyncRecord::DecodeFile(*file), expected);
  EXPECT_EQ(LoadLightSync(folder), expected);

  // A folder that cannot take the file: the devices still get the record.
  Open(r);
  calls_.clear();
  EXPECT_FALSE(model_.Confirm(dir.file("missing") + "/"));
  EXPECT_EQ(calls_.size(), 1u);
}

}  // namespace
}  // namespace velkor
