#include "platform/instance/instance_message.h"

#include <algorithm>

namespace velkor {

namespace {

// Frame layout.
constexpr std::size_t kGuardAt = 0;
constexpr std::size_t kMessageAt = 4;
constexpr std::size_t kCodeAt = 6;
constexpr std::size_t kLengthAt = 8;
// Sim payload: action, key, then the model code.
constexpr std::size_t kSimActionAt = 0;
constexpr std::size_t kSimKeyAt = 1;
constexpr std::size_t kSimCodeAt = 2;

bool ValidCode(std::string_view code) {
  return !code.empty() && code.size() <= kSimCodeMax &&
         std::all_of(code.begin(), code.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
         });
}

bool ValidAction(std::uint8_t action) {
  return action == static_cast<std::uint8_t>(SimAction::Plug) ||
         action == static_cast<std::uint8_t>(SimAction::Unplug) ||
         action == static_cast<std::uint8_t>(SimAction::Key);
}

}  // namespace

Bytes EncodeInstanceMessage(const InstanceMessage& message) {
  std::uint16_t id = kShowRequestMessage;
  std::uint16_t code = kNormalCode;
  Bytes payload;
  switch (message.request) {
    case InstanceRequest::Show:
      break;
    case InstanceRequest::Close:
      id = kCloseRequestMessage;
      code = message.deleteSettings ? kDeleteCode : kNormalCode;
      break;
    case InstanceRequest::Sim:
      if (!ValidCode(message.sim.code)) return {};
      id = kSimRequestMessage;
      payload.push_back(static_cast<std::uint8_t>(message.sim.action));
      payload.push_back(message.sim.action == SimAction::Key ? message.sim.key : 0);
      payload.insert(payload.end(), message.sim.code.begin(), message.sim.code.end());
      break;
  }
  Bytes frame(kInstanceHeaderSize + payload.size());
  writeU32le(frame, kGuardAt, kInstanceGuard);
  writeU16le(frame, kMessageAt, id);
  writeU16le(frame, kCodeAt, code);
  writeU16le(frame, kLengthAt, static_cast<std::uint16_t>(payload.size()));
  std::copy(payload.begin(), payload.end(), frame.begin() + kInstanceHeaderSize);
  return frame;
}

std::optional<std::size_t> InstanceBytesMissing(ByteView received) {
  if (received.size() < kInstanceHeaderSize) return kInstanceHeaderSize - received.size();
  if (readU32le(received, kGuardAt) != kInstanceGuard) return std::nullopt;
  const std::size_t length = *readU16le(received, kLengthAt);
  if (length > kInstancePayloadMax) return std::nullopt;
  const std::size_t whole = kInstanceHeaderSize + length;
  if (received.size() > whole) return std::nullopt;
  return whole - received.size();
}

std::optional<InstanceMessage> ParseInstanceMessage(ByteView frame) {
  if (InstanceBytesMissing(frame) != std::size_t{0}) return std::nullopt;
  const std::uint16_t id = *readU16le(frame, kMessageAt);
  const std::uint16_t code = *readU16le(frame, kCodeAt);
  const ByteView payload = frame.subspan(kInstanceHeaderSize);
  InstanceMessage message;
  switch (id) {
    case kShowRequestMessage:
      if (code != kNormalCode || !payload.empty()) return std::nullopt;
      message.request = InstanceRequest::Show;
      return message;
    case kCloseRequestMessage:
      if ((code != kNormalCode && code != kDeleteCode) || !payload.empty()) return std::nullopt;
      message.request = InstanceRequest::Close;
      message.deleteSettings = code == kDeleteCode;
      return message;
    case kSimRequestMessage: {
      if (code != kNormalCode || payload.size() <= kSimCodeAt) return std::nullopt;
      const std::uint8_t action = payload[kSimActionAt];
      const std::uint8_t key = payload[kSimKeyAt];
      const std::string text(payload.begin() + kSimCodeAt, payload.end());
      if (!ValidAction(action) || !ValidCode(text)) return std::nullopt;
      message.request = InstanceRequest::Sim;
      message.sim.action = static_cast<SimAction>(action);
      // A key number on a plug or unplug is a writer that does not know the
      // format: refused rather than guessed at.
      if (message.sim.action != SimAction::Key && key != 0) return std::nullopt;
      message.sim.key = key;
      message.sim.code = text;
      return message;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace velkor
