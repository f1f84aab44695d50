// The open dialog for a program to launch or link: the programs of a
// folder (executable files, and ".exe" files that a compatibility layer
// runs) or, by the second filter, all files. Only an existing file can be
// chosen.
#pragma once

#include <QString>

class QFileInfo;
class QWidget;

namespace velkor::ui {

// The chosen file's path, or empty when cancelled. `current` is offered
// first (its folder is opened) when it names a file.
QString ChooseProgramFile(QWidget* parent, const QString& current);

// What the first filter shows: folders, executable files and ".exe" files
// (any case).
bool OfferedAsProgram(const QFileInfo& info);

}  // namespace velkor::ui
