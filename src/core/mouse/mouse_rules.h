// The small rules behind the mouse performance page: how many DPI levels
// are in use, how a typed DPI value is taken, and how the page's sliders
// map to report-rate codes and to the desktop's pointer settings.
#pragma once

#include <string>
#include <string_view>

#include "core/mouse/mouse_layout.h"
#include "core/util/bytes.h"

namespace velkor {

// The number of levels in use (2..levels): counting down from all of them
// while the current level lies below the last counted one and that one is
// switched off. Bit k of `enabledMask` is level k's enabled byte.
int ActiveDpiLevelCount(int currentLevel, unsigned enabledMask, int levels);

// A DPI edit's text as a number: optional blanks, an optional sign and
// decimal digits; anything else (or a value beyond int) is -1.
int DpiTextValue(std::string_view text);
// What the edit shows while the user types: a number above the maximum is
// replaced by the maximum, anything else stays as typed.
std::string TypedDpiText(std::string_view text, const DpiEntryRule& rule);
// The value an entry is stored as: clamped to the range, then taken to a
// multiple of the step.
int NormaliseDpi(int value, const DpiEntryRule& rule);

// The sensor code table of V210 and V320: the code stored for DPI
// 200 + 100 j (j = 0..49). A DPI outside 200..5100 has no code (-1). A code
// is shown as the DPI of the first entry equal to it or, inside 4..115
// without an entry, of the first entry above it; other codes are not shown
// (-1).
int SensorCodeOfDpi(int dpi);
int DpiOfSensorCode(int code);

// A level record's DPI value in the model's stored form, and storing one
// (a value already normalised by the entry rule). -1 / false when the
// record is too short or the stored value is not shown.
int StoredDpi(const MouseSettingsLayout& layout, ByteView record);
bool StoreDpi(const MouseSettingsLayout& layout, MutableByteView record, int dpi);

// Report rate slider (positions 0..3): code 1 << position, 1 outside.
int ReportRateCode(int position);
// The slider position of a code: its lowest set bit (0 for no bit).
int ReportRatePosition(int code);

// Double-click slider (positions 0..10): 200 + 70 ms per step.
int DoubleClickTimeOf(int position);
int ClickPositionOf(int milliseconds);

// Cursor speed slider (positions -5..5) and the desktop's pointer speed
// (1..20): 2 x position + 10 in between, 1 and 20 at the ends.
int PointerSpeedOf(int position);
int CursorSpeedPositionOf(int speed);

}  // namespace velkor
