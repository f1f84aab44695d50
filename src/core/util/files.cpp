#include "core/util/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace velkor {

namespace fs = std::filesystem;

namespace {

// A temporary is named `<file>.tmp-` and six letters or digits (the form
// mkstemp makes); only names of exactly this form are ever swept.
constexpr std::string_view kTempMark = ".tmp-";
constexpr std::size_t kTempSuffixLength = 6;
constexpr int kNameAttempts = 100;

constexpr mode_t kPrivateFileMode = 0600;
constexpr mode_t kSharedFileMode = 0644;
constexpr mode_t kFolderMode = 0700;
// What a replaced file keeps of its old mode: everything but write for
// group and others and the set-id and sticky bits.
constexpr mode_t kKeptModeBits = 0755;

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor() { Reset(); }
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = other.fd_;
      other.fd_ = -1;
    }
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  void Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

bool IsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsTemporaryOf(std::string_view name, std::string_view base) {
  if (name.size() != base.size() + kTempMark.size() + kTempSuffixLength) return false;
  if (name.substr(0, base.size()) != base) return false;
  if (name.substr(base.size(), kTempMark.size()) != kTempMark) return false;
  return std::all_of(name.end() - kTempSuffixLength, name.end(), IsAsciiAlnum);
}

std::string RandomSuffix() {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::uint64_t bits = 0;
  if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
    // A name taken already is simply tried again, so anything that differs
    // between calls will do here.
    static std::atomic<std::uint64_t> counter{0};
    bits = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) *
               0x9E3779B97F4A7C15ull ^
           (static_cast<std::uint64_t>(::getpid()) << 32) ^ counter.fetch_add(1);
  }
  std::string out(kTempSuffixLength, 'X');
  for (char& c : out) {
    c = kLetters[bits % kLetters.size()];
    bits /= kLetters.size();
  }
  return out;
}

// A writer holds an exclusive lock on its temporary from the moment the
// temporary has a name until it is renamed into place, and the lock ends
// with the writer's process. A temporary whose lock we can take therefore
// belongs to a writer that died; we remove it only while we hold that lock
// and only if the name still leads to the file we locked.
void RemoveIfStale(int folder, const char* name) {
  FileDescriptor fd(
      ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.valid()) return;
  struct stat held {};
  if (::fstat(fd.get(), &held) != 0 || !S_ISREG(held.st_mode) || held.st_uid != ::geteuid()) {
    return;
  }
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return;
  struct stat named {};
  if (::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (named.st_dev != held.st_dev || named.st_ino != held.st_ino) return;
  ::unlinkat(folder, name, 0);
}

void SweepStaleTemporaries(const std::string& folder, std::string_view base) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  DIR* listing = ::fdopendir(fd);
  if (!listing) {
    ::close(fd);
    return;
  }
  while (const dirent* entry = ::readdir(listing)) {
    if (IsTemporaryOf(entry->d_name, base)) RemoveIfStale(::dirfd(listing), entry->d_name);
  }
  ::closedir(listing);
}

bool LockExclusive(int fd) {
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

bool NameLeadsTo(const std::string& name, int fd) {
  struct stat named {};
  struct stat opened {};
  return ::lstat(name.c_str(), &named) == 0 && ::fstat(fd, &opened) == 0 &&
         named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

// A named temporary beside `path`, locked. The name is checked again once
// the lock is ours: a sweep by another writer may have taken the file away
// between its creation and our lock.
FileDescriptor CreateNamedTemporary(const std::string& path, mode_t mode, std::string& name) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name = path + std::string(kTempMark) + RandomSuffix();
    FileDescriptor fd(
        ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!fd.valid()) {
      if (errno == EEXIST) continue;
      break;
    }
    if (!LockExclusive(fd.get())) break;
    if (NameLeadsTo(name, fd.get())) return fd;
  }
  name.clear();
  return FileDescriptor();
}

// An unnamed file in `folder` that vanishes by itself if we die before
// linking it; invalid where the kernel or the file system has none.
FileDescriptor CreateUnnamedTemporary(const std::string& folder, mode_t mode) {
#ifdef O_TMPFILE
  FileDescriptor fd(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
  if (fd.valid() && !LockExclusive(fd.get())) fd.Reset();
  return fd;
#else
  (void)folder;
  (void)mode;
  return FileDescriptor();
#endif
}

// Gives an unnamed file a temporary name beside `path` (a link cannot
// replace a file, so the rename is still needed). Linking through /proc
// needs no privilege; AT_EMPTY_PATH works without /proc for a privileged
// caller.
bool LinkTemporary(int fd, const std::string& path, std::string& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name = path + std::string(kTempMark) + RandomSuffix();
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      return true;
    }
    if (errno == EEXIST) continue;
    if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno != EEXIST) break;
  }
  name.clear();
  return false;
}

bool WriteAll(int fd, ByteView data) {
  const std::uint8_t* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Makes the rename itself durable.
void SyncFolder(const std::string& folder) {
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) ::fsync(fd.get());
}

bool HoldsExactly(const std::string& path, const struct stat& st, ByteView data) {
  if (!S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) != data.size()) return false;
  const std::optional<Bytes> held = ReadWholeFile(path, data.size());
  return held && std::equal(held->begin(), held->end(), data.begin(), data.end());
}

}  // namespace

std::optional<Bytes> ReadWholeFile(const std::string& path, std::size_t max_size) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  Bytes data;
  std::uint8_t chunk[16384];
  bool ok = true;
  for (;;) {
    std::size_t n = std::fread(chunk, 1, sizeof chunk, f);
    if (n > 0) {
      if (data.size() + n > max_size) {
        ok = false;
        break;
      }
      data.insert(data.end(), chunk, chunk + n);
    }
    if (n < sizeof chunk) {
      ok = !std::ferror(f);
      break;
    }
  }
  std::fclose(f);
  if (!ok) return std::nullopt;
  return data;
}

bool WriteFileAtomic(const std::string& path, ByteView data, FileAccess access) {
  const std::size_t slash = path.rfind('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty()) return false;
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  SweepStaleTemporaries(folder, base);

  struct stat old {};
  const bool replacing = ::stat(path.c_str(), &old) == 0;
  if (replacing && HoldsExactly(path, old, data)) {
    if ((old.st_mode & 07777 & ~kKeptModeBits) != 0) {
      ::chmod(path.c_str(), old.st_mode & kKeptModeBits);
    }
    return true;
  }
  const mode_t mode = access == FileAccess::Shared ? kSharedFileMode : kPrivateFileMode;
  const auto fill = [&](int fd) {
    return WriteAll(fd, data) && (!replacing || ::fchmod(fd, old.st_mode & kKeptModeBits) == 0) &&
           ::fsync(fd) == 0;
  };

  std::string name;
  FileDescriptor fd = CreateUnnamedTemporary(folder, mode);
  if (fd.valid()) {
    if (!fill(fd.get())) return false;
    // No way to name it here: start again with a named temporary.
    if (!LinkTemporary(fd.get(), path, name)) fd.Reset();
  }
  if (!fd.valid()) {
    fd = CreateNamedTemporary(path, mode, name);
    if (!fd.valid()) return false;
    if (!fill(fd.get())) {
      ::unlink(name.c_str());
      return false;
    }
  }
  // The lock stays ours until the temporary has become `path`.
  const bool ok = ::rename(name.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(name.c_str());
  fd.Reset();
  if (ok) SyncFolder(folder);
  return ok;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool FolderExists(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool MakeFolders(const std::string& path) {
  // Level by level, so that every folder we make gets our mode and no
  // folder that exists is changed.
  for (std::size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
    const std::string level = path.substr(0, at);
    if (!level.empty() && level.back() != '/') ::mkdir(level.c_str(), kFolderMode);
    if (at == std::string::npos) break;
  }
  return FolderExists(path);
}

bool RemoveFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0 || errno == ENOENT || errno == ENOTDIR;
}

bool RemoveEmptyFolder(const std::string& path) { return ::rmdir(path.c_str()) == 0; }

bool KeepAside(const std::string& path, const std::string& suffix) {
  std::error_code ec;
  fs::rename(path, path + suffix, ec);
  return !ec;
}

long FileSize(std::FILE* file) {
  if (!file) return -1;
  long pos = std::ftell(file);
  if (pos < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
  long size = std::ftell(file);
  std::fseek(file, pos, SEEK_SET);
  return size;
}

std::string WithTrailingSlash(const std::string& folder) {
  std::string f = folder;
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  if (f != "/") f += '/';
  return f;
}

std::string ExeFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "./";
  return WithTrailingSlash(exe.parent_path().string());
}

std::string TempFolder() {
  const char* t = std::getenv("TMPDIR");
  return WithTrailingSlash(t && *t ? t : "/tmp");
}

}  // namespace velkor
