#include "ui/edit_form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <string>

#include "core/texts/text_tables.h"
#include "core/ui_rules/screen_texts.h"
#include "skin/message_box.h"
#include "skin/skin_controls.h"
#include "ui/program_file_dialog.h"

namespace velkor::ui {

namespace {

constexpr const char* kNameElement = "Profile name";
constexpr const char* kPathElement = "Gaming path to executeable";

constexpr int kTextApply = 81;
constexpr int kTextImport = 166;
constexpr int kTextExport = 167;
constexpr int kTextBackgroundNote = 178;
constexpr int kTextManagerTitle = 198;
constexpr int kTextProfileList = 199;
constexpr int kTextProfileItem = 200;
constexpr int kTextProfileName = 201;
constexpr int kTextProfilePath = 202;
constexpr int kTextNameHint = 319;

// Alignments of SetCaptionStyle.
constexpr int kLeft = -1, kCentre = 0;

// Colours 0x00BBGGRR: normal, hover, pressed, disabled.
constexpr SkinColour kBlack = 0x000000, kWhite = 0xFFFFFF;
constexpr SkinColour kTitleColours[4] = {kBlack, kBlack, kBlack, kBlack};
constexpr SkinColour kTextColours[4] = {kWhite, kWhite, kWhite, kWhite};
constexpr SkinColour kButtonColours[4] = {0x808080, 0xC0C0C0, 0x000000, 0x4B4B4B};
constexpr SkinColour kRowColours[4] = {0x808080, 0xC0C0C0, 0x0000FF, 0x4B4B4B};

QString Q(const WideText& text) { return QString::fromStdU16String(text); }

std::string RowName(int profile) { return "Profile" + std::to_string(profile + 1); }

// A text that takes no clicks: bold unless `plain`, fitted, wrapped when asked.
void Caption(TSkin& skin, const char* element, const WideText& text, int align, int size,
             const SkinColour (&colours)[4], bool plain, bool wrap) {
  skin.SetCaptionStyle(element, text, align, size, plain ? 0 : kFontBold, colours, true, wrap,
                       true);
}

void Button(TSkin& skin, const char* element, int textId) {
  skin.SetCaptionStyle(element, TextById(textId), kCentre, 10, kFontBold, kButtonColours, false,
                       false, false);
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, int maxLength) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setFrame(false);
  edit->setMaxLength(maxLength);
  // The edits offer no context menu: a right press means "discard".
  edit->setContextMenuPolicy(Qt::NoContextMenu);
  edit->hide();
  return edit;
}

}  // namespace

EditForm::EditForm(QWidget* mainWindow, const std::string& skinFolder, Host* host)
    : SkinDialog(mainWindow) {
  SetSkinFolder(skinFolder);
  SetMainWindow(mainWindow);
  SetHost(host);
  name_edit_ = MakeEdit(this, "TntEditName", static_cast<int>(kProfileNameLength));
  path_edit_ = MakeEdit(this, "TntEditExeName", static_cast<int>(kPathTextLength));
  name_edit_->installEventFilter(this);
  path_edit_->installEventFilter(this);
  chooseProgram = [this](const QString& current) { return ChooseProgramFile(this, current); };
}

EditForm::~EditForm() { qApp->removeEventFilter(this); }

// ---- Runs ----

std::optional<WideText> EditForm::RunTextDialog(const TextDialogRequest& request) {
  if (mode_ != Mode::None) return std::nullopt;
  mode_ = Mode::Text;
  text_.emplace(request.text);
  SkinDialogHooks hooks;
  hooks.onCreate = [this, &request](TSkin& skin) { PrepareText(skin, request); };
  hooks.onClick = [this](TSkin& skin, TSkinButton& b) { Click(skin, b); };
  qApp->installEventFilter(this);
  const int result = RunSkin(request.skinFile, hooks);
  const WideText entered = CutToField(EditField::Path, path_edit_->text().toStdU16String());
  EndRun();
  if (result != kDialogOk) return std::nullopt;
  return entered;
}

int EditForm::RunProfileDialog(ProfileManagerBlock& block, const PixelRect& at) {
  if (mode_ != Mode::None) return kDialogCancel;
  mode_ = Mode::Profile;
  profile_.emplace(block);
  block_ = &block;
  SkinDialogHooks hooks;
  hooks.onCreate = [this](TSkin& skin) { PrepareProfiles(skin); };
  hooks.onClick = [this](TSkin& skin, TSkinButton& b) { Click(skin, b); };
  qApp->installEventFilter(this);
  const int result = RunSkin(kProfileManagerSkin, hooks, at);
  if (result == kDialogOk) block = profile_->Working();
  EndRun();
  return result;
}

void EditForm::EndRun() {
  qApp->removeEventFilter(this);
  for (QLineEdit* edit : {name_edit_, path_edit_}) {
    edit->hide();
    edit->clear();
  }
  text_.reset();
  profile_.reset();
  block_ = nullptr;
  mode_ = Mode::None;
}

void EditForm::PrepareText(TSkin& skin, const TextDialogRequest& request) {
  Caption(skin, "Caption Title", request.title, kCentre, 16, kTitleColours, false, false);
  Caption(skin, "Hint Caption", request.prompt, kLeft, 12, kTextColours, false, true);
  Caption(skin, "Hint1 Caption", request.note, kLeft, 8, kTextColours, true, true);
  for (const char* field : {kNameElement, kPathElement}) {
    skin.SetCaptionStyle(field, WideText(), kLeft, 9, kFontBold, kTextColours, false, false, false);
  }
  Button(skin, "Ok", kTextOk);
  Button(skin, "Cancel", kTextCancel);
  name_edit_->clear();
  path_edit_->setText(Q(text_->Text()));
  AttachControl(&skin, kNameElement, name_edit_, false);
  AttachControl(&skin, kPathElement, path_edit_, false);
  Shown(skin);
}

void EditForm::PrepareProfiles(TSkin& skin) {
  Caption(skin, "Caption Title", TextById(kTextManagerTitle), kCentre, 16, kTitleColours, false,
          false);
  for (const auto& [element, textId] : {std::pair{"Hint Caption", kTextProfilePath},
                                        std::pair{"Hint Profile Name Caption", kTextNameHint},
                                        std::pair{"Caption Hint Profile Name", kTextProfileName}}) {
    Caption(skin, element, TextById(textId), kLeft, 12, kTextColours, false, true);
  }
  Caption(skin, "Hint1 Caption", TextById(kTextBackgroundNote), kLeft, 8, kTextColours, true, true);
  Caption(skin, "Caption Profile List", TextById(kTextProfileList), kLeft, 10, kTextColours, false,
          false);
  Caption(skin, "Caption Profile Path", TextById(kTextProfilePath), kLeft, 10, kTextColours, false,
          false);
  Caption(skin, "Caption Profile Item", TextById(kTextProfileItem), kCentre, 10, kTextColours,
          false, false);
  Caption(skin, "Caption Profile Name", TextById(kTextProfileName), kCentre, 10, kTextColours,
          false, false);
  Button(skin, "Ok", kTextOk);
  Button(skin, "Cancel", kTextCancel);
  Button(skin, "Profile Apply", kTextApply);
  // Import and export are pictures; their names come as hints.
  skin.SetHint("Import", TextById(kTextImport), true);
  skin.SetHint("Export", TextById(kTextExport), true);

  std::vector<std::string> rows;
  for (int i = 0; i < 5; ++i) rows.push_back(RowName(i));
  skin.SetCheckButton(rows, 0);
  const ProfileManagerBlock& working = profile_->Working();
  for (int i = 0; i < 5; ++i) {
    const std::string row = RowName(i);
    const std::string label = row + "_1";
    skin.SetCaptionStyle(row, working.Name(i), kCentre, 12, kFontBold, kRowColours, false, false,
                         false);
    skin.SetCaptionStyle(label, TextById(kTextProfile) + Utf16FromUtf8(std::to_string(i + 1)),
                         kCentre, 12, kFontBold, kRowColours, false, false, false);
    // The number beside the name is drawn with it and clicks it.
    skin.LinkButton(row, label, false, true, false);
  }
  const int selected = profile_->Selected();
  if (selected >= 0 && selected < 5) skin.SetChecked(RowName(selected), true);
  AttachControl(&skin, kNameElement, name_edit_, true);
  AttachControl(&skin, kPathElement, path_edit_, false);
  ShowProfile(-1, ProfileManagerState::kBothParts);
  Shown(skin);
}

void EditForm::Shown(TSkin& skin) {
  // The name edit takes the focus with its text selected; where there is
  // none (the launch and text editor) the path edit does.
  QLineEdit* first = name_edit_->isVisible() ? name_edit_ : path_edit_;
  if (first->isVisible()) {
    first->setFocus();
    first->selectAll();
  }
  skin.Present(true);
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (onShown && mode_ != Mode::None) onShown(*this);
      },
      Qt::QueuedConnection);
}

// ---- Clicks ----

void EditForm::Click(TSkin& /*skin*/, TSkinButton& button) {
  const EditDialogClick click = EditDialogClickOf(button.Name);
  switch (click.action) {
    case EditDialogAction::Browse:
      Browse();
      break;
    case EditDialogAction::Apply:
      if (mode_ == Mode::Profile && applyProfiles) {
        *block_ = profile_->Working();
        applyProfiles(*block_);
      }
      break;
    case EditDialogAction::Import:
      Import();
      break;
    case EditDialogAction::Export:
      if (mode_ == Mode::Profile && exportProfile) exportProfile(profile_->Selected());
      break;
    case EditDialogAction::ShowProfile:
      if (mode_ == Mode::Profile) ShowProfile(click.profile, ProfileManagerState::kBothParts);
      break;
    default:
      // "Ok", "Cancel" and "Exit" close the form before they get here.
      break;
  }
}

void EditForm::Browse() {
  if (!chooseProgram || !path_edit_->isVisible()) return;
  const QString chosen = chooseProgram(path_edit_->text());
  if (chosen.isEmpty()) return;
  path_edit_->setText(chosen);
  Key(EditField::Path, EditKey::Enter);
}

void EditForm::Import() {
  if (mode_ != Mode::Profile || !importProfile) return;
  const std::optional<ProfileManagerBlock> refilled = importProfile(profile_->Selected());
  if (!refilled) return;
  profile_->Replace(*refilled);
  TSkin* skin = Skin();
  for (int i = 0; skin && i < 5; ++i) skin->SetCaption(RowName(i), profile_->Working().Name(i));
  ShowProfile(-1, ProfileManagerState::kBothParts);
  // The imported profile is applied at once, the manager stays open.
  *block_ = profile_->Working();
  if (applyProfiles) applyProfiles(*block_);
}

// ---- Editing ----

void EditForm::Key(EditField field, EditKey key) {
  QLineEdit* edit = field == EditField::Name ? name_edit_ : path_edit_;
  const WideText typed = edit->text().toStdU16String();
  if (mode_ == Mode::Profile) {
    profile_->Key(field, key, typed);
    ShowProfile(-1, field == EditField::Name ? ProfileManagerState::kNamePart
                                             : ProfileManagerState::kPathPart);
  } else if (mode_ == Mode::Text && field == EditField::Path) {
    edit->setText(Q(text_->Key(key, typed)));
  }
}

void EditForm::ShowProfile(int profile, int parts) {
  profile_->ShowProfile(profile, parts);
  if (parts & ProfileManagerState::kNamePart) name_edit_->setText(Q(profile_->NameEdit()));
  if (parts & ProfileManagerState::kPathPart) path_edit_->setText(Q(profile_->PathEdit()));
  if (TSkin* skin = Skin()) {
    skin->SetCaption(RowName(profile_->Selected()), name_edit_->text().toStdU16String());
    skin->Present(true);
  }
}

void EditForm::OutsidePress(Qt::MouseButton button, const QPoint& global) {
  const PressButton pressed = button == Qt::LeftButton    ? PressButton::Left
                              : button == Qt::RightButton ? PressButton::Right
                                                          : PressButton::Other;
  for (const auto& [edit, field] :
       {std::pair{name_edit_, EditField::Name}, std::pair{path_edit_, EditField::Path}}) {
    const bool under = edit->rect().contains(edit->mapFromGlobal(global));
    if (const std::optional<EditKey> key = OutsidePressKey(pressed, edit->isVisible(), under)) {
      Key(field, *key);
    }
  }
}

bool EditForm::eventFilter(QObject* watched, QEvent* event) {
  if (mode_ == Mode::None) return SkinDialog::eventFilter(watched, event);
  if (event->type() == QEvent::MouseButtonPress &&
      QApplication::activeModalWidget() == static_cast<QWidget*>(this)) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    OutsidePress(mouse->button(), mouse->globalPosition().toPoint());
  } else if (event->type() == QEvent::KeyPress &&
             (watched == name_edit_ || watched == path_edit_)) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const EditField field = watched == name_edit_ ? EditField::Name : EditField::Path;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter || key->key() == Qt::Key_Escape) {
      Key(field, enter ? EditKey::Enter : EditKey::Escape);
      return true;
    }
  }
  return SkinDialog::eventFilter(watched, event);
}

}  // namespace velkor::ui
