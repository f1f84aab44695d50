// Ending the running tray program from a second start ("Destroy"): it is
// asked over the socket first; one that does not end in time is ended by
// signal, but only the process that holds our instance lock and runs as
// our user, never whatever process a stale pid now names.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace velkor {

// The process that holds an flock on `lockPath`, found in `locksTable`
// (the text of /proc/locks) by the lock file's device and inode, when it
// runs as our user. nullopt when nobody holds it or the holder is someone
// else's.
std::optional<pid_t> LockHolderPid(const std::string& lockPath, std::string_view locksTable);
// The same reading /proc/locks.
std::optional<pid_t> LockHolderPid(const std::string& lockPath);

// Waits up to `timeoutMs` for `pid` to end; true when it has.
bool WaitProcessEnd(pid_t pid, int timeoutMs);

// Ends `pid` when it still holds `lockPath`: SIGTERM, then SIGKILL after
// `graceMs`. True when the process is gone afterwards.
bool EndLockHolder(const std::string& lockPath, pid_t pid, int graceMs);

}  // namespace velkor
