// The open dialog for programs: which files its first filter offers, and
// the dialog itself (both filters, only existing files, the current path
// offered first).
#include "ui/program_file_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>
#include <filesystem>

#include "skin/qt_support.h"
#include "support/temp_dir.h"

namespace velkor::ui {
namespace {

// Creates a one-byte file with owner read and write, adding owner execute when asked, and returns
// its path as Qt holds it.
QString MakeFile(const std::string& path, bool executable) {
  QFile file(QString::fromStdString(path));
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("x");
  file.close();
  QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
  if (executable) p |= QFile::ExeOwner;
  file.setPermissions(p);
  return file.fileName();
}

TEST(ProgramFileDialog, ProgramsFilterOffersFoldersExecutablesAndExeFiles) {
  test::TempDir dir;
  std::filesystem::create_directory(dir.file("folder"));
  // Each path is paired with whether the first filter offers it: an executable without extension,
  // a non-executable upper-case .EXE, a text file, a name whose last suffix is not exe, and a
  // folder.
  const struct {
    QString path;
    bool offered;
  } cases[] = {
      {MakeFile(dir.file("game"), true), true},
      {MakeFile(dir.file("Setup.EXE"), false), true},  // run by a compatibility layer
      {MakeFile(dir.file("readme.txt"), false), false},
      {MakeFile(dir.file("game.exe.txt"), false), false},
      {QString::fromStdString(dir.file("folder")), true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OfferedAsProgram(QFileInfo(c.path)), c.offered) << c.path.toStdString();
  }
}

TEST(ProgramFileDialog, OffersProgramsThenAllFilesAndStartsAtTheCurrentPath) {
  test::App();
  test::TempDir dir;
  const QString current = MakeFile(dir.file("tool"), true);
  QStringList filters;
  QFileDialog::FileMode mode = QFileDialog::AnyFile;
  QStringList selected;
  // Runs once the dialog's modal loop starts. It reads the filters, mode and preselection, then
  // rejects. An ASSERT here returns only from the lambda.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    filters = dialog->nameFilters();
    mode = dialog->fileMode();
    selected = dialog->selectedFiles();
    dialog->reject();
  });
  EXPECT_TRUE(ChooseProgramFile(nullptr, current).isEmpty());  // cancelled
  ASSERT_EQ(filters.size(), 2);
  EXPECT_TRUE(filters[0].startsWith(QStringLiteral("Programs")));
  EXPECT_TRUE(filters[1].startsWith(QStringLiteral("All files")));
  // ExistingFile allows only files that exist, and the current path comes preselected.
  EXPECT_EQ(mode, QFileDialog::ExistingFile);
  EXPECT_EQ(selected, QStringList{current});
}

}  // namespace
}  // namespace velkor::ui
