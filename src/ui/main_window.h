// The main window: one borderless form whose face is the skinned window of
// "skin_main.ini", framing the current model. It shows the model's captions
// and page tabs, switches models, profiles and languages through its menus,
// applies, saves or discards the models' edits, and goes inert while the
// program is busy. It is built once at start and then only shown and
// hidden: its close box and every ordinary close hide it; only the
// program's exit closes it for good. The pages themselves are placed at
// "Page Pos" once the models build them; until then that frame is empty.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/hid/host.h"
#include "core/ui_rules/busy_state.h"
#include "core/ui_rules/device_selection.h"
#include "core/ui_rules/main_actions.h"
#include "core/util/text.h"
#include "skin/skin.h"
#include "skin/skin_menu.h"
#include "ui/skin_page.h"

namespace velkor {
class ModelRegistry;
class TClassDevice;
}  // namespace velkor

namespace velkor::ui {

inline constexpr const char* kMainSkin = "skin_main.ini";
// Elements of the frame (names from the skin contract).
inline constexpr const char* kExitElement = "Exit";
inline constexpr const char* kDeviceCaptionElement = "Device Caption";
inline constexpr const char* kDeviceSelectElement = "Device Select Popup";
inline constexpr const char* kProfileSelectElement = "Profile Select";
inline constexpr const char* kLanguageElement = "Language";
inline constexpr const char* kVersionElement = "SW/FW Version";
inline constexpr const char* kPagePosElement = "Page Pos";

struct MainWindowSetup {
  std::string skinFolder;    // with a trailing '/'
  std::string configFolder;  // where "Language" is kept
  Host* host = nullptr;
  ModelRegistry* registry = nullptr;  // must outlive the window
  bool demo = false;
  std::string programVersion;
};

class MainWindow : public QWidget {
  Q_OBJECT

 public:
  // nullptr when the skin cannot be built.
  static std::unique_ptr<MainWindow> Build(const MainWindowSetup& setup);
  ~MainWindow() override;

  // ---- The current model ----
  // The frame follows the registry's current model: captions, versions,
  // firmware warning, switch elements, profile caption and update elements.
  void RefreshDeviceCaptions();
  // Tabs of the current model's pages shown and named, the others hidden.
  void RefreshPageTabs();
  void RefreshProfileCaption();
  // What a selection changed, brought onto the window.
  void TakeSelection(const Selection& selection);
  bool SelectDevice(int index, bool force);
  bool NextDevice();
  bool PrevDevice();

  // ---- The update notice ----
  // `count` devices are due for new firmware (the update window's check);
  // `text` lists them. "Update Tool" shows the count and lists them in its
  // hint.
  void SetUpdateNotice(int count, const WideText& text);
  int UpdateNoticeCount() const { return notice_count_; }
  // "Update Tool" or, with `firmwareButton`, the device page's "Update
  // Button" was clicked while something is due.
  std::function<void(bool firmwareButton)> onUpdate;
  // "Light Sync" was clicked: the light synchronisation dialog runs. The
  // current model's page is shown again and every device stamped after it.
  std::function<void()> onLightSync;

  // The window title: "Velkor <model name>".
  const WideText& DeviceCaption() const { return caption_; }

  // ---- Menus (opened by their elements; a pick runs these) ----
  void PickDevice(int index);
  void PickProfile(int index);
  void PickLanguage(int tag);
  // The menu an element opened last, while it is open (tests pick from it).
  SkinMenu* OpenMenu() const { return open_menu_; }

  // Every fixed text again, in the current language, and the fonts of it.
  void Retext();
  // Run after the language changed and the window took it.
  std::function<void()> onLanguageChanged;
  // After the shown model or its profile changed here, so the tray's
  // menu follows.
  std::function<void()> onSelectionChanged;

  // "Profile Management", "Import" and "Export" were clicked.
  std::function<void()> onProfileManager;
  std::function<void()> onImport;
  std::function<void()> onExport;

  // RESET DEFAULT's question: 1 when confirmed. Default: the skinned box.
  std::function<int(const Question&)> ask;

  // ---- Busy ----
  // While a model binds, releases or writes: wait cursor, every element
  // disabled; calls nest. onBusyChanged(busy) runs on the outermost pair.
  void BusyUi(bool enabled);
  bool Busy() const { return busy_.Busy(); }
  const BusyState& BusyNesting() const { return busy_; }
  std::function<void(bool)> onBusyChanged;

  // Shows the window, centred on the screen the first time, and brings it
  // to the front, waiting a bounded while for it to become active (a
  // compositor may refuse; then it stays shown behind).
  void ShowAndRaise();
  bool Centred() const { return centred_; }

  // The program is ending: a close now closes.
  void SetExiting() { exiting_ = true; }

  TSkin* Skin() const { return skin_.get(); }
  // A model's pages are built the first time it is shown (or here);
  // false when it has none or they cannot be built: then its page tabs
  // stay hidden.
  bool EnsurePages(int model);
  bool PagesBuilt(int model) const;
  // The page of a model as built here (nullptr when it has none).
  SkinPage* PageOf(int model, int page) const;
  SkinPage* PictureOf(int model) const;
  // Top-left of the page frame, where the pages go.
  PixelPoint PageOrigin() const { return page_origin_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool event(QEvent* event) override;

 private:
  MainWindow();
  void Click(TSkinButton* button);
  void StyleCaptions();
  void ApplyLanguageFont();
  void ShowPage(int index);
  // Every model builds its pages at "Page Pos"; false when one fails.
  void PreparePages();
  void HideOtherPages(const TClassDevice* shown);
  void PopupMenu(SkinMenu& menu, const char* element);
  void FillDeviceMenu();
  void FillProfileMenu();
  void FillLanguageMenu();

  MainWindowSetup setup_;
  std::unique_ptr<TSkin> skin_;
  std::array<TSkinButton*, 4> tabs_{};
  std::array<std::string, 4> tab_names_;
  PixelPoint page_origin_;
  std::unique_ptr<SkinPageFactory> page_factory_;
  enum class PagesState : std::uint8_t { NotBuilt, Built, Failed };
  std::vector<PagesState> page_state_;  // per model index
  QString page_font_;
  std::unique_ptr<SkinMenu> device_menu_, profile_menu_, language_menu_;
  QPointer<SkinMenu> open_menu_;
  BusyState busy_;
  std::vector<bool> saved_enabled_;
  WideText caption_;
  int notice_count_ = 0;
  WideText notice_text_;
  bool centred_ = false;
  bool exiting_ = false;
};

// Writes a plain frame ("skin_main.ini" and its pictures: a dark window
// with a caption band and a close box) into `folder`, for runs from a tree
// that has no skin set yet. False when it could not be written.
bool WriteStandInMainSkin(const std::string& folder);

}  // namespace velkor::ui
