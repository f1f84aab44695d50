// One window of the skin set as the generator sees it: its size, the
// picture behind its elements, and each element's place and look. Drawn
// once per state (normal, hover, pressed, disabled, hidden) and written as
// a skin description file with its pictures.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/skins/skin_contract.h"

namespace velkor::skingen {

// What an element looks like; the caption is always the engine's.
enum class Look {
  None,           // the element draws nothing of its own (captions, markers)
  Button,         // raised fill, 1 px border
  PrimaryButton,  // raised fill with an accent border
  WarningButton,  // raised fill with a warning border
  Tab,            // a segment of the page tab bar
  Icon,           // a glyph without a fill until hovered
  IconOnAccent,   // the same on the accent title band
  Dropdown,       // raised fill with a chevron at the right
  CheckBox,       // a box at the left, the caption right of it
  ListRow,        // a line of a list, tinted with the accent when chosen
  ListLabel,      // the label column of a list line
  Field,          // the well a native edit is placed over
  PictureFrame,   // the frame of a picture box
  Link,           // text with a glyph at its left, no fill
};

enum class Glyph {
  None,
  Minimise,
  Close,
  Help,
  Prev,
  Next,
  Chevron,
  Folder,
  Import,
  Export,
  Globe,
  Gear,
  Reset,
  Update
};

enum class State { Normal, Over, Down, Disable, Hide };

struct PlacedElement {
  std::string name;
  QRect rect;
  Look look = Look::None;
  Glyph glyph = Glyph::None;
  std::optional<QRect> caption;  // the caption's own rectangle, inside rect
  // A look of a window's own (sliders, swatches, radio dots ...): when set,
  // it draws the element instead of `look`.
  std::function<void(QPainter&, const PlacedElement&, State)> paint = {};
};

// Most painters need only the element's rectangle.
using RectPainter = std::function<void(QPainter&, const QRect&, State)>;
inline std::function<void(QPainter&, const PlacedElement&, State)> ByRect(RectPainter f) {
  return [f = std::move(f)](QPainter& p, const PlacedElement& e, State s) { f(p, e.rect, s); };
}

struct WindowSkin {
  // The description file, relative to the skin folder; a device page names
  // its model's folder first ("Q420/skin_backlight.ini").
  std::string file;
  std::string stem;  // picture names: <stem>_normal.jpg ...; shared by equal windows
  // Where the pictures live, relative to the skin folder ("" = the skin
  // folder itself). Pages that look the same across a family keep their
  // pictures in one folder, and each model's file names them relatively.
  std::string pictureFolder;
  QSize size;
  std::function<void(QPainter&)> background;  // what lies behind the elements
  // Pictures whose colours must be exact (tinted key pictures) are written
  // as BMP rather than JPEG.
  bool exactColours = false;
  // The colour mask of tinted elements: they are tinted where it is black.
  std::function<void(QImage&)> colourMask;
  std::vector<PlacedElement> elements;  // in drawing order
};

// Draws one element in one state (not Hide) onto `p`.
void DrawElement(QPainter& p, const PlacedElement& e, State state);

// The whole window in one state.
QImage RenderState(const WindowSkin& skin, State state);

// The windows of this session's slice.
WindowSkin MainWindowSkin();
WindowSkin MessageSkin();
WindowSkin MessageHintSkin();
WindowSkin TextEditorSkin(std::string_view file);
WindowSkin ProfileManagerSkin();

// Fills the window's rounded outline; the corners take the window colour
// too, the mask cuts them off.
void FillWindow(QPainter& p, QSize size);
// The accent band across the top of a dialog, under its black title.
void FillTitleBand(QPainter& p, QSize size);
// A rounded panel.
void FillPanel(QPainter& p, const QRect& r, const QColor& colour);

}  // namespace velkor::skingen
