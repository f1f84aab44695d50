// The function of one programmable button, as the device stores and runs it
// (FunctionRecord, 254 bytes), and the host's 300-byte AssignmentRecord that
// puts a 46-byte host-only header (macro name and playback options) in
// front of it. Macros are kept in the same 300-byte form.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/util/bytes.h"

namespace velkor {

// Byte layout, declared once.
namespace record_layout {
inline constexpr std::size_t kMacroHeaderSize = 46;
inline constexpr std::size_t kFunctionRecordSize = 254;
inline constexpr std::size_t kAssignmentRecordSize = kMacroHeaderSize + kFunctionRecordSize;
// The device keeps a function in a 256-byte slot; the last two bytes are not
// part of the record.
inline constexpr std::size_t kDeviceSlotSize = 256;
inline constexpr std::size_t kMaxActions = 125;

inline constexpr std::size_t kKind = 0;
inline constexpr std::size_t kTextId = 1;
inline constexpr std::size_t kRepeatCount = 2;
inline constexpr std::size_t kActionCount = 3;
inline constexpr std::size_t kActions = 4;
}  // namespace record_layout

enum class FunctionKind : std::uint8_t {
  Mouse = 0,        // mouse buttons, wheel and fire
  MouseRepeat = 2,  // set up in a dialog
  HotKey = 3,       // set up in a dialog
  KeyRepeat = 4,    // set up in a dialog
  Multimedia = 5,
  Editing = 6,  // editing shortcuts (copy, paste, ...)
  Command = 7,  // window, browser and system commands
  Macro = 8,
  DeviceFunction = 9,  // device or host function
};

struct FunctionRecord {
  static constexpr std::uint8_t kRepeatUntilNextPress = 0x80;

  std::uint8_t Kind = 0;         // bits 0..6 kind, bit 7 repeat until next press
  std::uint8_t TextId = 0;       // 0 = not identified yet
  std::uint8_t RepeatCount = 0;  // 0 = while held, n = play n times
  std::uint8_t ActionCount = 0;  // valid words, 0..125
  // Words past ActionCount are kept as they are: devices and files carry
  // whatever was there, and rewriting them would change checksums.
  std::array<std::uint16_t, record_layout::kMaxActions> Actions{};

  std::uint8_t kind() const { return Kind & 0x7F; }
  bool repeatUntilNextPress() const { return (Kind & kRepeatUntilNextPress) != 0; }
  // ActionCount limited to what the record can hold.
  std::size_t validActions() const {
    return ActionCount < record_layout::kMaxActions ? ActionCount : record_layout::kMaxActions;
  }

  // nullopt when fewer than 254 bytes are given.
  static std::optional<FunctionRecord> Decode(ByteView bytes);
  // Writes 254 bytes; false when `out` is shorter.
  bool Encode(MutableByteView out) const;

  bool operator==(const FunctionRecord&) const = default;
};

struct AssignmentRecord {
  std::array<std::uint8_t, record_layout::kMacroHeaderSize> MacroHeader{};
  FunctionRecord Function;

  static std::optional<AssignmentRecord> Decode(ByteView bytes);
  bool Encode(MutableByteView out) const;
  Bytes Encode() const;

  bool operator==(const AssignmentRecord&) const = default;
};

// Records that the setup dialogs build.
// Hot key: four modifier words (0 when not held) and the key's press word.
FunctionRecord MakeHotKeyRecord(bool ctrl, bool shift, bool alt, bool win, std::uint16_t keyPress);
// Mouse-button or key repeat: press, delay 0xC000 + speed (1..255), release,
// the same delay; played `repetitions` times (0 = until released).
FunctionRecord MakeRepeatRecord(FunctionKind kind, std::uint16_t press, int speed, int repetitions);

}  // namespace velkor
