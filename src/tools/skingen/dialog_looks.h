// The building blocks of the light-sync, function setup, macro and update
// dialogs: their frame and the looks they add to the set's common ones
// (radio dots, glyph toggles, sliders, spins, swatches, palette cells, a
// progress bar). Every rectangle the layouts pass lies on the 8-pixel
// grid, like the main window's.
#pragma once

#include <QColor>
#include <QRect>
#include <string>
#include <vector>

#include "tools/skingen/window_skin.h"

namespace velkor::skingen {

// Line icons of these dialogs, drawn on the set's 24-unit grid.
enum class DialogGlyph {
  Plus,
  Copy,
  Trash,
  Sweep,  // delete every line
  Up,
  Down,
  Clock,   // a delay
  Insert,  // a line slid into a list
  Keyboard,
  Mouse,
  MousePad,
  Headset,
  Speaker,
  Chassis,
  Fan,
  Hub,
  ColourCycle,   // a ring of hues: colour-cycle lighting
  SingleColour,  // one filled dot
  Palette,       // a grid of cells: the standard colours
  Sliders,       // three faders: mixing a colour
};

void DrawDialogGlyph(QPainter& p, DialogGlyph glyph, const QRectF& box, const QColor& colour);

inline constexpr int kDialogButtonWidth = 144;

// An element with one of the set's common looks.
PlacedElement Plain(std::string name, QRect r, Look look = Look::None, Glyph glyph = Glyph::None,
                    std::optional<QRect> caption = std::nullopt);
// A check box whose caption sits right of its box.
PlacedElement CheckRow(std::string name, QRect r);
// A round radio dot; its caption is an element of its own beside it.
PlacedElement RadioDot(std::string name, QRect r);
// A raised button showing a glyph, filled with the accent when pressed or
// checked (icon buttons, segmented choices, device tiles).
PlacedElement GlyphButton(std::string name, QRect r, DialogGlyph glyph);
// The record toggle: a red dot left of the caption, red when recording.
PlacedElement RecordToggle(std::string name, QRect r);
// A horizontal slider track; the engine draws the thumb and copies the
// pressed picture up to it, so pressed is the filled track.
PlacedElement SliderTrack(std::string name, QRect r);
// A number with up and down arrows in its right 16 pixels.
PlacedElement SpinBox(std::string name, QRect r);
// A well the engine fills with a colour, 4 pixels inside its frame.
PlacedElement Swatch(std::string name, QRect r);
// A cell of the standard palette, its colour in the picture.
PlacedElement PaletteCell(std::string name, QRect r, QColor colour);
// The engine copies hover (or pressed) over the filled part.
PlacedElement ProgressTrack(std::string name, QRect r);

// The dialog frame: accent title band with the title caption and the
// close button.
std::vector<PlacedElement> TitleAndClose(QSize size);
std::function<void(QPainter&)> TitledBackground(QSize size);
// The n-th button from the right on the bottom row.
QRect BottomRight(QSize size, int fromRight);

}  // namespace velkor::skingen
