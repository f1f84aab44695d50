// The program's place in the notification area: the hint text, the menu
// (Config, the default item, then Exit) and the two pictures, "Icon.ico"
// while a device is present and "IconUnplug.ico" while none is. With no
// device, Config is disabled and a double click does nothing.
#pragma once

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <functional>
#include <string>

namespace velkor::ui {

inline constexpr const char* kTrayHint = "Velkor Application Software";
inline constexpr const char* kPresentIconFile = "Icon.ico";
inline constexpr const char* kUnpluggedIconFile = "IconUnplug.ico";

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
  // The menu texts (texts 5 and 6 of the current language).
  void SetTexts(const QString& config, const QString& exit);

  // What the double click does: Config when it is enabled.
  void DoubleClick();

  QSystemTrayIcon& Icon() { return icon_; }
  QMenu& Menu() { return menu_; }
  QAction& ConfigAction() { return *config_; }
  QAction& ExitAction() { return *exit_; }
  const QIcon& PresentPicture() const { return present_icon_; }
  const QIcon& UnpluggedPicture() const { return unplugged_icon_; }

  std::function<void()> onConfig;
  std::function<void()> onExit;

 private:
  QSystemTrayIcon icon_;
  QMenu menu_;
  QAction* config_ = nullptr;
  // The update entry, the profile menu and the link box go here.
  QAction* separator_ = nullptr;
  QAction* exit_ = nullptr;
  QIcon present_icon_;
  QIcon unplugged_icon_;
  bool present_ = false;
};

}  // namespace velkor::ui
