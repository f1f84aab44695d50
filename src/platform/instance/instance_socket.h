// The tray program's single-instance socket: "instance.sock" in the per-user
// runtime folder (mode 0700) beside the lock. The running program listens;
// a second start connects, writes one frame (instance_message.h) and reads
// the one-byte answer. The listener takes a frame only from a peer of its
// own user (SO_PEERCRED): the folder's mode already keeps others out, the
// check also covers a folder whose mode someone loosened.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/instance/instance_message.h"

namespace velkor {

// The uid of the process at the other end of a connected local socket.
std::optional<uid_t> PeerUid(int fd);

// One accepted connection: the frame it brought and the way to answer it.
class InstanceConnection {
 public:
  InstanceConnection(int fd, InstanceMessage message) : fd_(fd), message_(std::move(message)) {}
  ~InstanceConnection();
  InstanceConnection(InstanceConnection&& other) noexcept;
  InstanceConnection& operator=(InstanceConnection&& other) noexcept;
  InstanceConnection(const InstanceConnection&) = delete;

  const InstanceMessage& Message() const { return message_; }
  // Best effort: a peer that went away misses its answer.
  void Reply(std::uint8_t answer);

 private:
  int fd_;
  InstanceMessage message_;
};

// Reads one frame from a connected socket `fd` (which it then owns) within
// `timeoutMs`, when its peer runs as `allowedUid`. nullopt, with the
// socket closed, for another uid, a malformed or unfinished frame.
std::optional<InstanceConnection> ReadInstanceFrame(int fd, uid_t allowedUid, int timeoutMs);

class InstanceServer {
 public:
  InstanceServer() = default;
  ~InstanceServer();
  InstanceServer(const InstanceServer&) = delete;
  InstanceServer& operator=(const InstanceServer&) = delete;

  // Listens on kInstanceSocketName in `folder`. The caller holds the
  // instance lock, so a socket file found there was left by a program that
  // ended: it is replaced.
  bool Listen(const std::string& folder, std::string* error);
  // Readable when a connection waits: watch it from the event loop.
  int Fd() const { return fd_; }
  // Takes one waiting connection; nullopt when none waits or it brought
  // nothing this program takes. A peer has a short time to write its
  // frame, so a silent one cannot hold up the program.
  std::optional<InstanceConnection> Accept();

 private:
  int fd_ = -1;
  std::string path_;
};

// A second start's side: connects to `folder`'s socket, sends `message`
// and waits up to `replyTimeoutMs` for the answer. nullopt (reason in
// `error`) when nobody listens or no answer came.
std::optional<std::uint8_t> SendInstanceMessage(const std::string& folder,
                                                const InstanceMessage& message, int replyTimeoutMs,
                                                std::string* error);

}  // namespace velkor
