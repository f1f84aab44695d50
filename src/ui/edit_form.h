// `TFormEdit`: the one skinned form behind the launch and text editor of
// the assignment pages and the profile manager. Each run loads its skin,
// captions it, lays the name edit (`TntEditName`, 20 characters) and the
// path edit (`TntEditExeName`, 520 characters) over "Profile name" and
// "Gaming path to executeable" where the skin has them, and runs modally.
//
// Enter in an edit stores what it holds, Escape brings the stored text
// back; while the form is the program's modal window, a press of the left
// mouse button anywhere outside a visible edit stores it and a press of the
// right button throws the typing away (edit_dialog_rules.h). "browser"
// picks a program through an open dialog and stores it at once.
#pragma once

#include <QLineEdit>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/assign/edit_assignment.h"
#include "core/ui_rules/edit_dialog_rules.h"
#include "core/ui_rules/profile_manager_rules.h"
#include "skin/skin_dialog.h"

namespace velkor::ui {

inline constexpr const char* kProfileManagerSkin = "skin_profile_manager.ini";

class EditForm : public SkinDialog, public TextEditDialog {
  Q_OBJECT

 public:
  // `mainWindow` is what the dialogs are centred on.
  EditForm(QWidget* mainWindow, const std::string& skinFolder, Host* host);
  ~EditForm() override;

  // ---- The launch and text editor ----
  // Centred; the entered text (at most 520 characters) on OK, nullopt on
  // Cancel or when the skin cannot be loaded.
  std::optional<WideText> RunTextDialog(const TextDialogRequest& request) override;

  // ---- The profile manager ----
  // On `block` (a working copy is edited), its top-left at `at` or centred
  // when `at` is empty. kDialogOk writes the working copy back into
  // `block`; anything else leaves it as it was (what "Profile Apply" or
  // "Import" applied meanwhile stays applied).
  int RunProfileDialog(ProfileManagerBlock& block, const PixelRect& at = {});
  // "Profile Apply": the working copy is handed over to be applied; the
  // manager stays open.
  std::function<void(const ProfileManagerBlock&)> applyProfiles;
  // "Import": a file into the given profile; the block refilled from the
  // model on success, nullopt when nothing was imported.
  std::function<std::optional<ProfileManagerBlock>(int profile)> importProfile;
  // "Export": the given profile to a file.
  std::function<void(int profile)> exportProfile;

  // ---- Seams (tests replace them) ----
  // The open dialog of "browser": the chosen path, empty when cancelled.
  // Default: ChooseProgramFile.
  std::function<QString(const QString& current)> chooseProgram;
  // Once a dialog is shown (tests act from here).
  std::function<void(EditForm&)> onShown;

  // ---- State ----
  QLineEdit& NameEdit() { return *name_edit_; }
  QLineEdit& PathEdit() { return *path_edit_; }
  // The manager's working copy while it runs.
  const ProfileManagerState* ProfileState() const { return profile_ ? &*profile_ : nullptr; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Mode : std::uint8_t { None, Text, Profile };

  void PrepareText(TSkin& skin, const TextDialogRequest& request);
  void PrepareProfiles(TSkin& skin);
  void Shown(TSkin& skin);
  void Click(TSkin& skin, TSkinButton& button);
  void Browse();
  void Import();
  // The edit of `field` takes `key`.
  void Key(EditField field, EditKey key);
  // The working copy's profile into the edits and the list.
  void ShowProfile(int profile, int parts);
  void OutsidePress(Qt::MouseButton button, const QPoint& global);
  void EndRun();

  QLineEdit* name_edit_ = nullptr;
  QLineEdit* path_edit_ = nullptr;
  Mode mode_ = Mode::None;
  std::optional<TextDialogState> text_;
  std::optional<ProfileManagerState> profile_;
  ProfileManagerBlock* block_ = nullptr;
};

}  // namespace velkor::ui
