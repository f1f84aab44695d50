// The colour picker the lighting pages and the light-sync dialog place
// over their skins: a panel of saturation (across) and value (down) at one
// hue, a hue bar beside it, and three number fields for red, green and
// blue. The panel and the bar report each new colour the mouse picks once;
// the fields report their value after keeping it within 0..255.
#pragma once

#include <QImage>
#include <QObject>
#include <QWidget>
#include <array>

#include "skin/center_edit.h"
#include "skin/colour_rules.h"

namespace velkor {

class ColourPanel : public QWidget {
  Q_OBJECT

 public:
  explicit ColourPanel(QWidget* parent = nullptr);
  ~ColourPanel() override;

  // The marker moves to the colour; a grey keeps the panel's hue.
  void SetColour(SkinColour colour);
  // Another hue at the same saturation and value.
  void SetHue(int hue);
  SkinColour Colour() const { return ColourFromHsv(hsv_); }
  const Hsv& Value() const { return hsv_; }

 Q_SIGNALS:
  // The mouse picked a colour (also the same one again).
  void Picked(SkinColour colour);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void PickAt(QPoint p);

  Hsv hsv_{0, 255, 255};
  QImage shade_;  // the panel at shadeHue_
  int shadeHue_ = -1;
};

// Vertical when at least as tall as wide; hue 0 at the top or left.
class HueBar : public QWidget {
  Q_OBJECT

 public:
  explicit HueBar(QWidget* parent = nullptr);
  ~HueBar() override;

  void SetHue(int hue);
  int Hue() const { return hue_; }
  bool Vertical() const { return height() >= width(); }

 Q_SIGNALS:
  void HuePicked(int hue);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void PickAt(QPoint p);

  int hue_ = 0;
};

class ColourPicker : public QObject {
  Q_OBJECT

 public:
  // The panel, bar and fields are children of `owner`, hidden until placed.
  explicit ColourPicker(QWidget* owner);
  ~ColourPicker() override;

  ColourPanel* Panel() const { return panel_; }
  HueBar* Bar() const { return bar_; }
  TCenterEdit* Edit(int channel) const { return edits_[channel]; }

  // Panel, bar and fields show the colour; nothing is reported.
  void SetColour(SkinColour colour);
  // The colour of the three fields (a field that is no number counts 0).
  SkinColour Colour() const;

 Q_SIGNALS:
  // The panel or the bar picked a colour other than the last one.
  void MouseColour(SkinColour colour);
  // A field changed; `value` is within 0..255 and the field shows it.
  void ChannelChanged(int channel, int value);

 private:
  void OnPicked(SkinColour colour);
  void OnEdited(int channel);
  void ShowChannels(SkinColour colour);

  ColourPanel* panel_;
  HueBar* bar_;
  std::array<TCenterEdit*, 3> edits_{};
  SkinColour last_ = 0;
  bool guard_ = false;  // our own writes into the fields
};

}  // namespace velkor
