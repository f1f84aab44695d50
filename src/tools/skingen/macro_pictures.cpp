// Pictures the macro manager loads by fixed name: its number fields'
// backgrounds and the action list's device and action columns.
#include <QPainter>

#include "core/skins/skin_contract_dialogs.h"
#include "tools/skingen/dialog_looks.h"
#include "tools/skingen/dialog_skin_set.h"
#include "tools/skingen/look.h"

namespace velkor::skingen {
namespace {

// A field background: the well of the element, so the edit on it reads as
// part of the page.
QImage FieldPicture(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(kPanel);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(kBorder, 1.0));
  p.setBrush(kField);
  p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), kControlRadius,
                    kControlRadius);
  return image;
}

// A list picture on the list's own colour (the lists sit in fields).
QImage ListPicture(MacroListPicture which) {
  const int n = kMacroListPictureSize;
  QImage image(n, n, QImage::Format_RGB32);
  image.fill(kField);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QRectF box(2, 2, n - 4, n - 4);
  switch (which) {
    case MacroListPicture::DeviceKeyboard:
      DrawDialogGlyph(p, DialogGlyph::Keyboard, box, kTextSecondary);
      break;
    case MacroListPicture::DeviceMouse:
      DrawDialogGlyph(p, DialogGlyph::Mouse, box, kTextSecondary);
      break;
    case MacroListPicture::DeviceDelay:
    case MacroListPicture::ActionDelay:
      DrawDialogGlyph(p, DialogGlyph::Clock, box,
                      which == MacroListPicture::ActionDelay ? kAccent : kTextSecondary);
      break;
    // Pressing points down in the accent, releasing up in the secondary
    // text colour: the two read apart at a glance.
    case MacroListPicture::ActionDown:
      DrawDialogGlyph(p, DialogGlyph::Down, box, kAccent);
      break;
    case MacroListPicture::ActionUp:
      DrawDialogGlyph(p, DialogGlyph::Up, box, kTextPrimary);
      break;
  }
  return image;
}

}  // namespace

bool WriteMacroPictures(Output& out, const std::string& folder) {
  const WindowSkin manager = MacroManagerSkin();
  for (const PlacedElement& e : manager.elements) {
    if (e.name == "Edit_Times" && !out.WriteBmp(folder + "/" + std::string(kMacroRepeatEditPicture),
                                                FieldPicture(e.rect.size())))
      return false;
    if (e.name == "Edit_Fixed_Delay" &&
        !out.WriteBmp(folder + "/" + std::string(kMacroDelayEditPicture),
                      FieldPicture(e.rect.size())))
      return false;
  }
  for (std::size_t i = 0; i < kMacroListPictureFiles.size(); ++i) {
    if (!out.WriteBmp(folder + "/" + std::string(kMacroListPictureFiles[i]),
                      ListPicture(static_cast<MacroListPicture>(i))))
      return false;
  }
  return true;
}

}  // namespace velkor::skingen
