// Native controls placed over skin elements, so a skin can reserve room
// for an edit box, a list box or a colour picker and the control looks
// like part of the picture.
#pragma once

#include <QWidget>
#include <string>

#include "skin/skin.h"

namespace velkor {

// Puts `control` over the named element's caption rectangle (moved by the
// image's position), with the element's caption font; kNoColour takes the
// element's normal font colour and its background colour. The element
// stops reacting to the mouse. An edit box is narrowed to one text line,
// centred. Without skin or element the control is hidden and the result
// is false.
bool AttachControl(TSkin* skin, const std::string& name, QWidget* control, bool focus,
                   SkinColour textColour = kNoColour, SkinColour backColour = kNoColour);

// The same with the background taken from the composite at the caption
// rectangle's top-left moved by (dx, dy).
bool AttachControlAt(TSkin* skin, const std::string& name, QWidget* control, bool focus, int dx,
                     int dy);

// Bounds, text and background colour (edit boxes, list and item views,
// sliders, and widgets with the property "skinBackground" set), the
// orientation of a slider (vertical when at least as tall as wide), then
// shown, raised and focused when asked and able.
void PlaceControl(QWidget* control, bool focus, SkinColour textColour, SkinColour backColour,
                  int left, int top, int right, int bottom);

}  // namespace velkor
