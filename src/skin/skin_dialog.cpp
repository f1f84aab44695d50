#include "skin/skin_dialog.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QScreen>

#include "skin/skin_window.h"

namespace velkor {

namespace {
// The dialogs' masks leave out white.
constexpr SkinColour kDialogMaskKey = 0xFFFFFF;
}  // namespace

int CloseResultOf(const std::string& elementName) {
  if (elementName == "Ok") return kDialogOk;
  if (elementName == "Cancel" || elementName == "Exit") return kDialogCancel;
  return 0;
}

bool HasCloseElement(const TSkin& skin) {
  return skin.FindButton("Ok") || skin.FindButton("Cancel") || skin.FindButton("Exit");
}

SkinDialog::SkinDialog(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  // White is the form's colour until a skin's colour key says otherwise.
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  Image1 = new SkinImage(this);
  Image1->hide();
}

SkinDialog::~SkinDialog() { skin_.reset(); }

int SkinDialog::RunSkin(const std::string& skinFile, const SkinDialogHooks& hooks,
                        const PixelRect& at, bool needCloseElement) {
  // The form carries one skin: a second run would pull it from under the
  // first.
  if (running_) return kDialogCancel;
  running_ = true;
  const int result = Run(skinFile, hooks, at, needCloseElement);
  running_ = false;
  return result;
}

int SkinDialog::Run(const std::string& skinFile, const SkinDialogHooks& hooks, const PixelRect& at,
                    bool needCloseElement) {
  const ModalScope modal(*modal_);
  skin_.reset();
  skin_ = LoadSkin(
      folder_, skinFile, this, Image1, [this](TSkin* s, TSkinButton* b) { SkinClick(s, b); }, 0, 0,
      0, 0, host_);
  if (!skin_) return kDialogCancel;
  if (needCloseElement && !HasCloseElement(*skin_)) {
    skin_.reset();
    return kDialogCancel;
  }
  onClick_ = hooks.onClick;
  Place(*skin_, at);
  if (hooks.onCreate) hooks.onCreate(*skin_);
  // Escape and the window's close button count as a refusal.
  const int result = exec() == kDialogOk ? kDialogOk : kDialogCancel;
  if (hooks.onClose) hooks.onClose(result);
  onClick_ = nullptr;
  skin_.reset();
  return result;
}

std::unique_ptr<TSkin> SkinDialog::LoadPage(const std::string& skinFile) {
  if (!running_) return nullptr;
  std::unique_ptr<TSkin> page = LoadSkin(
      folder_, skinFile, this, nullptr, [this](TSkin* s, TSkinButton* b) { SkinClick(s, b); }, 0, 0,
      0, 0, host_);
  if (SkinImage* image = page ? ImageOf(*page) : nullptr) image->hide();
  return page;
}

void SkinDialog::ShowPage(TSkin& page) {
  SkinImage* shown = ImageOf(page);
  for (SkinImage* image : findChildren<SkinImage*>(Qt::FindDirectChildrenOnly)) {
    if (image != shown) image->hide();
  }
  if (!shown) return;
  // The form takes the colour key and shape of the page it shows.
  if (page.TransparentColour()) {
    const SkinColour key = *page.TransparentColour();
    QPalette pal = palette();
    pal.setColor(QPalette::Window,
                 QColor(static_cast<int>(key & 0xFF), static_cast<int>((key >> 8) & 0xFF),
                        static_cast<int>((key >> 16) & 0xFF)));
    setPalette(pal);
  }
  shown->show();
  Place(page, {});
  page.Present(true);
}

void SkinDialog::Place(TSkin& skin, const PixelRect& at) {
  if (!at.empty()) {
    PlaceWindow(skin, at.left, at.top, at.right, at.bottom, false, kDialogMaskKey);
    return;
  }
  QRect bounds;
  if (mainWindow_) {
    bounds = mainWindow_->frameGeometry();
  } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
    bounds = screen->availableGeometry();
  }
  PlaceWindow(skin, bounds.left(), bounds.top(), bounds.left() + bounds.width(),
              bounds.top() + bounds.height(), true, kDialogMaskKey);
}

void SkinDialog::SkinClick(TSkin* skin, TSkinButton* button) {
  if (!button || !skin || !skin_) return;
  if (const int result = CloseResultOf(button->Name)) {
    done(result);
  } else if (onClick_) {
    onClick_(*skin, *button);
  }
}

void SkinDialog::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    // Enter means "Ok" only where the user could click "Ok" now.
    const TSkinButton* ok = skin_ ? skin_->FindButton("Ok") : nullptr;
    if (ok && ok->Visible && ok->EffectivelyEnabled()) done(kDialogOk);
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace velkor
