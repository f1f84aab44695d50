/*
 * Builds a TSkin from a skin file and puts it on Qt widgets. LoadSkin loads the file, wraps the
 * image control in a QtSkinSurface that the skin then holds, connects the shared text renderer, a
 * host and the default caption font, and then shows and presents the window. The other functions
 * reach the surface again through a dynamic_cast on the skin's surface, so they return null or
 * false, or do nothing, when that surface is not a QtSkinSurface. The caption font name and the
 * two moved-event codes are file-level state that later LoadSkin and PostWindowMoved calls read.
 */
#include "skin/skin_window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include "skin/qt_text_renderer.h"
#include "skin/qt_timer_host.h"

namespace velkor {

namespace {
// A function-local static is built on first use, so a call made during another file's static
// initialisation still finds a constructed string.
std::string& FontNameSetting() {
  static std::string name;
  return name;
}
// These are copied into each SkinWindowMovedEvent and stay zero until SetWindowMovedCodes is
// called.
std::uint32_t g_movedCode = 0;
std::uint32_t g_movedGuard = 0;

QtSkinSurface* QtSurfaceOf(const TSkin& skin) {
  return dynamic_cast<QtSkinSurface*>(skin.Surface());
}
}  // namespace

void SetDefaultSkinFontName(const std::string& name) { FontNameSetting() = name; }
const std::string& DefaultSkinFontName() { return FontNameSetting(); }

std::unique_ptr<TSkin> LoadSkin(const std::string& folder, const std::string& fileName,
                                QWidget* ownerForm, SkinImage* image, TSkinClickEvent onClick,
                                int left, int top, int maxWidth, int maxHeight, Host* host) {
  SkinLoadOptions options;
  options.maxWidth = maxWidth;
  options.maxHeight = maxHeight;
  // The loader is told only whether an owner form exists, not which form it is.
  options.ownerForm = ownerForm != nullptr;
  std::unique_ptr<TSkin> skin = TSkin::Load(folder, fileName, options);
  // Returning here, before the image or the palette is touched, leaves the form as it was when
  // loading fails.
  if (!skin) return nullptr;

  // The key keeps red in the low byte, green in the next and blue in bits 16–23, so 0x00FF8000
  // gives QColor(0x00, 0x80, 0xFF) as the form's window background.
  if (ownerForm && skin->TransparentColour()) {
    const SkinColour key = *skin->TransparentColour();
    QPalette pal = ownerForm->palette();
    pal.setColor(QPalette::Window,
                 QColor(static_cast<int>(key & 0xFF), static_cast<int>((key >> 8) & 0xFF),
                        static_cast<int>((key >> 16) & 0xFF)));
    ownerForm->setPalette(pal);
  }
  // The surface is told to own the image only when the image was created here.
  const bool supplied = image != nullptr;
  if (!image) image = new SkinImage(ownerForm);
  auto surface = std::make_unique<QtSkinSurface>(image, !supplied, ownerForm);
  QtSkinSurface* s = surface.get();
  skin->AttachSurface(std::move(surface));
  skin->SetTextRenderer(&SharedTextRenderer());
  skin->SetHost(host ? host : &DefaultSkinHost());
  skin->SetSkinFont(DefaultSkinFontName(), 1, false);
  skin->SetOnClick(std::move(onClick));

  image->setCursor(Qt::ArrowCursor);
  image->setGeometry(left, top, skin->Width(), skin->Height());
  image->Attach(skin.get());
  image->show();
  // The colour key and the shape are applied only when there is a form to shape.
  if (ownerForm) {
    // The colour key: pixels of that colour lie outside the window.
    s->SetColourKey(skin->TransparentColour(), *skin);
    s->ApplyShape();
  }
  skin->Present(true);
  return skin;
}

SkinImage* ImageOf(const TSkin& skin) {
  const QtSkinSurface* s = QtSurfaceOf(skin);
  return s ? s->Image() : nullptr;
}

QWidget* OwnerFormOf(const TSkin& skin) {
  const QtSkinSurface* s = QtSurfaceOf(skin);
  return s ? s->OwnerForm() : nullptr;
}

bool PlaceWindow(TSkin& skin, int left, int top, int right, int bottom, bool centre,
                 SkinColour maskKeyColour) {
  QtSkinSurface* s = QtSurfaceOf(skin);
  if (!s || !s->OwnerForm()) return false;
  QWidget* form = s->OwnerForm();
  SkinImage* image = s->Image();
  const PixelRect area{left, top, right, bottom};
  if (image) {
    // When the image is the form, the form keeps the image's size. Otherwise the form must reach
    // the image's right and bottom edges: an image at (10, 20) sized 300x200 gives a form of
    // 310x220.
    const QSize size = image == form
                           ? image->size()
                           : QSize(image->x() + image->width(), image->y() + image->height());
    form->resize(size);
    if (!area.empty()) {
      // Integer centring: an area 1000 wide and a form 310 wide give x = left + 345.
      int x = centre ? left + (area.width() - size.width()) / 2 : left;
      int y = centre ? top + (area.height() - size.height()) / 2 : top;
      QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
      if (screen) {
        const QRect g = screen->geometry();
        // The form is pulled back inside the screen's right and bottom edges, and then kept at
        // zero or more on each axis.
        if (x + size.width() > g.x() + g.width()) x = g.x() + g.width() - size.width();
        if (y + size.height() > g.y() + g.height()) y = g.y() + g.height() - size.height();
      }
      form->move(std::max(x, 0), std::max(y, 0));
    }
  }
  bool shaped = false;
  // The old mask is cleared first, so a missing or failed mask leaves no earlier shape behind.
  s->SetMaskRegion(std::nullopt);
  if (!skin.MaskFile().empty()) {
    // Only the low 24 colour bits are passed as the mask key.
    if (s->SetMaskFromFile(skin.MaskFile(), maskKeyColour & 0x00FFFFFFu)) {
      shaped = true;
    } else {
      SkinDiagnostic("cannot use mask picture \"" + skin.MaskFile() + "\"");
    }
  }
  s->SetColourKey(skin.TransparentColour(), skin);
  s->ApplyShape();
  return shaped;
}

void BringToFront(TSkin& skin) {
  if (SkinImage* image = ImageOf(skin)) image->raise();
}

QEvent::Type SkinWindowMovedEvent::EventType() {
  // The static makes registration happen once, so every event and every receiver sees the same
  // type.
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType(QEvent::User + 200));
  return type;
}

void SetWindowMovedCodes(std::uint32_t code, std::uint32_t guard) {
  g_movedCode = code;
  g_movedGuard = guard;
}

void PostWindowMoved(QWidget* form) {
  // postEvent queues the event and takes ownership of it. A null form posts nothing.
  if (form) QCoreApplication::postEvent(form, new SkinWindowMovedEvent(g_movedCode, g_movedGuard));
}

}  // namespace velkor
