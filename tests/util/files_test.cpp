#include "core/util/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/file_util.h"
#include "support/temp_dir.h"

namespace velkor {
namespace {

TEST(Files, AtomicWriteReplacesWholeFileAndLeavesNoTemporaries) {
  test::TempDir dir;
  const std::string path = dir.file("macro.nox");
  test::WriteText(path, "old contents that are longer");
  ::chmod(path.c_str(), 0600);
  const Bytes data = {1, 2, 3};
  ASSERT_TRUE(WriteFileAtomic(path, data));
  EXPECT_EQ(ReadWholeFile(path), data);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);  // the user's permissions survive
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(Files, FailuresLeaveOldDataAlone) {
  test::TempDir dir;
  EXPECT_FALSE(WriteFileAtomic(dir.file("missing/folder/x"), Bytes{1}));
  EXPECT_FALSE(ReadWholeFile(dir.file("nothing")));
  const std::string path = dir.file("big");
  test::WriteText(path, std::string(100, 'x'));
  EXPECT_FALSE(ReadWholeFile(path, 99));
  EXPECT_EQ(ReadWholeFile(path, 100)->size(), 100u);
}

TEST(Files, KeepAsideAndFolders) {
  test::TempDir dir;
  const std::string path = dir.file("p.bin");
  test::WriteText(path, "damaged");
  ASSERT_TRUE(KeepAside(path));
  EXPECT_FALSE(FileExists(path));
  EXPECT_EQ(test::ReadText(path + ".bad"), "damaged");
  EXPECT_TRUE(MakeFolders(dir.file("a/b/c")));
  EXPECT_TRUE(FolderExists(dir.file("a/b/c")));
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
  EXPECT_EQ(FileSize(f), 10);
  EXPECT_EQ(std::ftell(f), 3);
  std::fclose(f);
  EXPECT_EQ(FileSize(nullptr), -1);
}

}  // namespace
}  // namespace velkor
