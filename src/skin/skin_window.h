// Skinned windows on Qt: building a TSkin onto a form (its image control,
// timers, caption text, colour key), placing and shaping the form, and the
// notification a form gets while it is dragged by its background.
#pragma once

#include <QEvent>
#include <QWidget>
#include <memory>
#include <string>

#include "core/hid/host.h"
#include "skin/skin.h"
#include "skin/skin_image.h"

namespace velkor {

// Caption font name every new skinned window starts with (the main
// window's font); empty means the application font.
void SetDefaultSkinFontName(const std::string& name);
const std::string& DefaultSkinFontName();

// Builds a skinned window on `ownerForm`. `image` may be null: the window
// then creates its own image control on the form (and destroys it with
// itself). The image is placed at (left, top) with the picture's size;
// maxWidth/maxHeight (0 = none) crop the pictures. `host` runs the 100 ms
// leave check (null: a Qt timer host). nullptr, with nothing created on
// the form, when the file or its "Normal" picture cannot be used.
std::unique_ptr<TSkin> LoadSkin(const std::string& folder, const std::string& fileName,
                                QWidget* ownerForm, SkinImage* image, TSkinClickEvent onClick,
                                int left, int top, int maxWidth, int maxHeight,
                                Host* host = nullptr);

// The image control and owner form of a window built by LoadSkin.
SkinImage* ImageOf(const TSkin& skin);
QWidget* OwnerFormOf(const TSkin& skin);

// Sizes the owner form to the image and places it at the rectangle's
// top-left or centred in it, kept on the screen; then shapes the form
// from the skin's "Mask" picture, leaving out pixels of maskKeyColour.
// True when a shape from the mask was set. Nothing without an owner form;
// no move without image or for an empty rectangle.
bool PlaceWindow(TSkin& skin, int left, int top, int right, int bottom, bool centre,
                 SkinColour maskKeyColour);

void BringToFront(TSkin& skin);

// Posted (not sent) to the owner form after each step of a background
// drag, carrying the codes set by SetWindowMovedCodes, so the receiver can
// check it came from here.
class SkinWindowMovedEvent : public QEvent {
 public:
  static QEvent::Type EventType();
  SkinWindowMovedEvent(std::uint32_t code, std::uint32_t guard)
      : QEvent(EventType()), code_(code), guard_(guard) {}
  std::uint32_t Code() const { return code_; }
  std::uint32_t Guard() const { return guard_; }

 private:
  std::uint32_t code_;
  std::uint32_t guard_;
};

void SetWindowMovedCodes(std::uint32_t code, std::uint32_t guard);
void PostWindowMoved(QWidget* form);

}  // namespace velkor
