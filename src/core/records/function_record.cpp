/*
 * Reads and writes the fixed byte layouts of function and assignment records, and builds the
 * records the hot-key and repeat dialogs produce. An assignment record is the host header copied
 * as raw bytes followed by a function record at offset 46, so its Decode and Encode defer to
 * FunctionRecord's.
 */
#include "core/records/function_record.h"

#include <algorithm>

#include "core/records/action_word.h"

namespace velkor {

namespace L = record_layout;

std::optional<FunctionRecord> FunctionRecord::Decode(ByteView bytes) {
  if (bytes.size() < L::kFunctionRecordSize) return std::nullopt;
  FunctionRecord r;
  r.Kind = bytes[L::kKind];
  r.TextId = bytes[L::kTextId];
  r.RepeatCount = bytes[L::kRepeatCount];
  r.ActionCount = bytes[L::kActionCount];
  for (std::size_t i = 0; i < L::kMaxActions; ++i)
    r.Actions[i] = *readU16le(bytes, L::kActions + 2 * i);
  return r;
}

bool FunctionRecord::Encode(MutableByteView out) const {
  if (out.size() < L::kFunctionRecordSize) return false;
  out[L::kKind] = Kind;
  out[L::kTextId] = TextId;
  out[L::kRepeatCount] = RepeatCount;
  out[L::kActionCount] = ActionCount;
  for (std::size_t i = 0; i < L::kMaxActions; ++i) writeU16le(out, L::kActions + 2 * i, Actions[i]);
  return true;
}

std::optional<AssignmentRecord> AssignmentRecord::Decode(ByteView bytes) {
  if (bytes.size() < L::kAssignmentRecordSize) return std::nullopt;
  AssignmentRecord r;
  std::copy_n(bytes.begin(), L::kMacroHeaderSize, r.MacroHeader.begin());
  // At least 254 bytes remain after the header, so the inner Decode cannot fail.
  r.Function = *FunctionRecord::Decode(bytes.subspan(L::kMacroHeaderSize));
  return r;
}

bool AssignmentRecord::Encode(MutableByteView out) const {
  if (out.size() < L::kAssignmentRecordSize) return false;
  std::copy(MacroHeader.begin(), MacroHeader.end(), out.begin());
  return Function.Encode(out.subspan(L::kMacroHeaderSize));
}

Bytes AssignmentRecord::Encode() const {
  Bytes out(L::kAssignmentRecordSize);
  // The buffer is exactly 300 bytes, so the inner Encode succeeds.
  Encode(out);
  return out;
}

FunctionRecord MakeHotKeyRecord(bool ctrl, bool shift, bool alt, bool win, std::uint16_t keyPress) {
  FunctionRecord r;
  r.Kind = static_cast<std::uint8_t>(FunctionKind::HotKey);
  // Words after the fifth stay zero.
  r.ActionCount = 5;
  r.Actions[0] = ctrl ? action::kCtrl : 0;
  r.Actions[1] = shift ? action::kShift : 0;
  r.Actions[2] = alt ? action::kAlt : 0;
  r.Actions[3] = win ? action::kWin : 0;
  r.Actions[4] = keyPress;
  return r;
}

FunctionRecord MakeRepeatRecord(FunctionKind kind, std::uint16_t press, int speed,
                                int repetitions) {
  FunctionRecord r;
  r.Kind = static_cast<std::uint8_t>(kind);
  r.RepeatCount = static_cast<std::uint8_t>(std::clamp(repetitions, 0, 255));
  r.ActionCount = 4;
  // Example: speed 300 is clamped to 255, giving the delay word 0xC0FF.
  const auto delay = static_cast<std::uint16_t>(action::kDelayFlag | std::clamp(speed, 1, 255));
  r.Actions[0] = press;
  r.Actions[1] = delay;
  r.Actions[2] = action::Release(press);
  r.Actions[3] = delay;
  return r;
}

}  // namespace velkor
