#include "skin/skin_controls.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "skin/qt_text_renderer.h"
#include "skin/skin_window.h"

namespace velkor {

namespace {

QColor ToQColor(SkinColour c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

bool TakesBackground(const QWidget* w) {
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
         qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
         qobject_cast<const QAbstractSlider*>(w) || w->property("skinBackground").toBool();
}

// Where the image's top-left lies in the control's parent.
QPoint ImageOffsetFor(const TSkin& skin, const QWidget* control) {
  const SkinImage* image = ImageOf(skin);
  if (!image) return {};
  const QWidget* parent = control->parentWidget();
  const QPoint global = image->mapToGlobal(QPoint(0, 0));
  return parent ? parent->mapFromGlobal(global) : global;
}

}  // namespace

bool AttachControl(TSkin* skin, const std::string& name, QWidget* control, bool focus,
                   SkinColour textColour, SkinColour backColour) {
  if (!control) return false;
  TSkinButton* b = skin ? skin->FindButton(name) : nullptr;
  if (!b) {
    control->hide();
    return false;
  }
  const TSkinFont& normal = b->Fonts[0];
  if (textColour == kNoColour) textColour = normal.Color;
  if (backColour == kNoColour) backColour = b->BackColor;
  b->Enabled = 0;
  const QFont qfont = SkinQtFont(skin->FontName(), normal);
  control->setFont(qfont);
  const QPoint offset = ImageOffsetFor(*skin, control);
  PixelRect r = b->CaptionRect.translated(offset.x(), offset.y());
  if (qobject_cast<QLineEdit*>(control)) {
    const int h = QFontMetrics(qfont).boundingRect(QStringLiteral("jqglih")).height();
    if (h > 0 && h < r.height()) {
      r.top += (r.height() - h) / 2;
      r.bottom = r.top + h;
    }
    textColour = normal.Color;
  }
  PlaceControl(control, focus, textColour, backColour, r.left, r.top, r.right, r.bottom);
  return true;
}

bool AttachControlAt(TSkin* skin, const std::string& name, QWidget* control, bool focus, int dx,
                     int dy) {
  TSkinButton* b = skin ? skin->FindButton(name) : nullptr;
  const SkinColour back =
      b ? skin->Composite().pixel(b->CaptionRect.left + dx, b->CaptionRect.top + dy) : kNoColour;
  return AttachControl(skin, name, control, focus, kNoColour, back);
}

void PlaceControl(QWidget* control, bool focus, SkinColour textColour, SkinColour backColour,
                  int left, int top, int right, int bottom) {
  if (!control) return;
  control->setGeometry(left, top, std::max(right - left, 0), std::max(bottom - top, 0));
  QPalette pal = control->palette();
  if (textColour != kNoColour) {
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
      pal.setColor(role, ToQColor(textColour));
    }
  }
  if (backColour != kNoColour && TakesBackground(control)) {
    pal.setColor(QPalette::Base, ToQColor(backColour));
    pal.setColor(QPalette::Window, ToQColor(backColour));
    control->setAutoFillBackground(true);
  }
  control->setPalette(pal);
  QFont f = control->font();
  if (f.styleStrategy() != QFont::PreferAntialias) {
    f.setStyleStrategy(QFont::PreferAntialias);
    control->setFont(f);
  }
  if (auto* slider = qobject_cast<QAbstractSlider*>(control)) {
    slider->setOrientation(bottom - top >= right - left ? Qt::Vertical : Qt::Horizontal);
  }
  control->show();
  control->raise();
  if (focus && control->focusPolicy() != Qt::NoFocus) control->setFocus();
}

}  // namespace velkor
