// A private folder for the files a fuzz target writes, removed when the
// target ends. It lies in $TMPDIR when that is set, else in /dev/shm where
// there is one (a memory file system: the program's atomic writes sync
// every file, which on a disk costs more than the rest of a run), else in
// the system's temp folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace velkor::fuzz {

class TempFolder {
 public:
  TempFolder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    const char* tmpdir = std::getenv("TMPDIR");
    if ((!tmpdir || !*tmpdir) && fs::is_directory("/dev/shm", ec)) base = "/dev/shm";
    std::string pattern = (base / "velkor-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    path_ = pattern + "/";
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // With a trailing '/'.
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace velkor::fuzz
