// Skinned popup menus: a QMenu whose frame, background and items are drawn
// by the engine in the fixed menu colours (menu_layout.h), with separators,
// check marks and submenu arrows of its own, disabled items grey even when
// highlighted, and each item in its action's font when it has one (the
// language menu names every language in that language's font). A menu
// opened for a skin element is at least as wide as the element and opens
// just below it, or above it when the screen has no room below.
#pragma once

#include <QMenu>
#include <QProxyStyle>

#include "skin/menu_layout.h"

namespace velkor {

// The drawing: a proxy over the application's style that changes only
// menus, so it can be given to single menus or to the whole program.
class SkinMenuStyle : public QProxyStyle {
  Q_OBJECT

 public:
  explicit SkinMenuStyle(const SkinMenuColours& colours = {});
  const SkinMenuColours& Colours() const { return colours_; }

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget = nullptr) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                const QWidget* widget = nullptr,
                QStyleHintReturn* returnData = nullptr) const override;

 private:
  void DrawItem(const QStyleOption* option, QPainter* painter) const;

  SkinMenuColours colours_;
};

// The program's menu style (made on first use, lives with the application).
SkinMenuStyle& ProgramMenuStyle();

class SkinMenu : public QMenu {
  Q_OBJECT

 public:
  explicit SkinMenu(QWidget* parent = nullptr);
  explicit SkinMenu(const QString& title, QWidget* parent = nullptr);

  // A submenu drawn the same way, owned by this menu.
  SkinMenu* AddSubmenu(const QString& title);

  // Opens the menu for an element (screen coordinates): below it, or
  // beside it, at least as wide as the element. PopupFor returns at once;
  // ExecFor waits and answers the picked action (nullptr when dismissed).
  // Both raise trackingChanged(true) first and trackingChanged(false) when
  // the menu has closed.
  void PopupFor(const QRect& element, bool beside = false);
  QAction* ExecFor(const QRect& element, bool beside = false);

  // Where PopupFor would open the menu, without opening it.
  QPoint PlaceFor(const QRect& element, bool beside);

 Q_SIGNALS:
  void trackingChanged(bool open);

 private:
  void Prepare(const QRect& element);
  void Finish();

  bool tracking_ = false;
};

}  // namespace velkor
