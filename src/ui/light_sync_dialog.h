// The light synchronisation dialog ("skin_synchronize.ini"): the device
// kinds that take part along the top, the effect, speed, brightness and
// user colours on the left, the colour editor (standard palette or custom
// mix with sliders, number fields, the picker and the RRGGBB field) on the
// right. What it decides is the core's LightSyncDialogModel; this is its
// face, the picker and the effect menu. Every change previews on the lit
// devices; Ok stores the record and makes it the devices' own, Cancel
// gives every device its own lighting back.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "core/lighting/light_sync_dialog.h"
#include "skin/colour_picker.h"
#include "skin/skin_dialog.h"
#include "skin/skin_menu.h"

namespace velkor {
class ModelRegistry;
}

namespace velkor::ui {

inline constexpr const char* kLightSyncElement = "Light Sync";

class LightSyncDialog : public SkinDialog {
  Q_OBJECT

 public:
  // `mainWindow` is what the dialog is centred on; the record is stored in
  // `configFolder`.
  LightSyncDialog(ModelRegistry& registry, Host& host, QWidget* mainWindow,
                  const std::string& skinFolder, const std::string& configFolder);
  ~LightSyncDialog() override;

  // Runs the dialog modally on `record`; the modal result. On kDialogOk the
  // record has been stored and applied and `record` holds it.
  int RunLightSyncDialog(LightSyncRecord& record);
  bool IsOpen() const { return model_.IsOpen(); }

  // Hot-plug: the kinds of lit devices now present (an open dialog's icons
  // follow; with `preview` they show the record).
  void SetLightSyncCategories(int mask, bool preview);
  // The kinds of the available lit models.
  int PresentCategories() const;

  // Told when Ok could not write the record's file (the devices take the
  // record all the same).
  std::function<void(const std::string&)> warn;

  // ---- Seams and state (tests) ----
  // Whether Ctrl is held during a click. Default: the keyboard's state.
  std::function<bool()> ctrlHeld;
  // The record (nullptr: none) is about to go to the lit devices.
  std::function<void(const LightSyncRecord* record, bool keep, bool live)> onApply;
  // Once the dialog is shown.
  std::function<void(LightSyncDialog&)> onShown;
  LightSyncDialogModel& Model() { return model_; }
  ColourPicker* Picker() const { return picker_; }
  QLineEdit* RgbEdit() const { return rgb_edit_; }
  SkinMenu& EffectMenu() { return *effect_menu_; }
  // Picks an effect as the menu does.
  void PickEffect(int effect);

 private:
  void Prepare(TSkin& skin);
  void StyleCaptions(TSkin& skin);
  void Click(TSkin& skin, TSkinButton& button);
  void FillEffectMenu();
  // Every element from the model; `movePicker`: the picker takes the
  // colour too (not while the picker itself is being dragged).
  void Show(bool movePicker);
  void OnChannelTyped(int channel, int value);
  void OnRgbEdited(const QString& text);

  ModelRegistry& registry_;
  std::string config_folder_;
  LightSyncDialogModel model_;
  std::unique_ptr<SkinMenu> effect_menu_;
  QPointer<ColourPicker> picker_;
  QLineEdit* rgb_edit_ = nullptr;
  bool panel_placed_ = false;
  bool bar_placed_ = false;
  std::array<bool, 3> edit_placed_{};
  bool rgb_placed_ = false;
  bool feeding_ = false;  // our own writes into the fields
};

}  // namespace velkor::ui
