// The mouse tables themselves: every layout fills its settings block, host
// area and profile image exactly, the status event fits its report, and the
// factory values are ones the model can hold and shows unchanged.
#include <gtest/gtest.h>

#include <set>

#include "core/device/profile_layout.h"
#include "core/mouse/mouse_layout.h"
#include "core/mouse/mouse_rules.h"
#include "core/records/function_record.h"

namespace velkor {
namespace {

std::vector<const ModelInfo*> Mice() {
  std::vector<const ModelInfo*> mice;
  for (const ModelInfo& m : AllModels()) {
    if (!m.isKeyboard()) mice.push_back(&m);
  }
  return mice;
}

// Entries in offset order must follow each other without gap or overlap
// from 0 to `size`.
void ExpectTiles(const std::vector<LayoutEntry>& map, std::size_t size) {
  std::size_t next = 0;
  for (const LayoutEntry& e : map) {
    EXPECT_EQ(e.offset, next) << e.name;
    EXPECT_GT(e.size, 0u) << e.name;
    next = e.offset + e.size;
  }
  EXPECT_EQ(next, size);
}

TEST(MouseTables, EveryMouseHasTablesThatFillItsBlocksAndImage) {
  const auto mice = Mice();
  ASSERT_EQ(mice.size(), 9u);
  for (const ModelInfo* m : mice) {
    SCOPED_TRACE(std::string(m->code));
    const MouseTables* t = m->mouseTables();
    ASSERT_NE(t, nullptr);
    ExpectTiles(SettingsMap(*m, *t), m->settingsBlock.length);
    ExpectTiles(HostMap(*t), t->host.size);

    // Name, linked program, 16 assignment records, launch paths and texts,
    // the eight pages, the settings block, the host area, the link-off
    // byte, 31 zero bytes and the profile checksum.
    const std::size_t image = 42 + 1042 + 16 * 300 + 2 * 16 * 1042 + 8 * 512 +
                              m->settingsBlock.length + t->host.size + 1 + 31 + 2;
    EXPECT_EQ(image, m->profileSize);
    EXPECT_EQ(LayoutOf(*m).hostAreaSize(), t->host.size);

    const MouseSettingsLayout& s = t->settings;
    EXPECT_GE(s.dpiRecordSize, s.dpiColourAt() + (s.dpiColour ? 3 : 0));
  }
}

TEST(MouseTables, StatusEventsFitTheReport) {
  for (const ModelInfo* m : Mice()) {
    SCOPED_TRACE(std::string(m->code));
    const MouseTables& t = *m->mouseTables();
    std::set<std::size_t> bytes;
    for (const StatusField& f : t.status) {
      EXPECT_GE(f.eventByte, 1u);  // byte 0 is the event code
      EXPECT_LT(f.eventByte, 63u);
      EXPECT_TRUE(bytes.insert(f.eventByte).second) << f.eventByte;
    }
    EXPECT_NE(OffsetOf(t.settings, MouseByte::ReportRate), kNoField);
    EXPECT_NE(OffsetOf(t.settings, MouseByte::DpiLevel), kNoField);
  }
}

TEST(MouseTables, LightingMatchesTheModelTable) {
  for (const ModelInfo* m : Mice()) {
    SCOPED_TRACE(std::string(m->code));
    const MouseTables& t = *m->mouseTables();
    EXPECT_EQ(!t.effects.empty(), m->lighting);
    EXPECT_EQ(t.settings.lightingOn != kNoField, m->lighting);
    std::set<int> codes;
    for (const LightingEffect& e : t.effects) {
      EXPECT_TRUE(codes.insert(e.code).second) << int(e.code);
      EXPECT_LT(e.code, 0x80);
      EXPECT_EQ(e.colour == EffectColour::UserSet, e.userSet >= 0);
      EXPECT_LT(e.userSet, kUserColourSets);
    }
    for (std::uint8_t code : t.lightSyncEffects) {
      EXPECT_TRUE(code == kNoEffect || codes.count(code)) << int(code);
    }
    EXPECT_TRUE(codes.count(t.defaults.effect) || !m->lighting);
  }
}

TEST(MouseTables, FactoryDpiLevelsAreHeldAndShownUnchanged) {
  for (const ModelInfo* m : Mice()) {
    SCOPED_TRACE(std::string(m->code));
    const MouseTables& t = *m->mouseTables();
    const MouseSettingsLayout& s = t.settings;
    EXPECT_EQ(t.defaults.dpi.size(), static_cast<std::size_t>(s.dpiLevels));
    EXPECT_LT(t.defaults.dpiLevel, s.dpiLevels);
    for (const DpiLevelDefault& level : t.defaults.dpi) {
      EXPECT_EQ(NormaliseDpi(level.dpi, t.dpiEntry), level.dpi) << level.dpi;
      Bytes record(s.dpiRecordSize, 0);
      ASSERT_TRUE(StoreDpi(s, record, level.dpi)) << level.dpi;
      EXPECT_EQ(StoredDpi(s, record), level.dpi);
    }
  }
}

TEST(MouseTables, WheelDeviceStartsWithItsOwnFunctions) {
  const MouseTables& t = *FindModel("V650")->mouseTables();
  // Wheel Mode, Copy, Windows key, Paste, Show Desktop, off, Delete, off,
  // Undo, off, Screenshot, off, Lock PC, off, Cut, off.
  const int texts[kMouseSlots] = {106, 36, 62,  40, 52, 77, 107, 77,
                                  45,  77, 108, 77, 78, 77, 37,  77};
  for (int slot = 0; slot < kMouseSlots; ++slot) {
    const FunctionRecord* r = TemplateOf(t.defaults.functions[static_cast<std::size_t>(slot)]);
    ASSERT_NE(r, nullptr) << slot;
    EXPECT_EQ(r->TextId, texts[slot]) << slot;
  }
}

}  // namespace
}  // namespace velkor
