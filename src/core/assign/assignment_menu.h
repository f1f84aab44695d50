// The assignment menu as data: every item of the menu a button's function
// is picked from, with its place in the menu, its caption, whether it is
// shown by design and, for the items that assign something, the function
// record template they assign. The window builds its popup menu from this
// table; identification and editing read the templates from it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/records/function_record.h"

namespace velkor {

class TClassDevice;

// Every menu item, submenus included, in menu order (a submenu is followed
// by its items).
enum class AssignItem : std::uint8_t {
  Macro,  // submenu
  MacroSelect,
  MacroManagement,
  AssignLaunch,
  AssignString,
  MultiMedia,  // submenu
  MediaCenter,
  PreviousTrack,
  NextTrack,
  PlayPause,
  Stop,
  Mute,
  VolInc,
  VolDec,
  Profile,  // submenu
  ProfileCycle,
  ProfileUp,
  ProfileDown,
  Dpi,  // submenu
  DpiCycle,
  DpiInc,
  DpiDec,
  ReportRate,  // submenu
  ReportRateCycle,
  ReportRateInc,
  ReportRateDec,
  Window,  // submenu
  Calculator,
  Email,
  Favorites,
  WebForward,
  WebBackward,
  WebStop,
  MyComputer,
  WebRefresh,
  ACHome,
  WebSearch,
  Desktop,
  LockPC,
  Execute,
  CloseWindow,
  Max,
  Min,
  Editor,  // submenu
  Cut,
  Copy,
  Paste,
  Cancel,
  Repeat,
  SelectAll,
  Search,
  New,
  Save,
  Open,
  Print,
  MouseBtnLeft,
  MouseBtnRight,
  MouseBtnMid,
  MouseBtn4B,
  MouseBtn5F,
  MouseBtnLDBClick,
  FireButton,
  MouseBtnRepeat,
  KeyboardRepeat,
  HotKey,
  ScrollUp,
  ScrollDown,
  TiltLeft,
  TiltRight,
  WindowsKey,
  Shift,
  OpenDriver,
  WheelMode,
  Delete,
  ScreenShot,
  KeyDisabled,
};
inline constexpr std::size_t kAssignItemCount =
    static_cast<std::size_t>(AssignItem::KeyDisabled) + 1;

struct AssignMenuItem {
  AssignItem id;
  std::string_view name;             // "MouseBtnLeft"
  std::optional<AssignItem> parent;  // none: top level
  int caption;                       // text id
  bool designShown;                  // before the model decides
  bool hasTemplate;                  // false for submenus
  FunctionRecord templ;              // what the item assigns
};

// The whole menu in menu order.
std::span<const AssignMenuItem> AssignmentMenu();
const AssignMenuItem& MenuItem(AssignItem id);
// By item name (exact case); nullopt when there is none.
std::optional<AssignItem> FindMenuItem(std::string_view name);
// The template an item assigns; nullptr for a submenu.
const FunctionRecord* TemplateOf(AssignItem id);
// What an unknown record is replaced by ("Button off").
const FunctionRecord& ButtonOffTemplate();

// Which items the menu shows for a model, worked out each time the menu
// opens: mouse clicks, DPI, report rate and shift need a model that offers
// mouse functions (and that group); wheel mode, delete and screenshot need
// wheel functions. Everything else keeps its design visibility; without a
// model every item does.
class AssignMenuVisibility {
 public:
  bool Shown(AssignItem id) const { return shown_[static_cast<std::size_t>(id)]; }
  void Set(AssignItem id, bool on) { shown_[static_cast<std::size_t>(id)] = on; }

 private:
  std::array<bool, kAssignItemCount> shown_{};
};
AssignMenuVisibility MenuVisibility(const TClassDevice* model);

}  // namespace velkor
