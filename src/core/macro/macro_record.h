// A stored macro is a 300-byte AssignmentRecord whose 46-byte host header
// carries the macro's name and the editor's playback and recording options:
//
//   0..31  Name, UTF-16, at most 15 units, NUL-terminated (unit 15 always 0)
//   32     PlayCount        (1..255; 0 reads as 1)
//   33     RecordFlags      (bit 0 record delays, 1 fixed delay, 2 record after)
//   34..37 FixedDelayMs     (signed 32-bit, default 20)
//   38     LoopTimes        (exactly one of the three loop bytes is 1)
//   39     LoopUntilPress
//   40     LoopUntilRelease
//   41     NoModifier       (hot-key page only)
//   42..45 ModifierChecks   (hot-key page only: Ctrl, Shift, Alt, Win)
//
// The loop mode is kept twice: in the header (what the editor shows) and in
// the function record (RepeatCount and bit 7 of Kind, what the device plays).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/records/function_record.h"
#include "core/util/text.h"

namespace velkor {

namespace macro_layout {
inline constexpr std::size_t kName = 0;
inline constexpr std::size_t kNameBytes = 32;
inline constexpr std::size_t kMaxNameLength = 15;
inline constexpr std::size_t kPlayCount = 32;
inline constexpr std::size_t kRecordFlags = 33;
inline constexpr std::size_t kFixedDelayMs = 34;
inline constexpr std::size_t kLoopTimes = 38;
inline constexpr std::size_t kLoopUntilPress = 39;
inline constexpr std::size_t kLoopUntilRelease = 40;
inline constexpr std::size_t kNoModifier = 41;
inline constexpr std::size_t kModifierChecks = 42;  // four bytes
// Bytes 32..45: the options that stay with the editor while the user moves
// between macros.
inline constexpr std::size_t kOptions = 32;

inline constexpr std::uint8_t kRecordDelays = 0x01;
inline constexpr std::uint8_t kUseFixedDelay = 0x02;
inline constexpr std::uint8_t kRecordAfter = 0x04;

inline constexpr int kDefaultFixedDelayMs = 20;
}  // namespace macro_layout

enum class LoopMode : std::uint8_t { Times, UntilPress, UntilRelease };

// The empty macro the editor starts from: the macro template's function
// record (Kind 8, TextId 7, RepeatCount 1, no actions, Actions[0] = 0xC00A),
// loop mode Times, record delays and record after, fixed delay 20 ms,
// PlayCount 1, no name.
AssignmentRecord NewMacroRecord();
// The function record alone (also what a recording starts from).
FunctionRecord MacroTemplateFunction();

// Name of a macro record: the units before the first NUL, at most 15.
WideText MacroName(const AssignmentRecord& record);
// MacroName(record) == name, without building the name.
bool MacroNameEquals(const AssignmentRecord& record, std::u16string_view name);
// Writes the first 15 units of `name` and clears the rest of the 32 bytes.
void SetMacroName(AssignmentRecord& record, std::u16string_view name);
// Copies the 32 name bytes as they are.
void CopyMacroName(const AssignmentRecord& from, AssignmentRecord& to);
// `name` cut to at most `maxUnits` code units, never splitting a surrogate
// pair (the high half is dropped with the low one).
WideText CutName(std::u16string_view name, std::size_t maxUnits);
// `name` + "#" + n, with `name` cut so that the whole fits 15 units.
WideText CollisionName(std::u16string_view name, int n);

std::uint8_t PlayCount(const AssignmentRecord& record);  // raw byte
void SetPlayCount(AssignmentRecord& record, std::uint8_t count);
std::uint8_t RecordFlags(const AssignmentRecord& record);
void SetRecordFlags(AssignmentRecord& record, std::uint8_t flags);
std::int32_t FixedDelayMs(const AssignmentRecord& record);
void SetFixedDelayMs(AssignmentRecord& record, std::int32_t ms);
// Times when LoopTimes is 1, else UntilPress when LoopUntilPress is 1, else
// UntilRelease (also for a header with no loop byte set).
LoopMode LoopModeOf(const AssignmentRecord& record);
// Clears the three loop bytes and sets the chosen one.
void SetLoopMode(AssignmentRecord& record, LoopMode mode);

// Header to function record, as the editor does when it stores a macro:
// clears bit 7 of Kind; then by LoopModeOf: Times: RepeatCount = PlayCount;
// UntilPress: sets bit 7 (RepeatCount kept); UntilRelease: RepeatCount = 0.
void WriteLoopModeToFunction(AssignmentRecord& record);
// Function record to header, as adoption from a device does: PlayCount =
// RepeatCount (1 when 0); bit 7 of Kind: UntilPress; else RepeatCount not 0:
// Times; else UntilRelease.
void ReadLoopModeFromFunction(AssignmentRecord& record);

// Action lists of two function records are equal: same ActionCount and the
// same first ActionCount words. Kind, TextId and RepeatCount do not count.
bool SameActions(const FunctionRecord& a, const FunctionRecord& b);

}  // namespace velkor
