/*
 * Exercises the file helpers on real temporary folders. WriteFileAtomic replaces a file whole
 * through a temporary, skips the write when the bytes are already there, sets modes of its own
 * under any umask, sweeps stale temporaries of the same file that no one holds locked, and leaves
 * one whole version even when its writer is killed. ReadWholeFile, KeepAside, MakeFolders and
 * FileSize are checked beside it. The helpers read back folder listings, modes and inodes; an
 * inode that stays the same shows a file was left in place, since a rename would bring a new one.
 */
#include "core/util/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "support/file_util.h"
#include "support/temp_dir.h"

namespace velkor {
namespace {

TEST(Files, AtomicWriteReplacesWholeFileAndLeavesNoTemporaries) {
  test::TempDir dir;
  const std::string path = dir.file("macro.nox");
  // Longer than the new three bytes, so any leftover tail would show; the 0600 mode is there to be
  // kept.
  test::WriteText(path, "old contents that are longer");
  ::chmod(path.c_str(), 0600);
  const Bytes data = {1, 2, 3};
  ASSERT_TRUE(WriteFileAtomic(path, data));
  EXPECT_EQ(ReadWholeFile(path), data);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);  // the user's permissions survive
  int entries = 0;
  // One entry means no temporary was left beside the file.
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

unsigned ModeOf(const std::string& path) {
  struct stat st {};
  // lstat so a link reports its own mode; 0xFFFF on failure can never equal a mode masked to
  // 07777.
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0xFFFFu;
}

ino_t InodeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(Files, SameContentIsNotWrittenAgain) {
  test::TempDir dir;
  const std::string path = dir.file("Default1.Q420");
  ASSERT_TRUE(WriteFileAtomic(path, Bytes{1, 2, 3}));
  const ino_t first = InodeOf(path);
  ASSERT_TRUE(WriteFileAtomic(path, Bytes{1, 2, 3}));
  EXPECT_EQ(InodeOf(path), first);  // a rename would have brought a new inode
  // Same size, other bytes; and a longer file that starts the same.
  ASSERT_TRUE(WriteFileAtomic(path, Bytes{1, 2, 4}));
  EXPECT_NE(InodeOf(path), first);
  EXPECT_EQ(ReadWholeFile(path), (Bytes{1, 2, 4}));
  ASSERT_TRUE(WriteFileAtomic(path, Bytes{1, 2}));
  EXPECT_EQ(ReadWholeFile(path), (Bytes{1, 2}));
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"Default1.Q420"});
}

// Sets the umask for one test and puts the old one back.
class UmaskForTest {
 public:
  explicit UmaskForTest(mode_t mask) : saved_(::umask(mask)) {}
  ~UmaskForTest() { ::umask(saved_); }
  UmaskForTest(const UmaskForTest&) = delete;
  UmaskForTest& operator=(const UmaskForTest&) = delete;

 private:
  mode_t saved_;
};

TEST(Files, ModesAreOursEvenUnderAnOpenUmask) {
  test::TempDir dir;
  // With umask 0 every mode seen below comes from the helpers, not from the process mask.
  UmaskForTest open(0);
  ::chmod(dir.path().c_str(), 0751);
  ASSERT_TRUE(MakeFolders(dir.file("home/.config/velkor/config")));
  EXPECT_EQ(ModeOf(dir.path()), 0751u);  // folders that were there stay as they were
  for (const char* made :
       {"home", "home/.config", "home/.config/velkor", "home/.config/velkor/config"}) {
    EXPECT_EQ(ModeOf(dir.file(made)), 0700u) << made;
  }

  struct Case {
    const char* name;
    int before;  // mode of the file being replaced, -1 for none
    FileAccess access;
    unsigned after;
  };
  // A file being replaced keeps its mode with group and other write bits and set-id bits cleared,
  // whatever access is asked, so 0666 becomes 0644; the access only sets the mode of a new file.
  const Case cases[] = {
      {"new private", -1, FileAccess::Private, 0600},
      {"new shared", -1, FileAccess::Shared, 0644},
      {"world-writable replaced", 0666, FileAccess::Private, 0644},
      {"group-writable replaced", 0660, FileAccess::Shared, 0640},
      {"private kept private", 0600, FileAccess::Shared, 0600},
      {"set-id bits dropped", 04755, FileAccess::Private, 0755},
  };
  for (const Case& c : cases) {
    const std::string path = dir.file(c.name);
    if (c.before >= 0) {
      test::WriteText(path, "old");
      ::chmod(path.c_str(), static_cast<mode_t>(c.before));
    }
    ASSERT_TRUE(WriteFileAtomic(path, Bytes{7}, c.access)) << c.name;
    EXPECT_EQ(ModeOf(path), c.after) << c.name;
  }
  // Unchanged content is not written, but a mode open to all is closed.
  const std::string same = dir.file("same");
  test::WriteText(same, "\x07");
  ::chmod(same.c_str(), 0666);
  const ino_t inode = InodeOf(same);
  ASSERT_TRUE(WriteFileAtomic(same, Bytes{7}));
  EXPECT_EQ(InodeOf(same), inode);
  EXPECT_EQ(ModeOf(same), 0644u);
}

TEST(Files, StaleTemporariesOfTheSameFileAreSweptAndNothingElse) {
  test::TempDir dir;
  const std::string path = dir.file("macro.nox");
  // Left by writers that died: no one holds them.
  test::WriteText(path + ".tmp-Ab12Cd", "half");
  test::WriteText(path + ".tmp-XXXXXX", "");
  // A writer that is still at work holds its temporary locked.
  const std::string live = path + ".tmp-Live01";
  test::WriteText(live, "busy");
  // The lock is taken on a descriptor of its own and held through the write, so the sweep must see
  // this temporary as busy.
  const int held = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  // Names that are not our temporaries of this file, and things that are
  // not plain files.
  const std::vector<std::string> others = {"macro.nox.tmp-Ab12C",
                                           "macro.nox.tmp-Ab12Cde",
                                           "macro.nox.tmp-Ab12C!",
                                           "macro.nox.tmp_Ab12Cd",
                                           "macro.nox2.tmp-Ab12Cd",
                                           "Default1.Q420.tmp-Ab12Cd",
                                           "notes.txt"};
  // Only this file's name plus .tmp- and six letters or digits count as its temporaries; shorter,
  // longer or other characters, another separator or base name, folders and links all stay.
  for (const std::string& name : others) test::WriteText(dir.file(name), "user");
  ASSERT_TRUE(MakeFolders(path + ".tmp-Fold3r"));
  ASSERT_EQ(::symlink(dir.file("notes.txt").c_str(), (path + ".tmp-L1nk00").c_str()), 0);

  ASSERT_TRUE(WriteFileAtomic(path, Bytes{1}));
  std::vector<std::string> expected = others;
  expected.insert(expected.end(), {"macro.nox", "macro.nox.tmp-Fold3r", "macro.nox.tmp-L1nk00",
                                   "macro.nox.tmp-Live01"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FolderEntries(dir.path()), expected);
  ::close(held);
}

// Writers killed at random moments: the file is always one whole version,
// and once the next write has run no temporary is left.
TEST(Files, KilledWritersLeaveNoTemporaries) {
  test::TempDir dir;
  const std::string path = dir.file("Config_V655.ini");
  const Bytes a(3000, 'a'), b(5000, 'b');
  ASSERT_TRUE(WriteFileAtomic(path, a));
  // Fixed seed so the kill delays, 0 to 3000 microseconds, are the same on every run.
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> delayUs(0, 3000);
  constexpr int kKills = 60;
  for (int i = 0; i < kKills; ++i) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child alternates between a and b forever and never leaves this loop; SIGKILL stops it
      // with no cleanup.
      for (bool flip = false;; flip = !flip) WriteFileAtomic(path, flip ? a : b);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::optional<Bytes> now = ReadWholeFile(path);
    // a and b differ in size, so a mixed or cut file would fail this.
    ASSERT_TRUE(now && (*now == a || *now == b)) << "after kill " << i;
  }
  // This next write is what sweeps the temporaries the killed children left.
  ASSERT_TRUE(WriteFileAtomic(path, Bytes{'c'}));
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"Config_V655.ini"});
}

TEST(Files, FailuresLeaveOldDataAlone) {
  test::TempDir dir;
  // The folder is not made on the way, so the write fails.
  EXPECT_FALSE(WriteFileAtomic(dir.file("missing/folder/x"), Bytes{1}));
  EXPECT_FALSE(ReadWholeFile(dir.file("nothing")));
  const std::string path = dir.file("big");
  test::WriteText(path, std::string(100, 'x'));
  // A size limit below the file's size refuses the read; a limit equal to it is enough.
  EXPECT_FALSE(ReadWholeFile(path, 99));
  EXPECT_EQ(ReadWholeFile(path, 100)->size(), 100u);
}

TEST(Files, KeepAsideAndFolders) {
  test::TempDir dir;
  const std::string path = dir.file("p.bin");
  test::WriteText(path, "damaged");
  // KeepAside moves the file aside under the same name with .bad added.
  ASSERT_TRUE(KeepAside(path));
  EXPECT_FALSE(FileExists(path));
  EXPECT_EQ(test::ReadText(path + ".bad"), "damaged");
  EXPECT_TRUE(MakeFolders(dir.file("a/b/c")));
  EXPECT_TRUE(FolderExists(dir.file("a/b/c")));
  // Trailing slashes are collapsed to one.
  EXPECT_EQ(WithTrailingSlash("/x//"), "/x/");
  EXPECT_EQ(ExeFolder().back(), '/');
}

TEST(Files, FileSizeKeepsPosition) {
  test::TempDir dir;
  const std::string path = dir.file("f");
  test::WriteText(path, "0123456789");
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::fseek(f, 3, SEEK_SET);
  // FileSize reports the whole size from position 3 and leaves the position where it was; null
  // gives -1.
  EXPECT_EQ(FileSize(f), 10);
  EXPECT_EQ(std::ftell(f), 3);
  std::fclose(f);
  EXPECT_EQ(FileSize(nullptr), -1);
}

}  // namespace
}  // namespace velkor
