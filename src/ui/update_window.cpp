/*
 * Runs the two-page skinned update dialog. ShowUpdateWindow runs the list skin modally, and its
 * create hook Prepare loads the progress page, fills and styles both pages, and picks the one
 * shown first. Clicks from either page reach Click: on the list page, rows tick devices and Update
 * starts a pass over the due ones; on the progress page, Close and Borwse close the window or
 * flash a chosen file onto the current device. With internalStart, a single-shot timer starts the
 * current device's own-firmware update soon after showing. The update flow reports back through
 * the status, bar, path-field and dialog methods, and busy_ is held around each blocking run so
 * that done() ignores closes meanwhile.
 */
#include "ui/update_window.h"

#include <QFileDialog>

#include "core/device/device.h"
#include "core/registry/registry.h"
#include "core/texts/text_tables.h"
#include "core/update/update_check.h"
#include "skin/message_box.h"
#include "skin/skin_controls.h"

namespace velkor::ui {

namespace {

// Element names in the skin files; lookups use them verbatim, and Style skips any name a page
// lacks.
constexpr const char* kTitle = "Caption Title";
constexpr const char* kUpdate = "Update";
constexpr const char* kBrowse = "Borwse";
constexpr const char* kClose = "Close";
constexpr const char* kExit = "Exit";
// RunPass writes each line the pass reports into this caption, and ShowProgressPage empties it.
constexpr const char* kFileName = "Caption Download FileName";
// The area of the progress page that the path edit is attached into each time that page is shown.
constexpr const char* kEditArea = "local file name";
// The device page's request starts this long after the window shows.
constexpr int kInternalStartMs = 100;

// Converts UTF-16 WideText for Qt; used only by the path field.
QString Q(const WideText& text) { return QString::fromStdU16String(text); }

// Caption looks (colours 0x00BBGGRR): primary and secondary text, white,
// the disabled grey and the warning red.
constexpr SkinColour kText = 0xEDEAE8, kSecondary = 0xAFA39A, kWhite = 0xFFFFFF, kDim = 0x6B6560,
                     kWarning = 0x5D5DFF;

// One caption's look, passed through to SetCaptionStyle. On the buttons the fourth colour is the
// disabled grey.
struct CaptionLook {
  const char* element;
  int align;  // -1 left, 0 centre
  int size;
  bool bold;
  SkinColour colours[4];
  bool caption;  // text only, takes no clicks
  bool wrap;
};

// Applied to both pages by StyleCaptions, so entries that only one page has are skipped on the
// other.
constexpr CaptionLook kLooks[] = {
    {"Caption Title", 0, 12, true, {kText, kText, kText, kText}, true, false},
    {"Update", 0, 10, true, {kWhite, kWhite, kWhite, kDim}, false, false},
    {"Cancel", 0, 10, true, {kText, kWhite, kWhite, kDim}, false, false},
    {"Close", 0, 10, true, {kText, kWhite, kWhite, kDim}, false, false},
    {"Caption Path", -1, 9, false, {kSecondary, kSecondary, kSecondary, kSecondary}, true, false},
    {"Caption Download FileName", -1, 10, false, {kText, kText, kText, kText}, true, false},
    {"Caption State", -1, 10, true, {kText, kText, kText, kText}, true, false},
    {"Caption Hint", -1, 9, false, {kWarning, kWarning, kWarning, kWarning}, true, true},
};
// Shared by every update row; element stays null because StyleCaptions passes each row's name
// itself.
constexpr CaptionLook kRowLook{nullptr, -1, 10, false, {kText, kWhite, kWhite, kDim}, false, false};

// Reapplies the element's present caption text with the look, so it leaves the text set by
// SetCaption as it is.
void Style(TSkin& skin, const std::string& element, const CaptionLook& look) {
  const TSkinButton* b = skin.FindButton(element);
  if (!b) return;
  skin.SetCaptionStyle(element, b->Caption, look.align, look.size, look.bold ? kFontBold : 0,
                       look.colours, look.caption, look.wrap, false);
}

// Rows are styled by every name in kUpdateRowNames, including rows hidden for lack of a device.
void StyleCaptions(TSkin& skin) {
  for (const CaptionLook& look : kLooks) Style(skin, look.element, look);
  for (std::string_view row : kUpdateRowNames) Style(skin, std::string(row), kRowLook);
}

}  // namespace

// The dialog setters receive the same folder, window and host that are stored for the message
// boxes. The path edit starts hidden and parentless on any page until ShowProgressPage attaches
// it.
UpdateWindow::UpdateWindow(DeviceLayer& layer, QWidget* mainWindow, const std::string& skinFolder,
                           Host* host)
    : SkinDialog(mainWindow),
      layer_(layer),
      main_window_(mainWindow),
      skin_folder_(skinFolder),
      host_(host) {
  SetSkinFolder(skinFolder);
  SetMainWindow(mainWindow);
  SetHost(host);
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("EditLocalFirmwareName"));
  edit_->setReadOnly(true);
  edit_->setFrame(false);
  edit_->setContextMenuPolicy(Qt::NoContextMenu);
  edit_->hide();
  // Single-shot, so each opening with internalStart runs InternalStart once.
  internal_timer_.setSingleShot(true);
  internal_timer_.setInterval(kInternalStartMs);
  connect(&internal_timer_, &QTimer::timeout, this, [this] { InternalStart(); });
  // Default file picker; tests replace chooseFile before opening.
  chooseFile = [this](const QString& filter) {
    return QFileDialog::getOpenFileName(this, QString(), QString(), filter);
  };
  // Registers as the updater's UI; the destructor undoes this and clears its hooks, so the updater
  // keeps no pointer to a destroyed window.
  layer_.Updater().SetUi(this);
}

UpdateWindow::~UpdateWindow() {
  layer_.Updater().SetUi(nullptr);
  layer_.Updater().ClearUpdateHooks();
}

int UpdateWindow::ShowUpdateWindow(bool /*automatic*/, bool internalStart) {
  // One at a time: a second request (the tray's notice) leaves the open
  // window as it is.
  if (open_) return kDialogCancel;
  // Read by Prepare, InternalStart's timer and IdleProgressButtons, so it must be set before
  // RunSkin.
  internal_ = internalStart;
  // Opened from the tray or by the hint while the main window is hidden:
  // centred on the screen rather than where the window last was.
  SetMainWindow(main_window_ && main_window_->isVisible() ? main_window_ : nullptr);
  manual_ = false;
  on_progress_ = false;
  open_ = true;
  // Prepare runs once the list skin exists; Click receives clicks from both the list and the
  // progress page.
  SkinDialogHooks hooks;
  hooks.onCreate = [this](TSkin& list) { Prepare(list); };
  hooks.onClick = [this](TSkin& skin, TSkinButton& b) { Click(skin, b); };
  // Blocks until done() ends the modal run.
  const int result = RunSkin(kUpdateListSkin, hooks);
  // Stopping the timer keeps InternalStart from firing after the window has closed.
  internal_timer_.stop();
  // Gives the path edit back to the window before the progress page is released below.
  edit_->setParent(this);
  edit_->hide();
  progress_.reset();
  bars_.clear();
  // Cleared last, so SecondaryWindowOpen reports the window as open until all of its teardown is
  // complete.
  open_ = false;
  return result;
}

void UpdateWindow::Prepare(TSkin& list) {
  progress_ = LoadPage(kUpdateProgressSkin);
  if (!progress_) {
    // Without both pages the window closes at once.
    QMetaObject::invokeMethod(
        this, [this] { done(kDialogCancel); }, Qt::QueuedConnection);
    return;
  }
  SetUpList(list);
  SetUpProgress(*progress_);
  // FirstUpdatePage chooses from internal_ and whether any device is due; any other page than the
  // list opens the progress page in manual mode.
  const bool anyDue = layer_.Checker().DueCount() > 0;
  if (FirstUpdatePage(internal_, anyDue) == UpdatePageKind::List) {
    ShowPage(list);
  } else {
    ShowProgressPage(true);
  }
  // Started after the page is shown, so the 100 ms delay counts from here.
  if (internal_) internal_timer_.start();
  // Queued, so onShown acts on a window that is already drawn; open_ is checked in case it closed
  // first.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (onShown && open_) onShown(*this);
      },
      Qt::QueuedConnection);
}

void UpdateWindow::SetUpList(TSkin& list) {
  list.SetCaption(kTitle, TextById(kTextUpdateTitle));
  list.SetCaption("Cancel", TextById(kTextCancel));
  list.SetCaption(kUpdate, TextById(kTextUpdateButton));
  list.SetCaption("Download", TextById(kTextDownload));
  // Row i of rows_ fills the element kUpdateRowNames[i].
  rows_ = UpdateRows(layer_.Registry());
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    list.SetCaption(std::string(kUpdateRowNames[i]), rows_[i].caption);
  }
  // Styling a caption lets its element take clicks again: the states last.
  StyleCaptions(list);
  // The Download element stays disabled on every opening.
  list.SetEnabled("Download", false);
  // Loops over every row name: rows beyond rows_ are hidden, and each row is made a check button
  // before its tick is set.
  for (std::size_t i = 0; i < kUpdateRowNames.size(); ++i) {
    const std::string name(kUpdateRowNames[i]);
    list.SetCheckButton(name, -1, false);
    if (i < rows_.size()) list.SetChecked(name, rows_[i].ticked);
    list.SetVisible(name, i < rows_.size());
  }
  // Update's enabled state is recomputed from the rows' ticks by UpdateButtonEnabled.
  list.SetEnabled(kUpdate, UpdateButtonEnabled(rows_));
}

void UpdateWindow::SetUpProgress(TSkin& page) {
  page.SetCaption(kTitle, TextById(kTextUpdateTitle));
  page.SetCaption("Caption Path", TextById(kTextLocalPath));
  page.SetCaption(kClose, TextById(kTextClose));
  page.SetCaption("Caption Hint", TextById(kTextDoNotUnplug));
  StyleCaptions(page);
  // The bar runs from 0 to kUpdateBarMaximum and starts disabled.
  page.SetProgressBar(kPassProgressElement, 0, kUpdateBarMaximum, 0, 0, false, false);
  page.SetEnabled(kPassProgressElement, false);
}

// manual is true for the tray's direct progress page and for internal starts, false for a pass
// started by Update; it governs Borwse and the idle buttons.
void UpdateWindow::ShowProgressPage(bool manual) {
  TSkin& page = *progress_;
  manual_ = manual;
  on_progress_ = true;
  page.SetCaption(kTitle, TextById(kTextUpdateTitle));
  page.SetCaption(kFileName, WideText());
  page.SetVisible("Caption Hint", true);
  // Buttons are reset for the new mode before the page shows.
  SetIdleButtons();
  edit_->clear();
  AttachControl(&page, kEditArea, edit_, false);
  ShowPage(page);
  // Raised after ShowPage so the edit draws above the page.
  edit_->raise();
}

// Close and Exit always share one enabled state; IdleProgressButtons decides it and Borwse's from
// manual_ and internal_.
void UpdateWindow::SetIdleButtons() {
  const ProgressButtons b = IdleProgressButtons(manual_, internal_);
  progress_->SetEnabled(std::vector<std::string>{kClose, kExit}, b.close);
  progress_->SetEnabled(kBrowse, b.browse);
}

// A close while busy_ is dropped, not deferred; the caller has to ask again.
void UpdateWindow::done(int result) {
  if (busy_) return;
  SkinDialog::done(result);
}

// Null unless the registry reports a model available; Browse then does nothing, and InternalStart
// passes the null on.
TClassDevice* UpdateWindow::Current() const {
  ModelRegistry& registry = layer_.Registry();
  return registry.IsAvailableAt(true, -1) ? registry.CurrentModel() : nullptr;
}

// ---- Clicks ----

void UpdateWindow::Click(TSkin& skin, TSkinButton& button) {
  const std::string& name = button.Name;
  // Progress-page clicks are handled first, so list names on that page do nothing.
  if (&skin == progress_.get()) {
    if (name == kClose) {
      done(kDialogCancel);
    } else if (name == kBrowse && manual_) {
      Browse();
    }
    return;
  }
  if (name == kUpdate) {
    // Rows are rebuilt from the registry here rather than taken from rows_, so a stale enabled
    // state cannot start a pass.
    if (UpdateButtonEnabled(UpdateRows(layer_.Registry()))) RunPass();
    return;
  }
  for (std::string_view row : kUpdateRowNames) {
    if (name == row) TickRow(skin, button);
  }
}

// Stores the tick inverted as the model's UpdateDeselected, then rebuilds the rows from the
// registry so Update reflects the change.
void UpdateWindow::TickRow(TSkin& list, TSkinButton& row) {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (row.Name != kUpdateRowNames[i]) continue;
    if (TClassDevice* m = layer_.Registry().ModelAt(rows_[i].modelIndex)) {
      m->UpdateDeselected = !list.IsChecked(row.Name);
    }
  }
  rows_ = UpdateRows(layer_.Registry());
  list.SetEnabled(kUpdate, UpdateButtonEnabled(rows_));
  // Restyled after the change, as SetUpList also styles the rows.
  StyleCaptions(list);
}

// Shows the progress page in non-manual mode and blocks in the pass with busy_ set; afterwards
// Close and Exit are enabled whatever the outcome.
void UpdateWindow::RunPass() {
  ShowProgressPage(false);
  busy_ = true;
  layer_.Checker().RunUpdatePass(this, this, [this](TClassDevice&, const WideText& line) {
    progress_->SetCaption(kFileName, line);
  });
  busy_ = false;
  progress_->SetEnabled(std::vector<std::string>{kClose, kExit}, true);
}

void UpdateWindow::Browse() {
  TClassDevice* model = Current();
  // Needs a current model that supports firmware updates; otherwise the click is ignored.
  if (!model || !model->SupportsFirmwareUpdate()) return;
  // All three buttons stay disabled for the whole blocking update, then SetIdleButtons restores
  // them.
  progress_->SetEnabled(std::vector<std::string>{kClose, kExit, kBrowse}, false);
  busy_ = true;
  layer_.Updater().RunFirmwareUpdate(model, this, this, false, false, kPassProgressElement,
                                     kPassStateElement);
  busy_ = false;
  SetIdleButtons();
}

void UpdateWindow::InternalStart() {
  // Skipped when there is no progress page or the closing hook reports the program is closing.
  if (!progress_ || (closing && closing())) return;
  TClassDevice* model = Current();
  progress_->SetEnabled(std::vector<std::string>{kClose, kExit, kBrowse}, false);
  // The file-name caption is filled only when a current model exists; a null model is still passed
  // to the updater.
  if (model) progress_->SetCaption(kFileName, OwnFirmwareLine(*model));
  busy_ = true;
  const int result = layer_.Updater().RunFirmwareUpdate(model, this, this, true, true,
                                                        kPassProgressElement, kPassStateElement);
  busy_ = false;
  SetIdleButtons();
  // Any result but kUpdateTransferred closes the window; a transfer leaves it open with idle
  // buttons.
  if (result != kUpdateTransferred) done(kDialogCancel);
}

// ---- The progress page ----

void UpdateWindow::ShowStatus(const std::string& element, int textId, const WideText& text) {
  // Kept even without a progress page, so LastStatus still reports it.
  last_status_ = textId;
  if (progress_) progress_->SetCaption(element, text);
}

void UpdateWindow::SetProgressRange(const std::string& element, int minimum, int maximum) {
  // operator[] creates a zeroed entry for an element seen for the first time.
  Bar& bar = bars_[element];
  bar.minimum = minimum;
  bar.maximum = maximum;
  ShowBar(element);
}

void UpdateWindow::SetProgressPosition(const std::string& element, int position) {
  bars_[element].position = position;
  ShowBar(element);
}

// A const lookup that creates nothing; unknown elements read as 0.
int UpdateWindow::ProgressPosition(const std::string& element) const {
  const auto it = bars_.find(element);
  return it == bars_.end() ? 0 : it->second.position;
}

int UpdateWindow::ProgressMaximum(const std::string& element) const {
  const auto it = bars_.find(element);
  return it == bars_.end() ? 0 : it->second.maximum;
}

// bar_percent_ follows whichever element was updated last, not one fixed bar.
void UpdateWindow::ShowBar(const std::string& element) {
  const Bar& bar = bars_[element];
  bar_percent_ = ProgressPercent(bar.minimum, bar.maximum, bar.position);
  if (progress_) progress_->SetProgressPos(element, bar_percent_);
}

// ---- The path field ----

void UpdateWindow::SetEnabled(bool on) { edit_->setEnabled(on); }

// Passing false to end and home moves the cursor without selecting, so a long path shows either
// its tail or its start.
void UpdateWindow::SetText(const WideText& text, bool scrollToEnd) {
  edit_->setText(Q(text));
  if (scrollToEnd) {
    edit_->end(false);
  } else {
    edit_->home(false);
  }
}

void UpdateWindow::Focus() { edit_->setFocus(); }

// ---- Dialogs of the flow ----

std::string UpdateWindow::ChooseFirmwareFile(const std::string& filterTitle,
                                             const std::string& pattern) {
  // With title "Firmware" and pattern "*.hex" this gives "Firmware (*.hex)".
  const QString filter = QString::fromStdString(filterTitle) + QStringLiteral(" (") +
                         QString::fromStdString(pattern) + QStringLiteral(")");
  // Empty both when chooseFile is unset and when the dialog is cancelled.
  return chooseFile ? chooseFile(filter).toStdString() : std::string();
}

int UpdateWindow::AskQuestion(const WideText& title, const WideText& text) {
  // The test hook wins; otherwise a skinned box built with the window's folder and host returns
  // its answer.
  if (ask) return ask(title, text);
  TFormHint box(this);
  box.SetSkinFolder(skin_folder_);
  box.SetHost(host_);
  return box.ShowMessageBox(kMessageSkin, text, title, WideText());
}

void UpdateWindow::ShowHint(const WideText& title, const WideText& text) {
  if (tell) {
    tell(title, text);
    return;
  }
  // Same as AskQuestion but with the hint skin, and the box's result is ignored.
  TFormHint box(this);
  box.SetSkinFolder(skin_folder_);
  box.SetHost(host_);
  box.ShowMessageBox(kMessageHintSkin, text, title, WideText());
}

}  // namespace velkor::ui
