/*
 * Holds the widget-free sizing, colour and placement rules of the skinned popup menus.
 */
#include "skin/menu_layout.h"

#include <algorithm>

namespace velkor {

SkinColour MenuItemTextColour(const SkinMenuColours& colours, const MenuItemLook& look) {
  // A disabled item keeps its grey even when highlighted; the highlight check comes second.
  if (!look.enabled) return colours.disabled;
  if (look.highlighted) return colours.hot;
  return look.isDefault ? colours.defaultText : colours.text;
}

int MenuItemHeight(bool separator, int textLineHeight) {
  if (separator) return kMenuSeparatorHeight;
  // A line height of 13 gives 17, which the minimum raises to 18.
  return std::max(textLineHeight + kMenuTextPadding, kMenuMinItemHeight);
}

int MenuItemWidth(int textWidth) {
  // A negative width counts as 0; text 100 pixels wide gives an item 147 wide.
  return std::max(textWidth, 0) + kMenuTextLeft + kMenuTextRight + kMenuArrowColumn;
}

PixelPoint PlacePopup(const PixelRect& element, int menuWidth, int menuHeight,
                      const PixelRect& screen, bool beside) {
  const int w = std::max(menuWidth, 0);
  const int h = std::max(menuHeight, 0);
  PixelPoint at = beside ? PixelPoint{element.right + 1, element.top}
                         : PixelPoint{element.left + 1, element.bottom};
  if (at.y + h > screen.bottom) {
    // A submenu slides up until its bottom meets the screen's; a first-level menu flips above the
    // element.
    at.y = beside ? screen.bottom - h : element.top - h;
    // If the flip above leaves the screen too, the menu is pushed up from the screen's bottom
    // instead.
    if (at.y < screen.top) at.y = screen.bottom - h;
  }
  // A submenu flips to the element's left; a first-level menu is pushed in from the right edge.
  if (at.x + w > screen.right) at.x = beside ? element.left - w : screen.right - w;
  // A menu larger than the screen keeps its top-left corner on it.
  at.x = std::max(at.x, screen.left);
  at.y = std::max(at.y, screen.top);
  return at;
}

}  // namespace velkor
