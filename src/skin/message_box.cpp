#include "skin/message_box.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include "core/texts/text_tables.h"
#include "skin/skin_window.h"

namespace velkor {

TFormHint::TFormHint(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  // White is the form's colour until a skin's colour key says otherwise.
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  Image1 = new SkinImage(this);
  Image1->hide();
}

TFormHint::~TFormHint() { skin_.reset(); }

int TFormHint::ShowMessageBox(const std::string& skinFile, const WideText& message,
                              const WideText& title, const WideText& note) {
  if (modalHook_) modalHook_(true);
  skin_.reset();
  int result = 2;
  skin_ = LoadSkin(
      folder_, skinFile, this, Image1, [this](TSkin* s, TSkinButton* b) { SkinClick(s, b); }, 0, 0,
      0, 0, host_);
  if (skin_) {
    QRect bounds;
    if (mainWindow_) {
      bounds = mainWindow_->frameGeometry();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
      bounds = screen->availableGeometry();
    }
    PlaceWindow(*skin_, bounds.left(), bounds.top(), bounds.left() + bounds.width(),
                bounds.top() + bounds.height(), true, 0xFFFFFF);

    const WideText shownTitle = title.empty() ? TextById(kTextMessageTitle) : title;
    const SkinColour white = 0xFFFFFF, black = 0;
    const SkinColour buttonColours[4] = {0x808080, 0xC0C0C0, 0x000000, 0x4B4B4B};
    const SkinColour titleColours[4] = {black, black, black, black};
    const SkinColour textColours[4] = {white, white, white, white};
    skin_->SetCaptionStyle("Caption Title", shownTitle, 0, 16, kFontBold, titleColours, true, false,
                           true);
    skin_->SetCaptionStyle("Caption Message", message, -1, 12, kFontBold, textColours, true, true,
                           true);
    skin_->SetCaptionStyle("Caption Message1", note, 0, 8, 0, textColours, true, true, true);
    skin_->SetCaptionStyle("Ok", TextById(kTextOk), 0, 10, kFontBold, buttonColours, false, false,
                           false);
    skin_->SetCaptionStyle("Cancel", TextById(kTextCancel), 0, 10, kFontBold, buttonColours, false,
                           false, false);
    skin_->Redraw("", false);
    // Closed any other way (Escape) counts as a refusal too.
    result = exec() == 1 ? 1 : 2;
  }
  skin_.reset();
  if (modalHook_) modalHook_(false);
  return result;
}

void TFormHint::SkinClick(TSkin*, TSkinButton* button) {
  if (!button) return;
  if (button->Name == "Ok") {
    done(1);
  } else if (button->Name == "Cancel" || button->Name == "Exit") {
    done(2);
  }
}

}  // namespace velkor
