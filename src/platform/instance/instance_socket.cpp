#include "platform/instance/instance_socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/instance/instance_lock.h"

namespace velkor {

namespace {

// How long a connected peer has to write its whole frame.
constexpr int kPeerWriteMs = 200;

std::optional<sockaddr_un> AddressOf(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return std::nullopt;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

std::string SocketPath(const std::string& folder) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  return path + kInstanceSocketName;
}

int MsLeft(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits for `fd` to become readable until `deadline`.
bool WaitReadable(int fd, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    const int n = ::poll(&p, 1, MsLeft(deadline));
    if (n > 0) return true;
    if (n == 0 || errno != EINTR) return false;
  }
}

}  // namespace

std::optional<uid_t> PeerUid(int fd) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
      size != sizeof credentials) {
    return std::nullopt;
  }
  return credentials.uid;
}

InstanceConnection::~InstanceConnection() {
  if (fd_ >= 0) ::close(fd_);
}

InstanceConnection::InstanceConnection(InstanceConnection&& other) noexcept
    : fd_(other.fd_), message_(std::move(other.message_)) {
  other.fd_ = -1;
}

InstanceConnection& InstanceConnection::operator=(InstanceConnection&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    message_ = std::move(other.message_);
    other.fd_ = -1;
  }
  return *this;
}

void InstanceConnection::Reply(std::uint8_t answer) {
  if (fd_ < 0) return;
  [[maybe_unused]] const ssize_t n = ::send(fd_, &answer, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
}

std::optional<InstanceConnection> ReadInstanceFrame(int fd, uid_t allowedUid, int timeoutMs) {
  const std::optional<uid_t> peer = PeerUid(fd);
  if (!peer || *peer != allowedUid) {
    ::close(fd);
    return std::nullopt;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  Bytes frame;
  for (;;) {
    const std::optional<std::size_t> missing = InstanceBytesMissing(frame);
    if (!missing) break;
    if (*missing == 0) {
      if (std::optional<InstanceMessage> message = ParseInstanceMessage(frame)) {
        return InstanceConnection(fd, std::move(*message));
      }
      break;
    }
    if (!WaitReadable(fd, deadline)) break;
    std::uint8_t buffer[kInstanceHeaderSize + kInstancePayloadMax];
    const ssize_t n = ::recv(fd, buffer, *missing, MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;
    frame.insert(frame.end(), buffer, buffer + n);
  }
  ::close(fd);
  return std::nullopt;
}

InstanceServer::~InstanceServer() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(path_.c_str());
}

bool InstanceServer::Listen(const std::string& folder, std::string* error) {
  const std::string path = SocketPath(folder);
  const std::optional<sockaddr_un> address = AddressOf(path);
  if (!address) {
    if (error) *error = path + ": path too long for a local socket";
    return false;
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    if (error) *error = std::string("socket: ") + std::strerror(errno);
    return false;
  }
  ::unlink(path.c_str());
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
      ::listen(fd, 8) != 0) {
    if (error) *error = path + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  fd_ = fd;
  path_ = path;
  return true;
}

std::optional<InstanceConnection> InstanceServer::Accept() {
  if (fd_ < 0) return std::nullopt;
  const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (client < 0) return std::nullopt;
  return ReadInstanceFrame(client, ::geteuid(), kPeerWriteMs);
}

std::optional<std::uint8_t> SendInstanceMessage(const std::string& folder,
                                                const InstanceMessage& message, int replyTimeoutMs,
                                                std::string* error) {
  const std::string path = SocketPath(folder);
  const std::optional<sockaddr_un> address = AddressOf(path);
  const Bytes frame = EncodeInstanceMessage(message);
  if (!address || frame.empty()) {
    if (error) *error = "cannot address " + path;
    return std::nullopt;
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    if (error) *error = std::string("socket: ") + std::strerror(errno);
    return std::nullopt;
  }
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
      ::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(frame.size())) {
    if (error) *error = path + ": " + std::strerror(errno);
    ::close(fd);
    return std::nullopt;
  }
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(replyTimeoutMs);
  std::uint8_t answer = 0;
  ssize_t n = -1;
  while (WaitReadable(fd, deadline)) {
    n = ::recv(fd, &answer, 1, MSG_DONTWAIT);
    if (n >= 0 || (errno != EINTR && errno != EAGAIN)) break;
  }
  ::close(fd);
  if (n != 1) {
    if (error) *error = "no answer from the running program";
    return std::nullopt;
  }
  return answer;
}

}  // namespace velkor
