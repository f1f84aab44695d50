// The program's place in the notification area: the hint text, the menu
// and the two pictures, "Icon.ico" while a device is present and
// "IconUnplug.ico" while none is. The menu: Config (the default item), the
// update notice while devices are due for new firmware, the shown device's
// profiles (current one bold) with its program-link box and profile import
// and export, then Exit. With no device, Config is disabled, the device
// part is hidden and a double click does nothing. Until the program has
// finished starting, the tray takes no input at all.
#pragma once

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <array>
#include <functional>
#include <string>

#include "core/ui_rules/profile_menu.h"

namespace velkor::ui {

inline constexpr const char* kTrayHint = "Velkor Application Software";
inline constexpr const char* kPresentIconFile = "Icon.ico";
inline constexpr const char* kUnpluggedIconFile = "IconUnplug.ico";

// The texts of the menu, in the current language.
struct TrayTexts {
  QString config, exit, linkBox, importProfile, exportProfile;
};

class Tray : public QObject {
  Q_OBJECT

 public:
  // Pictures from `iconFolder` where the files are there; a drawn
  // stand-in otherwise, so the icon can be found before the artwork ships.
  explicit Tray(const std::string& iconFolder);

  // Shows the icon with its hint, in the no-device state.
  void Show();
  // Device present: the present picture and Config enabled; else the
  // unplugged picture and Config disabled.
  void SetDevicePresent(bool present);
  bool DevicePresent() const { return present_; }
  bool ConfigEnabled() const { return config_->isEnabled(); }
  void SetTexts(const TrayTexts& texts);

  // Off until start-up completes: the menu items and the double click do
  // nothing, so no click reaches a program that is half built.
  void SetInputEnabled(bool on);
  bool InputEnabled() const { return input_; }

  // The shown device's profiles: the submenu titled with the current
  // profile's name, its five entries (the default one bold) and the link
  // box. `shown` false hides the device part (no device).
  void SetProfiles(bool shown, const WideText& title, const std::array<ProfileMenuItem, 5>& items,
                   LinkCheckBox link);
  // The update notice; an empty text hides it.
  void SetUpdateNotice(const QString& text, const QString& hint);

  // What the double click does: Config when it is enabled.
  void DoubleClick();

  QSystemTrayIcon& Icon() { return icon_; }
  QMenu& Menu() { return menu_; }
  QMenu& ProfileMenu() { return profiles_; }
  QAction& ConfigAction() { return *config_; }
  QAction& ExitAction() { return *exit_; }
  QAction& UpdateAction() { return *update_; }
  QAction& ProfileAction(int profile) { return *profile_items_[static_cast<std::size_t>(profile)]; }
  QAction& LinkAction() { return *link_; }
  QAction& ImportAction() { return *import_; }
  QAction& ExportAction() { return *export_; }
  const QIcon& PresentPicture() const { return present_icon_; }
  const QIcon& UnpluggedPicture() const { return unplugged_icon_; }

  std::function<void()> onConfig;
  std::function<void()> onExit;
  std::function<void()> onUpdate;
  std::function<void(int profile)> onSelectProfile;
  std::function<void(bool on)> onLinkChanged;
  std::function<void()> onImport;
  std::function<void()> onExport;

 private:
  // Connects `action` to `fn`, called only while input is on.
  void Bind(QAction* action, const std::function<void()>& fn);

  QSystemTrayIcon icon_;
  QMenu menu_;
  QMenu profiles_;
  QAction* config_ = nullptr;
  QAction* update_ = nullptr;
  QAction* device_separator_ = nullptr;
  QAction* profiles_entry_ = nullptr;
  std::array<QAction*, 5> profile_items_{};
  QAction* link_ = nullptr;
  QAction* import_ = nullptr;
  QAction* export_ = nullptr;
  QAction* exit_ = nullptr;
  QIcon present_icon_;
  QIcon unplugged_icon_;
  bool present_ = false;
  bool input_ = false;
};

}  // namespace velkor::ui
