// How the mice take a typed DPI value and the form they store it in, the
// levels of V100, and where each mouse's status event carries its values.
#include <gtest/gtest.h>

#include "core/mouse/mouse_rules.h"
#include "mouse_rig.h"

namespace velkor {
namespace {

using test::MouseRig;

struct EntryCase {
  const char* code;
  const char* typed;
  int shown;        // after Apply
  unsigned stored;  // the value bytes of level 0's record
};

TEST(MouseDpiEntry, EachModelRoundsAndStoresInItsOwnForm) {
  const EntryCase cases[] = {
      {"V430", "101", 150, 3},                                 // up to the next step
      {"V650", "101", 150, 3},       {"V540", "101", 100, 2},  // to the nearest step
      {"V322", "16020", 16000, 320}, {"V430", "20", 50, 1},
      {"V321", "149", 100, 0},  // hundreds less one
      {"V321", "12000", 12000, 119}, {"V321", "50", 100, 0},
      {"V210", "3000", 3000, 69},  // sensor code
      {"V320", "5000", 5000, 115},   {"V320", "150", 200, 4},
      {"V210", "4949", 4900, 113},   {"V100", "150", 200, 200},  // below 200: 200
      {"V100", "1234", 1234, 1234},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " " + c.typed);
    MouseRig r(c.code);
    TMouseModel& m = r.model();
    m.EditDpiText(0, c.typed);
    m.Apply(true);
    EXPECT_EQ(m.DpiText(0), std::to_string(c.shown));
    const MouseSettingsLayout& s = r.tables().settings;
    const Bytes device = r.deviceSettings();
    const std::size_t at = s.dpiRecords + s.dpiValueAt();
    const unsigned value =
        s.dpiForm == DpiForm::Word ? *readU16le(device, at) : unsigned{device[at]};
    EXPECT_EQ(value, c.stored);
  }
}

TEST(MouseDpiEntry, TypingIsCappedAtEachModelsMaximum) {
  const std::pair<const char*, const char*> cases[] = {
      {"V100", "4000"}, {"V210", "5000"}, {"V321", "12000"}, {"V540", "16000"}, {"V430", "16000"}};
  for (const auto& [code, max] : cases) {
    MouseRig r(code, /*plug=*/false);
    EXPECT_EQ(r.model().EditDpiText(1, "99999"), max) << code;
  }
}

TEST(SensorCodes, MapBothWays) {
  const int codes[] = {4,  6,  8,  11, 13, 15, 18, 20, 22,  25,  27,  29,  32,  34,  36,  39, 41,
                       43, 46, 48, 50, 52, 55, 57, 59, 62,  64,  66,  69,  71,  73,  76,  78, 80,
                       83, 85, 87, 90, 92, 94, 97, 99, 101, 104, 106, 108, 111, 113, 115, 115};
  for (int j = 0; j < 50; ++j) {
    const int dpi = 200 + 100 * j;
    EXPECT_EQ(SensorCodeOfDpi(dpi), codes[j]) << dpi;
    // 5100 shares its code with 5000, which is shown.
    EXPECT_EQ(DpiOfSensorCode(codes[j]), j == 49 ? 5000 : dpi) << codes[j];
  }
  EXPECT_EQ(SensorCodeOfDpi(100), -1);
  EXPECT_EQ(SensorCodeOfDpi(250), -1);
  EXPECT_EQ(SensorCodeOfDpi(5200), -1);
  EXPECT_EQ(DpiOfSensorCode(3), -1);
  EXPECT_EQ(DpiOfSensorCode(116), -1);
  EXPECT_EQ(DpiOfSensorCode(0), -1);
  EXPECT_EQ(DpiOfSensorCode(5), 300);  // between entries: the next one
}

TEST(SensorCodes, ACodeTheModelCannotShowLeavesTheEditEmpty) {
  MouseRig r("V320", /*plug=*/false);
  TMouseModel& m = r.model();
  m.Profiles().Load(-1);
  const MouseSettingsLayout& s = r.tables().settings;
  r.block()[s.dpiRecords + s.dpiRecordSize + s.dpiValueAt()] = 200;
  EXPECT_EQ(m.DpiValue(1), -1);
  EXPECT_EQ(m.DpiText(1), "");
  r.block()[s.dpiRecords + s.dpiRecordSize + s.dpiValueAt()] = 90;
  EXPECT_EQ(m.DpiText(1), "3900");
}

TEST(MouseDpiLevels, V100HasThreeLevelsAlwaysInUse) {
  MouseRig r("V100");
  TMouseModel& m = r.model();
  EXPECT_EQ(m.DpiLevelCount(), 3);
  EXPECT_TRUE(m.DpiLevelEnabled(2));
  EXPECT_FALSE(m.DpiLevelEnabled(3));
  EXPECT_EQ(m.DpiValue(0), 800);
  EXPECT_EQ(m.DpiValue(1), 1600);
  EXPECT_EQ(m.DpiValue(2), 3200);
  EXPECT_EQ(m.DpiValue(3), -1);
  EXPECT_FALSE(m.SetDpiLevelCount(2));  // no level-count menu
  EXPECT_TRUE(m.SelectDpiLevel(2));
  EXPECT_FALSE(m.SelectDpiLevel(3));
  EXPECT_EQ(m.DpiLevelColour(0), (RgbColour{}));
}

TEST(MouseDpiLevels, LevelCountMenuWorksOnEveryLayout) {
  for (const char* code : {"V210", "V321", "V430", "V540"}) {
    SCOPED_TRACE(code);
    MouseRig r(code);
    TMouseModel& m = r.model();
    ASSERT_TRUE(m.SelectDpiLevel(4));
    ASSERT_TRUE(m.SetDpiLevelCount(3));
    for (int k = 0; k < 6; ++k) EXPECT_EQ(m.DpiLevelEnabled(k), k < 3) << k;
    EXPECT_EQ(m.CurrentDpiLevel(), 2);
    EXPECT_EQ(m.DpiLevelCount(), 3);
    EXPECT_EQ(m.DpiLevelColour(1), (RgbColour{0, 0, 255}));
    EXPECT_EQ(m.DpiValue(5), code == std::string("V540")   ? 6000
                             : code == std::string("V210") ? 5000
                                                           : 10000);
  }
}

// ---- Status events ----

TEST(MouseStatus, EachModelIsReadAtItsOwnPositions) {
  struct Case {
    const char* code;
    std::size_t rateByte, levelByte;
  };
  for (const Case& c : {Case{"V430", 1, 2}, Case{"V100", 1, 2}, Case{"V210", 1, 2},
                        Case{"V322", 1, 2}, Case{"V650", 1, 2}, Case{"V323", 2, 3}}) {
    SCOPED_TRACE(c.code);
    MouseRig r(c.code);
    TMouseModel& m = r.model();
    const MouseSettingsLayout& s = r.tables().settings;
    ASSERT_TRUE(m.SetDpiLevelCount(2) || !s.dpiEnableByte);
    m.Apply(true);
    Bytes status(kAnswerLength, 0);
    status[0] = CodeOf(DeviceEvent::Status);
    status[c.rateByte] = 8;
    status[c.levelByte] = 2;
    r.dev->SendInput(r.info().reportId, status);
    r.rig.Settle(5);
    const ByteView block = r.block(m.ActiveProfile);
    EXPECT_EQ(block[s.reportRate], 8);
    EXPECT_EQ(block[s.dpiLevel], 2);
    EXPECT_TRUE(m.DpiLevelEnabled(2));  // the reported level is in use
    // A level the model does not have is ignored.
    status[c.levelByte] = static_cast<std::uint8_t>(s.dpiLevels);
    r.dev->SendInput(r.info().reportId, status);
    r.rig.Settle(5);
    EXPECT_EQ(block[s.dpiLevel], 2);
  }
}

TEST(MouseStatus, ChangeOnTheDeviceNeedsNoWriteBack) {
  for (const char* code : {"V430", "V540", "V210"}) {
    SCOPED_TRACE(code);
    MouseRig r(code);
    TMouseModel& m = r.model();
    const MouseSettingsLayout& s = r.tables().settings;
    r.dev->ChangeSettingsOnDevice(s.effect, Bytes{1});
    r.dev->ChangeSettingsOnDevice(s.brightness, Bytes{1});
    r.dev->ChangeSettingsOnDevice(s.dpiLevel, Bytes{3});
    r.rig.Settle(5);
    EXPECT_EQ(m.Effect(), 1);
    EXPECT_EQ(m.Field(MouseField::Brightness), 1);
    EXPECT_EQ(m.CurrentDpiLevel(), 3);
    r.dev->ClearCommandLog();
    m.Apply(true);
    EXPECT_EQ(r.commands(Command::WriteSettings), 0u);
  }
}

}  // namespace
}  // namespace velkor
