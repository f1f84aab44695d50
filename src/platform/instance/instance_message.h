// What a second start of the tray program tells the running one over the
// single-instance socket: show your window, close (and maybe delete the
// settings), or, in a simulation, plug, unplug or press a key on a virtual
// device. One frame per connection:
//
//   guard (u32 LE) | message (u16 LE) | code (u16 LE) | length (u16 LE) | payload
//
// The message numbers and the two codes are the program's own start-up
// messages and their codes; the guard keeps a stray writer on the
// socket from being taken for a second start. Anything that does not parse
// exactly is ignored by the receiver.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/util/bytes.h"

namespace velkor {

inline constexpr std::uint32_t kInstanceGuard = 0x564B4C52;
inline constexpr std::uint16_t kCloseRequestMessage = 0x46F;
inline constexpr std::uint16_t kShowRequestMessage = 0x471;
// Ours: drives the virtual devices of a simulation.
inline constexpr std::uint16_t kSimRequestMessage = 0x4A0;
inline constexpr std::uint16_t kNormalCode = 0x5A17;
inline constexpr std::uint16_t kDeleteCode = 0xDE1E;

inline constexpr std::size_t kInstanceHeaderSize = 10;
// A model code is at most this long.
inline constexpr std::size_t kSimCodeMax = 8;
inline constexpr std::size_t kInstancePayloadMax = 2 + kSimCodeMax;

// The one byte the running program answers a frame it took with.
inline constexpr std::uint8_t kInstanceReplyDone = 0;
inline constexpr std::uint8_t kInstanceReplyRefused = 1;

enum class InstanceRequest : std::uint8_t { Show, Close, Sim };
enum class SimAction : std::uint8_t { Plug = 1, Unplug = 2, Key = 3 };

struct SimCommand {
  SimAction action = SimAction::Plug;
  std::string code;      // model code, letters and digits
  std::uint8_t key = 0;  // host key number, for Key
  bool operator==(const SimCommand&) const = default;
};

struct InstanceMessage {
  InstanceRequest request = InstanceRequest::Show;
  bool deleteSettings = false;  // Close only
  SimCommand sim;               // Sim only
  bool operator==(const InstanceMessage&) const = default;
};

// The frame of a message. A Sim message with a code that would not parse
// back gives an empty frame.
Bytes EncodeInstanceMessage(const InstanceMessage& message);

// nullopt for anything but one whole, well-formed frame: wrong guard,
// unknown message, a code the message does not take, a payload on a
// message without one, bytes after the frame.
std::optional<InstanceMessage> ParseInstanceMessage(ByteView frame);

// Bytes still needed to finish the frame that starts `received`; 0 when
// it is whole. nullopt when the header already says it is malformed.
std::optional<std::size_t> InstanceBytesMissing(ByteView received);

}  // namespace velkor
