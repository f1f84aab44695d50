// One Velkor program per user at a time may touch the devices and the
// configuration folder: the tray program for as long as it runs, the
// command-line tool for the length of a command that writes.
//
// The convention every program follows: the per-user runtime folder
// (RuntimeFolder) holds "instance.lock"; whoever holds an exclusive flock on
// it owns the devices and the configuration. The holder writes its program
// name and process id into the file so that a refused program can say who
// is in the way. The kernel drops the lock when the holder exits, however it
// exits, so a crash never leaves a stale lock behind. The tray program's
// single-instance socket ("instance.sock") lives in the same folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velkor {

inline constexpr const char* kInstanceLockName = "instance.lock";
inline constexpr const char* kInstanceSocketName = "instance.sock";

// "$XDG_RUNTIME_DIR/velkor/" when XDG_RUNTIME_DIR is an absolute path, else
// "/tmp/velkor-<uid>/", with a trailing '/'. Created with mode 0700 when
// missing; refused (nullopt, the reason in `error`) when it cannot be
// created or is not a folder of this user closed to everyone else (a folder
// in /tmp could have been put there by someone else).
std::optional<std::string> RuntimeFolder(std::string* error = nullptr);

class InstanceLock {
 public:
  enum class Status {
    Held,    // this object holds the lock now
    Busy,    // another program holds it
    Failed,  // the folder or the lock file could not be used
  };

  InstanceLock() = default;
  ~InstanceLock() { Release(); }
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Tries once and never waits. `program` is written into the lock file
  // while held. `detail` gets, for Busy, who holds it ("velkor, pid 1234";
  // empty when the holder wrote nothing yet), for Failed, the reason.
  Status Acquire(std::string_view program, std::string* detail = nullptr);
  // The same in a given folder (which must exist).
  Status AcquireIn(const std::string& folder, std::string_view program,
                   std::string* detail = nullptr);
  void Release();

  bool Held() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace velkor
