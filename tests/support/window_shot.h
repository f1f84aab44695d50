// Saves what a window shows when VELKOR_SHOTS names a folder, so that a
// run of the widget tests leaves pictures to look at.
#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>

namespace velkor::test {

inline void Shot(QWidget& window, const char* name) {
  const QByteArray folder = qgetenv("VELKOR_SHOTS");
  if (folder.isEmpty()) return;
  window.grab().save(QString::fromUtf8(folder) + QLatin1Char('/') + QLatin1String(name));
}

}  // namespace velkor::test
