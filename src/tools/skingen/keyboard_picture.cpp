// The keyboard picture: the 111 keys of the widest layout (the smaller
// keyboards leave keys unlit), the second half of the Enter key and the
// four indicator LEDs, each a colour-tinted element. The legends are set
// in a built-in pixel font, pure white, and the colour mask leaves them
// out, so a tinted key keeps white legends. BMP pictures: the mask and the
// tint need the exact key colour.
#include <array>
#include <map>

#include "tools/skingen/look.h"
#include "tools/skingen/model_skins.h"

namespace velkor::skingen {
namespace {

// Key positions are columns times kUnit, rounded to whole pixels. Each key then loses kGap at its
// right and bottom, so neighbours show a 2 px seam.
constexpr double kUnit = 29;  // one key unit in pixels, gap included
constexpr int kGap = 2;
constexpr int kLeft = 8;
// Top pixel of each row. The top row sits 35 px above the next and the others are 29 apart, so
// only the function-key row stands off.
constexpr int kRowTop[6] = {8, 43, 72, 101, 130, 159};
// The key cap, the cap under the pointer, and the keyboard body behind the caps.
const QColor kCap{0x35, 0x3C, 0x49};
const QColor kCapOver{0x41, 0x49, 0x58};
const QColor kBody{0x2A, 0x2F, 0x38};

// One key of the picture. Its name becomes the element name, column and width are in key units,
// and row indexes kRowTop.
struct Key {
  const char* name;
  double column;  // in units from the left
  int row;
  double width = 1;
  int rows = 1;  // the tall keys of the number pad span two
  // An empty legend draws nothing; the space bar and the Enter extension have none.
  const char* legend = "";
};

// Columns of the blocks.
constexpr double kNav = 15.5;
// Column 19 puts the number pad at x 559 (8 + 19 × 29); the navigation block at 15.5 lands at 458.
constexpr double kPad = 19;

// clang-format off
const Key kKeys[] = {
    {"KEY_ESC", 0, 0, 1, 1, "ESC"},
    {"KEY_F1", 2, 0, 1, 1, "F1"}, {"KEY_F2", 3, 0, 1, 1, "F2"}, {"KEY_F3", 4, 0, 1, 1, "F3"},
    {"KEY_F4", 5, 0, 1, 1, "F4"}, {"KEY_F5", 6.5, 0, 1, 1, "F5"}, {"KEY_F6", 7.5, 0, 1, 1, "F6"},
    {"KEY_F7", 8.5, 0, 1, 1, "F7"}, {"KEY_F8", 9.5, 0, 1, 1, "F8"}, {"KEY_F9", 11, 0, 1, 1, "F9"},
    {"KEY_F10", 12, 0, 1, 1, "F10"}, {"KEY_F11", 13, 0, 1, 1, "F11"},
    {"KEY_F12", 14, 0, 1, 1, "F12"},
    {"KEY_PRINTSCREEN", kNav, 0, 1, 1, "PRT"}, {"KEY_SCROLLLOCK", kNav + 1, 0, 1, 1, "SCR"},
    {"KEY_PAUSEBREAK", kNav + 2, 0, 1, 1, "PAU"},
    {"KEY_MUTE", kPad, 0, 1, 1, "MUTE"}, {"KEY_WIN_LOCK", kPad + 1, 0, 1, 1, "WL"},
    {"KEY_KEY_LOCK", kPad + 2, 0, 1, 1, "KL"},

    {"KEY_GRAVE_ACCENT", 0, 1, 1, 1, "`"}, {"KEY_1", 1, 1, 1, 1, "1"}, {"KEY_2", 2, 1, 1, 1, "2"},
    {"KEY_3", 3, 1, 1, 1, "3"}, {"KEY_4", 4, 1, 1, 1, "4"}, {"KEY_5", 5, 1, 1, 1, "5"},
    {"KEY_6", 6, 1, 1, 1, "6"}, {"KEY_7", 7, 1, 1, 1, "7"}, {"KEY_8", 8, 1, 1, 1, "8"},
    {"KEY_9", 9, 1, 1, 1, "9"}, {"KEY_0", 10, 1, 1, 1, "0"}, {"KEY_DASH", 11, 1, 1, 1, "-"},
    {"KEY_EQU", 12, 1, 1, 1, "="}, {"KEY_BACK_NONUS_PRIME", 13, 1, 1, 1, "Y"},
    {"KEY_BACKSPACE", 14, 1, 1, 1, "BS"},
    {"KEY_INSERT", kNav, 1, 1, 1, "INS"}, {"KEY_HOME", kNav + 1, 1, 1, 1, "HOM"},
    {"KEY_PAGEUP", kNav + 2, 1, 1, 1, "PGU"},
    {"KEY_NUMLOCK", kPad, 1, 1, 1, "NUM"}, {"KEY_NDIV", kPad + 1, 1, 1, 1, "/"},
    {"KEY_NMUL", kPad + 2, 1, 1, 1, "*"}, {"KEY_NSUB", kPad + 3, 1, 1, 1, "-"},

    {"KEY_TAB", 0, 2, 1.5, 1, "TAB"}, {"KEY_Q", 1.5, 2, 1, 1, "Q"}, {"KEY_W", 2.5, 2, 1, 1, "W"},
    {"KEY_E", 3.5, 2, 1, 1, "E"}, {"KEY_R", 4.5, 2, 1, 1, "R"}, {"KEY_T", 5.5, 2, 1, 1, "T"},
    {"KEY_Y", 6.5, 2, 1, 1, "Y"}, {"KEY_U", 7.5, 2, 1, 1, "U"}, {"KEY_I", 8.5, 2, 1, 1, "I"},
    {"KEY_O", 9.5, 2, 1, 1, "O"}, {"KEY_P", 10.5, 2, 1, 1, "P"},
    {"KEY_LBRACKETS", 11.5, 2, 1, 1, "["}, {"KEY_RBRACKETS", 12.5, 2, 1, 1, "]"},
    {"KEY_ENTER_EXT", 13.5, 2, 1.5, 1, ""},
    {"KEY_DELETE", kNav, 2, 1, 1, "DEL"}, {"KEY_END", kNav + 1, 2, 1, 1, "END"},
    {"KEY_PAGEDOWN", kNav + 2, 2, 1, 1, "PGD"},
    {"KEY_N7", kPad, 2, 1, 1, "7"}, {"KEY_N8", kPad + 1, 2, 1, 1, "8"},
    {"KEY_N9", kPad + 2, 2, 1, 1, "9"}, {"KEY_NADD", kPad + 3, 2, 1, 2, "+"},

    {"KEY_CAPSLOCK", 0, 3, 1.75, 1, "CAPS"}, {"KEY_A", 1.75, 3, 1, 1, "A"},
    {"KEY_S", 2.75, 3, 1, 1, "S"}, {"KEY_D", 3.75, 3, 1, 1, "D"}, {"KEY_F", 4.75, 3, 1, 1, "F"},
    {"KEY_G", 5.75, 3, 1, 1, "G"}, {"KEY_H", 6.75, 3, 1, 1, "H"}, {"KEY_J", 7.75, 3, 1, 1, "J"},
    {"KEY_K", 8.75, 3, 1, 1, "K"}, {"KEY_L", 9.75, 3, 1, 1, "L"},
    {"KEY_SEMICOLON", 10.75, 3, 1, 1, ";"}, {"KEY_QUOTATION_MARK", 11.75, 3, 1, 1, "'"},
    {"KEY_BACK_OBLIQUELINE1", 12.75, 3, 1, 1, "#"}, {"KEY_ENTER", 13.75, 3, 1.25, 1, "ENT"},
    {"KEY_N4", kPad, 3, 1, 1, "4"}, {"KEY_N5", kPad + 1, 3, 1, 1, "5"},
    {"KEY_N6", kPad + 2, 3, 1, 1, "6"},

    {"KEY_LSHIFT", 0, 4, 1.25, 1, "SHF"}, {"KEY_NONUS_BACK_OBLIQUELINE", 1.25, 4, 1, 1, "\\"},
    {"KEY_Z", 2.25, 4, 1, 1, "Z"}, {"KEY_X", 3.25, 4, 1, 1, "X"}, {"KEY_C", 4.25, 4, 1, 1, "C"},
    {"KEY_V", 5.25, 4, 1, 1, "V"}, {"KEY_B", 6.25, 4, 1, 1, "B"}, {"KEY_N", 7.25, 4, 1, 1, "N"},
    {"KEY_M", 8.25, 4, 1, 1, "M"}, {"KEY_COMMA", 9.25, 4, 1, 1, ","},
    {"KEY_DOT", 10.25, 4, 1, 1, "."}, {"KEY_OBLIQUELINE", 11.25, 4, 1, 1, "/"},
    {"KEY_BACK_OBLIQUELINE", 12.25, 4, 1, 1, "\\"}, {"KEY_RSHIFT", 13.25, 4, 1.75, 1, "SHIFT"},
    {"KEY_UP", kNav + 1, 4, 1, 1, "^"},
    {"KEY_N1", kPad, 4, 1, 1, "1"}, {"KEY_N2", kPad + 1, 4, 1, 1, "2"},
    {"KEY_N3", kPad + 2, 4, 1, 1, "3"}, {"KEY_NENTER", kPad + 3, 4, 1, 2, "ENT"},

    {"KEY_LCTRL", 0, 5, 1.25, 1, "CTRL"}, {"KEY_LWIN", 1.25, 5, 1.25, 1, "WIN"},
    {"KEY_LALT", 2.5, 5, 1.25, 1, "ALT"}, {"KEY_SPACE", 3.75, 5, 5.5, 1, ""},
    {"KEY_RALT", 9.25, 5, 1.25, 1, "ALT"}, {"KEY_FN", 10.5, 5, 1, 1, "FN"},
    {"KEY_APP", 11.5, 5, 1, 1, "APP"}, {"KEY_RWIN", 12.5, 5, 1.25, 1, "WIN"},
    {"KEY_RCTRL", 13.75, 5, 1.25, 1, "CTRL"},
    {"KEY_LEFT", kNav, 5, 1, 1, "<"}, {"KEY_DOWN", kNav + 1, 5, 1, 1, "V"},
    {"KEY_RIGHT", kNav + 2, 5, 1, 1, ">"},
    {"KEY_N0", kPad, 5, 2, 1, "0"}, {"KEY_NDOT", kPad + 2, 5, 1, 1, "."},
};
// clang-format on

// A 3 x 5 pixel font: each glyph five rows of three bits, top row first.
const std::map<char, std::array<int, 5>>& PixelFont() {
  // Built once on the first call and shared by every later call.
  static const std::map<char, std::array<int, 5>> font = {
      {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}},  {'C', {3, 4, 4, 4, 3}},
      {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}},  {'F', {7, 4, 6, 4, 4}},
      {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}},  {'I', {7, 2, 2, 2, 7}},
      {'J', {1, 1, 1, 5, 2}}, {'K', {5, 5, 6, 5, 5}},  {'L', {4, 4, 4, 4, 7}},
      {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}},  {'O', {2, 5, 5, 5, 2}},
      {'P', {6, 5, 6, 4, 4}}, {'Q', {2, 5, 5, 6, 3}},  {'R', {6, 5, 6, 5, 5}},
      {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}},  {'U', {5, 5, 5, 5, 7}},
      {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}},  {'X', {5, 5, 2, 5, 5}},
      {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}},  {'0', {7, 5, 5, 5, 7}},
      {'1', {2, 6, 2, 2, 7}}, {'2', {6, 1, 2, 4, 7}},  {'3', {6, 1, 2, 1, 6}},
      {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 6, 1, 6}},  {'6', {3, 4, 7, 5, 7}},
      {'7', {7, 1, 2, 2, 2}}, {'8', {7, 5, 7, 5, 7}},  {'9', {7, 5, 7, 1, 6}},
      {'`', {4, 2, 0, 0, 0}}, {'-', {0, 0, 7, 0, 0}},  {'=', {0, 7, 0, 7, 0}},
      {'[', {6, 4, 4, 4, 6}}, {']', {3, 1, 1, 1, 3}},  {'\\', {4, 4, 2, 1, 1}},
      {';', {0, 2, 0, 2, 4}}, {'\'', {2, 2, 0, 0, 0}}, {',', {0, 0, 0, 2, 4}},
      {'.', {0, 0, 0, 0, 2}}, {'/', {1, 1, 2, 4, 4}},  {'*', {0, 5, 2, 5, 0}},
      {'+', {0, 2, 7, 2, 0}}, {'#', {5, 7, 5, 7, 5}},  {'^', {2, 7, 2, 2, 2}},
      {'<', {1, 2, 4, 2, 1}}, {'>', {4, 2, 1, 2, 4}},
  };
  return font;
}

// The legend at the key's top left: `pixel` for each of its pixels.
template <typename F>
void ForLegendPixels(const QRect& key, std::string_view text, F pixel) {
  const auto& font = PixelFont();
  int x = key.left() + 4;
  const int y = key.top() + 4;
  // Each character takes 4 px, three for the glyph and one of space; a character missing from the
  // font still moves the pen and leaves a blank.
  for (char c : text) {
    const auto it = font.find(c);
    if (it != font.end()) {
      for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 3; ++col) {
          // Bit 4 is the leftmost column, so a row value of 6 lights columns 0 and 1.
          if (it->second[row] & (4 >> col)) pixel(x + col, y + row);
        }
      }
    }
    x += 4;
  }
}

QRect KeyRect(const Key& k) {
  // Tab (column 0, width 1.5, row 2) gives x 8, right 8 + 44 − 2 = 50, top 72 and bottom 72 + 29 −
  // 2 = 99, a 42 × 27 rect.
  const int x = kLeft + static_cast<int>(k.column * kUnit + 0.5);
  const int right = kLeft + static_cast<int>((k.column + k.width) * kUnit + 0.5) - kGap;
  const int top = kRowTop[k.row];
  // A key spanning rows ends from its last row's top: the tall plus key at row 2 reaches 101 + 27
  // = 128, so it is 56 px tall and covers the seam between rows.
  const int bottom = kRowTop[k.row + k.rows - 1] + static_cast<int>(kUnit) - kGap;
  return {x, top, right - x, bottom - top};
}

// The four LEDs sit in a column 22 px in from the picture's right edge, 24 px apart from y 54,
// each 12 px across.
QRect IndicatorRect(int i) { return {kKeyboardPictureRect.width() - 22, 54 + i * 24, 12, 12}; }

// Paints one key for a given state: every state fills the cap, Over with the lighter colour, and
// Down adds an accent ring 1 px inside; the legend goes on top last.
std::function<void(QPainter&, const QRect&, State)> CapPaint(const char* legend) {
  return [legend](QPainter& p, const QRect& r, State s) {
    p.setPen(Qt::NoPen);
    p.setBrush(s == State::Over ? kCapOver : kCap);
    p.drawRoundedRect(QRectF(r), 3, 3);
    if (s == State::Down) {
      p.setPen(QPen(kAccent, 2.0));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), 3, 3);
    }
    // Whole pixels: the legend stays pure white.
    ForLegendPixels(r, legend, [&p](int x, int y) { p.fillRect(QRect(x, y, 1, 1), Qt::white); });
  };
}

// Every state paints the LED alike, as an unlit cap-coloured dot.
void PaintLed(QPainter& p, const QRect& r, State) {
  p.setPen(Qt::NoPen);
  p.setBrush(kCap);
  p.drawEllipse(QRectF(r));
}

}  // namespace

// Builds the picture's description: its size comes from kKeyboardPictureRect, with one element per
// kKeys entry in table order followed by the four indicators, and a colour mask marking where tint
// applies.
WindowSkin KeyboardPictureSkin(const std::string& file) {
  WindowSkin s;
  s.file = file;
  s.stem = "keyboard";
  s.pictureFolder = kKeyboardPictures;
  s.size = kKeyboardPictureRect.size();
  s.exactColours = true;
  const QSize size = s.size;
  // Captures the size by value because the lambda is kept in the returned skin; the outline sits
  // on half pixels so its 1 px border lands on whole pixels.
  s.background = [size](QPainter& p) {
    p.fillRect(QRect(QPoint(0, 0), size), kPanel);
    p.setPen(QPen(kBorder, 1.0));
    p.setBrush(kBody);
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), kWindowRadius,
                      kWindowRadius);
  };
  for (const Key& k : kKeys) {
    s.elements.push_back(
        {k.name, KeyRect(k), Look::None, Glyph::None, std::nullopt, ByRect(CapPaint(k.legend))});
  }
  for (int i = 0; i < 4; ++i) {
    s.elements.push_back({std::string(KeyboardIndicatorNames()[i]), IndicatorRect(i), Look::None,
                          Glyph::None, std::nullopt, ByRect(PaintLed)});
  }
  s.colourMask = [](QImage& mask) {
    QPainter p(&mask);
    // With no antialiasing, each mask pixel is black or white, with no grey at key edges.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // Each key is blackened from 1 px inside its rect.
    for (const Key& k : kKeys) p.drawRect(KeyRect(k).adjusted(1, 1, -1, -1));
    for (int i = 0; i < 4; ++i) p.drawEllipse(IndicatorRect(i).adjusted(1, 1, -1, -1));
    // The painter is ended before pixels are set directly. The legend pass must also follow the
    // fills, or the black would cover the legends.
    p.end();
    // The legends stay out of the tint: white in the mask.
    for (const Key& k : kKeys)
      ForLegendPixels(KeyRect(k), k.legend,
                      [&mask](int x, int y) { mask.setPixel(x, y, 0xFFFFFFFF); });
  };
  return s;
}

// Builds a white RGB32 image of the picture's size and runs the skin's mask over it, so the body,
// the gaps and the legends stay white. The file name passed in does not reach the mask lambda.
QImage KeyboardPictureColourMask() {
  const WindowSkin s = KeyboardPictureSkin("x");
  QImage mask(s.size, QImage::Format_RGB32);
  mask.fill(Qt::white);
  s.colourMask(mask);
  return mask;
}

}  // namespace velkor::skingen
