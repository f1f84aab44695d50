/*
 * Builds the Qt-drawn open dialog for choosing a program. It has two name filters, and both match
 * every name ("*"). The narrowing is done by a proxy model: while the "Programs" filter is chosen,
 * it keeps only the rows that OfferedAsProgram accepts. Picking a filter in the dialog switches
 * the proxy on or off. The result is the first selected path, or an empty string.
 */
#include "ui/program_file_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

namespace velkor::ui {

namespace {

// Keeps folders, executable files and ".exe" files while `programsOnly`.
class ProgramFilter : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

  // Returns early when the state is unchanged, so the file list is not filtered again. Otherwise
  // invalidateFilter re-runs filterAcceptsRow on every row.
  void SetProgramsOnly(bool on) {
    if (on == programs_only_) return;
    programs_only_ = on;
    invalidateFilter();
  }

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    // Every row passes when the filter is off, or when the source is not a file-system model.
    if (!programs_only_) return true;
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files) return true;
    return OfferedAsProgram(files->fileInfo(files->index(row, 0, parent)));
  }

 private:
  // Starts on, matching "Programs", which is the first of the name filters the dialog gets.
  bool programs_only_ = true;
};

}  // namespace

bool OfferedAsProgram(const QFileInfo& info) {
  return info.isDir() || info.isExecutable() ||
         info.suffix().compare(QStringLiteral("exe"), Qt::CaseInsensitive) == 0;
}

QString ChooseProgramFile(QWidget* parent, const QString& current) {
  const QString programs = QFileDialog::tr("Programs (*)");
  const QString all = QFileDialog::tr("All files (*)");
  QFileDialog dialog(parent);
  // The filter model needs the dialog drawn by Qt itself.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // Both patterns are "*", so name matching hides nothing and the proxy alone decides what the
  // "Programs" choice shows.
  dialog.setNameFilters({programs, all});
  auto* filter = new ProgramFilter(&dialog);
  dialog.setProxyModel(filter);
  // Only the exact "Programs" text turns the narrowing on; choosing "All files" turns it off.
  QObject::connect(
      &dialog, &QFileDialog::filterSelected, &dialog,
      [filter, programs](const QString& chosen) { filter->SetProgramsOnly(chosen == programs); });
  const QFileInfo offered(current);
  // A `current` path that is empty or does not exist is not offered, and the dialog opens at its
  // default folder.
  if (!current.isEmpty() && offered.exists()) dialog.selectFile(offered.absoluteFilePath());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

}  // namespace velkor::ui
