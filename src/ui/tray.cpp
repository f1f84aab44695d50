/*
 * Puts the program in the notification area: an icon whose picture follows device presence and a
 * context menu built once, in a fixed order, by the constructor. Every menu action and the double
 * click pass through Bind or DoubleClick, so they do nothing while input is off, and they call
 * public callbacks that may be left empty. The tray starts with no device, no device part and no
 * input; the owner turns these on with SetDevicePresent, SetProfiles and SetInputEnabled.
 */
#include "ui/tray.h"

#include <QFileInfo>
#include <QPainter>
#include <QPixmap>

namespace velkor::ui {

namespace {

// A round stand-in picture: coloured while a device is present, grey with
// a stroke through it while none is.
QIcon DrawnIcon(bool present) {
  // A 32-pixel square: a circle inset 3 pixels and a white V stroke, with a dark diagonal added
  // when no device is present.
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
  // The folder is joined to the file name as it is, so it has to end with a separator: "icons/"
  // plus "Icon.ico".
  const QString path = QString::fromStdString(folder) + QString::fromLatin1(file);
  if (QFileInfo::exists(path)) {
    QIcon icon(path);
    // A file that exists but does not give an icon falls back to the drawn picture too.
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
  update_ = menu_.addAction(QString());
  update_->setVisible(false);
  device_separator_ = menu_.addSeparator();
  profiles_entry_ = menu_.addMenu(&profiles_);
  // Each of the five entries captures its index, so onSelectProfile gets 0 to 4.
  for (std::size_t i = 0; i < profile_items_.size(); ++i) {
    profile_items_[i] = profiles_.addAction(QString());
    const int profile = static_cast<int>(i);
    Bind(profile_items_[i], [this, profile] {
      if (onSelectProfile) onSelectProfile(profile);
    });
  }
  link_ = menu_.addAction(QStringLiteral("Profile Management Enable"));
  link_->setCheckable(true);
  import_ = menu_.addAction(QStringLiteral("Import"));
  export_ = menu_.addAction(QStringLiteral("Export"));
  menu_.addSeparator();
  exit_ = menu_.addAction(QStringLiteral("Exit"));
  Bind(config_, [this] {
    if (onConfig) onConfig();
  });
  Bind(exit_, [this] {
    if (onExit) onExit();
  });
  Bind(update_, [this] {
    if (onUpdate) onUpdate();
  });
  Bind(import_, [this] {
    if (onImport) onImport();
  });
  Bind(export_, [this] {
    if (onExport) onExport();
  });
  // The box's new state is the wish; what the model then holds is shown by
  // the next SetProfiles.
  Bind(link_, [this] {
    if (onLinkChanged) onLinkChanged(link_->isChecked());
  });
  // Only a double click is handled here; the context menu is opened by the icon itself.
  connect(&icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
    if (r == QSystemTrayIcon::DoubleClick) DoubleClick();
  });
  icon_.setContextMenu(&menu_);
  icon_.setToolTip(QString::fromLatin1(kTrayHint));
  // Start state: device part hidden, unplugged picture with Config disabled, and no input.
  SetProfiles(false, {}, {}, {});
  SetDevicePresent(false);
  SetInputEnabled(false);
}

void Tray::Bind(QAction* action, const std::function<void()>& fn) {
  connect(action, &QAction::triggered, this, [this, fn] {
    // input_ is checked when the action fires, not when it is bound, so turning input on later
    // needs no rebinding.
    if (input_) fn();
  });
}

void Tray::Show() { icon_.show(); }

void Tray::SetDevicePresent(bool present) {
  present_ = present;
  icon_.setIcon(present ? present_icon_ : unplugged_icon_);
  config_->setEnabled(present);
}

void Tray::SetTexts(const TrayTexts& texts) {
  config_->setText(texts.config);
  exit_->setText(texts.exit);
  link_->setText(texts.linkBox);
  import_->setText(texts.importProfile);
  export_->setText(texts.exportProfile);
}

void Tray::SetInputEnabled(bool on) {
  input_ = on;
  // Greyed as a whole while off, so the menu says so too.
  menu_.setEnabled(on);
}

void Tray::SetProfiles(bool shown, const WideText& title,
                       const std::array<ProfileMenuItem, 5>& items, LinkCheckBox link) {
  device_separator_->setVisible(shown);
  profiles_entry_->setVisible(shown);
  link_->setVisible(shown);
  import_->setVisible(shown);
  export_->setVisible(shown);
  if (!shown) return;
  // The title is a menu text too: an '&' in a profile name shows as itself.
  profiles_.setTitle(QString::fromStdU16String(EscapeMenuText(title)));
  for (std::size_t i = 0; i < items.size(); ++i) {
    QAction* a = profile_items_[i];
    a->setText(QString::fromStdU16String(items[i].caption));
    QFont font = a->font();
    // Only the entry flagged as default is bold; the others are reset to normal.
    font.setBold(items[i].isDefault);
    a->setFont(font);
  }
  link_->setEnabled(link.enabled);
  link_->setChecked(link.checked);
}

void Tray::SetUpdateNotice(const QString& text, const QString& hint) {
  update_->setText(text);
  update_->setToolTip(hint);
  // An empty text hides the notice, so it appears only when there is something to say.
  update_->setVisible(!text.isEmpty());
}

void Tray::DoubleClick() {
  // Acts only under the same conditions as the menu's Config: input on and Config enabled, which
  // means a device is present.
  if (input_ && config_->isEnabled() && onConfig) onConfig();
}

}  // namespace velkor::ui
