#include "platform/instance/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace velkor {

namespace {

std::string WithSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder != "/") folder += '/';
  return folder;
}

std::string ErrnoText(int error) { return std::strerror(error); }

// The holder's "program pid" line, as it wrote it.
std::string HolderOf(int fd) {
  char buffer[128] = {};
  const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
  if (n <= 0) return {};
  std::string text(buffer, static_cast<std::size_t>(n));
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  const std::size_t space = text.rfind(' ');
  if (space == std::string::npos) return text;
  return text.substr(0, space) + ", pid " + text.substr(space + 1);
}

}  // namespace

std::optional<std::string> RuntimeFolder(std::string* error) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string folder = runtime && runtime[0] == '/'
                                 ? WithSlash(runtime) + "velkor/"
                                 : "/tmp/velkor-" + std::to_string(::geteuid()) + "/";
  const std::string bare = folder.substr(0, folder.size() - 1);
  if (::mkdir(bare.c_str(), 0700) != 0 && errno != EEXIST) {
    if (error) *error = bare + ": " + ErrnoText(errno);
    return std::nullopt;
  }
  struct stat st {};
  if (::lstat(bare.c_str(), &st) != 0) {
    if (error) *error = bare + ": " + ErrnoText(errno);
    return std::nullopt;
  }
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
    if (error) *error = bare + ": not a folder of this user closed to others (mode 0700)";
    return std::nullopt;
  }
  return folder;
}

InstanceLock::Status InstanceLock::Acquire(std::string_view program, std::string* detail) {
  std::string error;
  const std::optional<std::string> folder = RuntimeFolder(&error);
  if (!folder) {
    if (detail) *detail = error;
    return Status::Failed;
  }
  return AcquireIn(*folder, program, detail);
}

InstanceLock::Status InstanceLock::AcquireIn(const std::string& folder, std::string_view program,
                                             std::string* detail) {
  if (Held()) return Status::Held;
  const std::string path = WithSlash(folder) + kInstanceLockName;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    if (detail) *detail = path + ": " + ErrnoText(errno);
    return Status::Failed;
  }
  int result = 0;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    const int error = errno;
    if (error == EWOULDBLOCK) {
      if (detail) *detail = HolderOf(fd);
      ::close(fd);
      return Status::Busy;
    }
    if (detail) *detail = path + ": " + ErrnoText(error);
    ::close(fd);
    return Status::Failed;
  }
  const std::string line = std::string(program) + " " + std::to_string(::getpid()) + "\n";
  // The holder line only feeds messages; a failed write does not matter.
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, line.data(), line.size(), 0);
  }
  fd_ = fd;
  path_ = path;
  if (detail) detail->clear();
  return Status::Held;
}

void InstanceLock::Release() {
  if (fd_ < 0) return;
  // Emptied before unlocking, so nobody reads a name that no longer holds
  // it. The file itself stays: removing a lock file races with the next
  // program opening it.
  [[maybe_unused]] const int truncated = ::ftruncate(fd_, 0);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace velkor
