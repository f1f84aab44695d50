// Key names from the X keyboard layout: scan codes to X keys, key symbols
// to names, and the key tables following the layout on a private Xvfb.
#include "platform/desktop/x11_key_names.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "core/util/keys.h"
#include "platform/desktop/linux_scan_codes.h"
#include "platform/x11_test_client.h"
#include "platform/xvfb_server.h"

namespace velkor {
namespace {

TEST(ScanCodes, BothWaysBetweenSetOneAndLinuxKeys) {
  struct Case {
    std::uint8_t scan;
    bool extended;
    unsigned key;
  };
  const Case cases[] = {
      {0x01, false, 1},    // Esc
      {0x15, false, 21},   // Y
      {0x2C, false, 44},   // Z
      {0x58, false, 88},   // F12
      {0x45, false, 119},  // Pause
      {0x45, true, 69},    // Num Lock
      {0x73, false, 89},   // Ro
      {0x7D, false, 124},  // Yen
      {0x1C, true, 96},    // keypad Enter
      {0x38, true, 100},   // right Alt
      {0x53, true, 111},   // Delete
      {0x5D, true, 127},   // Menu
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EvdevKeyOfScanCode(c.scan, c.extended), c.key) << int(c.scan) << c.extended;
    EXPECT_EQ(ScanCodeOfEvdevKey(c.key), (ScanCode{c.scan, c.extended})) << c.key;
  }
  EXPECT_EQ(EvdevKeyOfScanCode(0x00, false), std::nullopt);
  EXPECT_EQ(EvdevKeyOfScanCode(0x59, false), std::nullopt);
  EXPECT_EQ(EvdevKeyOfScanCode(0x15, true), std::nullopt);
  EXPECT_EQ(ScanCodeOfEvdevKey(0), std::nullopt);
  EXPECT_EQ(ScanCodeOfEvdevKey(113), std::nullopt);  // mute: a consumer key
}

TEST(KeyNameOfKeysym, CharactersUpperCaseAccentsAndNothingElse) {
  struct Case {
    std::uint32_t keysym;
    WideText name;
  };
  const Case cases[] = {
      {XK_z, u"Z"},
      {XK_odiaeresis, u"\u00D6"},
      {XK_ssharp, u"\u00DF"},  // no single upper case letter
      {XK_1, u"1"},
      {XK_minus, u"-"},
      {XK_Cyrillic_ya, u"\u042F"},
      {XK_dead_circumflex, u"^"},
      {XK_dead_acute, u"\u00B4"},
      {XK_space, u""},
      {XK_Return, u""},
      {XK_Shift_L, u""},
      {XK_KP_Divide, u""},
      {XK_F5, u""},
      {0, u""},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyNameOfKeysym(c.keysym), c.name) << c.keysym;
}

class X11KeyNamesTest : public testing::Test {
 protected:
  void SetUp() override {
    if (server.display().empty()) GTEST_SKIP() << "Xvfb is not available";
    names = X11KeyNames::Open(server.display());
    ASSERT_NE(names, nullptr);
  }

  test::XvfbServer server;
  std::unique_ptr<X11KeyNames> names;
};

TEST_F(X11KeyNamesTest, KeyTablesFollowTheLayout) {
  constexpr KeyCode kY = 0x1C, kZ = 0x1D, kMinus = 0x2D, kEnter = 0x28;
  names->Install();
  EXPECT_EQ(KeyTextOfKeyCode(kY)->name, u"Y");
  EXPECT_EQ(KeyTextOfKeyCode(kMinus)->name, u"-");
  if (!test::SetLayout(server.display(), "de")) GTEST_SKIP() << "setxkbmap is not available";
  EXPECT_EQ(KeyTextOfKeyCode(kY)->name, u"Z");
  EXPECT_EQ(KeyTextOfKeyCode(kZ)->name, u"Y");
  EXPECT_EQ(KeyTextOfKeyCode(kMinus)->name, u"\u00DF");
  EXPECT_EQ(names->Name(0x29, false), u"^");  // dead key
  // Keys without a character keep the table's names.
  EXPECT_EQ(KeyTextOfKeyCode(kEnter)->name, u"Enter");
  names.reset();  // takes the names back
  EXPECT_EQ(KeyTextOfKeyCode(kY)->name, u"Y");
  EXPECT_EQ(KeyTextOfScanCode(0x15, false, true), u"");
}

}  // namespace
}  // namespace velkor
