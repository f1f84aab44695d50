/*
 * Checks the key tables and the translations between key codes, virtual keys, set-1 scan codes
 * with their plain, extended and media columns, action words, Linux evdev codes and X11 keycodes.
 * Codes below 0x100 are keyboard usages; consumer usages go through ConsumerKey, and the cases
 * write them as 0x8000 plus the usage, so Play/Pause is 0x80CD. Scan-code cells are found again
 * through a cache keyed by code, and layout names come from a provider that the KeyNames fixture
 * installs, answers from a map and records; when it has no name the table names are used.
 */
#include "core/util/keys.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/util/evdev_keys.h"

namespace velkor {
namespace {

// Consumer usages that have media keys; the tests check each in both directions, through the
// virtual keys and through the cache.
constexpr std::uint16_t kMediaUsages[] = {0xB5,  0xB6,  0xB7,  0xCD,  0xE2,  0xE9,
                                          0xEA,  0x183, 0x18A, 0x192, 0x194, 0x221,
                                          0x223, 0x224, 0x225, 0x226, 0x227, 0x22A};

// The three cells of each scan-code row, in the order the tests walk them.
constexpr ScanColumn kColumns[] = {ScanColumn::Plain, ScanColumn::Extended, ScanColumn::Media};

// Every code that sits in either key table.
std::vector<KeyCode> TableCodes() {
  // Collects every nonzero code of both tables for the round trips below; a code may appear more
  // than once.
  std::vector<KeyCode> codes;
  for (const KeyName& row : VirtualKeyNames)
    if (row.code != 0) codes.push_back(row.code);
  for (const ScanCodeRow& row : ScanCodeNames)
    for (const ScanColumn c : kColumns)
      if (row[c].code != 0) codes.push_back(row[c].code);
  return codes;
}

WideText Wide(const char* ascii) {
  WideText out;
  // Each char becomes one UTF-16 unit, which is right for ASCII only.
  for (const char* p = ascii; *p; ++p) out += static_cast<char16_t>(*p);
  return out;
}

// ---------------------------------------------------------------------------
// Virtual keys

TEST(VirtualKeyNames, RowsCarryNamesAndUsages) {
  // Rows with no key code carry 0, a virtual key with no name shows as 0x and two hex digits, and
  // consumer keys such as Volume- carry 0x8000-based codes.
  const struct {
    std::uint8_t vk;
    const char* name;
    KeyCode code;
  } cases[] = {
      {0x00, "0x00", 0},
      {0x01, "VK_LBUTTON", 0},
      {0x07, "0x07", 0},
      {0x0C, "VK_CLEAR", 0},
      {0x10, "VK_SHIFT", 0},
      {0x88, "0x88", 0},
      {0xC3, "0xC3", 0},
      {0xFE, "VK_OEM_CLEAR", 0},
      {0xFF, "0xFF", 0},
      {0x08, "Backspace", 0x2A},
      {0x0D, "Enter", 0x28},
      {0x1C, "Conver", 0x8A},
      {0x30, "0", 0x27},
      {0x31, "1", 0x1E},
      {0x41, "A", 0x04},
      {0x5A, "Z", 0x1D},
      {0x5D, "Menu", 0x65},
      {0x60, "NPAD 0", 0x62},
      {0x61, "NPAD 1", 0x59},
      {0x6F, "NPAD /", 0x54},
      {0x70, "F1", 0x3A},
      {0x7B, "F12", 0x45},
      {0x7C, "F13", 0x68},
      {0x87, "F24", 0x73},
      {0xA1, "R-SHIFT", 0xE5},
      {0xA5, "R-ALT", 0xE6},
      {0xA6, "WWW Back", 0x8224},
      {0xAB, "WWW Favorites", 0x822A},
      {0xAE, "Volume-", 0x80EA},
      {0xB3, "Play/Pause", 0x80CD},
      {0xB6, "MyComputer", 0x8194},
      {0xBA, ";:", 0x33},
      {0xC0, "`~", 0x35},
      {0xDC, "\\|", 0x31},
      {0xDE, "'\"", 0x34},
      {0xE2, "VK_OEM_102", 0x64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "vk 0x" << std::hex << int(c.vk));
    EXPECT_STREQ(VirtualKeyNames[c.vk].name, c.name);
    EXPECT_EQ(VirtualKeyNames[c.vk].code, c.code);
  }
}

TEST(VirtualKeyOfKeyCode, EveryTableKeyComesBackToItsVirtualKey) {
  for (unsigned vk = 0; vk < 256; ++vk) {
    const KeyCode code = VirtualKeyNames[vk].code;
    if (code == 0) continue;
    // Every row with a code must come back to its own index, so no code may sit in two rows.
    const auto key = VirtualKeyOfKeyCode(code);
    ASSERT_TRUE(key) << std::hex << code;
    EXPECT_EQ(key->vk, vk) << std::hex << code;
  }
}

TEST(VirtualKeyOfKeyCode, OnlyNavigationAndKeypadEnterAreExtended) {
  // Keypad Enter is 0x0D extended while main Enter is 0x0D plain, and keypad slash comes out as
  // plain 0x6F.
  const struct {
    KeyCode code;
    VirtualKey key;
  } cases[] = {
      {0x49, {0x2D, true}},  {0x4A, {0x24, true}},  {0x4B, {0x21, true}},  {0x4C, {0x2E, true}},
      {0x4D, {0x23, true}},  {0x4E, {0x22, true}},  {0x4F, {0x27, true}},  {0x50, {0x25, true}},
      {0x51, {0x28, true}},  {0x52, {0x26, true}},  {0x58, {0x0D, true}},  {0x28, {0x0D, false}},
      {0x54, {0x6F, false}}, {0xE4, {0xA3, false}}, {0xE6, {0xA5, false}}, {0xE7, {0x5C, false}},
      {0x5F, {0x67, false}}, {0x46, {0x2C, false}}, {0x90, {0x15, false}}, {0x80CD, {0xB3, false}},
  };
  for (const auto& c : cases) EXPECT_EQ(VirtualKeyOfKeyCode(c.code), c.key) << std::hex << c.code;
}

TEST(VirtualKeyOfKeyCode, EveryMediaUsageHasItsMediaKey) {
  for (const std::uint16_t usage : kMediaUsages) {
    const auto key = VirtualKeyOfKeyCode(ConsumerKey(usage));
    ASSERT_TRUE(key) << std::hex << usage;
    EXPECT_GE(key->vk, 0xA6) << std::hex << usage;  // browser .. launch keys
    EXPECT_LE(key->vk, 0xB7) << std::hex << usage;
    // Media keys never carry the extended flag.
    EXPECT_FALSE(key->extended);
  }
}

TEST(VirtualKeyOfKeyCode, UnknownCodesHaveNone) {
  for (const KeyCode code :
       {0x0000, 0x0001, 0x0067, 0x0094, 0x00FF, 0x0104, 0x8000, 0x80E0, 0x8228, 0x9004})
    EXPECT_FALSE(VirtualKeyOfKeyCode(code)) << std::hex << code;
}

// Without the extended flag the navigation keys and 0x0C name the keypad, so 0x21 is NPAD 9 with
// code 0x61 while 0x21 extended is PageUp with 0x4B. Extended 0x0C falls back to its table row,
// keys outside the block ignore the flag, and 0x97 has only its hex name.
TEST(KeyTextOfVirtualKey, NavigationWithoutExtendedIsTheKeypad) {
  const struct {
    std::uint8_t vk;
    bool extended;
    const char16_t* name;
    KeyCode code;
  } cases[] = {
      {0x21, false, u"NPAD 9", 0x61}, {0x22, false, u"NPAD 3", 0x5B},
      {0x23, false, u"NPAD 1", 0x59}, {0x24, false, u"NPAD 7", 0x5F},
      {0x25, false, u"NPAD 4", 0x5C}, {0x26, false, u"NPAD 8", 0x60},
      {0x27, false, u"NPAD 6", 0x5E}, {0x28, false, u"NPAD 2", 0x5A},
      {0x2D, false, u"NPAD 0", 0x62}, {0x2E, false, u"NPAD .", 0x63},
      {0x0C, false, u"NPAD 5", 0x5D}, {0x0C, true, u"VK_CLEAR", 0},
      {0x21, true, u"PageUp", 0x4B},  {0x2E, true, u"Delete", 0x4C},
      {0x28, true, u"Down", 0x51},    {0x0D, true, u"NPAD Enter", 0x58},
      {0x0D, false, u"Enter", 0x28},  {0x41, false, u"A", 0x04},
      {0x41, true, u"A", 0x04},       {0x6F, true, u"NPAD /", 0x54},
      {0x97, false, u"0x97", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << int(c.vk) << " ext " << c.extended);
    const KeyText text = KeyTextOfVirtualKey(c.vk, c.extended);
    EXPECT_EQ(text.name, c.name);
    EXPECT_EQ(text.code, c.code);
  }
}

// ---------------------------------------------------------------------------
// Scan codes and the name caches

TEST(KeyCodeOfScanCode, FlagsChooseTheColumn) {
  // kScanExtended picks the extended column and kScanMedia the media one, which wins when both are
  // set; an empty cell gives 0, and so does any scan code past the table, such as 0x80 or 0xFFFF.
  const struct {
    unsigned scan, flags;
    KeyCode code;
  } cases[] = {
      {0x1C, 0, 0x28},
      {0x1C, kScanExtended, 0x58},
      {0x1D, 0, 0xE0},
      {0x1D, kScanExtended, 0xE4},
      {0x37, 0, 0x55},
      {0x37, kScanExtended, 0x46},
      {0x45, 0, 0x48},              // Pause
      {0x45, kScanExtended, 0x53},  // Num Lock
      {0x48, 0, 0x60},
      {0x48, kScanExtended, 0x52},
      {0x22, 0, 0x0A},
      {0x22, kScanMedia, 0x80CD},
      {0x22, kScanMedia | kScanExtended, 0x80CD},
      {0x22, kScanExtended, 0},
      {0x56, 0, 0x64},
      {0x73, 0, 0x87},
      {0x7D, 0, 0x89},
      {0x54, 0, 0},
      {0x00, 0, 0},
      {0x80, 0, 0},
      {0xFFFF, kScanExtended, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KeyCodeOfScanCode(c.scan, c.flags), c.code) << std::hex << c.scan << "/" << c.flags;
}

TEST(KeyNameCache, EveryCellIsFoundAgainThroughItsCode) {
  for (unsigned scan = 0; scan < 128; ++scan) {
    for (const ScanColumn column : kColumns) {
      const KeyName& cell = ScanCodeNames[scan][column];
      if (cell.code == 0) {
        EXPECT_STREQ(cell.name, "");
        continue;
      }
      SCOPED_TRACE(testing::Message() << std::hex << scan << " column " << int(column));
      const auto cached = CachedKeyOfKeyCode(cell.code);
      ASSERT_TRUE(cached);
      EXPECT_STREQ(cached->name, cell.name);
      // ScanFlagsOfColumn turns the cached column back into flags, so cache, scan code and table
      // close the loop on the same code.
      EXPECT_EQ(KeyCodeOfScanCode(cached->key.scan, ScanFlagsOfColumn(cached->key.column)),
                cell.code);
      // Right Shift is the one key in two cells; the E0 cell is kept.
      const ScanKey expected = cell.code == 0xE5 ? ScanKey{0x36, ScanColumn::Extended}
                                                 : ScanKey{std::uint8_t(scan), column};
      EXPECT_EQ(cached->key, expected);
    }
  }
}

TEST(KeyNameCache, MediaUsagesSitInTheMediaColumnUnderTheirKeyName) {
  for (const std::uint16_t usage : kMediaUsages) {
    SCOPED_TRACE(testing::Message() << std::hex << usage);
    const auto cached = CachedKeyOfKeyCode(ConsumerKey(usage));
    ASSERT_TRUE(cached);
    // The media cell holds the same name as the virtual key row with the same code, so the two
    // tables agree.
    EXPECT_EQ(cached->key.column, ScanColumn::Media);
    EXPECT_STREQ(cached->name, VirtualKeyNames[VirtualKeyOfKeyCode(ConsumerKey(usage))->vk].name);
  }
}

TEST(KeyNameCache, VirtualKeysHaveScanCells) {
  // Only Hanja has no set-1 code below 0x80 (it sends 0xF1).
  for (unsigned vk = 0; vk < 256; ++vk) {
    const KeyCode code = VirtualKeyNames[vk].code;
    if (code == 0 || code == 0x91) continue;
    EXPECT_TRUE(CachedKeyOfKeyCode(code)) << VirtualKeyNames[vk].name;
  }
}

TEST(KeyNameCache, CodesOutsideTheCachesAreNotFound) {
  for (const KeyCode code : {0x0000, 0x00FF, 0x0100, 0x7FFF, 0x8000, 0x83FF, 0x8400, 0xFFFF})
    EXPECT_FALSE(CachedKeyOfKeyCode(code)) << std::hex << code;
}

// ---------------------------------------------------------------------------
// Layout key names

class KeyNames : public testing::Test {
 protected:
  // One record per provider call, to show which cells were asked and whether left and right keys
  // were told apart.
  struct Ask {
    std::uint8_t scan;
    bool extended, distinguish;
    friend bool operator==(const Ask&, const Ask&) = default;
  };

  void SetUp() override {
    // Answers from names by scan code and extended flag; a pair not in the map gets empty text, as
    // from a layout that has no name.
    SetKeyNameProvider([this](std::uint8_t scan, bool extended, bool distinguish) {
      asked.push_back({scan, extended, distinguish});
      const auto it = names.find({scan, extended});
      return it == names.end() ? WideText() : it->second;
    });
  }
  // The provider is global, so it is removed for the tests that follow.
  void TearDown() override { SetKeyNameProvider(nullptr); }

  std::map<std::pair<std::uint8_t, bool>, WideText> names;
  std::vector<Ask> asked;
};

TEST_F(KeyNames, WithoutProviderTheTableNamesAreUsed) {
  SetKeyNameProvider(nullptr);
  // Without a provider a scan code has no layout name, and KeyTextOfKeyCode falls back to the
  // table name with its cell.
  EXPECT_EQ(KeyTextOfScanCode(0x1E, false, true), u"");
  const auto text = KeyTextOfKeyCode(0x04);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->name, u"A");
  EXPECT_EQ(text->key, (ScanKey{0x1E, ScanColumn::Plain}));
}

TEST_F(KeyNames, RightShiftIsAskedAgainWithoutExtended) {
  names[{0x36, false}] = u"Right Shift";
  EXPECT_EQ(KeyTextOfScanCode(0x36, true, false), u"Right Shift");
  // The empty answer for extended 0x36 leads to a second ask without the flag; both asks keep
  // distinguish as it was given.
  EXPECT_EQ(asked, (std::vector<Ask>{{0x36, true, false}, {0x36, false, false}}));

  // Through the cache, which holds the E0 cell of right Shift.
  const auto text = KeyTextOfKeyCode(0xE5);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->name, u"Right Shift");
  EXPECT_EQ(text->key, (ScanKey{0x36, ScanColumn::Extended}));

  // Other keys get no second question.
  asked.clear();
  // The extended 0x1D cell gets one ask, and its empty answer stands.
  EXPECT_EQ(KeyTextOfScanCode(0x1D, true, true), u"");
  EXPECT_EQ(asked.size(), 1u);
}

TEST_F(KeyNames, RoKeyBackslashOrYenBecomesFullwidthReverseSolidus) {
  // On the plain 0x73 cell, a layout text holding a backslash or U+FFE5, alone or among other
  // characters, is shown as U+FF3C; other texts, the extended cell, 0x7D and 0x2B keep the
  // layout's text.
  const struct {
    std::uint8_t scan;
    bool extended;
    const char16_t* layout;
    const char16_t* shown;
  } cases[] = {
      {0x73, false, u"\\", u"\uFF3C"},
      {0x73, false, u"\uFFE5", u"\uFF3C"},
      {0x73, false, u"\u308D \\", u"\uFF3C"},
      {0x73, false, u"_", u"_"},
      {0x73, false, u"", u""},
      {0x73, true, u"\\", u"\\"},
      {0x7D, false, u"\\", u"\\"},
      {0x2B, false, u"\uFFE5", u"\uFFE5"},
  };
  for (const auto& c : cases) {
    names[{c.scan, c.extended}] = c.layout;
    EXPECT_EQ(KeyTextOfScanCode(c.scan, c.extended, true), c.shown)
        << std::hex << int(c.scan) << " ext " << c.extended;
  }
}

TEST_F(KeyNames, LongNamesAreCutTo128Characters) {
  names[{0x1E, false}] = WideText(300, u'x');
  // Cut to 128 UTF-16 units.
  EXPECT_EQ(KeyTextOfScanCode(0x1E, false, true), WideText(128, u'x'));
}

TEST_F(KeyNames, KeyboardCodesPreferTheLayoutName) {
  names[{0x10, false}] = u"A";  // AZERTY: the Q position
  names[{0x1C, true}] = u"Num Enter";
  // Layout names win: 0x14 sits in cell 0x10, so it shows the layout's A, while 0x04 sits in cell
  // 0x1E, which the layout leaves empty, and falls back to the table's A.
  const struct {
    KeyCode code;
    const char16_t* name;
    ScanKey key;
  } cases[] = {
      {0x14, u"A", {0x10, ScanColumn::Plain}},
      {0x58, u"Num Enter", {0x1C, ScanColumn::Extended}},
      {0x04, u"A", {0x1E, ScanColumn::Plain}},  // layout has none: table name
      {0x4B, u"PageUp", {0x49, ScanColumn::Extended}},
  };
  for (const auto& c : cases) {
    const auto text = KeyTextOfKeyCode(c.code);
    ASSERT_TRUE(text) << std::hex << c.code;
    EXPECT_EQ(text->name, c.name) << std::hex << c.code;
    EXPECT_EQ(text->key, c.key) << std::hex << c.code;
  }
  // Left and right keys are told apart.
  for (const Ask& a : asked) EXPECT_TRUE(a.distinguish);
}

TEST_F(KeyNames, ConsumerCodesUseTheTableName) {
  // A layout name for extended 0x22 is set only to show it is never asked: consumer codes take the
  // cached table name.
  names[{0x22, true}] = u"Layout";
  for (const std::uint16_t usage : kMediaUsages) {
    const auto text = KeyTextOfKeyCode(ConsumerKey(usage));
    ASSERT_TRUE(text) << std::hex << usage;
    EXPECT_EQ(text->name, Wide(CachedKeyOfKeyCode(ConsumerKey(usage))->name));
    EXPECT_EQ(text->key->column, ScanColumn::Media);
  }
  EXPECT_EQ(KeyTextOfKeyCode(0x80CD)->name, u"Play/Pause");
  EXPECT_TRUE(asked.empty());
}

TEST_F(KeyNames, CodesWithoutCellAreNamedThroughTheirVirtualKey) {
  // Hanja has no cell, so its name comes from the virtual key table and no scan key comes with it;
  // codes found in neither table give nothing.
  const auto hanja = KeyTextOfKeyCode(0x91);
  ASSERT_TRUE(hanja);
  EXPECT_EQ(hanja->name, u"HANJA/KANJI");
  EXPECT_FALSE(hanja->key);
  const auto hangul = KeyTextOfKeyCode(0x90);
  ASSERT_TRUE(hangul);
  EXPECT_EQ(hangul->name, u"KANA/HANGUL");

  for (const KeyCode code : {0x0000, 0x0067, 0x0100, 0x8000, 0x8999, 0xFFFF})
    EXPECT_FALSE(KeyTextOfKeyCode(code)) << std::hex << code;
}

// ---------------------------------------------------------------------------
// Action words

TEST(KeyCodeOfActionWord, KeyboardAndConsumerWordsOnly) {
  // The cases show the top four bits choosing the kind: 0 and 4 carry a keyboard code in the low
  // byte, 1 and 5 a consumer usage in the low twelve bits, which becomes 0x8000 plus the usage;
  // other kinds, and usage 0, give 0.
  EXPECT_EQ(KeyCodeOfActionWord(0x0106), 0x06);  // Ctrl+C press
  EXPECT_EQ(KeyCodeOfActionWord(0x4106), 0x06);
  EXPECT_EQ(KeyCodeOfActionWord(0x10CD), 0x80CD);
  EXPECT_EQ(KeyCodeOfActionWord(0x522A), 0x822A);
  EXPECT_EQ(KeyCodeOfActionWord(0x1000), 0);
  EXPECT_EQ(KeyCodeOfActionWord(0xC00A), 0);  // delay
  EXPECT_EQ(KeyCodeOfActionWord(0x2001), 0);  // mouse
  EXPECT_EQ(KeyCodeOfActionWord(0x3004), 0);  // device function

  // ActionWordOfKeyCode builds the kind 0 or 1 word, and gives 0 for a code that does not fit, as
  // 0x0100 and usage 0x1000 show.
  EXPECT_EQ(ActionWordOfKeyCode(0x06), 0x0006);
  EXPECT_EQ(ActionWordOfKeyCode(0x80CD), 0x10CD);
  EXPECT_EQ(ActionWordOfKeyCode(0x0100), 0);
  EXPECT_EQ(ActionWordOfKeyCode(ConsumerKey(0x1000)), 0);
  // Every table code survives the trip through an action word and back.
  for (const KeyCode code : TableCodes())
    EXPECT_EQ(KeyCodeOfActionWord(ActionWordOfKeyCode(code)), code) << std::hex << code;
}

// ---------------------------------------------------------------------------
// Linux key codes

TEST(EvdevKeys, EveryRowTranslatesBothWaysAndX11IsEvdevPlus8) {
  ASSERT_FALSE(EvdevKeys().empty());
  for (const EvdevKey& key : EvdevKeys()) {
    SCOPED_TRACE(testing::Message() << "evdev " << key.evdev);
    EXPECT_EQ(KeyCodeOfEvdev(key.evdev), key.code);
    EXPECT_EQ(EvdevOfKeyCode(key.code), key.evdev);
    EXPECT_EQ(KeyCodeOfX11Keycode(key.evdev + 8u), key.code);
    EXPECT_EQ(X11KeycodeOfKeyCode(key.code), key.evdev + 8u);
  }
}

TEST(EvdevKeys, EveryKeyOfTheKeyTablesHasAnEvdevCode) {
  for (const KeyCode code : TableCodes()) {
    const auto evdev = EvdevOfKeyCode(code);
    ASSERT_TRUE(evdev) << std::hex << code;
    EXPECT_EQ(KeyCodeOfEvdev(*evdev), code) << std::hex << code;
  }
}

// Checked against the kernel's own constants, so a shifted row in the table shows here.
TEST(EvdevKeys, AgreeWithTheKernelCodes) {
  const struct {
    unsigned evdev;
    KeyCode code;
  } cases[] = {
      {KEY_ESC, 0x29},
      {KEY_A, 0x04},
      {KEY_Z, 0x1D},
      {KEY_1, 0x1E},
      {KEY_0, 0x27},
      {KEY_GRAVE, 0x35},
      {KEY_BACKSLASH, 0x31},
      {KEY_102ND, 0x64},
      {KEY_SYSRQ, 0x46},
      {KEY_PAUSE, 0x48},
      {KEY_NUMLOCK, 0x53},
      {KEY_KPENTER, 0x58},
      {KEY_KP0, 0x62},
      {KEY_KPDOT, 0x63},
      {KEY_COMPOSE, 0x65},
      {KEY_F12, 0x45},
      {KEY_F13, 0x68},
      {KEY_F24, 0x73},
      {KEY_RO, 0x87},
      {KEY_KATAKANAHIRAGANA, 0x88},
      {KEY_YEN, 0x89},
      {KEY_HENKAN, 0x8A},
      {KEY_MUHENKAN, 0x8B},
      {KEY_HANGEUL, 0x90},
      {KEY_HANJA, 0x91},
      {KEY_LEFTMETA, 0xE3},
      {KEY_RIGHTALT, 0xE6},
      {KEY_RIGHTMETA, 0xE7},
      {KEY_NEXTSONG, 0x80B5},
      {KEY_PREVIOUSSONG, 0x80B6},
      {KEY_STOPCD, 0x80B7},
      {KEY_PLAYPAUSE, 0x80CD},
      {KEY_MUTE, 0x80E2},
      {KEY_VOLUMEUP, 0x80E9},
      {KEY_VOLUMEDOWN, 0x80EA},
      {KEY_MEDIA, 0x8183},
      {KEY_MAIL, 0x818A},
      {KEY_CALC, 0x8192},
      {KEY_COMPUTER, 0x8194},
      {KEY_SEARCH, 0x8221},
      {KEY_HOMEPAGE, 0x8223},
      {KEY_BACK, 0x8224},
      {KEY_FORWARD, 0x8225},
      {KEY_STOP, 0x8226},
      {KEY_REFRESH, 0x8227},
      {KEY_BOOKMARKS, 0x822A},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyCodeOfEvdev(c.evdev), c.code) << c.evdev;
    EXPECT_EQ(EvdevOfKeyCode(c.code), c.evdev) << std::hex << c.code;
  }
}

TEST(EvdevKeys, AliasesAreOneWay) {
  // Aliases translate in only: KEY_CONFIG and KEY_FILE come in as the codes whose way out is
  // KEY_MEDIA and KEY_COMPUTER, and 0x32 goes out as KEY_BACKSLASH, which comes back as 0x31.
  EXPECT_EQ(KeyCodeOfEvdev(KEY_CONFIG), 0x8183);
  EXPECT_EQ(KeyCodeOfEvdev(KEY_FILE), 0x8194);
  EXPECT_EQ(EvdevOfKeyCode(0x8183), KEY_MEDIA);
  EXPECT_EQ(EvdevOfKeyCode(0x8194), KEY_COMPUTER);
  EXPECT_EQ(EvdevOfKeyCode(0x32), KEY_BACKSLASH);
  EXPECT_EQ(KeyCodeOfEvdev(KEY_BACKSLASH), 0x31);
}

TEST(EvdevKeys, UnknownCodesHaveNone) {
  for (const unsigned evdev :
       {0u, unsigned(KEY_POWER), unsigned(KEY_KPEQUAL), 84u, 0x2FFu, 0xFFFFu})
    EXPECT_FALSE(KeyCodeOfEvdev(evdev)) << evdev;
  for (const KeyCode code : {0x0000, 0x0001, 0x0067, 0x00FF, 0x0100, 0x8000, 0x80E0, 0x8999})
    EXPECT_FALSE(EvdevOfKeyCode(code)) << std::hex << code;
  for (const unsigned keycode : {0u, 1u, 7u, 8u, 0x10000u})
    EXPECT_FALSE(KeyCodeOfX11Keycode(keycode)) << keycode;
  // X11 keycodes below 9 are unknown; 9 is Esc, evdev 1 plus 8.
  EXPECT_EQ(KeyCodeOfX11Keycode(9), 0x29);  // Esc
  EXPECT_FALSE(X11KeycodeOfKeyCode(0x8999));
}

}  // namespace
}  // namespace velkor
