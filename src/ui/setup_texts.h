// Text numbers of the function setup window.
#pragma once

namespace velkor::ui::setup_text {

// Text ids that the setup window passes to TextById.
inline constexpr int kKeyboardRepeatTitle = 17, kMouseRepeatTitle = 18, kHotKeyTitle = 19;
inline constexpr int kManagerTitle = 54, kChooserTitle = 55;
inline constexpr int kOk = 80, kCancel = 82, kSave = 83;
inline constexpr int kLeftClick = 102, kRightClick = 103, kMiddleClick = 104;
inline constexpr int kNeedsMacro = 140, kDeleteMacro = 141;
inline constexpr int kRecordBefore = 142, kRecordAfter = 143, kInsertDelayButton = 144;
inline constexpr int kInsertMouse = 145, kEditDelay = 146, kDelete = 147;
// The five mouse-button texts take the ids 148 to 152, between kDelete (147) and kMouseDown (153).
// A new id placed in that run would clash with one of them.
inline constexpr int kMouseLeft = 148;  // .. 152: Left, Right, Middle, Forward, Backward
inline constexpr int kMouseDown = 153, kMouseUp = 154, kMouseClick = 155;
inline constexpr int kMacroName = 158, kMacroData = 159;
inline constexpr int kDelayOn = 160, kDelayOff = 161, kDelayFixed = 162;
inline constexpr int kRepeat = 163, kRepeatUntilPress = 164, kRepeatUntilRelease = 165;
inline constexpr int kButton = 171, kSpeed = 172, kTimes = 173, kSpeedHint = 174, kTimesHint = 175;
inline constexpr int kSingleKey = 177, kDeleteAll = 180, kNone = 181;
inline constexpr int kInsert = 183, kPlaybackOption = 184, kMacroSelect = 185, kDelayTime = 186;
inline constexpr int kRecordMode = 187;
// These four ids are the captions of the action list's columns.
inline constexpr int kColumnNo = 188, kColumnDevice = 189, kColumnAction = 190, kColumnKey = 191;
inline constexpr int kChooserHint = 193, kStart = 194, kStop = 195;
inline constexpr int kInsertDelayBefore = 196, kInsertDelayAfter = 197;

}  // namespace velkor::ui::setup_text
