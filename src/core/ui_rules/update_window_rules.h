// What the update window shows, without its widgets: the rows of the list
// page, when "Update" can be pressed, which page comes first, which of the
// progress page's buttons take clicks, and how the loaders' byte counts
// become the bar's percentage.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "core/util/text.h"

namespace velkor {

class ModelRegistry;

inline constexpr int kUpdateRowCount = 10;
// "DeviceSel1" .. "DeviceSel10".
inline constexpr std::array<std::string_view, kUpdateRowCount> kUpdateRowNames{
    "DeviceSel1", "DeviceSel2", "DeviceSel3", "DeviceSel4", "DeviceSel5",
    "DeviceSel6", "DeviceSel7", "DeviceSel8", "DeviceSel9", "DeviceSel10"};

// Texts of the window.
inline constexpr int kTextUpdateTitle = 209;   // "UPDATE"
inline constexpr int kTextLocalPath = 212;     // "PATH(LOCAL)"
inline constexpr int kTextClose = 213;         // "CLOSE"
inline constexpr int kTextUpdateButton = 216;  // "UPDATE"
inline constexpr int kTextDownload = 217;      // "DOWNLOAD"
inline constexpr int kTextDoNotUnplug = 254;   // the warning under the bar

// The bar's range on the page; the loaders report bytes.
inline constexpr int kUpdateBarMaximum = 100;

struct UpdateRow {
  int modelIndex = -1;
  WideText caption;  // the model's line of the pending-update text
  bool ticked = false;
};

// The due models in registry order, at most ten; ticked unless the user
// deselected them (every row starts unticked).
std::vector<UpdateRow> UpdateRows(const ModelRegistry& registry);
// "Update" takes clicks while a row is ticked.
bool UpdateButtonEnabled(const std::vector<UpdateRow>& rows);

enum class UpdatePageKind { List, Progress };
// The page the window opens on: the progress page (browsing for a file)
// for the device page's request or when nothing is due any more.
UpdatePageKind FirstUpdatePage(bool internalStart, bool anyDue);

struct ProgressButtons {
  bool close = false;  // "Close" and "Exit"
  bool browse = false;
};
// While idle on the progress page: closing and browsing only in manual
// mode, and no browsing when the page performs the device page's request.
ProgressButtons IdleProgressButtons(bool manualMode, bool internalStart);

// A loader's position in its byte range as the bar's percentage, 0..100.
int ProgressPercent(int minimum, int maximum, int position);

}  // namespace velkor
