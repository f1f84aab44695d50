/*
 * Runs the modal function setup window. The constructor creates the lists and edit fields hidden
 * and wires their signals to the handlers. RunSetup refuses re-entry, registers as the store's
 * listener and opens the editor for the mode. It then runs the skin with create and click hooks
 * under an application-wide event filter. Afterwards it always stops recording, releases hooks and
 * input, copies the record back only on OK and hides the child widgets. Store notifications redraw
 * or reload the macro lists only while a macro mode is running.
 */
#include "ui/setup_window.h"

#include <QApplication>
#include <QFileDialog>

#include "core/macro/macro_record.h"
#include "core/texts/text_tables.h"
#include "skin/message_box.h"
#include "skin/skin_window.h"
#include "ui/setup_page_style.h"
#include "ui/setup_texts.h"

namespace velkor::ui {

namespace T = setup_text;

namespace {

// Any mode not listed, including MacroSelect, falls through to the chooser title.
int TitleOf(SetupMode mode) {
  switch (mode) {
    case SetupMode::HotKey:
      return T::kHotKeyTitle;
    case SetupMode::MouseBtnRepeat:
      return T::kMouseRepeatTitle;
    case SetupMode::KeyboardRepeat:
      return T::kKeyboardRepeatTitle;
    case SetupMode::MacroManagement:
      return T::kManagerTitle;
    case SetupMode::MacroSelect:
      break;
  }
  return T::kChooserTitle;
}

// The manager and the chooser share the macro list, the action list and the click handling.
bool MacroMode(SetupMode mode) {
  return mode == SetupMode::MacroManagement || mode == SetupMode::MacroSelect;
}

// Created hidden; each page's setup decides which fields to show.
TCenterEdit* NumberEdit(QWidget* parent, const char* name) {
  auto* edit = new TCenterEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->hide();
  return edit;
}

// Frameless and without a context menu, so it blends into the skin image.
QLineEdit* TextEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setFrame(false);
  edit->setContextMenuPolicy(Qt::NoContextMenu);
  edit->hide();
  return edit;
}

}  // namespace

SetupWindow::SetupWindow(MacroStore& store, QWidget* mainWindow, const std::string& skinFolder,
                         Host* host)
    : SkinDialog(mainWindow), store_(store), editor_(store), skin_folder_(skinFolder), host_(host) {
  SetSkinFolder(skinFolder);
  SetMainWindow(mainWindow);
  SetHost(host);
  macro_list_ = new SkinList(this, host);
  macro_list_->setObjectName(QStringLiteral("TntListBoxMacro"));
  macro_list_->hide();
  action_view_ = new MacroActionView(this, host);
  action_view_->hide();
  name_edit_ = TextEdit(this, "TntEditMacroName");
  name_edit_->setMaxLength(static_cast<int>(macro_layout::kMaxNameLength));
  // Parented to the list's viewport, so it can sit over a macro row; the delay editor sits over
  // the action view's viewport in the same way.
  rename_edit_ = TextEdit(macro_list_->viewport(), "TntEditMacroRename");
  rename_edit_->setMaxLength(static_cast<int>(macro_layout::kMaxNameLength));
  delay_edit_ = TextEdit(action_view_->viewport(), "TntEditDelayTime");
  key_field_ = TextEdit(this, "TntCenterEditKeyboard");
  // Read-only: it shows the key that was caught, not typed text.
  key_field_->setReadOnly(true);
  key_field_->setAlignment(Qt::AlignCenter);
  repeat_edit_ = NumberEdit(this, "CenterEditRepeat");
  fixed_delay_edit_ = NumberEdit(this, "CenterEditFixedDelay");
  speed_edit_ = NumberEdit(this, "CenterEditSpeed");
  insert_fixed_edit_ = NumberEdit(this, "CenterEditFixedDelay1");
  insert_delay_edit_ = NumberEdit(this, "CenterEditInsertDelay");
  // The casts give the initializer list a single element type.
  for (QLineEdit* e :
       {static_cast<QLineEdit*>(repeat_edit_), static_cast<QLineEdit*>(fixed_delay_edit_),
        static_cast<QLineEdit*>(speed_edit_), static_cast<QLineEdit*>(insert_fixed_edit_),
        static_cast<QLineEdit*>(insert_delay_edit_)}) {
    e->setContextMenuPolicy(Qt::NoContextMenu);
  }

  connect(macro_list_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { ClickMacroLine(macro_list_->row(item)); });
  connect(macro_list_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { DoubleClickMacroLine(macro_list_->row(item)); });
  connect(action_view_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { DoubleClickActionLine(action_view_->row(item)); });
  action_view_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(action_view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    const int row = action_view_->indexAt(at).row();
    // A right click on empty space gives row -1 and opens no menu.
    if (row >= 0) OpenActionMenu(row);
  });
  connect(action_view_, &QListWidget::itemSelectionChanged, this, [this] {
    ActionList& list = editor_.list();
    // Copies Qt's selection into the editor's action list entry by entry. The view must hold an
    // item for every list entry, because item(i) is dereferenced.
    for (int i = 0; i < list.size(); ++i) list.SetSelected(i, action_view_->item(i)->isSelected());
    list.SetCurrent(action_view_->currentRow());
    ShowEnableStates();
  });
  connect(name_edit_, &QLineEdit::textEdited, this, [this] { NameEdited(); });
  connect(name_edit_, &QLineEdit::returnPressed, this, [this] {
    // Enter in the name field renames the store's selected macro, so the row is set first. The
    // rename field relies on the row that StartRename already set.
    rename_row_ = store_.selected();
    CommitRename(true);
  });
  connect(rename_edit_, &QLineEdit::textEdited, this, [this] { NameEdited(); });
  connect(rename_edit_, &QLineEdit::returnPressed, this, [this] { CommitRename(true); });
  connect(delay_edit_, &QLineEdit::returnPressed, this, [this] { EndDelayEditor(true); });
  // Enter emits both signals, while losing the focus emits only editingFinished, so leaving the
  // editor also commits the value.
  connect(delay_edit_, &QLineEdit::editingFinished, this, [this] { EndDelayEditor(true); });
  // Binds each number field to its kind, so one handler serves all five. textChanged also fires
  // when the code sets the text.
  const auto number = [this](TCenterEdit* edit, SetupNumberField field) {
    connect(edit, &QLineEdit::textChanged, this,
            [this, edit, field] { NumberEdited(edit, field); });
  };
  number(repeat_edit_, SetupNumberField::Repeat);
  number(fixed_delay_edit_, SetupNumberField::FixedDelay);
  number(speed_edit_, SetupNumberField::Speed);
  number(insert_fixed_edit_, SetupNumberField::InsertFixed);
  number(insert_delay_edit_, SetupNumberField::InsertDelay);

  // Default file chooser. It answers an empty string when the dialog is cancelled.
  chooseMacroFile = [this](bool save) {
    const QString filter = QStringLiteral("Macro (*%1)").arg(macro_files::kExportExtension);
    return save ? QFileDialog::getSaveFileName(this, QString(), QString(), filter)
                : QFileDialog::getOpenFileName(this, QString(), QString(), filter);
  };
  // Default menu seam: pops the menu at the element's rectangle on the screen.
  pickMenu = [](SkinMenu& menu, const QRect& place) { return menu.ExecFor(place); };
  // The key field taking or losing the focus takes or ends the keyboard
  // grab.
  focus_watch_ = connect(qApp, &QApplication::focusChanged, this, [this] {
    // Focus changes matter only while a setup is running.
    if (running_) SyncGlobalInputSoon();
  });
}

SetupWindow::~SetupWindow() {
  // The widgets going down move the focus while QWidget's own destructor
  // runs, when this is no SetupWindow any more.
  disconnect(focus_watch_);
  // A window destroyed mid-run still unregisters, so the store does not keep a listener that no
  // longer exists.
  if (running_) store_.SetListener(nullptr);
}

bool SetupWindow::RunFunctionSetup(const std::string& skinFile, SetupMode mode,
                                   AssignmentRecord& record) {
  return RunSetup(skinFile, mode, record) == kDialogOk;
}

int SetupWindow::RunSetup(const std::string& skinFile, SetupMode mode, AssignmentRecord& record) {
  // A nested call answers Cancel and changes nothing.
  if (running_) return kDialogCancel;
  running_ = true;
  shown_ = false;
  pending_refresh_ = false;
  mode_ = mode;
  rename_row_ = -1;
  keyboard_grab_.Reset();
  store_.SetListener(this);
  int result = kDialogCancel;
  if (editor_.Open(mode, record)) {
    // The small pages' values are read from the edit record before the skin is built, so the key
    // page can show them.
    hot_key_ = ShowHotKey(store_.editRecord());
    mouse_repeat_ = ShowMouseRepeat(store_.editRecord());
    key_repeat_ = ShowKeyRepeat(store_.editRecord());
    SkinDialogHooks hooks;
    hooks.onCreate = [this, skinFile](TSkin& page) { Prepare(page, skinFile); };
    hooks.onClick = [this](TSkin& skin, TSkinButton& b) { Click(skin, b); };
    // Installed only for the length of the run, so the recorder sees every key and mouse event Qt
    // delivers.
    qApp->installEventFilter(this);
    SyncGlobalInput();
    result = RunSkin(skinFile, hooks);
    qApp->removeEventFilter(this);
    // "Ok" and Enter close the skin with OK; the record must still build.
    if (result == kDialogOk && !Ok()) result = kDialogCancel;
  }
  // This cleanup runs whether or not Open succeeded, and for either result.
  editor_.StopRecording();
  editor_.recorder().SetKeyboardHook(false, true);
  editor_.recorder().SetMouseHook(false, true);
  SyncGlobalInput();
  // On Cancel the caller's record is left as it was.
  if (result == kDialogOk) record = editor_.editRecord();
  insert_page_.reset();
  retired_pages_.clear();
  // Hides every direct child except the skin images, so the next run starts with only the widgets
  // its page shows.
  for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!qobject_cast<SkinImage*>(w)) w->hide();
  }
  store_.SetListener(nullptr);
  running_ = false;
  return result;
}

void SetupWindow::Prepare(TSkin& page, const std::string& skinFile) {
  // The manager's confirm button reads "Save"; every other mode's reads "Ok".
  page.SetCaption("Ok", TextById(mode_ == SetupMode::MacroManagement ? T::kSave : T::kOk));
  page.SetCaption("Cancel", TextById(T::kCancel));
  page.SetCaption("Caption Title", TextById(TitleOf(mode_)));
  if (mode_ == SetupMode::MacroManagement) {
    SetUpMacroPage(page);
  } else if (mode_ == SetupMode::MacroSelect) {
    SetUpChooserPage(page);
  } else {
    SetUpKeyPage(page);
  }
  // Styling runs after the page setup and before ShowAll. Styling makes elements clickable again,
  // so the enable states must be applied after it.
  StyleSetupPage(page, skinFile);
  if (MacroMode(mode_)) {
    // Carries out a refresh that arrived before the page existed.
    if (pending_refresh_) RefreshMacroLists(true);
    ShowAll();
  }
  // Queued, so shown_ and onShown take effect after the current event, once the window is up. The
  // running_ check skips onShown if the run has already ended.
  QMetaObject::invokeMethod(
      this,
      [this] {
        shown_ = true;
        if (onShown && running_) onShown(*this);
      },
      Qt::QueuedConnection);
}

void SetupWindow::Click(TSkin& skin, TSkinButton& button) {
  const std::string& name = button.Name;
  // The insert page is a separate skin and is checked first, in any mode.
  if (&skin == insert_page_.get()) {
    InsertClick(skin, name);
    return;
  }
  if (MacroMode(mode_)) {
    MacroClick(skin, name);
  } else {
    KeyPageClick(skin, name);
  }
}

bool SetupWindow::Ok() {
  // Open in-place editors are committed first, so values typed but not yet confirmed are counted.
  if (delay_edit_->isVisible()) EndDelayEditor(true);
  if (rename_edit_->isVisible()) CommitRename(true);
  editor_.StopRecording();
  // A false result from either branch turns OK into Cancel.
  if (MacroMode(mode_)) return editor_.StoreActions(true);
  return BuildKeyPageRecord();
}

int SetupWindow::Message(const std::string& skinFile, int textId) {
  const WideText text = TextById(textId);
  // The test seam wins; otherwise a skinned hint box asks the question.
  if (message) return message(skinFile, text);
  TFormHint box(this);
  box.SetSkinFolder(skin_folder_);
  box.SetHost(host_);
  return box.ShowMessageBox(skinFile, text, WideText(), WideText());
}

QRect SetupWindow::ElementOnScreen(TSkin& skin, const std::string& element) const {
  const TSkinButton* b = skin.FindButton(element);
  SkinImage* image = ImageOf(skin);
  // Answers an empty rectangle when the element or the image is missing.
  if (!b || !image) return {};
  const PixelRect& r = b->Area.Rect;
  // Maps the element's image-pixel rectangle to the screen. For example, an element at (10,20),
  // 30x12, on an image whose origin is at (100,200) gives (110,220), 30x12.
  return {image->mapToGlobal(QPoint(r.left, r.top)), QSize(r.width(), r.height())};
}

QAction* SetupWindow::Pick(SkinMenu& menu, const std::string& element, TSkin& skin) {
  // With no seam the answer is nullptr, as if nothing was picked.
  return pickMenu ? pickMenu(menu, ElementOnScreen(skin, element)) : nullptr;
}

// ---- The store's news ----

void SetupWindow::MacroListChanged() {
  if (running_ && MacroMode(mode_) && Skin()) ShowMacroList();
}

void SetupWindow::RefreshMacroLists(bool fromAdoption) {
  if (!running_ || !MacroMode(mode_)) return;
  // Before the page exists there is nothing to redraw. A refresh from adoption is remembered in
  // pending_refresh_; any other refresh is dropped.
  if (!shown_ && !Skin()) {
    if (fromAdoption) pending_refresh_ = true;
    return;
  }
  pending_refresh_ = false;
  // The edited macro's name is kept so that, after the reload changes the indices, the same macro
  // can be found again by name.
  const WideText name = MacroName(store_.editRecord());
  // The insert page is closed without OK, and recording is stopped, before the macros are
  // reloaded.
  if (insert_page_ && editor_.insertPageOpen()) CloseInsertPage(false);
  editor_.StopRecording();
  SyncGlobalInput();
  store_.LoadMacros(true);
  editor_.SelectMacro(store_.FindMacroByName(name));
  ShowAll();
}

}  // namespace velkor::ui
