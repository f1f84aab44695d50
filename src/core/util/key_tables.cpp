// The virtual-key and scan-code tables: every key the editors can name, with
// its HID usage. Consumer keys carry 0x8000 | usage.
#include "core/util/keys.h"

namespace velkor {

// Rows with a display name are the keys a profile can hold; the others keep
// the Windows constant name (or the number) so that stored virtual-key codes
// still show as something. The Windows 10 UI-navigation (0x88..0x8F) and
// gamepad (0xC3..0xDA) codes are reserved in the published list and shown
// as numbers. VK_OEM_102 keeps its constant name but has the non-US
// backslash usage, as the keyboards send it.
// clang-format off
const std::array<KeyName, 256> VirtualKeyNames = {{
    {"0x00", 0},                     // 0x00
    {"VK_LBUTTON", 0},               // 0x01
    {"VK_RBUTTON", 0},               // 0x02
    {"VK_CANCEL", 0},                // 0x03
    {"VK_MBUTTON", 0},               // 0x04
    {"VK_XBUTTON1", 0},              // 0x05
    {"VK_XBUTTON2", 0},              // 0x06
    {"0x07", 0},                     // 0x07
    {"Backspace", 0x2A},             // 0x08 VK_BACK
    {"TAB", 0x2B},                   // 0x09 VK_TAB
    {"0x0A", 0},                     // 0x0A
    {"0x0B", 0},                     // 0x0B
    {"VK_CLEAR", 0},                 // 0x0C
    {"Enter", 0x28},                 // 0x0D VK_RETURN
    {"0x0E", 0},                     // 0x0E
    {"0x0F", 0},                     // 0x0F
    {"VK_SHIFT", 0},                 // 0x10
    {"VK_CONTROL", 0},               // 0x11
    {"VK_MENU", 0},                  // 0x12
    {"Pause", 0x48},                 // 0x13 VK_PAUSE
    {"CapsLock", 0x39},              // 0x14 VK_CAPITAL
    {"KANA/HANGUL", 0x88},           // 0x15 VK_KANA
    {"VK_IME_ON", 0},                // 0x16
    {"VK_JUNJA", 0},                 // 0x17
    {"VK_FINAL", 0},                 // 0x18
    {"HANJA/KANJI", 0x91},           // 0x19 VK_HANJA
    {"VK_IME_OFF", 0},               // 0x1A
    {"Esc", 0x29},                   // 0x1B VK_ESCAPE
    {"Conver", 0x8A},                // 0x1C VK_CONVERT
    {"NonConvert", 0x8B},            // 0x1D VK_NONCONVERT
    {"VK_ACCEPT", 0},                // 0x1E
    {"VK_MODECHANGE", 0},            // 0x1F
    {"Spacebar", 0x2C},              // 0x20 VK_SPACE
    {"PageUp", 0x4B},                // 0x21 VK_PRIOR
    {"PageDown", 0x4E},              // 0x22 VK_NEXT
    {"End", 0x4D},                   // 0x23 VK_END
    {"Home", 0x4A},                  // 0x24 VK_HOME
    {"Left", 0x50},                  // 0x25 VK_LEFT
    {"Up", 0x52},                    // 0x26 VK_UP
    {"Right", 0x4F},                 // 0x27 VK_RIGHT
    {"Down", 0x51},                  // 0x28 VK_DOWN
    {"VK_SELECT", 0},                // 0x29
    {"VK_PRINT", 0},                 // 0x2A
    {"VK_EXECUTE", 0},               // 0x2B
    {"PrintScreen", 0x46},           // 0x2C VK_SNAPSHOT
    {"Insert", 0x49},                // 0x2D VK_INSERT
    {"Delete", 0x4C},                // 0x2E VK_DELETE
    {"VK_HELP", 0},                  // 0x2F
    {"0", 0x27},                     // 0x30
    {"1", 0x1E},                     // 0x31
    {"2", 0x1F},                     // 0x32
    {"3", 0x20},                     // 0x33
    {"4", 0x21},                     // 0x34
    {"5", 0x22},                     // 0x35
    {"6", 0x23},                     // 0x36
    {"7", 0x24},                     // 0x37
    {"8", 0x25},                     // 0x38
    {"9", 0x26},                     // 0x39
    {"0x3A", 0},                     // 0x3A
    {"0x3B", 0},                     // 0x3B
    {"0x3C", 0},                     // 0x3C
    {"0x3D", 0},                     // 0x3D
    {"0x3E", 0},                     // 0x3E
    {"0x3F", 0},                     // 0x3F
    {"0x40", 0},                     // 0x40
    {"A", 0x04},                     // 0x41
    {"B", 0x05},                     // 0x42
    {"C", 0x06},                     // 0x43
    {"D", 0x07},                     // 0x44
    {"E", 0x08},                     // 0x45
    {"F", 0x09},                     // 0x46
    {"G", 0x0A},                     // 0x47
    {"H", 0x0B},                     // 0x48
    {"I", 0x0C},                     // 0x49
    {"J", 0x0D},                     // 0x4A
    {"K", 0x0E},                     // 0x4B
    {"L", 0x0F},                     // 0x4C
    {"M", 0x10},                     // 0x4D
    {"N", 0x11},                     // 0x4E
    {"O", 0x12},                     // 0x4F
    {"P", 0x13},                     // 0x50
    {"Q", 0x14},                     // 0x51
    {"R", 0x15},                     // 0x52
    {"S", 0x16},                     // 0x53
    {"T", 0x17},                     // 0x54
    {"U", 0x18},                     // 0x55
    {"V", 0x19},                     // 0x56
    {"W", 0x1A},                     // 0x57
    {"X", 0x1B},                     // 0x58
    {"Y", 0x1C},                     // 0x59
    {"Z", 0x1D},                     // 0x5A
    {"L-WIN", 0xE3},                 // 0x5B VK_LWIN
    {"R-WIN", 0xE7},                 // 0x5C VK_RWIN
    {"Menu", 0x65},                  // 0x5D VK_APPS
    {"0x5E", 0},                     // 0x5E
    {"VK_SLEEP", 0},                 // 0x5F
    {"NPAD 0", 0x62},                // 0x60 VK_NUMPAD0
    {"NPAD 1", 0x59},                // 0x61 VK_NUMPAD1
    {"NPAD 2", 0x5A},                // 0x62 VK_NUMPAD2
    {"NPAD 3", 0x5B},                // 0x63 VK_NUMPAD3
    {"NPAD 4", 0x5C},                // 0x64 VK_NUMPAD4
    {"NPAD 5", 0x5D},                // 0x65 VK_NUMPAD5
    {"NPAD 6", 0x5E},                // 0x66 VK_NUMPAD6
    {"NPAD 7", 0x5F},                // 0x67 VK_NUMPAD7
    {"NPAD 8", 0x60},                // 0x68 VK_NUMPAD8
    {"NPAD 9", 0x61},                // 0x69 VK_NUMPAD9
    {"NPAD *", 0x55},                // 0x6A VK_MULTIPLY
    {"NPAD +", 0x57},                // 0x6B VK_ADD
    {"VK_SEPARATOR", 0},             // 0x6C
    {"NPAD -", 0x56},                // 0x6D VK_SUBTRACT
    {"NPAD .", 0x63},                // 0x6E VK_DECIMAL
    {"NPAD /", 0x54},                // 0x6F VK_DIVIDE
    {"F1", 0x3A},                    // 0x70 VK_F1
    {"F2", 0x3B},                    // 0x71 VK_F2
    {"F3", 0x3C},                    // 0x72 VK_F3
    {"F4", 0x3D},                    // 0x73 VK_F4
    {"F5", 0x3E},                    // 0x74 VK_F5
    {"F6", 0x3F},                    // 0x75 VK_F6
    {"F7", 0x40},                    // 0x76 VK_F7
    {"F8", 0x41},                    // 0x77 VK_F8
    {"F9", 0x42},                    // 0x78 VK_F9
    {"F10", 0x43},                   // 0x79 VK_F10
    {"F11", 0x44},                   // 0x7A VK_F11
    {"F12", 0x45},                   // 0x7B VK_F12
    {"F13", 0x68},                   // 0x7C VK_F13
    {"F14", 0x69},                   // 0x7D VK_F14
    {"F15", 0x6A},                   // 0x7E VK_F15
    {"F16", 0x6B},                   // 0x7F VK_F16
    {"F17", 0x6C},                   // 0x80 VK_F17
    {"F18", 0x6D},                   // 0x81 VK_F18
    {"F19", 0x6E},                   // 0x82 VK_F19
    {"F20", 0x6F},                   // 0x83 VK_F20
    {"F21", 0x70},                   // 0x84 VK_F21
    {"F22", 0x71},                   // 0x85 VK_F22
    {"F23", 0x72},                   // 0x86 VK_F23
    {"F24", 0x73},                   // 0x87 VK_F24
    {"0x88", 0},                     // 0x88
    {"0x89", 0},                     // 0x89
    {"0x8A", 0},                     // 0x8A
    {"0x8B", 0},                     // 0x8B
    {"0x8C", 0},                     // 0x8C
    {"0x8D", 0},                     // 0x8D
    {"0x8E", 0},                     // 0x8E
    {"0x8F", 0},                     // 0x8F
    {"NumLock", 0x53},               // 0x90 VK_NUMLOCK
    {"ScrollLock", 0x47},            // 0x91 VK_SCROLL
    {"VK_OEM_NEC_EQUAL", 0},         // 0x92
    {"VK_OEM_FJ_MASSHOU", 0},        // 0x93
    {"VK_OEM_FJ_TOUROKU", 0},        // 0x94
    {"VK_OEM_FJ_LOYA", 0},           // 0x95
    {"VK_OEM_FJ_ROYA", 0},           // 0x96
    {"0x97", 0},                     // 0x97
    {"0x98", 0},                     // 0x98
    {"0x99", 0},                     // 0x99
    {"0x9A", 0},                     // 0x9A
    {"0x9B", 0},                     // 0x9B
    {"0x9C", 0},                     // 0x9C
    {"0x9D", 0},                     // 0x9D
    {"0x9E", 0},                     // 0x9E
    {"0x9F", 0},                     // 0x9F
    {"L-SHIFT", 0xE1},               // 0xA0 VK_LSHIFT
    {"R-SHIFT", 0xE5},               // 0xA1 VK_RSHIFT
    {"L-CTRL", 0xE0},                // 0xA2 VK_LCONTROL
    {"R-CTRL", 0xE4},                // 0xA3 VK_RCONTROL
    {"L-ALT", 0xE2},                 // 0xA4 VK_LMENU
    {"R-ALT", 0xE6},                 // 0xA5 VK_RMENU
    {"WWW Back", 0x8224},            // 0xA6 VK_BROWSER_BACK
    {"WWW Forward", 0x8225},         // 0xA7 VK_BROWSER_FORWARD
    {"WWW Refresh", 0x8227},         // 0xA8 VK_BROWSER_REFRESH
    {"WWW Stop", 0x8226},            // 0xA9 VK_BROWSER_STOP
    {"WWW Search", 0x8221},          // 0xAA VK_BROWSER_SEARCH
    {"WWW Favorites", 0x822A},       // 0xAB VK_BROWSER_FAVORITES
    {"WWW Home", 0x8223},            // 0xAC VK_BROWSER_HOME
    {"Mute", 0x80E2},                // 0xAD VK_VOLUME_MUTE
    {"Volume-", 0x80EA},             // 0xAE VK_VOLUME_DOWN
    {"Volume+", 0x80E9},             // 0xAF VK_VOLUME_UP
    {"Next Track", 0x80B5},          // 0xB0 VK_MEDIA_NEXT_TRACK
    {"Prev Track", 0x80B6},          // 0xB1 VK_MEDIA_PREV_TRACK
    {"Stop", 0x80B7},                // 0xB2 VK_MEDIA_STOP
    {"Play/Pause", 0x80CD},          // 0xB3 VK_MEDIA_PLAY_PAUSE
    {"E-Mail", 0x818A},              // 0xB4 VK_LAUNCH_MAIL
    {"MediaSelect", 0x8183},         // 0xB5 VK_LAUNCH_MEDIA_SELECT
    {"MyComputer", 0x8194},          // 0xB6 VK_LAUNCH_APP1
    {"Calculator", 0x8192},          // 0xB7 VK_LAUNCH_APP2
    {"0xB8", 0},                     // 0xB8
    {"0xB9", 0},                     // 0xB9
    {";:", 0x33},                    // 0xBA VK_OEM_1
    {"=+", 0x2E},                    // 0xBB VK_OEM_PLUS
    {",<", 0x36},                    // 0xBC VK_OEM_COMMA
    {"-_", 0x2D},                    // 0xBD VK_OEM_MINUS
    {".>", 0x37},                    // 0xBE VK_OEM_PERIOD
    {"/?", 0x38},                    // 0xBF VK_OEM_2
    {"`~", 0x35},                    // 0xC0 VK_OEM_3
    {"0xC1", 0},                     // 0xC1
    {"0xC2", 0},                     // 0xC2
    {"0xC3", 0},                     // 0xC3
    {"0xC4", 0},                     // 0xC4
    {"0xC5", 0},                     // 0xC5
    {"0xC6", 0},                     // 0xC6
    {"0xC7", 0},                     // 0xC7
    {"0xC8", 0},                     // 0xC8
    {"0xC9", 0},                     // 0xC9
    {"0xCA", 0},                     // 0xCA
    {"0xCB", 0},                     // 0xCB
    {"0xCC", 0},                     // 0xCC
    {"0xCD", 0},                     // 0xCD
    {"0xCE", 0},                     // 0xCE
    {"0xCF", 0},                     // 0xCF
    {"0xD0", 0},                     // 0xD0
    {"0xD1", 0},                     // 0xD1
    {"0xD2", 0},                     // 0xD2
    {"0xD3", 0},                     // 0xD3
    {"0xD4", 0},                     // 0xD4
    {"0xD5", 0},                     // 0xD5
    {"0xD6", 0},                     // 0xD6
    {"0xD7", 0},                     // 0xD7
    {"0xD8", 0},                     // 0xD8
    {"0xD9", 0},                     // 0xD9
    {"0xDA", 0},                     // 0xDA
    {"[{", 0x2F},                    // 0xDB VK_OEM_4
    {"\\|", 0x31},                   // 0xDC VK_OEM_5
    {"]}", 0x30},                    // 0xDD VK_OEM_6
    {"'\"", 0x34},                   // 0xDE VK_OEM_7
    {"VK_OEM_8", 0},                 // 0xDF
    {"0xE0", 0},                     // 0xE0
    {"VK_OEM_AX", 0},                // 0xE1
    {"VK_OEM_102", 0x64},            // 0xE2
    {"VK_ICO_HELP", 0},              // 0xE3
    {"VK_ICO_00", 0},                // 0xE4
    {"VK_PROCESSKEY", 0},            // 0xE5
    {"VK_ICO_CLEAR", 0},             // 0xE6
    {"VK_PACKET", 0},                // 0xE7
    {"0xE8", 0},                     // 0xE8
    {"VK_OEM_RESET", 0},             // 0xE9
    {"VK_OEM_JUMP", 0},              // 0xEA
    {"VK_OEM_PA1", 0},               // 0xEB
    {"VK_OEM_PA2", 0},               // 0xEC
    {"VK_OEM_PA3", 0},               // 0xED
    {"VK_OEM_WSCTRL", 0},            // 0xEE
    {"VK_OEM_CUSEL", 0},             // 0xEF
    {"VK_OEM_ATTN", 0},              // 0xF0
    {"VK_OEM_FINISH", 0},            // 0xF1
    {"VK_OEM_COPY", 0},              // 0xF2
    {"VK_OEM_AUTO", 0},              // 0xF3
    {"VK_OEM_ENLW", 0},              // 0xF4
    {"VK_OEM_BACKTAB", 0},           // 0xF5
    {"VK_ATTN", 0},                  // 0xF6
    {"VK_CRSEL", 0},                 // 0xF7
    {"VK_EXSEL", 0},                 // 0xF8
    {"VK_EREOF", 0},                 // 0xF9
    {"VK_PLAY", 0},                  // 0xFA
    {"VK_ZOOM", 0},                  // 0xFB
    {"VK_NONAME", 0},                // 0xFC
    {"VK_PA1", 0},                   // 0xFD
    {"VK_OEM_CLEAR", 0},             // 0xFE
    {"0xFF", 0},                     // 0xFF
}};
// clang-format on

namespace {
constexpr KeyName kNone{"", 0};
}  // namespace

// Columns: plain code, E0-prefixed code, E0 media key. The plain column
// follows the PC set-1 make codes, except that 0x45 is Pause and the E0 0x45
// cell Num Lock: that is how the keyboard driver reports the two keys (Pause
// arrives as E1 1D 45). Right Shift sits in both the plain and the E0 column
// because some keyboards report it with the prefix. 0x54 (Alt+SysRq) is left
// out so that Print Screen has a single cell. The JIS Ro key (0x73) is
// named by the two characters it carries.
// clang-format off
const std::array<ScanCodeRow, 128> ScanCodeNames = {{
    {{kNone, kNone, kNone}},  // 0x00
    {{{"Esc", 0x29}, kNone, kNone}},  // 0x01
    {{{"1", 0x1E}, kNone, kNone}},  // 0x02
    {{{"2", 0x1F}, kNone, kNone}},  // 0x03
    {{{"3", 0x20}, kNone, kNone}},  // 0x04
    {{{"4", 0x21}, kNone, kNone}},  // 0x05
    {{{"5", 0x22}, kNone, kNone}},  // 0x06
    {{{"6", 0x23}, kNone, kNone}},  // 0x07
    {{{"7", 0x24}, kNone, kNone}},  // 0x08
    {{{"8", 0x25}, kNone, kNone}},  // 0x09
    {{{"9", 0x26}, kNone, kNone}},  // 0x0A
    {{{"0", 0x27}, kNone, kNone}},  // 0x0B
    {{{"-_", 0x2D}, kNone, kNone}},  // 0x0C
    {{{"=+", 0x2E}, kNone, kNone}},  // 0x0D
    {{{"Backspace", 0x2A}, kNone, kNone}},  // 0x0E
    {{{"TAB", 0x2B}, kNone, kNone}},  // 0x0F
    {{{"Q", 0x14}, kNone, {"Prev Track", 0x80B6}}},  // 0x10
    {{{"W", 0x1A}, kNone, kNone}},  // 0x11
    {{{"E", 0x08}, kNone, kNone}},  // 0x12
    {{{"R", 0x15}, kNone, kNone}},  // 0x13
    {{{"T", 0x17}, kNone, kNone}},  // 0x14
    {{{"Y", 0x1C}, kNone, kNone}},  // 0x15
    {{{"U", 0x18}, kNone, kNone}},  // 0x16
    {{{"I", 0x0C}, kNone, kNone}},  // 0x17
    {{{"O", 0x12}, kNone, kNone}},  // 0x18
    {{{"P", 0x13}, kNone, {"Next Track", 0x80B5}}},  // 0x19
    {{{"[{", 0x2F}, kNone, kNone}},  // 0x1A
    {{{"]}", 0x30}, kNone, kNone}},  // 0x1B
    {{{"Enter", 0x28}, {"NPAD Enter", 0x58}, kNone}},  // 0x1C
    {{{"L-CTRL", 0xE0}, {"R-CTRL", 0xE4}, kNone}},  // 0x1D
    {{{"A", 0x04}, kNone, kNone}},  // 0x1E
    {{{"S", 0x16}, kNone, kNone}},  // 0x1F
    {{{"D", 0x07}, kNone, {"Mute", 0x80E2}}},  // 0x20
    {{{"F", 0x09}, kNone, {"Calculator", 0x8192}}},  // 0x21
    {{{"G", 0x0A}, kNone, {"Play/Pause", 0x80CD}}},  // 0x22
    {{{"H", 0x0B}, kNone, kNone}},  // 0x23
    {{{"J", 0x0D}, kNone, {"Stop", 0x80B7}}},  // 0x24
    {{{"K", 0x0E}, kNone, kNone}},  // 0x25
    {{{"L", 0x0F}, kNone, kNone}},  // 0x26
    {{{";:", 0x33}, kNone, kNone}},  // 0x27
    {{{"'\"", 0x34}, kNone, kNone}},  // 0x28
    {{{"`~", 0x35}, kNone, kNone}},  // 0x29
    {{{"L-SHIFT", 0xE1}, kNone, kNone}},  // 0x2A
    {{{"\\|", 0x31}, kNone, kNone}},  // 0x2B
    {{{"Z", 0x1D}, kNone, kNone}},  // 0x2C
    {{{"X", 0x1B}, kNone, kNone}},  // 0x2D
    {{{"C", 0x06}, kNone, {"Volume-", 0x80EA}}},  // 0x2E
    {{{"V", 0x19}, kNone, kNone}},  // 0x2F
    {{{"B", 0x05}, kNone, {"Volume+", 0x80E9}}},  // 0x30
    {{{"N", 0x11}, kNone, kNone}},  // 0x31
    {{{"M", 0x10}, kNone, {"WWW Home", 0x8223}}},  // 0x32
    {{{",<", 0x36}, kNone, kNone}},  // 0x33
    {{{".>", 0x37}, kNone, kNone}},  // 0x34
    {{{"/?", 0x38}, {"NPAD /", 0x54}, kNone}},  // 0x35
    {{{"R-SHIFT", 0xE5}, {"R-SHIFT", 0xE5}, kNone}},  // 0x36
    {{{"NPAD *", 0x55}, {"PrintScreen", 0x46}, kNone}},  // 0x37
    {{{"L-ALT", 0xE2}, {"R-ALT", 0xE6}, kNone}},  // 0x38
    {{{"Spacebar", 0x2C}, kNone, kNone}},  // 0x39
    {{{"CapsLock", 0x39}, kNone, kNone}},  // 0x3A
    {{{"F1", 0x3A}, kNone, kNone}},  // 0x3B
    {{{"F2", 0x3B}, kNone, kNone}},  // 0x3C
    {{{"F3", 0x3C}, kNone, kNone}},  // 0x3D
    {{{"F4", 0x3D}, kNone, kNone}},  // 0x3E
    {{{"F5", 0x3E}, kNone, kNone}},  // 0x3F
    {{{"F6", 0x3F}, kNone, kNone}},  // 0x40
    {{{"F7", 0x40}, kNone, kNone}},  // 0x41
    {{{"F8", 0x41}, kNone, kNone}},  // 0x42
    {{{"F9", 0x42}, kNone, kNone}},  // 0x43
    {{{"F10", 0x43}, kNone, kNone}},  // 0x44
    {{{"Pause", 0x48}, {"NumLock", 0x53}, kNone}},  // 0x45
    {{{"ScrollLock", 0x47}, kNone, kNone}},  // 0x46
    {{{"NPAD 7", 0x5F}, {"Home", 0x4A}, kNone}},  // 0x47
    {{{"NPAD 8", 0x60}, {"Up", 0x52}, kNone}},  // 0x48
    {{{"NPAD 9", 0x61}, {"PageUp", 0x4B}, kNone}},  // 0x49
    {{{"NPAD -", 0x56}, kNone, kNone}},  // 0x4A
    {{{"NPAD 4", 0x5C}, {"Left", 0x50}, kNone}},  // 0x4B
    {{{"NPAD 5", 0x5D}, kNone, kNone}},  // 0x4C
    {{{"NPAD 6", 0x5E}, {"Right", 0x4F}, kNone}},  // 0x4D
    {{{"NPAD +", 0x57}, kNone, kNone}},  // 0x4E
    {{{"NPAD 1", 0x59}, {"End", 0x4D}, kNone}},  // 0x4F
    {{{"NPAD 2", 0x5A}, {"Down", 0x51}, kNone}},  // 0x50
    {{{"NPAD 3", 0x5B}, {"PageDown", 0x4E}, kNone}},  // 0x51
    {{{"NPAD 0", 0x62}, {"Insert", 0x49}, kNone}},  // 0x52
    {{{"NPAD .", 0x63}, {"Delete", 0x4C}, kNone}},  // 0x53
    {{kNone, kNone, kNone}},  // 0x54
    {{kNone, kNone, kNone}},  // 0x55
    {{{"\\|", 0x64}, kNone, kNone}},  // 0x56
    {{{"F11", 0x44}, kNone, kNone}},  // 0x57
    {{{"F12", 0x45}, kNone, kNone}},  // 0x58
    {{kNone, kNone, kNone}},  // 0x59
    {{kNone, kNone, kNone}},  // 0x5A
    {{kNone, {"L-WIN", 0xE3}, kNone}},  // 0x5B
    {{kNone, {"R-WIN", 0xE7}, kNone}},  // 0x5C
    {{kNone, {"Menu", 0x65}, kNone}},  // 0x5D
    {{kNone, kNone, kNone}},  // 0x5E
    {{kNone, kNone, kNone}},  // 0x5F
    {{kNone, kNone, kNone}},  // 0x60
    {{kNone, kNone, kNone}},  // 0x61
    {{kNone, kNone, kNone}},  // 0x62
    {{kNone, kNone, kNone}},  // 0x63
    {{{"F13", 0x68}, kNone, kNone}},  // 0x64
    {{{"F14", 0x69}, kNone, {"WWW Search", 0x8221}}},  // 0x65
    {{{"F15", 0x6A}, kNone, {"WWW Favorites", 0x822A}}},  // 0x66
    {{{"F16", 0x6B}, kNone, {"WWW Refresh", 0x8227}}},  // 0x67
    {{{"F17", 0x6C}, kNone, {"WWW Stop", 0x8226}}},  // 0x68
    {{{"F18", 0x6D}, kNone, {"WWW Forward", 0x8225}}},  // 0x69
    {{{"F19", 0x6E}, kNone, {"WWW Back", 0x8224}}},  // 0x6A
    {{{"F20", 0x6F}, kNone, {"MyComputer", 0x8194}}},  // 0x6B
    {{{"F21", 0x70}, kNone, {"E-Mail", 0x818A}}},  // 0x6C
    {{{"F22", 0x71}, kNone, {"MediaSelect", 0x8183}}},  // 0x6D
    {{{"F23", 0x72}, kNone, kNone}},  // 0x6E
    {{kNone, kNone, kNone}},  // 0x6F
    {{{"KANA", 0x88}, kNone, kNone}},  // 0x70
    {{kNone, kNone, kNone}},  // 0x71
    {{kNone, kNone, kNone}},  // 0x72
    {{{"\\_", 0x87}, kNone, kNone}},  // 0x73
    {{kNone, kNone, kNone}},  // 0x74
    {{kNone, kNone, kNone}},  // 0x75
    {{{"F24", 0x73}, kNone, kNone}},  // 0x76
    {{kNone, kNone, kNone}},  // 0x77
    {{kNone, kNone, kNone}},  // 0x78
    {{{"Convert", 0x8A}, kNone, kNone}},  // 0x79
    {{kNone, kNone, kNone}},  // 0x7A
    {{{"NonConvert", 0x8B}, kNone, kNone}},  // 0x7B
    {{kNone, kNone, kNone}},  // 0x7C
    {{{"Yen", 0x89}, kNone, kNone}},  // 0x7D
    {{kNone, kNone, kNone}},  // 0x7E
    {{kNone, kNone, kNone}},  // 0x7F
}};
// clang-format on

}  // namespace velkor
