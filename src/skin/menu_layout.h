// The rules of the skinned popup menus that need no widget: their fixed
// colours, which colour an item's text takes, how large an item is, how
// wide the first level must be and where a menu opens beside the element
// it belongs to. The Qt side (skin_menu.h) draws and places by these.
#pragma once

#include "skin/skin_types.h"

namespace velkor {

// The menus keep one dark look whatever the skin (0x00BBGGRR).
struct SkinMenuColours {
  SkinColour frame = 0x000000;        // outer frame and separator lines
  SkinColour back = 0x323232;         // background and inner frame
  SkinColour text = 0xC0C0C0;         // item text
  SkinColour disabled = 0x808080;     // text of a disabled item
  SkinColour defaultText = 0xFFFFFF;  // text of the default item (bold)
  SkinColour hot = 0x0000FF;          // text of the highlighted item (red)
  SkinColour selectFrame = 0x808080;  // outline of the highlighted item
  SkinColour selectFill = 0x646464;   // fill of the highlighted item
};

struct MenuItemLook {
  bool enabled = true;
  bool highlighted = false;
  bool isDefault = false;
};

// A disabled item stays grey when the mouse is on it: only the fill shows
// the highlight, so the user sees the item cannot be picked.
SkinColour MenuItemTextColour(const SkinMenuColours& colours, const MenuItemLook& look);

// Item metrics in pixels.
inline constexpr int kMenuSeparatorHeight = 8;
inline constexpr int kMenuMinItemHeight = 18;
inline constexpr int kMenuTextPadding = 4;   // added to the text's line height
inline constexpr int kMenuTextLeft = 22;     // room for the check mark
inline constexpr int kMenuTextRight = 12;    // text stops short of the right edge
inline constexpr int kMenuArrowColumn = 13;  // room for a submenu's arrow
inline constexpr int kMenuArrowInset = 10;   // the arrow's tip from the right edge
inline constexpr int kMenuArrowHeight = 6;
// One pixel of frame colour and two of background around the items.
inline constexpr int kMenuFrameWidth = 3;

int MenuItemHeight(bool separator, int textLineHeight);
int MenuItemWidth(int textWidth);

// Where a popup opens for an element (screen rectangles, right and bottom
// exclusive): one pixel right of its left edge, just below it, or with
// `beside` one pixel right of it at its top. A menu that does not fit
// below opens above the element; one that does not fit beside opens to
// its left; otherwise it is pushed back onto the screen.
PixelPoint PlacePopup(const PixelRect& element, int menuWidth, int menuHeight,
                      const PixelRect& screen, bool beside);

}  // namespace velkor
