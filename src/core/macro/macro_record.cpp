#include "core/macro/macro_record.h"

#include <algorithm>
#include <string>

#include "core/records/action_word.h"

namespace velkor {

namespace M = macro_layout;

namespace {

constexpr bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

MutableByteView Header(AssignmentRecord& record) { return record.MacroHeader; }
ByteView Header(const AssignmentRecord& record) { return record.MacroHeader; }

}  // namespace

FunctionRecord MacroTemplateFunction() {
  FunctionRecord f;
  f.Kind = static_cast<std::uint8_t>(FunctionKind::Macro);
  f.TextId = 7;
  f.RepeatCount = 1;
  f.ActionCount = 0;
  f.Actions[0] = action::Delay(10);  // present in the template, not counted
  return f;
}

AssignmentRecord NewMacroRecord() {
  AssignmentRecord r;
  r.Function = MacroTemplateFunction();
  SetLoopMode(r, LoopMode::Times);
  SetRecordFlags(r, M::kRecordDelays | M::kRecordAfter);
  SetFixedDelayMs(r, M::kDefaultFixedDelayMs);
  SetPlayCount(r, 1);
  return r;
}

WideText MacroName(const AssignmentRecord& record) {
  WideText name;
  for (std::size_t i = 0; i < M::kMaxNameLength; ++i) {
    const auto unit = static_cast<char16_t>(*readU16le(Header(record), M::kName + 2 * i));
    if (unit == 0) break;
    name.push_back(unit);
  }
  return name;
}

bool MacroNameEquals(const AssignmentRecord& record, std::u16string_view name) {
  if (name.size() > M::kMaxNameLength) return false;
  const auto& h = record.MacroHeader;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto unit = static_cast<char16_t>(h[M::kName + 2 * i] | (h[M::kName + 2 * i + 1] << 8));
    if (unit == 0 || unit != name[i]) return false;
  }
  const std::size_t end = M::kName + 2 * name.size();
  return name.size() == M::kMaxNameLength || (h[end] == 0 && h[end + 1] == 0);
}

WideText CutName(std::u16string_view name, std::size_t maxUnits) {
  if (name.size() <= maxUnits) return WideText(name);
  std::size_t n = maxUnits;
  if (n > 0 && IsHighSurrogate(name[n - 1])) --n;
  return WideText(name.substr(0, n));
}

void SetMacroName(AssignmentRecord& record, std::u16string_view name) {
  const WideText cut = CutName(name, M::kMaxNameLength);
  std::fill_n(record.MacroHeader.begin() + M::kName, M::kNameBytes, std::uint8_t{0});
  for (std::size_t i = 0; i < cut.size(); ++i) {
    writeU16le(Header(record), M::kName + 2 * i, static_cast<std::uint16_t>(cut[i]));
  }
}

void CopyMacroName(const AssignmentRecord& from, AssignmentRecord& to) {
  std::copy_n(from.MacroHeader.begin() + M::kName, M::kNameBytes,
              to.MacroHeader.begin() + M::kName);
}

WideText CollisionName(std::u16string_view name, int n) {
  const WideText suffix = u"#" + Utf16FromUtf8(std::to_string(n));
  const std::size_t room =
      suffix.size() < M::kMaxNameLength ? M::kMaxNameLength - suffix.size() : 0;
  return CutName(name, room) + suffix;
}

std::uint8_t PlayCount(const AssignmentRecord& record) { return record.MacroHeader[M::kPlayCount]; }
void SetPlayCount(AssignmentRecord& record, std::uint8_t count) {
  record.MacroHeader[M::kPlayCount] = count;
}
std::uint8_t RecordFlags(const AssignmentRecord& record) {
  return record.MacroHeader[M::kRecordFlags];
}
void SetRecordFlags(AssignmentRecord& record, std::uint8_t flags) {
  record.MacroHeader[M::kRecordFlags] = flags;
}
std::int32_t FixedDelayMs(const AssignmentRecord& record) {
  return static_cast<std::int32_t>(*readU32le(Header(record), M::kFixedDelayMs));
}
void SetFixedDelayMs(AssignmentRecord& record, std::int32_t ms) {
  writeU32le(Header(record), M::kFixedDelayMs, static_cast<std::uint32_t>(ms));
}

LoopMode LoopModeOf(const AssignmentRecord& record) {
  if (record.MacroHeader[M::kLoopTimes] == 1) return LoopMode::Times;
  if (record.MacroHeader[M::kLoopUntilPress] == 1) return LoopMode::UntilPress;
  return LoopMode::UntilRelease;
}

void SetLoopMode(AssignmentRecord& record, LoopMode mode) {
  record.MacroHeader[M::kLoopTimes] = mode == LoopMode::Times ? 1 : 0;
  record.MacroHeader[M::kLoopUntilPress] = mode == LoopMode::UntilPress ? 1 : 0;
  record.MacroHeader[M::kLoopUntilRelease] = mode == LoopMode::UntilRelease ? 1 : 0;
}

void WriteLoopModeToFunction(AssignmentRecord& record) {
  FunctionRecord& f = record.Function;
  f.Kind = static_cast<std::uint8_t>(f.Kind & ~FunctionRecord::kRepeatUntilNextPress);
  switch (LoopModeOf(record)) {
    case LoopMode::Times:
      f.RepeatCount = PlayCount(record);
      break;
    case LoopMode::UntilPress:
      f.Kind = static_cast<std::uint8_t>(f.Kind | FunctionRecord::kRepeatUntilNextPress);
      break;
    case LoopMode::UntilRelease:
      f.RepeatCount = 0;
      break;
  }
}

void ReadLoopModeFromFunction(AssignmentRecord& record) {
  const FunctionRecord& f = record.Function;
  SetPlayCount(record, f.RepeatCount != 0 ? f.RepeatCount : 1);
  if (f.repeatUntilNextPress()) {
    SetLoopMode(record, LoopMode::UntilPress);
  } else if (f.RepeatCount != 0) {
    SetLoopMode(record, LoopMode::Times);
  } else {
    SetLoopMode(record, LoopMode::UntilRelease);
  }
}

bool SameActions(const FunctionRecord& a, const FunctionRecord& b) {
  if (a.ActionCount != b.ActionCount) return false;
  const auto n = static_cast<std::ptrdiff_t>(a.validActions());
  return std::equal(a.Actions.begin(), a.Actions.begin() + n, b.Actions.begin());
}

}  // namespace velkor
