/*
 * Draws and drives the three parts of the colour picker. ColourPanel paints saturation across and
 * value down at one hue. It caches that shade in shade_ and rebuilds it only when the hue or size
 * changes. A HueBar pick hands its hue to the panel and then takes the same path as a panel pick:
 * OnPicked reports a colour only when it differs from last_, and rewrites the fields under guard_.
 * Typing goes through OnEdited instead, which keeps the value within 0..255, moves the panel and
 * bar to the fields' colour and reports ChannelChanged. Colour() always reads the fields back.
 */
#include "skin/colour_picker.h"

#include <QMouseEvent>
#include <QPainter>

namespace velkor {

namespace {

constexpr int kFieldLength = 3;  // "255"
constexpr int kMarkerRadius = 4;

// SkinColour keeps red in the low byte and blue in bits 16..23, so 0x0000FF becomes QColor(255, 0,
// 0).
QColor ToQColor(SkinColour c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

// Channel 0 is red, 1 green and 2 blue, matching the order of edits_.
int ChannelOf(SkinColour c, int channel) { return static_cast<int>((c >> (8 * channel)) & 0xFF); }

}  // namespace

// ---- panel -------------------------------------------------------------------

ColourPanel::ColourPanel(QWidget* parent) : QWidget(parent) {
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

ColourPanel::~ColourPanel() = default;

void ColourPanel::SetColour(SkinColour colour) {
  const Hsv hsv = HsvFromColour(colour);
  // HsvFromColour gives every grey hue 0; keeping the old hue stops the bar from jumping to red
  // when the marker reaches the left edge or the bottom.
  const bool grey = hsv.saturation == 0 || hsv.value == 0;
  hsv_ = {grey ? hsv_.hue : hsv.hue, hsv.saturation, hsv.value};
  update();
}

void ColourPanel::SetHue(int hue) {
  hsv_.hue = hue;
  update();
}

void ColourPanel::paintEvent(QPaintEvent*) {
  const int w = width(), h = height();
  if (w <= 0 || h <= 0) return;
  // Rebuilding costs one HSV conversion per pixel, so it runs only when the hue or size has
  // changed since the last paint.
  if (shadeHue_ != hsv_.hue || shade_.size() != size()) {
    shade_ = QImage(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
      auto* line = reinterpret_cast<QRgb*>(shade_.scanLine(y));
      // Each pixel goes through PanelColourAt, the same function PickAt reads from, so a click
      // yields the colour drawn under it.
      for (int x = 0; x < w; ++x) line[x] = ToQColor(PanelColourAt(hsv_.hue, {x, y}, w, h)).rgb();
    }
    shadeHue_ = hsv_.hue;
  }
  QPainter painter(this);
  painter.drawImage(0, 0, shade_);
  const PixelPoint m = PanelPointOf(hsv_, w, h);
  painter.setRenderHint(QPainter::Antialiasing);
  // A black ring on the bright upper part of the panel and a white one on the dark lower part
  // keeps the marker visible.
  painter.setPen(QPen(hsv_.value > 128 ? Qt::black : Qt::white, 1.5));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(QPoint(m.x, m.y), kMarkerRadius, kMarkerRadius);
}

void ColourPanel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) PickAt(event->position().toPoint());
}

void ColourPanel::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) PickAt(event->position().toPoint());
}

void ColourPanel::PickAt(QPoint p) {
  const int w = width(), h = height();
  // The colour is converted to HSV and back with integer steps, so the marker lands where that
  // colour lies, which can be a pixel away from the mouse.
  const Hsv picked = HsvFromColour(PanelColourAt(hsv_.hue, {p.x(), p.y()}, w, h));
  // The hue stays the bar's, also where the panel is grey.
  hsv_.saturation = picked.saturation;
  hsv_.value = picked.value;
  update();
  // Emitted on every press and drag step, even for an unchanged colour; OnPicked filters out
  // repeats.
  Q_EMIT Picked(Colour());
}

// ---- hue bar -----------------------------------------------------------------

HueBar::HueBar(QWidget* parent) : QWidget(parent) {
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

HueBar::~HueBar() = default;

void HueBar::SetHue(int hue) {
  // Out-of-range hues are clamped rather than wrapped: 400 becomes 359 and -5 becomes 0.
  hue_ = std::clamp(hue, 0, kHueSteps - 1);
  update();
}

void HueBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const bool vertical = Vertical();
  const int length = vertical ? height() : width();
  for (int i = 0; i < length; ++i) {
    painter.setPen(ToQColor(ColourFromHsv({HueAt(i, length), 255, 255})));
    if (vertical) {
      painter.drawLine(0, i, width() - 1, i);
    } else {
      painter.drawLine(i, 0, i, height() - 1);
    }
  }
  // A white line across at the chosen hue.
  const int at = HueCoord(hue_, length);
  painter.setPen(QPen(Qt::white, 2));
  if (vertical) {
    painter.drawLine(0, at, width() - 1, at);
  } else {
    painter.drawLine(at, 0, at, height() - 1);
  }
}

void HueBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) PickAt(event->position().toPoint());
}

void HueBar::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) PickAt(event->position().toPoint());
}

void HueBar::PickAt(QPoint p) {
  const bool vertical = Vertical();
  // HueAt clamps the coordinate, so dragging past either end keeps the hue at 0 or 359.
  SetHue(HueAt(vertical ? p.y() : p.x(), vertical ? height() : width()));
  Q_EMIT HuePicked(hue_);
}

// ---- picker ------------------------------------------------------------------

ColourPicker::ColourPicker(QWidget* owner)
    : QObject(owner), panel_(new ColourPanel(owner)), bar_(new HueBar(owner)) {
  panel_->hide();
  bar_->hide();
  connect(panel_, &ColourPanel::Picked, this, &ColourPicker::OnPicked);
  // The panel keeps its saturation and value, takes the bar's hue, and the result goes through the
  // same duplicate filter as panel picks.
  connect(bar_, &HueBar::HuePicked, this, [this](int hue) {
    panel_->SetHue(hue);
    OnPicked(panel_->Colour());
  });
  for (int channel = 0; channel < 3; ++channel) {
    auto* edit = new TCenterEdit(owner);
    edit->setFrame(false);
    edit->setMaxLength(kFieldLength);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->hide();
    // textChanged also fires for setText, so OnEdited relies on guard_ to tell the picker's own
    // writes from typing.
    connect(edit, &QLineEdit::textChanged, this, [this, channel] { OnEdited(channel); });
    edits_[channel] = edit;
  }
  // The panel starts at hue 0 with full saturation and value, so the fields first show 255, 0, 0
  // and last_ holds 0x0000FF.
  SetColour(ColourFromHsv(panel_->Value()));
}

ColourPicker::~ColourPicker() = default;

void ColourPicker::SetColour(SkinColour colour) {
  // The top byte is dropped so that later comparisons with last_ and the colours the panel reports
  // match.
  colour &= 0x00FFFFFFu;
  panel_->SetColour(colour);
  bar_->SetHue(panel_->Value().hue);
  // ShowChannels writes under guard_, so setting a colour emits neither ChannelChanged nor
  // MouseColour.
  ShowChannels(colour);
  last_ = colour;
}

SkinColour ColourPicker::Colour() const {
  SkinColour c = 0;
  for (int channel = 0; channel < 3; ++channel) {
    // An empty field or one that is no number reads as 0; ReadChannelText keeps every value within
    // 0..255, so no channel spills into the next byte.
    const int v = ReadChannelText(edits_[channel]->text().toStdU16String()).value;
    c |= static_cast<SkinColour>(v) << (8 * channel);
  }
  return c;
}

void ColourPicker::OnPicked(SkinColour colour) {
  // Dragging across pixels of one colour would otherwise report it again and again.
  if (colour == last_) return;
  last_ = colour;
  ShowChannels(colour);
  Q_EMIT MouseColour(colour);
}

void ColourPicker::OnEdited(int channel) {
  TCenterEdit* edit = edits_[channel];
  // Skips the textChanged calls the picker's own setText triggers, and any change to a disabled
  // field.
  if (guard_ || !edit->isEnabled()) return;
  const ChannelEntry entry = ReadChannelText(edit->text().toStdU16String());
  if (entry.rewrite) {
    guard_ = true;
    // The nested textChanged call returns at the guard; this call goes on with the rewritten text.
    // For example, typing "300" becomes "255", and pasting "-5" becomes "0".
    edit->setText(QString::fromStdU16String(*entry.rewrite));
    guard_ = false;
  }
  // Panel and bar follow the fields; that is no pick of the mouse.
  const SkinColour colour = Colour();
  panel_->SetColour(colour);
  bar_->SetHue(panel_->Value().hue);
  last_ = colour;
  Q_EMIT ChannelChanged(channel, entry.value);
}

void ColourPicker::ShowChannels(SkinColour colour) {
  // Without the guard, each setText would run OnEdited and emit ChannelChanged for a colour the
  // mouse set.
  guard_ = true;
  for (int channel = 0; channel < 3; ++channel) {
    edits_[channel]->setText(QString::number(ChannelOf(colour, channel)));
  }
  guard_ = false;
}

}  // namespace velkor
