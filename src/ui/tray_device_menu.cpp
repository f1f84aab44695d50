/*
 * Connects the tray's profile, program-link, import and export items to whichever device model the
 * registry currently shows, and keeps the tray's update notice in step with the update checker.
 * The tray's callbacks, set in the constructor, change the current model and then call Refresh,
 * which rebuilds the profile menu and replays the last notice count. Import and export go through
 * the replaceable chooseFile and tell hooks. Before any transfer, IsOwnSettingsFile compares
 * canonical paths so that a model's own settings or profile files are never read or overwritten as
 * an exported profile.
 */
#include "ui/tray_device_menu.h"

#include <QFileDialog>
#include <QMessageBox>
#include <filesystem>
#include <system_error>

#include "core/device/device_model.h"
#include "core/macro/macro_store.h"
#include "core/macro/profile_macros.h"
#include "core/texts/text_tables.h"
#include "core/ui_rules/screen_texts.h"
#include "core/ui_rules/update_elements.h"

namespace velkor::ui {

namespace {

// Converts the core's UTF-16 text to a QString.
QString Q(const WideText& text) { return QString::fromStdU16String(text); }

// Save dialogs accept any file name, while open dialogs need an existing file. Returns an empty
// string on cancel or when nothing was selected, which callers read as "cancelled".
QString DefaultChooseFile(const FileChoice& c) {
  QFileDialog dialog;
  dialog.setAcceptMode(c.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(c.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilter(c.filter);
  dialog.setDefaultSuffix(c.suffix);
  // The proposed name is only offered for a save.
  if (c.save) dialog.selectFile(c.proposed);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

// Shows a warning box with no parent, titled with kTrayHint.
void DefaultTell(const QString& text) {
  QMessageBox::warning(nullptr, QString::fromLatin1(kTrayHint), text);
}

// One spelling of a path for comparing: absolute, without "." and "..",
// symbolic links resolved as far as the path exists.
std::filesystem::path Canonical(const std::string& path) {
  // If canonicalisation fails, the path is only normalised lexically, so two spellings can still
  // be compared.
  std::error_code ec;
  std::filesystem::path p = std::filesystem::weakly_canonical(path, ec);
  return ec ? std::filesystem::path(path).lexically_normal() : p;
}

}  // namespace

// The default dialog and message box are installed here, and the tray's callbacks are bound to
// this object.
TrayDeviceMenu::TrayDeviceMenu(Tray& tray, DeviceLayer& layer)
    : chooseFile(DefaultChooseFile), tell(DefaultTell), tray_(tray), layer_(layer) {
  // Refresh runs even when there is no model, so the tray hides the profile items in that case.
  tray_.onSelectProfile = [this](int profile) {
    if (TDeviceModel* model = Current()) model->SelectProfile(profile);
    Refresh();
    if (onProfileChanged) onProfileChanged();
  };
  tray_.onLinkChanged = [this](bool on) {
    // The link flag is stored against the model's current profile, not against a chosen one.
    if (TDeviceModel* model = Current()) model->SetProgramLinkEnabled(model->CurrentProfile, on);
    Refresh();
    if (onLinksChanged) onLinksChanged();
  };
  tray_.onImport = [this] { ImportProfile(); };
  tray_.onExport = [this] { ExportProfile(); };
  // The destructor clears this hook, so the checker cannot call into a destroyed menu.
  layer_.Checker().onNotice = [this](int count) { ShowNotice(count); };
}

TrayDeviceMenu::~TrayDeviceMenu() { layer_.Checker().onNotice = nullptr; }

TDeviceModel* TrayDeviceMenu::Current() const {
  ModelRegistry& registry = layer_.Registry();
  // Returns nullptr when the registry reports no available current model, or when the current
  // model is not a TDeviceModel.
  if (!registry.IsAvailableAt(true, -1)) return nullptr;
  return dynamic_cast<TDeviceModel*>(registry.CurrentModel());
}

void TrayDeviceMenu::Refresh() {
  TDeviceModel* model = Current();
  if (!model) {
    tray_.SetProfiles(false, {}, {}, {});
  } else {
    tray_.SetProfiles(true, ProfileDisplayName(*model, model->CurrentProfile), ProfileMenu(*model),
                      LinkCheckBoxState(*model));
  }
  // Replays the stored count so that the notice text follows the current device and the language.
  ShowNotice(notice_count_);
}

void TrayDeviceMenu::CheckUpdates() {
  // Reports through onNotice; refused while an update pass runs, when the
  // notice stays as it was.
  layer_.Checker().CheckForUpdates();
}

void TrayDeviceMenu::ShowNotice(int count) {
  // Stored so that Refresh and UpdateNoticeCount can use it later.
  notice_count_ = count;
  const WideText pending = layer_.Checker().PendingUpdatesText();
  const UpdateElements e = UpdateElementsFor(count, pending, Current());
  // The notice only while something is due: its caption is the count.
  tray_.SetUpdateNotice(count > 0 ? Q(TextById(kTextVersionUpdate)) + QStringLiteral(" (") +
                                        Q(e.toolCaption) + QStringLiteral(")")
                                  : QString(),
                        Q(e.toolHint));
  // Because Refresh also calls ShowNotice, this hook fires on every refresh as well as after each
  // check.
  if (onNotice) onNotice(count, pending);
}

bool TrayDeviceMenu::IsOwnSettingsFile(const std::string& path) const {
  const std::filesystem::path chosen = Canonical(path);
  ModelRegistry& registry = layer_.Registry();
  for (int i = 0; i < registry.ModelCount(); ++i) {
    const auto* model = dynamic_cast<const TDeviceModel*>(registry.ModelAt(i));
    if (!model) continue;
    // A path the model does not call foreign counts as its own at once. Otherwise the model's
    // settings file and its five profile files (slots 0 to 4) are compared in canonical form.
    if (!model->IsForeignFile(path) || Canonical(model->SettingsFileName()) == chosen) return true;
    for (int p = 0; p < 5; ++p) {
      if (Canonical(model->Profiles().FileName(p)) == chosen) return true;
    }
  }
  return false;
}

bool TrayDeviceMenu::ExportProfile(int profile) {
  TDeviceModel* model = Current();
  // A profile above 4 is refused, and a negative one means the current profile.
  if (!model || profile > 4) return false;
  if (profile < 0) profile = model->CurrentProfile;
  const std::string ext = model->ProfileFileExtension();
  FileChoice c;
  c.save = true;
  // The extension carries a leading dot, so ".Q420" gives the suffix "Q420".
  c.suffix = QString::fromStdString(ext.substr(1));
  c.filter = QString::fromStdString(model->ProfileFileFilter() + " (*" + ext + ")");
  // For example, a profile named "Game" with the extension ".Q420" is offered as "Game.Q420".
  c.proposed = Q(ProfileDisplayName(*model, profile)) + QString::fromStdString(ext);
  const QString chosen = chooseFile(c);
  if (chosen.isEmpty()) return false;
  const std::string path = chosen.toStdString();
  if (IsOwnSettingsFile(path)) {
    tell(QStringLiteral("%1 is where this program keeps a device's own settings; "
                        "export the profile to another file.")
             .arg(chosen));
    return false;
  }
  // A false first argument writes the profile out to the file; ImportProfile passes true to read
  // one in.
  if (!model->TransferProfile(false, profile, path)) {
    tell(QStringLiteral("Cannot write %1.").arg(chosen));
    return false;
  }
  return true;
}

bool TrayDeviceMenu::ImportProfile(int profile) {
  TDeviceModel* model = Current();
  if (!model || profile > 4) return false;
  if (profile < 0) profile = model->CurrentProfile;
  const std::string ext = model->ProfileFileExtension();
  FileChoice c;
  c.suffix = QString::fromStdString(ext.substr(1));
  c.filter = QString::fromStdString(model->ProfileFileFilter() + " (*" + ext + ")");
  const QString chosen = chooseFile(c);
  if (chosen.isEmpty()) return false;
  const std::string path = chosen.toStdString();
  if (IsOwnSettingsFile(path)) {
    tell(QStringLiteral("%1 is where this program keeps a device's own settings, "
                        "not a profile to import.")
             .arg(chosen));
    return false;
  }
  if (!model->TransferProfile(true, profile, path)) {
    tell(QStringLiteral("%1 is not a profile of this device, or cannot be read.").arg(chosen));
    return false;
  }
  // Macros the imported buttons carry join the macro store under their
  // names, so the macro list offers them too.
  AdoptProfileMacros(*model, profile, [this]() -> MacroStore& { return layer_.Macros(); });
  // Re-selects the current profile, so an import into that slot takes effect at once.
  model->SelectProfile(model->CurrentProfile);
  Refresh();
  if (onProfileChanged) onProfileChanged();
  // An imported profile can change which links are on, so the links watcher is told as well.
  if (onLinksChanged) onLinksChanged();
  return true;
}

}  // namespace velkor::ui
