#include "ui/tray.h"

#include <QFileInfo>
#include <QPainter>
#include <QPixmap>

namespace velkor::ui {

namespace {

// A round stand-in picture: coloured while a device is present, grey with
// a stroke through it while none is.
QIcon DrawnIcon(bool present) {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(20, 20, 20), 2));
  p.setBrush(present ? QColor(215, 40, 40) : QColor(130, 130, 130));
  p.drawEllipse(3, 3, 26, 26);
  p.setPen(QPen(Qt::white, 3));
  p.drawLine(10, 10, 16, 23);
  p.drawLine(16, 23, 22, 10);
  if (!present) {
    p.setPen(QPen(QColor(20, 20, 20), 3));
    p.drawLine(6, 26, 26, 6);
  }
  return QIcon(pixmap);
}

QIcon LoadIcon(const std::string& folder, const char* file, bool present) {
  const QString path = QString::fromStdString(folder) + QString::fromLatin1(file);
  if (QFileInfo::exists(path)) {
    QIcon icon(path);
    if (!icon.isNull()) return icon;
  }
  return DrawnIcon(present);
}

}  // namespace

Tray::Tray(const std::string& iconFolder)
    : present_icon_(LoadIcon(iconFolder, kPresentIconFile, true)),
      unplugged_icon_(LoadIcon(iconFolder, kUnpluggedIconFile, false)) {
  config_ = menu_.addAction(QStringLiteral("Config"));
  menu_.setDefaultAction(config_);
  separator_ = menu_.addSeparator();
  exit_ = menu_.addAction(QStringLiteral("Exit"));
  connect(config_, &QAction::triggered, this, [this] {
    if (onConfig) onConfig();
  });
  connect(exit_, &QAction::triggered, this, [this] {
    if (onExit) onExit();
  });
  connect(&icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
    if (r == QSystemTrayIcon::DoubleClick) DoubleClick();
  });
  icon_.setContextMenu(&menu_);
  icon_.setToolTip(QString::fromLatin1(kTrayHint));
  SetDevicePresent(false);
}

void Tray::Show() { icon_.show(); }

void Tray::SetDevicePresent(bool present) {
  present_ = present;
  icon_.setIcon(present ? present_icon_ : unplugged_icon_);
  config_->setEnabled(present);
}

void Tray::SetTexts(const QString& config, const QString& exit) {
  config_->setText(config);
  exit_->setText(exit);
}

void Tray::DoubleClick() {
  if (config_->isEnabled() && onConfig) onConfig();
}

}  // namespace velkor::ui
