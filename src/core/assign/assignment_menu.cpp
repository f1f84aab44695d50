/*
 * Holds the assignment menu as one constant table indexed by AssignItem, where each row is either
 * a submenu header or an item that carries the function record a button gets when the item is
 * chosen. Rows name their parent by id, and a compile-time check keeps each row at its own index
 * and after its parent. The lookups read rows straight from the table. MenuVisibility starts from
 * each row's design flag and then overrides the mouse, DPI, report-rate, shift and wheel rows from
 * the model's capabilities.
 */
#include "core/assign/assignment_menu.h"

#include <algorithm>
#include <initializer_list>

#include "core/device/device.h"

namespace velkor {

namespace {

using enum AssignItem;

// The menu items whose template starts with an empty action list still carry
// a 10 ms delay in their first word; devices keep it, so identification and
// copies keep it too.
constexpr std::uint16_t kIdleDelay = 0xC00A;

// Copies the words into Actions in order, independently of count. So a record can hold a word
// beyond ActionCount: Templ(4, 17, 0, 0, {kIdleDelay}) stores 0xC00A in Actions[0] while
// ActionCount stays 0. With no words, as for KeyDisabled, Actions keeps its default contents.
constexpr FunctionRecord Templ(std::uint8_t kind, std::uint8_t text, std::uint8_t repeat,
                               std::uint8_t count, std::initializer_list<std::uint16_t> words) {
  FunctionRecord r;
  r.Kind = kind;
  r.TextId = text;
  r.RepeatCount = repeat;
  r.ActionCount = count;
  std::size_t i = 0;
  for (const std::uint16_t w : words) r.Actions[i++] = w;
  return r;
}

// A submenu header sits at top level and has no template. Its hasTemplate is false, so TemplateOf
// returns null for it.
constexpr AssignMenuItem Sub(AssignItem id, std::string_view name, int caption, bool shown) {
  return {id, name, std::nullopt, caption, shown, false, {}};
}
// An item's caption is the template's TextId. For example, DpiCycle shows text 30, the same id it
// writes into the record.
constexpr AssignMenuItem Item(AssignItem id, std::string_view name,
                              std::optional<AssignItem> parent, bool shown,
                              const FunctionRecord& templ) {
  return {id, name, parent, templ.TextId, shown, true, templ};
}
// The two macro items carry their own captions; what they assign is named
// "Assign Macro" whatever the macro.
constexpr AssignMenuItem MacroItem(AssignItem id, std::string_view name,
                                   std::optional<AssignItem> parent, int caption) {
  // Both macro items share one template: kind 8, text 7, repeat 1, no counted actions, and the
  // idle delay word in Actions[0]. Only the caption differs, 55 or 54.
  return {id, name, parent, caption, true, true, Templ(8, 7, 1, 0, {kIdleDelay})};
}

// A parent of nullopt puts the row at the top of the menu rather than under a submenu.
constexpr std::optional<AssignItem> kTop = std::nullopt;

// "By model" items are shown by design; the model's capabilities decide
// each time the menu opens. The macro and profile submenus are hidden.
constexpr std::array<AssignMenuItem, kAssignItemCount> kMenu = {{
    Sub(Macro, "Macro", 7, false),
    MacroItem(MacroSelect, "MacroSelect", Macro, 55),
    MacroItem(MacroManagement, "MacroManagement", kTop, 54),
    Item(AssignLaunch, "AssignLaunch", kTop, true, Templ(9, 76, 1, 1, {0x3080})),
    Item(AssignString, "AssignString", kTop, true, Templ(9, 101, 1, 1, {0x30C0})),
    Sub(MultiMedia, "MultiMedia", 8, true),
    Item(MediaCenter, "MediaCenter", MultiMedia, true, Templ(5, 22, 0, 1, {0x1183})),
    Item(PreviousTrack, "PreviousTrack", MultiMedia, true, Templ(5, 23, 0, 1, {0x10B6})),
    Item(NextTrack, "NextTrack", MultiMedia, true, Templ(5, 24, 0, 1, {0x10B5})),
    Item(PlayPause, "PlayPause", MultiMedia, true, Templ(5, 25, 0, 1, {0x10CD})),
    Item(Stop, "Stop", MultiMedia, true, Templ(5, 26, 0, 1, {0x10B7})),
    Item(Mute, "Mute", MultiMedia, true, Templ(5, 27, 0, 1, {0x10E2})),
    Item(VolInc, "VolInc", MultiMedia, true, Templ(5, 28, 0, 1, {0x10E9})),
    Item(VolDec, "VolDec", MultiMedia, true, Templ(5, 29, 0, 1, {0x10EA})),
    Sub(Profile, "Profile", 72, false),
    Item(ProfileCycle, "ProfileCycle", Profile, true, Templ(9, 73, 1, 1, {0x30F1})),
    Item(ProfileUp, "ProfileUp", Profile, true, Templ(9, 74, 1, 1, {0x30F2})),
    Item(ProfileDown, "ProfileDown", Profile, true, Templ(9, 75, 1, 1, {0x30F3})),
    Sub(Dpi, "Dpi", 9, true),
    Item(DpiCycle, "DpiCycle", Dpi, true, Templ(9, 30, 1, 1, {0x3004})),
    Item(DpiInc, "DpiInc", Dpi, true, Templ(9, 31, 1, 1, {0x3005})),
    Item(DpiDec, "DpiDec", Dpi, true, Templ(9, 32, 1, 1, {0x3006})),
    Sub(ReportRate, "ReportRate", 10, true),
    Item(ReportRateCycle, "ReportRateCycle", ReportRate, true, Templ(9, 33, 1, 1, {0x3001})),
    Item(ReportRateInc, "ReportRateInc", ReportRate, true, Templ(9, 34, 1, 1, {0x3002})),
    Item(ReportRateDec, "ReportRateDec", ReportRate, true, Templ(9, 35, 1, 1, {0x3003})),
    Sub(Window, "Window", 12, true),
    Item(Calculator, "Calculator", Window, true, Templ(7, 63, 0, 1, {0x1192})),
    Item(Email, "Email", Window, true, Templ(7, 64, 0, 1, {0x118A})),
    Item(Favorites, "Favorites", Window, true, Templ(7, 65, 0, 1, {0x122A})),
    Item(WebForward, "WebForward", Window, true, Templ(7, 66, 0, 1, {0x1225})),
    Item(WebBackward, "WebBackward", Window, true, Templ(7, 67, 0, 1, {0x1224})),
    Item(WebStop, "WebStop", Window, true, Templ(7, 68, 0, 1, {0x1226})),
    Item(MyComputer, "MyComputer", Window, true, Templ(7, 46, 0, 1, {0x1194})),
    Item(WebRefresh, "WebRefresh", Window, true, Templ(7, 69, 0, 1, {0x1227})),
    Item(ACHome, "ACHome", Window, true, Templ(7, 47, 0, 1, {0x1223})),
    Item(WebSearch, "WebSearch", Window, true, Templ(7, 70, 0, 1, {0x1221})),
    Item(Desktop, "Desktop", Window, true, Templ(7, 52, 0, 2, {0x0800, 0x0007})),
    Item(LockPC, "LockPC", Window, true, Templ(7, 78, 0, 2, {0x0800, 0x000F})),
    Item(Execute, "Execute", Window, false, Templ(7, 53, 0, 2, {0x0800, 0x0015})),
    Item(CloseWindow, "CloseWindow", Window, false,
         Templ(7, 48, 1, 5, {0x0400, 0x003D, 0xC00A, 0x403D, 0x4400})),
    Item(Max, "Max", Window, false,
         Templ(7, 50, 1, 9,
               {0x0400, 0x002C, 0xC00A, 0x402C, 0x4400, 0xC00A, 0x001B, 0xC00A, 0x401B})),
    Item(Min, "Min", Window, false,
         Templ(7, 51, 1, 9,
               {0x0400, 0x002C, 0xC00A, 0x402C, 0x4400, 0xC00A, 0x0011, 0xC00A, 0x4011})),
    Sub(Editor, "Editor", 11, true),
    Item(Cut, "Cut", Editor, true, Templ(6, 37, 0, 2, {0x0100, 0x001B})),
    Item(Copy, "Copy", Editor, true, Templ(6, 36, 0, 2, {0x0100, 0x0006})),
    Item(Paste, "Paste", Editor, true, Templ(6, 40, 0, 2, {0x0100, 0x0019})),
    Item(Cancel, "Cancel", Editor, true, Templ(6, 45, 0, 2, {0x0100, 0x001D})),
    Item(Repeat, "Repeat", Editor, false, Templ(6, 42, 0, 2, {0x0100, 0x001C})),
    Item(SelectAll, "SelectAll", Editor, true, Templ(6, 44, 0, 2, {0x0100, 0x0004})),
    Item(Search, "Search", Editor, true, Templ(7, 49, 0, 2, {0x0100, 0x0009})),
    Item(New, "New", Editor, true, Templ(6, 38, 0, 2, {0x0100, 0x0011})),
    Item(Save, "Save", Editor, true, Templ(6, 43, 0, 2, {0x0100, 0x0016})),
    Item(Open, "Open", Editor, true, Templ(6, 39, 0, 2, {0x0100, 0x0012})),
    Item(Print, "Print", Editor, false, Templ(6, 41, 0, 2, {0x0100, 0x0013})),
    Item(MouseBtnLeft, "MouseBtnLeft", kTop, true, Templ(0, 13, 0, 1, {0x2001})),
    Item(MouseBtnRight, "MouseBtnRight", kTop, true, Templ(0, 14, 0, 1, {0x2002})),
    Item(MouseBtnMid, "MouseBtnMid", kTop, true, Templ(0, 15, 0, 1, {0x2004})),
    Item(MouseBtn4B, "MouseBtn4B", kTop, true, Templ(0, 20, 0, 1, {0x2008})),
    Item(MouseBtn5F, "MouseBtn5F", kTop, true, Templ(0, 21, 0, 1, {0x2010})),
    Item(MouseBtnLDBClick, "MouseBtnLDBClick", kTop, true,
         Templ(0, 16, 2, 4, {0x2001, 0xC014, 0x6001, 0xC014})),
    Item(FireButton, "FireButton", kTop, true, Templ(0, 61, 0, 2, {0x2001, 0x6001})),
    Item(MouseBtnRepeat, "MouseBtnRepeat", kTop, true, Templ(2, 18, 0, 0, {kIdleDelay})),
    Item(KeyboardRepeat, "KeyboardRepeat", kTop, true, Templ(4, 17, 0, 0, {kIdleDelay})),
    Item(HotKey, "HotKey", kTop, true, Templ(3, 19, 0, 0, {kIdleDelay})),
    Item(ScrollUp, "ScrollUp", kTop, false, Templ(0, 59, 1, 1, {0x2100})),
    Item(ScrollDown, "ScrollDown", kTop, false, Templ(0, 60, 1, 1, {0x2F00})),
    Item(TiltLeft, "TiltLeft", kTop, false, Templ(0, 57, 0, 1, {0x2080})),
    Item(TiltRight, "TiltRight", kTop, false, Templ(0, 58, 0, 1, {0x2040})),
    Item(WindowsKey, "WindowsKey", kTop, false, Templ(7, 62, 0, 1, {0x0800})),
    Item(Shift, "Shift", kTop, false, Templ(9, 56, 1, 1, {0x3007})),
    Item(OpenDriver, "OpenDriver", kTop, false, Templ(9, 71, 1, 1, {0x30F0})),
    Item(WheelMode, "WheelMode", kTop, true, Templ(9, 106, 1, 1, {0x3010})),
    Item(Delete, "Delete", kTop, true, Templ(6, 107, 0, 1, {0x004C})),
    Item(ScreenShot, "ScreenShot", kTop, true, Templ(7, 108, 0, 1, {0x0046})),
    Item(KeyDisabled, "KeyDisabled", kTop, true, Templ(7, 77, 1, 0, {})),
}};

// The table is indexed by item: every row must sit at its own place, and a
// row's parent must come before it.
constexpr bool TableInOrder() {
  // Walks every row once. An empty table would pass trivially.
  for (std::size_t i = 0; i < kMenu.size(); ++i) {
    // MenuItem indexes kMenu by the enum value, so row i must carry id i. Otherwise lookups would
    // return the wrong row.
    if (static_cast<std::size_t>(kMenu[i].id) != i) return false;
    // A parent must have a smaller index than the row itself. This also rules out a row being its
    // own parent.
    if (kMenu[i].parent && static_cast<std::size_t>(*kMenu[i].parent) >= i) return false;
  }
  return true;
}
// A reordered or mislabelled row stops the build here instead of misbehaving at run time.
static_assert(TableInOrder());

}  // namespace

// The span covers every row in id order, hidden rows and submenu headers included. Callers filter
// with MenuVisibility.
std::span<const AssignMenuItem> AssignmentMenu() { return kMenu; }

// There is no range check: id must be a real item below kAssignItemCount. The reference points
// into static storage and stays valid for the whole run.
const AssignMenuItem& MenuItem(AssignItem id) { return kMenu[static_cast<std::size_t>(id)]; }

// A linear search with exact, case-sensitive comparison, returning the first row whose name
// matches. Names mirror the enum spellings, so "DpiCycle" gives DpiCycle. Unknown or empty names
// give nullopt.
std::optional<AssignItem> FindMenuItem(std::string_view name) {
  const auto it = std::find_if(kMenu.begin(), kMenu.end(),
                               [&](const AssignMenuItem& item) { return item.name == name; });
  if (it == kMenu.end()) return std::nullopt;
  return it->id;
}

// Returns null only for rows built with Sub. Any other row yields a pointer into the static table,
// never to a copy.
const FunctionRecord* TemplateOf(AssignItem id) {
  const AssignMenuItem& item = MenuItem(id);
  return item.hasTemplate ? &item.templ : nullptr;
}

// The "button off" record is KeyDisabled's template: kind 7, text 77, repeat 1, with ActionCount 0
// and no words given.
const FunctionRecord& ButtonOffTemplate() { return MenuItem(KeyDisabled).templ; }

// Without a model, the design flags stand as they are. With a model, only the rows named below are
// recomputed. The children of Dpi and ReportRate, and the hidden Macro and Profile submenus, keep
// their design flags.
AssignMenuVisibility MenuVisibility(const TClassDevice* model) {
  AssignMenuVisibility v;
  // Seeds every id first, so each id has a defined value before any override.
  for (const AssignMenuItem& item : kMenu) v.Set(item.id, item.designShown);
  if (!model) return v;
  // The DPI, report-rate and shift rows also require mouse buttons. A model that reports DPI
  // functions but no mouse buttons gets the Dpi submenu hidden.
  const bool mouse = model->OffersMouseButtons();
  v.Set(Dpi, mouse && model->OffersDpiFunctions());
  v.Set(ReportRate, mouse && model->OffersReportRateFunctions());
  v.Set(Shift, mouse && model->OffersShiftFunction());
  // These eight mouse items follow the mouse capability alone. So does FireButton, despite its
  // two-word template.
  for (const AssignItem id : {MouseBtnLeft, MouseBtnRight, MouseBtnMid, MouseBtnLDBClick,
                              MouseBtnRepeat, MouseBtn4B, MouseBtn5F, FireButton}) {
    v.Set(id, mouse);
  }
  // WheelMode, Delete and ScreenShot are shown or hidden together on the wheel capability. Delete
  // and ScreenShot are grouped with it here even though their templates are a key and a window
  // action.
  const bool wheel = model->OffersWheelFunctions();
  for (const AssignItem id : {WheelMode, Delete, ScreenShot}) v.Set(id, wheel);
  return v;
}

}  // namespace velkor
