// Somewhere to watch a file descriptor from the event loop: the command
// line's poll loop (PlainHost), or a socket notifier in the tray program.
#pragma once

#include <functional>

namespace velkor {

class FdWatch {
 public:
  using FdCallback = std::function<void()>;
  virtual ~FdWatch() = default;
  // Runs `callback` on the event loop whenever `fd` is readable or has
  // failed; the callback must not block when nothing is there.
  virtual void AddFd(int fd, FdCallback callback) = 0;
  virtual void RemoveFd(int fd) = 0;
};

}  // namespace velkor
