/*
 * Draws the program's popup menus in skin colours through a proxy over the Fusion style: the
 * panel, its one-pixel frame, items, separators, check marks and submenu arrows, with item sizes
 * taken from the shared menu metrics. One style instance, owned by the application object, is set
 * on every SkinMenu, submenus included. A SkinMenu is shown for an on-screen element rectangle:
 * PlacePopup puts it below or beside that rectangle within the screen's available area, and the
 * first level is at least as wide as the element. Prepare raises trackingChanged(true) before
 * showing; Finish, run on aboutToHide and after exec, lowers it and drops the minimum width.
 */
#include "skin/skin_menu.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPolygon>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

namespace velkor {

namespace {

// SkinColour keeps red in the low byte, then green, then blue.
QColor ToQColor(SkinColour c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

// Long captions are cut where the menus always cut them.
constexpr int kMaxItemText = 511;

// The caption before a tab and the shortcut after it.
std::pair<QString, QString> SplitAtTab(const QString& text) {
  // Example: "Open\tCtrl+O" splits into "Open" and "Ctrl+O". Only the caption is cut to 511
  // characters.
  const qsizetype tab = text.indexOf(u'\t');
  if (tab < 0) return {text.left(kMaxItemText), {}};
  return {text.left(std::min<qsizetype>(tab, kMaxItemText)), text.mid(tab + 1)};
}

QFont ItemFont(const QStyleOptionMenuItem& item) {
  QFont font = item.font;
  // The same font serves measuring and drawing, so a bold default item's width matches its text.
  if (item.menuItemType == QStyleOptionMenuItem::DefaultItem) font.setBold(true);
  return font;
}

// Three parallel two-stroke ticks, so the mark reads at small sizes.
void DrawCheckMark(QPainter* p, const QRect& r, const QColor& colour) {
  // Each tick goes 2 pixels down-right, then 5 up-right; the three copies lie one pixel apart
  // vertically.
  const int x = r.left() + 6;
  const int y = r.top() + r.height() / 2 - 1;
  p->setPen(colour);
  for (int i = 0; i < 3; ++i) {
    p->drawLine(x, y + i, x + 2, y + 2 + i);
    p->drawLine(x + 2, y + 2 + i, x + 7, y - 3 + i);
  }
}

void DrawSubmenuArrow(QPainter* p, const QRect& r, const QColor& colour) {
  // A right-pointing triangle whose tip sits kMenuArrowInset in from the item's right edge.
  const int tip = r.left() + r.width() - kMenuArrowInset;
  const int mid = r.top() + r.height() / 2;
  const int half = kMenuArrowHeight / 2;
  const QPolygon arrow(
      {QPoint(tip - half, mid - half), QPoint(tip, mid), QPoint(tip - half, mid + half)});
  p->setPen(colour);
  p->setBrush(colour);
  p->drawPolygon(arrow);
}

}  // namespace

// Elements and metrics not handled here fall through to Fusion; QProxyStyle owns that base style.
SkinMenuStyle::SkinMenuStyle(const SkinMenuColours& colours)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), colours_(colours) {}

void SkinMenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const {
  switch (element) {
    case PE_PanelMenu:
      painter->fillRect(option->rect, ToQColor(colours_.back));
      return;
    case PE_FrameMenu: {
      // One pixel of frame colour outside, background inside it.
      const QRect r = option->rect;
      painter->fillRect(r, ToQColor(colours_.back));
      painter->save();
      painter->setPen(ToQColor(colours_.frame));
      painter->setBrush(Qt::NoBrush);
      painter->drawRect(r.adjusted(0, 0, -1, -1));
      painter->restore();
      return;
    }
    default:
      QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
}

void SkinMenuStyle::drawControl(ControlElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const {
  switch (element) {
    case CE_MenuItem:
      // Items are drawn entirely by DrawItem; the base style draws nothing for them.
      DrawItem(option, painter);
      return;
    case CE_MenuEmptyArea:
      painter->fillRect(option->rect, ToQColor(colours_.back));
      return;
    default:
      QProxyStyle::drawControl(element, option, painter, widget);
  }
}

void SkinMenuStyle::DrawItem(const QStyleOption* option, QPainter* p) const {
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  // An option that is not a menu item draws nothing.
  if (!item) return;
  const QRect r = item->rect;
  p->save();
  p->setRenderHint(QPainter::Antialiasing, false);
  p->fillRect(r, ToQColor(colours_.back));
  if (item->menuItemType == QStyleOptionMenuItem::Separator) {
    // A one-pixel line in the frame colour across the item's middle, inset one pixel at each side.
    p->fillRect(QRect(r.left() + 1, r.top() + r.height() / 2, r.width() - 2, 1),
                ToQColor(colours_.frame));
    p->restore();
    return;
  }
  MenuItemLook look;
  look.enabled = item->state & State_Enabled;
  look.highlighted = item->state & State_Selected;
  look.isDefault = item->menuItemType == QStyleOptionMenuItem::DefaultItem;
  const QColor text = ToQColor(MenuItemTextColour(colours_, look));
  if (look.highlighted) {
    p->fillRect(r, ToQColor(colours_.selectFill));
    p->setPen(ToQColor(colours_.selectFrame));
    p->setBrush(Qt::NoBrush);
    p->drawRect(r.adjusted(0, 0, -1, -1));
  }
  if (item->menuItemType == QStyleOptionMenuItem::SubMenu) DrawSubmenuArrow(p, r, text);
  // Only checked, checkable items get a mark; unchecked ones leave the space empty.
  if (item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked) {
    DrawCheckMark(p, r, text);
  }
  const auto [caption, shortcut] = SplitAtTab(item->text);
  const QRect textRect = r.adjusted(kMenuTextLeft, 0, -kMenuTextRight, 0);
  p->setFont(ItemFont(*item));
  p->setPen(text);
  // With TextShowMnemonic, "&" underlines the next letter instead of being shown. The shortcut is
  // right-aligned in the same rectangle.
  p->drawText(textRect,
              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
              caption);
  if (!shortcut.isEmpty()) {
    p->drawText(textRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, shortcut);
  }
  p->restore();
}

QSize SkinMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                      const QSize& size, const QWidget* widget) const {
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (type != CT_MenuItem || !item) {
    return QProxyStyle::sizeFromContents(type, option, size, widget);
  }
  if (item->menuItemType == QStyleOptionMenuItem::Separator) {
    return {kMenuTextLeft, MenuItemHeight(true, 0)};
  }
  // The menu measured the caption in the item's font; the default item is
  // drawn bold, so it is measured bold.
  int textWidth = size.width();
  const QFontMetrics fm(ItemFont(*item));
  // The width Qt passed was measured in the regular weight, so the bold default caption is
  // measured again.
  if (item->menuItemType == QStyleOptionMenuItem::DefaultItem) {
    textWidth = fm.boundingRect(QRect(), Qt::TextSingleLine | Qt::TextShowMnemonic,
                                SplitAtTab(item->text).first)
                    .width();
  }
  return {MenuItemWidth(textWidth), MenuItemHeight(false, fm.height())};
}

int SkinMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                               const QWidget* widget) const {
  switch (metric) {
    case PM_MenuPanelWidth:
      return kMenuFrameWidth;
    case PM_MenuHMargin:
    // Zero margins put items right against the one-pixel frame.
    case PM_MenuVMargin:
    case PM_MenuDesktopFrameWidth:
      return 0;
    default:
      return QProxyStyle::pixelMetric(metric, option, widget);
  }
}

int SkinMenuStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* returnData) const {
  // Disabled items take the highlight too (drawn grey), as the user moves
  // over them, so the highlight never jumps past an item.
  if (hint == SH_Menu_AllowActiveAndDisabled) return 1;
  // A triggered item closes the menu without flashing.
  if (hint == SH_Menu_FlashTriggeredItem) return 0;
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}

SkinMenuStyle& ProgramMenuStyle() {
  // Created on the first call and parented to the application object, so it lives until the
  // application goes; a call made before the application exists leaves it without a parent.
  static SkinMenuStyle* style = [] {
    auto* s = new SkinMenuStyle();
    s->setParent(QCoreApplication::instance());
    return s;
  }();
  return *style;
}

// ---- menu --------------------------------------------------------------------

SkinMenu::SkinMenu(QWidget* parent) : SkinMenu(QString(), parent) {}

SkinMenu::SkinMenu(const QString& title, QWidget* parent) : QMenu(title, parent) {
  setStyle(&ProgramMenuStyle());
  connect(this, &QMenu::aboutToHide, this, &SkinMenu::Finish);
}

SkinMenu* SkinMenu::AddSubmenu(const QString& title) {
  // The submenu is a child of this menu and is deleted with it. Prepare is never called for it, so
  // it keeps its own width.
  auto* sub = new SkinMenu(title, this);
  addMenu(sub);
  return sub;
}

void SkinMenu::Prepare(const QRect& element) {
  // Only the first level follows the element's width; submenus keep theirs.
  setMinimumWidth(std::max(element.width(), 0));
  // trackingChanged fires only when tracking starts or stops, not on every call.
  if (!tracking_) {
    tracking_ = true;
    Q_EMIT trackingChanged(true);
  }
}

void SkinMenu::Finish() {
  // Resetting the minimum width lets the next showing, for another element, start from the menu's
  // natural width.
  setMinimumWidth(0);
  if (!tracking_) return;
  tracking_ = false;
  Q_EMIT trackingChanged(false);
}

QPoint SkinMenu::PlaceFor(const QRect& element, bool beside) {
  QSize size = sizeHint().expandedTo(minimumSize());
  size.setWidth(std::max(size.width(), element.width()));
  QScreen* screen = QGuiApplication::screenAt(element.center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  // Falls back to the primary screen, then to a 65536-pixel square when no screen exists.
  const QRect g = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
  const PixelPoint at = PlacePopup({element.left(), element.top(), element.left() + element.width(),
                                    element.top() + element.height()},
                                   size.width(), size.height(),
                                   {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()}, beside);
  return {at.x, at.y};
}

void SkinMenu::PopupFor(const QRect& element, bool beside) {
  Prepare(element);
  popup(PlaceFor(element, beside));
}

QAction* SkinMenu::ExecFor(const QRect& element, bool beside) {
  Prepare(element);
  // exec blocks until the menu closes. aboutToHide has already called Finish by then, and this
  // second Finish emits nothing because tracking_ is already false.
  QAction* picked = exec(PlaceFor(element, beside));
  Finish();
  return picked;
}

}  // namespace velkor
