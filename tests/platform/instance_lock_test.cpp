/*
 * Tests the single-instance lock: only one holder per lock file at a time, a refused caller learns
 * the holder's name and pid from the file, and the runtime folder holding the lock must be closed
 * to other users.
 */
#include "platform/instance/instance_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "support/file_util.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace velkor {
namespace {

TEST(InstanceLock, OneHolderAtATimeAndItSaysWhoItIs) {
  test::TempDir dir;
  InstanceLock first;
  std::string detail;
  ASSERT_EQ(first.AcquireIn(dir.path(), "velkor", &detail), InstanceLock::Status::Held) << detail;
  // The lock file holds the holder's name, a space, its pid and a newline; a refused caller reads
  // this back into its detail.
  EXPECT_EQ(test::ReadText(first.Path()), "velkor " + std::to_string(::getpid()) + "\n");

  // A second open of the same file conflicts even inside one process, as
  // it does between programs.
  InstanceLock second;
  EXPECT_EQ(second.AcquireIn(dir.path(), "velkorctl", &detail), InstanceLock::Status::Busy);
  EXPECT_EQ(detail, "velkor, pid " + std::to_string(::getpid()));

  first.Release();
  // After Release the file reads empty, and the second lock, refused a moment ago, can now take
  // it.
  EXPECT_EQ(test::ReadText(dir.file(kInstanceLockName)), "");
  EXPECT_EQ(second.AcquireIn(dir.path(), "velkorctl", &detail), InstanceLock::Status::Held);
}

TEST(InstanceLock, RuntimeFolderIsPrivate) {
  test::TempDir dir;
  test::ScopedEnv env;
  env.Set("XDG_RUNTIME_DIR", dir.path());

  std::string error;
  const std::optional<std::string> folder = RuntimeFolder(&error);
  ASSERT_TRUE(folder) << error;
  // RuntimeFolder creates a velkor subfolder under XDG_RUNTIME_DIR with mode 0700 and returns it
  // with a trailing slash.
  EXPECT_EQ(*folder, dir.path() + "/velkor/");
  struct stat st {};
  ASSERT_EQ(::stat(folder->c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // A folder others may write into is not trusted.
  ::chmod(folder->c_str(), 0777);
  // With mode 0777 the folder is refused, and Acquire, which goes through the same folder, reports
  // Failed rather than Busy.
  EXPECT_FALSE(RuntimeFolder(&error));
  EXPECT_NE(error.find("closed to others"), std::string::npos);
  InstanceLock lock;
  EXPECT_EQ(lock.Acquire("velkorctl", &error), InstanceLock::Status::Failed);
}

}  // namespace
}  // namespace velkor
