/*
 * Builds and runs the program's main skinned window: it loads the main skin, styles its captions,
 * owns the device, profile and language menus and routes every skin button click. Build creates
 * the window and loads and places the skin. When the page-position element exists, it hands each
 * model a page factory, and EnsurePages builds a model's pages the first time they are needed. The
 * Refresh methods redraw the title, captions, tabs and profile from the registry's current model,
 * and TakeSelection ties device switching to them. BusyUi disables every button and later restores
 * their saved states. Closing only hides the window unless exiting_ is set.
 */
#include "ui/main_window.h"

#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QHideEvent>
#include <QScreen>
#include <QThread>
#include <QUrl>

#include "core/device/device.h"
#include "core/keyboard/keyboard_model.h"
#include "core/mouse/mouse_model.h"
#include "core/registry/registry.h"
#include "core/texts/language_setting.h"
#include "core/texts/text_tables.h"
#include "core/ui_rules/device_captions.h"
#include "core/ui_rules/language_menu.h"
#include "core/ui_rules/profile_menu.h"
#include "core/ui_rules/screen_texts.h"
#include "core/ui_rules/update_elements.h"
#include "core/util/files.h"
#include "core/util/picture.h"
#include "skin/bitmap_writer.h"
#include "skin/message_box.h"
#include "skin/skin_image.h"
#include "skin/skin_menu.h"
#include "skin/skin_paths.h"
#include "skin/skin_window.h"

namespace velkor::ui {

namespace {

constexpr const char* kProgramCaption = "Velkor";
// The frame's mask key: no pixel of the frame has this colour.
constexpr SkinColour kMaskKey = 0xFF00FF;
// Codes a background drag posts to the window (checked on arrival).
constexpr std::uint32_t kWindowMovedCode = 0x4C8;
constexpr std::uint32_t kWindowMovedGuard = 0x564B4C52;
// A compositor may refuse to activate the window: checks, this far apart.
constexpr int kActivateChecks = 100;
constexpr int kActivateCheckMs = 10;
constexpr int kFontCharset = 1;

// Element names of the four page tabs; RefreshPageTabs gives each tab its name back from here
// before captioning it.
constexpr const char* kTabNames[4] = {"Page1", "Page2", "Page3", "Page4"};
// All four tabs are registered as check buttons in this one group.
constexpr int kTabGroup = 1;
// A hidden tab goes by this name so that no lookup finds it.
constexpr const char* kHiddenTabName = "[unused page tab %d]";

// The numeric values are passed straight to SetCaptionStyle as the alignment.
enum class Align { Left = -1, Centre = 0, Right = 1 };

// Caption styles: alignment, size, normal / hover / pressed / disabled
// colours (0x00BBGGRR), bold unless said.
struct CaptionStyle {
  const char* element;
  Align align;
  int size;
  SkinColour colours[4];
  bool bold = true;
  bool caption = false;  // text only, takes no clicks
  bool wrap = false;     // keeps the line breaks of its text
};

// In the 0x00BBGGRR order kRed 0x0000FF is pure red, and kYellow 0x80FFFF is full red and green
// with half blue.
constexpr SkinColour kGrey = 0x808080, kLight = 0xC0C0C0, kRed = 0x0000FF, kBlack = 0x000000,
                     kDim = 0x4B4B4B, kWhite = 0xFFFFFF, kYellow = 0x80FFFF;

// Elements the skin lacks are skipped by StyleCaptions. The trailing fields are positional: "SW/FW
// Version" is bold, caption-only and wrapping, while "Update Tool" passes false and is drawn
// without bold.
constexpr CaptionStyle kStyles[] = {
    {"Language", Align::Centre, 10, {kGrey, kLight, kRed, kGrey}},
    {"Page1", Align::Centre, 14, {kGrey, kLight, kBlack, kDim}},
    {"Page2", Align::Centre, 14, {kGrey, kLight, kBlack, kDim}},
    {"Page3", Align::Centre, 14, {kGrey, kLight, kBlack, kDim}},
    {"Page4", Align::Centre, 14, {kGrey, kLight, kBlack, kDim}},
    {"Profile Select", Align::Centre, 14, {kGrey, kLight, kRed, kDim}},
    {"Profile Management", Align::Left, 10, {kGrey, kLight, kRed, kDim}},
    {"Profile Management Enable", Align::Left, 10, {kGrey, kLight, kWhite, kDim}},
    {"Page Caption", Align::Left, 10, {kGrey, kGrey, kGrey, kGrey}, true, true},
    {"Device Select Popup", Align::Centre, 14, {kWhite, kLight, kRed, kWhite}},
    {"SW/FW Version", Align::Left, 10, {kWhite, kWhite, kWhite, kWhite}, true, true, true},
    {"Not Support Caption",
     Align::Centre,
     14,
     {kYellow, kYellow, kYellow, kYellow},
     true,
     true,
     true},
    {"Ok", Align::Centre, 12, {kGrey, kLight, kBlack, kDim}},
    {"Apply", Align::Centre, 12, {kGrey, kLight, kBlack, kDim}},
    {"Cancel", Align::Centre, 12, {kGrey, kLight, kBlack, kDim}},
    {"Reset", Align::Centre, 12, {kGrey, kLight, kBlack, kDim}},
    {"Import", Align::Centre, 12, {kGrey, kLight, kBlack, kDim}},
    {"Export", Align::Centre, 12, {kGrey, kLight, kBlack, kDim}},
    {"RESET DEFAULT", Align::Centre, 12, {kGrey, kLight, kBlack, kDim}},
    {"Update Tool", Align::Centre, 7, {kWhite, kWhite, kWhite, kWhite}, false},
    {"Update Button", Align::Centre, 14, {kRed, kWhite, kBlack, kDim}},
    {"Light Sync", Align::Centre, 14, {kGrey, kLight, kBlack, kDim}},
    {"Web", Align::Left, 14, {kGrey, kLight, kRed, kGrey}},
};

// Converts the core's UTF-16 text for Qt.
QString Q(const WideText& text) { return QString::fromStdU16String(text); }

// The first of the language's fonts that is installed; fontconfig finds
// the glyphs the others would have drawn when none is.
QString InstalledFont(const std::vector<std::string>& fonts) {
  for (const std::string& font : fonts) {
    if (QFontDatabase::hasFamily(QString::fromStdString(font))) return QString::fromStdString(font);
  }
  // With none installed the first name is still returned; an empty list gives an empty string.
  return fonts.empty() ? QString() : QString::fromStdString(fonts.front());
}

// Orders the families with the installed one first, then the rest in list order without repeating
// it. Example: {A, B, C} with only B installed gives B, A, C.
QFont LanguageFont(const std::vector<std::string>& fonts) {
  QFont font;
  QStringList families;
  const QString first = InstalledFont(fonts);
  if (!first.isEmpty()) families << first;
  for (const std::string& f : fonts) {
    if (QString::fromStdString(f) != first) families << QString::fromStdString(f);
  }
  if (!families.isEmpty()) font.setFamilies(families);
  return font;
}

}  // namespace

MainWindow::MainWindow() {
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setWindowTitle(QString::fromLatin1(kProgramCaption));
  // The default question asker shows a message box in the message skin; Click treats a result of 1
  // as yes.
  ask = [this](const Question& q) {
    TFormHint box(this);
    return box.ShowMessageBox(kMessageSkin, q.message, q.title, q.note);
  };
}

MainWindow::~MainWindow() {
  // Pops the wait cursor that BusyUi pushed, so it does not outlive the window.
  if (busy_.Busy()) QApplication::restoreOverrideCursor();
  // The pages lie on this window: they go first, and no model builds
  // pages here any more.
  if (page_factory_ && setup_.registry) {
    // Each model's pages are destroyed first, and a model's pageWindows is cleared only if it
    // still points at this window's factory.
    for (int i = 0; i < setup_.registry->ModelCount(); ++i) {
      TClassDevice* model = setup_.registry->ModelAt(i);
      model->DestroyPages();
      if (model->Env().pageWindows == page_factory_.get()) model->Env().pageWindows = nullptr;
    }
  }
  // Menus, then the skin, are released explicitly before the remaining members go.
  device_menu_.reset();
  profile_menu_.reset();
  language_menu_.reset();
  skin_.reset();
}

std::unique_ptr<MainWindow> MainWindow::Build(const MainWindowSetup& setup) {
  std::unique_ptr<MainWindow> window(new MainWindow);
  MainWindow* w = window.get();
  w->setup_ = setup;
  // Every skin click is routed to Click; if the skin fails to load, Build returns nullptr and the
  // half-made window is destroyed with the unique_ptr.
  w->skin_ = LoadSkin(
      setup.skinFolder, kMainSkin, w, nullptr, [w](TSkin*, TSkinButton* b) { w->Click(b); }, 0, 0,
      0, 0, setup.host);
  if (!w->skin_) return nullptr;
  // First placement only; ShowAndRaise centres the window on the screen the first time it shows.
  PlaceWindow(*w->skin_, 0, 0, 0, 0, false, kMaskKey);
  SetWindowMovedCodes(kWindowMovedCode, kWindowMovedGuard);

  TSkin& skin = *w->skin_;
  bool pages = false;
  // The page-position element marks where pages go and is then hidden. Without it no page factory
  // is made and models keep no pages here.
  if (TSkinButton* pos = skin.FindButton(kPagePosElement)) {
    w->page_origin_ = {pos->Area.Rect.left, pos->Area.Rect.top};
    skin.SetVisible(kPagePosElement, false);
    pages = true;
  }
  w->StyleCaptions();
  // Each tab that exists becomes a grouped check button that draws even when hidden, and it stays
  // hidden until RefreshPageTabs decides.
  for (int i = 0; i < 4; ++i) {
    w->tab_names_[i] = kTabNames[i];
    w->tabs_[i] = skin.FindButton(kTabNames[i]);
    if (!w->tabs_[i]) continue;
    skin.SetCheckButton(kTabNames[i], kTabGroup, false);
    skin.SetDrawWhenHidden(kTabNames[i], true);
    skin.SetVisible(kTabNames[i], false);
  }
  skin.SetCheckButton("Profile Management Enable", -1, false);
  skin.SetDrawWhenHidden("Update Button", true);
  skin.SetVisible("Update Button", false);
  skin.SetImageButton("Device Image", "Device Image");

  w->device_menu_ = std::make_unique<SkinMenu>(w);
  w->profile_menu_ = std::make_unique<SkinMenu>(w);
  w->language_menu_ = std::make_unique<SkinMenu>(w);
  // PreparePages must come before Retext, because Retext reaches EnsurePages through
  // RefreshPageTabs and needs the factory and page_state_.
  if (pages) w->PreparePages();
  w->Retext();
  return window;
}

void MainWindow::PreparePages() {
  ModelRegistry& registry = *setup_.registry;
  page_factory_ = std::make_unique<SkinPageFactory>(this, setup_.host);
  // One state per model, all starting as NotBuilt.
  page_state_.assign(static_cast<std::size_t>(registry.ModelCount()), PagesState::NotBuilt);
  for (int i = 0; i < registry.ModelCount(); ++i) {
    TClassDevice* model = registry.ModelAt(i);
    model->Env().pageWindows = page_factory_.get();
    if (auto* keyboard = dynamic_cast<TKeyboardModel*>(model)) {
      // The preview runs while this keyboard's page is in view and no
      // mouse button is held (a drag on the picture stays smooth).
      keyboard->previewGate = [this, model] {
        return isVisible() && !isMinimized() && setup_.registry->CurrentModel() == model &&
               QGuiApplication::mouseButtons() == Qt::NoButton;
      };
    } else if (auto* mouse = dynamic_cast<TMouseModel*>(model)) {
      // The LED preview reads while this mouse's page is in view, the
      // window is in front and the left button is up.
      mouse->ledPreviewGate = [this, model] {
        return isVisible() && !isMinimized() && SkinFormIsForeground(this) &&
               setup_.registry->CurrentModel() == model &&
               !(QGuiApplication::mouseButtons() & Qt::LeftButton);
      };
    }
  }
}

bool MainWindow::EnsurePages(int index) {
  // Returns false without a factory or for an index outside the models.
  if (!page_factory_ || index < 0 || index >= static_cast<int>(page_state_.size())) return false;
  PagesState& state = page_state_[static_cast<std::size_t>(index)];
  if (state == PagesState::NotBuilt) {
    // Built when the model is first shown: nineteen models' pages at start
    // would cost seconds and hundreds of megabytes for models never seen.
    TClassDevice* model = setup_.registry->ModelAt(index);
    const bool built = model->BuildPages(setup_.skinFolder, page_origin_.x, page_origin_.y) != 0;
    // Failed is kept, so a model whose pages failed to build is not tried again.
    state = built ? PagesState::Built : PagesState::Failed;
    if (built) {
      // Font and texts are set right after building, because ApplyLanguageFont and Retext skip
      // models whose pages are not built.
      model->SetPagesFont(page_font_.toStdU16String(), kFontCharset);
      model->UpdatePageTexts();
    }
  }
  return state == PagesState::Built;
}

bool MainWindow::PagesBuilt(int index) const {
  return index >= 0 && index < static_cast<int>(page_state_.size()) &&
         page_state_[static_cast<std::size_t>(index)] == PagesState::Built;
}

SkinPage* MainWindow::PageOf(int model, int page) const {
  // Only pages 0 to 3 exist; a page that is not a SkinPage also gives nullptr.
  if (model < 0 || model >= setup_.registry->ModelCount() || page < 0 || page > 3) return nullptr;
  return dynamic_cast<SkinPage*>(
      setup_.registry->ModelAt(model)->Pages[static_cast<std::size_t>(page)].get());
}

SkinPage* MainWindow::PictureOf(int model) const {
  if (model < 0 || model >= setup_.registry->ModelCount()) return nullptr;
  return dynamic_cast<SkinPage*>(setup_.registry->ModelAt(model)->PictureWindow.get());
}

void MainWindow::HideOtherPages(const TClassDevice* shown) {
  for (int i = 0; i < setup_.registry->ModelCount(); ++i) {
    TClassDevice* model = setup_.registry->ModelAt(i);
    if (model != shown) model->HidePages();
  }
}

void MainWindow::StyleCaptions() {
  for (const CaptionStyle& s : kStyles) {
    const TSkinButton* b = skin_->FindButton(s.element);
    if (!b) continue;
    skin_->SetCaptionStyle(s.element, b->Caption, static_cast<int>(s.align), s.size,
                           s.bold ? kFontBold : 0, s.colours, s.caption, s.wrap, false);
  }
}

void MainWindow::ApplyLanguageFont() {
  // The font becomes the default skin font and the skin's own, and is kept in page_font_ for pages
  // built later.
  const QString font = InstalledFont(LanguageFonts(Texts().currentTextList()));
  SetDefaultSkinFontName(font.toStdString());
  skin_->SetSkinFont(font.toStdString(), kFontCharset, true);
  page_font_ = font;
  for (int i = 0; i < setup_.registry->ModelCount(); ++i) {
    if (PagesBuilt(i))
      setup_.registry->ModelAt(i)->SetPagesFont(font.toStdU16String(), kFontCharset);
  }
}

void MainWindow::Retext() {
  ApplyLanguageFont();
  // The font is applied before the captions are set, so they are laid out in the new language's
  // font.
  for (const FixedCaption& c : kMainWindowCaptions) {
    skin_->SetCaption(std::string(c.element), TextById(c.textId));
  }
  skin_->SetCaption("Web", Utf16FromUtf8(kMakerWebName));
  for (int i = 0; i < setup_.registry->ModelCount(); ++i) {
    if (PagesBuilt(i)) setup_.registry->ModelAt(i)->UpdatePageTexts();
  }
  RefreshPageTabs();
  RefreshDeviceCaptions();
  RefreshProfileCaption();
}

// ---- The current model ----

void MainWindow::RefreshDeviceCaptions() {
  ModelRegistry& registry = *setup_.registry;
  const TClassDevice* model = registry.CurrentModel();
  // shown needs a current model that the registry reports as available; otherwise every caption is
  // cleared.
  const bool shown = model && registry.IsAvailableAt(true, -1);

  // The window title: the program's name, then the model's, without
  // saying "Velkor" twice.
  const WideText program = Utf16FromUtf8(kProgramCaption);
  const WideText name = shown ? model->GetDisplayName() : WideText();
  // Examples with program "Velkor": a name "Velkor K9" stays as it is, "K9" becomes "Velkor K9",
  // and an empty name leaves "Velkor".
  caption_ = name.starts_with(program + u" ") ? name
             : name.empty()                   ? program
                                              : program + u" " + name;
  setWindowTitle(Q(caption_));

  const std::optional<DeviceCaptions> c =
      shown ? MainCaptions(registry, {setup_.demo, setup_.programVersion}) : std::nullopt;
  TSkin& skin = *skin_;
  const bool warning = c && c->deviceNameColour == CaptionColour::Warning;
  skin.SetCaption("Page Caption", c ? c->pageName : WideText());
  skin.SetCaption(kDeviceSelectElement, c ? c->deviceName : WideText());
  // A warning paints the device name red; otherwise StyleCaptions restores every caption's normal
  // colours, undoing an earlier red.
  if (warning) {
    skin.SetFontColor(kDeviceSelectElement, kRed, false);
  } else {
    StyleCaptions();
  }
  skin.SetCaption(kVersionElement, c ? c->swFwVersion : WideText());
  skin.SetFontColor(kVersionElement, warning ? kRed : kWhite, false);
  skin.SetCaption("Not Support Caption", c ? c->notSupported : WideText());
  // Device switching and Light Sync are disabled while busy, whatever the captions allow.
  const bool switchable = c && c->deviceSwitchEnabled && !busy_.Busy();
  skin.SetEnabled({"Next Device Page", "Prev Device Page", kDeviceSelectElement}, switchable);
  skin.SetEnabled("Light Sync", c && c->lightSyncEnabled && !busy_.Busy());
  // The device picture loads only if its file exists; otherwise the picture shown before stays.
  if (c && !c->deviceImagePath.empty() &&
      FileExists(JoinSkinPath(setup_.skinFolder, c->deviceImagePath))) {
    skin.LoadImage("Device Image", setup_.skinFolder, c->deviceImagePath);
  }

  const UpdateElements update =
      UpdateElementsFor(notice_count_, notice_text_, shown ? model : nullptr);
  // The update tool gets three state pictures, and the fourth is left empty.
  skin.SetButtonBitmaps("Update Tool", setup_.skinFolder, std::string(update.toolPictures[0]),
                        std::string(update.toolPictures[1]), std::string(update.toolPictures[2]),
                        std::string(), false);
  skin.SetCaption("Update Tool", update.toolCaption);
  skin.SetHint("Update Tool", update.toolHint, !update.toolHint.empty());
  skin.SetEnabled("Update Tool", update.toolEnabled && !busy_.Busy());
  skin.SetCaption("Update Button", update.buttonCaption);
  skin.SetVisible("Update Button", update.buttonVisible);
  skin.Present(true);
}

void MainWindow::SetUpdateNotice(int count, const WideText& text) {
  // An unchanged notice causes no redraw.
  if (count == notice_count_ && text == notice_text_) return;
  notice_count_ = count;
  notice_text_ = text;
  RefreshDeviceCaptions();
}

void MainWindow::RefreshPageTabs() {
  const TClassDevice* model = setup_.registry->CurrentModel();
  std::array<PageTab, 4> tabs{};
  const bool shown = model && setup_.registry->IsAvailableAt(true, -1);
  // A model whose pages cannot be built offers none.
  if (shown && (!page_factory_ || EnsurePages(setup_.registry->CurrentIndex))) {
    tabs = PageTabs(*model);
  }
  // Pages show only for a model that is there.
  HideOtherPages(shown ? model : nullptr);
  for (int i = 0; i < 4; ++i) {
    TSkinButton* tab = tabs_[i];
    if (!tab) continue;
    const PageTab& t = tabs[static_cast<std::size_t>(i)];
    // Hidden and captioned under its own name, then renamed while unused.
    tab->Name = kTabNames[i];
    skin_->SetCaption(*tab, t.caption);
    skin_->SetVisible(kTabNames[i], t.visible);
    if (!t.visible) {
      char hidden[32];
      std::snprintf(hidden, sizeof hidden, kHiddenTabName, i + 1);
      tab->Name = hidden;
    }
  }
  skin_->Present(true);
}

void MainWindow::RefreshProfileCaption() {
  TClassDevice* model = setup_.registry->CurrentModel();
  const bool shown = model && setup_.registry->IsAvailableAt(true, -1);
  // The name as typed: the skin draws captions as plain text, so an
  // ampersand shows as itself.
  skin_->SetCaption(kProfileSelectElement,
                    shown ? ProfileDisplayName(*model, model->CurrentProfile) : WideText());
  const LinkCheckBox link = shown ? LinkCheckBoxState(*model) : LinkCheckBox{};
  skin_->SetEnabled("Profile Management Enable", link.enabled && !busy_.Busy());
  skin_->SetChecked("Profile Management Enable", link.checked);
}

void MainWindow::ShowPage(int index) {
  TClassDevice* model = setup_.registry->CurrentModel();
  if (!model) return;
  // A negative index means the model's requested page if it has one, else its current page; an
  // index still outside 0 to 3 shows nothing.
  if (index < 0) index = model->RequestedPage >= 0 ? model->RequestedPage : model->CurrentPage;
  if (index < 0 || index > 3) return;
  HideOtherPages(model);
  // With a factory, pages that cannot be built leave no page shown.
  if (page_factory_ && !EnsurePages(setup_.registry->CurrentIndex)) return;
  model->ShowPage(index);
  if (TSkinButton* tab = tabs_[static_cast<std::size_t>(index)]; tab && !tab->Checked) {
    skin_->SetChecked(*tab, true);
  }
  skin_->SetCaption("Page Caption", TextById(model->PageTextId(index)));
  model->PageActivated();
}

void MainWindow::TakeSelection(const Selection& selection) {
  if (!selection.selected) return;
  if (selection.modelChanged) RefreshPageTabs();
  RefreshProfileCaption();
  RefreshDeviceCaptions();
  // A hidden window shows no page: showing one starts the model's preview.
  if (selection.modelChanged && isVisible()) ShowPage(-1);
  if (onSelectionChanged) onSelectionChanged();
}

bool MainWindow::SelectDevice(int index, bool force) {
  const Selection s = velkor::SelectDevice(*setup_.registry, index, force);
  TakeSelection(s);
  return s.selected;
}

bool MainWindow::NextDevice() {
  const Selection s = velkor::NextDevice(*setup_.registry);
  TakeSelection(s);
  return s.selected;
}

bool MainWindow::PrevDevice() {
  const Selection s = velkor::PrevDevice(*setup_.registry);
  TakeSelection(s);
  return s.selected;
}

// ---- Clicks and menus ----

void MainWindow::Click(TSkinButton* button) {
  // Every click is ignored while the window is busy.
  if (!button || busy_.Busy()) return;
  const std::string& name = button->Name;
  ModelRegistry& registry = *setup_.registry;
  if (name == kExitElement || name == "Cancel") {
    close();
  } else if (name == "Min") {
    showMinimized();
  } else if (name == "Ok" || name == "Apply") {
    // Ok and Apply make every model apply, not just the current one, then stamp all models.
    for (int i = 0; i < registry.ModelCount(); ++i) registry.ModelAt(i)->Apply(true);
    registry.StampModels(-1);
    RefreshProfileCaption();
    if (name == "Ok") close();
  } else if (name == "Help" || name == "Web") {
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(kMakerWebAddress)));
  } else if (name == "Reset") {
    TakeSelection(DiscardAllEdits(registry));
  } else if (name == "Light Sync") {
    if (onLightSync) onLightSync();
    // Shows the current page again after the light sync dialog, if the window is visible.
    if (isVisible()) ShowPage(-1);
    registry.StampModels(-1);
  } else if (name == "Update Tool" || name == "Update Button") {
    // Acts only when there is a notice; the argument tells whether the Update Button, rather than
    // the tool, was clicked.
    if (notice_count_ > 0 && onUpdate) onUpdate(name == "Update Button");
  } else if (name == "RESET DEFAULT") {
    // Resets only on a yes (1) answer, and refreshes the profile caption only if the reset
    // succeeded.
    if (ask && ask(ResetDefaultQuestion()) == 1 && ResetCurrentProfile(registry)) {
      RefreshProfileCaption();
    }
  } else if (name == "Profile Management") {
    if (onProfileManager) onProfileManager();
  } else if (name == "Import") {
    if (onImport) onImport();
  } else if (name == "Export") {
    if (onExport) onExport();
  } else if (name == "Prev Device Page") {
    PrevDevice();
  } else if (name == "Next Device Page") {
    NextDevice();
  } else if (name == kDeviceSelectElement) {
    FillDeviceMenu();
    PopupMenu(*device_menu_, kDeviceSelectElement);
  } else if (name == kProfileSelectElement) {
    FillProfileMenu();
    PopupMenu(*profile_menu_, kProfileSelectElement);
  } else if (name == kLanguageElement) {
    FillLanguageMenu();
    PopupMenu(*language_menu_, kLanguageElement);
  } else {
    // Tabs are matched by pointer, because a hidden tab carries a placeholder name.
    for (int i = 0; i < 4; ++i) {
      if (button == tabs_[static_cast<std::size_t>(i)]) ShowPage(i);
    }
  }
}

void MainWindow::PopupMenu(SkinMenu& menu, const char* element) {
  const TSkinButton* b = skin_->FindButton(element);
  if (!b) return;
  const PixelRect& r = b->Area.Rect;
  // The element's rectangle is mapped to the screen from the skin's image widget, or from the
  // window when there is none, so the menu opens over the element.
  QWidget* image = ImageOf(*skin_);
  const QPoint topLeft =
      (image ? static_cast<QWidget*>(image) : this)->mapToGlobal(QPoint(r.left, r.top));
  skin_->ResetMouse();
  open_menu_ = &menu;
  menu.PopupFor(QRect(topLeft, QSize(r.width(), r.height())));
}

void MainWindow::FillDeviceMenu() {
  device_menu_->clear();
  for (const DeviceMenuItem& item : DeviceMenu(*setup_.registry)) {
    QAction* a = device_menu_->addAction(Q(item.caption));
    a->setCheckable(true);
    a->setChecked(item.current);
    // Each popup rebuilds the menu; the lambda holds its device index by value.
    connect(a, &QAction::triggered, this, [this, index = item.index] { PickDevice(index); });
  }
}

void MainWindow::FillProfileMenu() {
  profile_menu_->clear();
  TClassDevice* model = setup_.registry->CurrentModel();
  if (!model) return;
  for (const ProfileMenuItem& item : ProfileMenu(*model)) {
    QAction* a = profile_menu_->addAction(Q(item.caption));
    if (item.isDefault) profile_menu_->setDefaultAction(a);
    connect(a, &QAction::triggered, this, [this, tag = item.tag] { PickProfile(tag); });
  }
}

void MainWindow::FillLanguageMenu() {
  language_menu_->clear();
  for (const LanguageMenuItem& item : LanguageMenu()) {
    QAction* a = language_menu_->addAction(Q(item.caption));
    // Each language entry is drawn in that language's own font.
    a->setFont(LanguageFont(item.fonts));
    a->setCheckable(true);
    a->setChecked(item.tag == Texts().currentTextList());
    connect(a, &QAction::triggered, this, [this, tag = item.tag] { PickLanguage(tag); });
  }
}

void MainWindow::PickDevice(int index) {
  TakeSelection(velkor::PickDevice(*setup_.registry, index));
}

void MainWindow::PickProfile(int index) {
  TClassDevice* model = setup_.registry->CurrentModel();
  // Profile picks are ignored when the current model is not available.
  if (!model || !setup_.registry->IsAvailableAt(true, -1)) return;
  model->SelectProfile(index);
  RefreshProfileCaption();
  skin_->Present(true);
  if (onSelectionChanged) onSelectionChanged();
}

void MainWindow::PickLanguage(int tag) {
  // Choosing the language already in use changes nothing; any other choice redoes every caption.
  if (SelectLanguage(Texts(), tag, setup_.configFolder) == LanguagePick::Unchanged) return;
  Retext();
  if (onLanguageChanged) onLanguageChanged();
}

// ---- Busy ----

void MainWindow::BusyUi(bool enabled) {
  // busy_.Set reports only real transitions, so a repeated call with the same state does nothing.
  const BusyChange change = busy_.Set(enabled);
  if (change == BusyChange::None) return;
  const auto& buttons = skin_->Buttons();
  if (change == BusyChange::BecameBusy) {
    // Enabled states are saved by button order; on restore, a button beyond the saved list is
    // enabled.
    saved_enabled_.clear();
    for (const auto& b : buttons) {
      saved_enabled_.push_back(b->Enabled != 0);
      skin_->SetEnabled(b->Name, false);
    }
    // The wait cursor pushed here is popped when busy ends, or by the destructor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      skin_->SetEnabled(buttons[i]->Name, i >= saved_enabled_.size() || saved_enabled_[i]);
    }
    QApplication::restoreOverrideCursor();
  }
  skin_->ResetMouse();
  skin_->Present(true);
  if (onBusyChanged) onBusyChanged(busy_.Busy());
}

// ---- Showing ----

void MainWindow::ShowAndRaise() {
  if (!centred_) {
    // Centred on the screen the first time; after that where the user
    // left it.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      // The first show is centred on the primary screen's available area; centred_ is set even
      // when there is no screen.
      const QRect g = screen->availableGeometry();
      PlaceWindow(*skin_, g.left(), g.top(), g.left() + g.width(), g.top() + g.height(), true,
                  kMaskKey);
    }
    centred_ = true;
  }
  const bool wasVisible = isVisible();
  const bool wasActive = wasVisible && isActiveWindow();
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
  // A page is shown only when the window goes from hidden to visible.
  if (!wasVisible) ShowPage(-1);
  if (wasActive) return;
  // Some compositors hand the focus over later or never: wait a bounded
  // while, then leave the window shown where it is.
  for (int i = 0; i < kActivateChecks && !isActiveWindow(); ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, kActivateCheckMs);
    if (!isActiveWindow()) QThread::msleep(kActivateCheckMs);
    if (!setup_.registry->AnyAvailable(true)) return;
  }
}

bool MainWindow::event(QEvent* e) {
  if (e->type() == SkinWindowMovedEvent::EventType()) {
    // Dragging stalls the models' polling; it starts again after each step.
    const auto* moved = static_cast<SkinWindowMovedEvent*>(e);
    // Only events carrying this window's code and guard restart polling, but every event of this
    // type is consumed.
    if (moved->Code() == kWindowMovedCode && moved->Guard() == kWindowMovedGuard) {
      for (int i = 0; i < setup_.registry->ModelCount(); ++i) {
        setup_.registry->ModelAt(i)->RestartPoll();
      }
    }
    return true;
  }
  return QWidget::event(e);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (exiting_) {
    event->accept();
    return;
  }
  // An ordinary close keeps the program in the tray.
  hide();
  event->ignore();
}

void MainWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // Out of sight (not merely minimised) the backing store would hold a
  // whole window's pixels for nothing. The next show finds it the wrong
  // size, sizes it again and paints the window whole, as a first show does.
  if (isVisible()) return;
  if (QBackingStore* store = backingStore()) store->resize(QSize(1, 1));
}

// Writes a minimal main skin into `folder`: three 640×400 frames that differ only in the colour of
// the close box, plus an ini with a device caption and an Exit button. It returns false at the
// first folder, bitmap or file write that fails.
bool WriteStandInMainSkin(const std::string& folder) {
  constexpr int kWidth = 640, kHeight = 400, kBand = 40;
  const SkinColour back = 0x30241C, band = 0x4A3A2E, normal = 0x5A5AB4, over = 0x2828D7,
                   down = 0x14148C;
  auto frame = [&](SkinColour closeBox) {
    Picture p = *NewBitmap(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) p.setPixel(x, y, y < kBand ? band : back);
    for (int y = 8; y < 32; ++y)
      for (int x = kWidth - 40; x < kWidth - 16; ++x) p.setPixel(x, y, closeBox);
    return p;
  };
  if (!MakeFolders(folder)) return false;
  // A trailing slash is added unless the folder already ends with one.
  const std::string dir = folder.back() == '/' ? folder : folder + "/";
  // The ini uses CRLF line ends; the Exit button sits at x=600, over the close box drawn in each
  // frame.
  const std::string ini =
      "[SCREEN]\r\nNormal=main_normal.bmp\r\nOver=main_over.bmp\r\nDown=main_down.bmp\r\n"
      "[BUTTONPOS]\r\n"
      "b0=Device Caption, 16,8,480,24\r\n"
      "b1=Exit, " +
      std::to_string(kWidth - 40) + ",8,24,24\r\n";
  return SaveBitmapFile(dir + "main_normal.bmp", frame(normal)) &&
         SaveBitmapFile(dir + "main_over.bmp", frame(over)) &&
         SaveBitmapFile(dir + "main_down.bmp", frame(down)) &&
         WriteFileAtomic(dir + kMainSkin,
                         ByteView(reinterpret_cast<const std::uint8_t*>(ini.data()), ini.size()));
}

}  // namespace velkor::ui
