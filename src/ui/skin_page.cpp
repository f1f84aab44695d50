/*
 * Builds a model's page on a skin and lets the page code drive it by element name. Load makes a
 * page that owns its skin and its image on the main window, while Over puts a page onto a dialog's
 * skin and image that it does not own; both then run SetUp. The setters change skin elements and
 * gather repaints through PresentSoon. Clicks, rubber bands, edits, picker moves and menu picks
 * all go through Emit to the request's onEvent callback. SkinPageFactory makes pages and runs
 * modal skinned dialogs with a page over them.
 */
#include "ui/skin_page.h"

#include <QGuiApplication>
#include <QTimer>
#include <optional>

#include "core/skins/skin_contract_models.h"
#include "skin/assign_menu_builder.h"
#include "skin/balloon_hint.h"
#include "skin/skin_controls.h"
#include "skin/skin_dialog.h"
#include "skin/skin_window.h"

namespace velkor::ui {

namespace {

// Colours keep red in the low byte (see ToSkin), so kRed = 0x0000FF is pure red; kDim is the dark
// shade that SetEnabled gives a caption that does not apply.
constexpr SkinColour kWhite = 0xFFFFFF, kGrey = 0x808080, kLight = 0xC0C0C0, kRed = 0x0000FF,
                     kDim = 0x4B4B4B;
// A caption element whose contract size is 12 points or more is styled as a section title.
constexpr int kTitlePoints = 12;
constexpr int kLabelPoints = 10;
// Opacity 100 is full; a tint that is cleared always goes back to it.
constexpr int kFullOpacity = 100;

// The colour picker's places in the colour block the lit models share.
constexpr const char* kPickerPanel = "Color Select Panel";
// The picker's bar, attached next to its panel when the skin has the panel.
constexpr const char* kPickerBar = "Color Select Panel1";
constexpr const char* kPickerEdits[3] = {"Color Preview Edit R", "Color Preview Edit G",
                                         "Color Preview Edit B"};

// Red goes in the low byte, green in the next and blue in the third, so {r 0x12, g 0x34, b 0x56}
// becomes 0x563412. FromSkin takes the three low bytes back apart and drops the top byte.
SkinColour ToSkin(PageColour c) { return c.r | (SkinColour{c.g} << 8) | (SkinColour{c.b} << 16); }
PageColour FromSkin(SkinColour c) {
  return {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
          static_cast<std::uint8_t>(c >> 16)};
}
// Turns the page's UTF-16 text into a QString for the Qt widgets.
QString Q(const WideText& text) { return QString::fromStdU16String(text); }

}  // namespace

// The page owns the skin, so the click callback below can hold a raw `p`: the callback goes away
// with the skin. Ctrl is read when the click happens, not when the skin loads.
std::unique_ptr<SkinPage> SkinPage::Load(QWidget* parent, Host* host,
                                         const PageWindowRequest& request) {
  std::unique_ptr<SkinPage> page(new SkinPage);
  SkinPage* p = page.get();
  // The page's picture lies on the main window; the main window is the one
  // that drags and takes its shape, so the page is no form of its own.
  p->image_ = new SkinImage(parent);
  p->owned_skin_ = LoadSkin(
      request.skinFolder, request.file, nullptr, p->image_,
      [p](TSkin*, TSkinButton* b) {
        p->Route(b, QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier);
      },
      request.left, request.top, 0, 0, host);
  if (!p->owned_skin_) {
    // image_ is a QPointer, so after this delete it reads null, and the discarded page's
    // destructor deletes nothing a second time.
    delete p->image_;
    return nullptr;
  }
  // Every other method works through skin_, so owned pages and pages over a dialog run the same
  // code.
  p->skin_ = p->owned_skin_.get();
  p->SetUp(request);
  return page;
}

// Neither the skin nor the image belongs to this page: owned_skin_ stays empty and owns_image_ is
// false, so the destructor leaves both alone.
std::unique_ptr<SkinPage> SkinPage::Over(TSkin& skin, SkinImage* image,
                                         const PageWindowRequest& request) {
  std::unique_ptr<SkinPage> page(new SkinPage);
  page->image_ = image;
  page->owns_image_ = false;
  page->skin_ = &skin;
  page->SetUp(request);
  return page;
}

// spec_ has to be set before Style and PlaceControls because both read it; with no spec the picker
// is still placed, but no styling or edit places are applied.
void SkinPage::SetUp(const PageWindowRequest& request) {
  folder_ = request.skinFolder;
  spec_ = FindSkinFileSpec(request.file);
  on_event_ = request.onEvent;
  Style();
  PlaceControls();
  // The plain popup menu, made once on the image and refilled by each PopupMenu call.
  menu_ = std::make_unique<SkinMenu>(image_);
}

// Menus and the picker were made on image_, so they are released while it still exists, then the
// owned skin, and the owned image last.
SkinPage::~SkinPage() {
  assign_menu_.reset();
  menu_.reset();
  picker_.reset();
  owned_skin_.reset();
  // Gone already when the main window went first.
  if (owns_image_) delete image_.data();
}

// Null when the file has no contract spec or the element is not in it.
const SkinElementSpec* SkinPage::Spec(const std::string& element) const {
  return spec_ ? FindSkinElementSpec(*spec_, element) : nullptr;
}

// Styles from the contract: section titles left, 12 points, white; value
// and option labels centred, 10 points, grey, paragraphs left; controls with a caption grey,
// light grey under the mouse, red or white when down; tints start clear.
void SkinPage::Style() {
  // Without a spec the skin keeps its own look and this method does not present it either.
  if (!spec_) return;
  TSkin& skin = *skin_;
  for (const SkinElementSpec& e : spec_->elements) {
    const std::string name(e.name);
    TSkinButton* b = skin.FindButton(name);
    if (!b) continue;
    switch (e.kind) {
      case SkinElementKind::Caption: {
        // For example, a caption listed at 14 points becomes a bold white title at 12 points, and
        // one at 10 points becomes a grey label at 10.
        const bool title = e.pointSize >= kTitlePoints;
        const SkinColour c = title ? kWhite : kGrey;
        const SkinColour colours[4] = {c, c, c, c};
        // Paragraphs read from the left.
        skin.SetCaptionStyle(name, b->Caption, title || e.wrap ? -1 : 0,
                             title ? kTitlePoints : kLabelPoints, title ? kFontBold : 0, colours,
                             true, e.wrap, false);
        // Kept so that SetEnabled can restore this colour after dimming the caption.
        caption_colours_[name] = c;
        break;
      }
      case SkinElementKind::Button: {
        // States in order: normal grey, light under the mouse, red when down, and the dim fourth
        // shade.
        const SkinColour colours[4] = {kGrey, kLight, kRed, kDim};
        skin.SetCaptionStyle(name, b->Caption, 0, e.pointSize > 0 ? e.pointSize : kLabelPoints,
                             kFontBold, colours, false, false, false);
        break;
      }
      case SkinElementKind::CheckBox:
      case SkinElementKind::RadioButton: {
        const SkinColour colours[4] = {kGrey, kLight, kWhite, kDim};
        skin.SetCaptionStyle(name, b->Caption, -1, e.pointSize > 0 ? e.pointSize : kLabelPoints, 0,
                             colours, false, false, false);
        // The page code keeps radio groups exclusive itself.
        skin.SetCheckButton(name, -1, false);
        break;
      }
      case SkinElementKind::Swatch:
        skin.SetColorButton(name, false);
        break;
      case SkinElementKind::Tint:
        skin.SetColorMaskButton(name, kFullOpacity);
        // A tint starts with no colour at full opacity, which matches what SetTint uses to clear
        // one.
        skin.SetButtonColor(name, kNoColour, kFullOpacity, false);
        break;
      case SkinElementKind::Position:
        // Position elements start hidden.
        skin.SetVisible(name, false);
        break;
      default:
        break;
    }
  }
  // The link is made only when the skin has the partner element.
  if (skin.FindButton(std::string(kKeyEnterPartner))) {
    skin.LinkButton("KEY_ENTER", std::string(kKeyEnterPartner), false, true, false);
  }
  // One presentation after every element has been styled.
  skin.Present(true);
}

void SkinPage::PlaceControls() {
  TSkin& skin = *skin_;
  // The picker exists only when the skin has its panel. Its three edits are entered into edits_,
  // so SetEditText and EditOver reach them and the edit-place loop below skips those names.
  if (skin.FindButton(kPickerPanel)) {
    picker_ = std::make_unique<ColourPicker>(image_);
    picker_panel_ = kPickerPanel;
    AttachControl(&skin, kPickerPanel, picker_->Panel(), false);
    AttachControl(&skin, kPickerBar, picker_->Bar(), false);
    for (int c = 0; c < 3; ++c) {
      AttachControl(&skin, kPickerEdits[c], picker_->Edit(c), false);
      edits_[kPickerEdits[c]] = picker_->Edit(c);
    }
    QObject::connect(picker_.get(), &ColourPicker::MouseColour, picker_.get(),
                     [this](SkinColour c) {
                       // Colour events carry the panel's element name and the colour turned back
                       // into red, green and blue.
                       PageEvent e = PageEvent::Of(PageEvent::Kind::Colour, picker_panel_);
                       e.colour = FromSkin(c);
                       Emit(std::move(e));
                     });
    QObject::connect(picker_.get(), &ColourPicker::ChannelChanged, picker_.get(),
                     [this](int channel, int value) {
                       // While the page code itself is writing (feeding_), no event is echoed
                       // back, and a channel outside 0 to 2 is ignored. A value of 200 is sent as
                       // the text "200".
                       if (feeding_ || channel < 0 || channel > 2) return;
                       PageEvent e = PageEvent::Of(PageEvent::Kind::Edit, kPickerEdits[channel]);
                       e.text = Utf16FromUtf8(std::to_string(value));
                       Emit(std::move(e));
                     });
  }
  if (!spec_) return;
  for (const SkinElementSpec& e : spec_->elements) {
    const std::string name(e.name);
    // Skipped: elements that are not edit places, names already holding an edit (the picker's),
    // and names the skin does not have.
    if (e.kind != SkinElementKind::EditPlace || edits_.count(name) || !skin.FindButton(name)) {
      continue;
    }
    auto* edit = new QLineEdit(image_);
    // The skin draws the field's box; the edit only carries the text.
    edit->setFrame(false);
    AttachControl(&skin, name, edit, false);
    // textEdited fires only for the user's typing, not for setText, so SetEditText on these fields
    // raises no event.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [this, name](const QString& text) {
      PageEvent ev = PageEvent::Of(PageEvent::Kind::Edit, name);
      ev.text = text.toStdU16String();
      Emit(std::move(ev));
    });
    edits_[name] = edit;
  }
}

void SkinPage::PresentSoon() {
  // A refresh sets many elements: the screen takes them all at once.
  if (present_pending_ || !image_) return;
  // The flag stops a second timer from being queued. The zero-delay timer is tied to image_, so it
  // is dropped if the image goes first.
  present_pending_ = true;
  QTimer::singleShot(0, image_.data(), [this] {
    present_pending_ = false;
    skin_->Present(false);
  });
}

void SkinPage::Emit(PageEvent event) {
  if (on_event_) on_event_(event);
}

// A null button stands for the end of a rubber band; the event lists every colour-mask element
// left checked, in the skin's button order.
void SkinPage::Route(TSkinButton* button, bool ctrl) {
  if (!button) {
    // A rubber band ended: the tinted elements it left checked.
    PageEvent e = PageEvent::Of(PageEvent::Kind::Band);
    e.ctrl = ctrl;
    for (const auto& b : skin_->Buttons()) {
      if (b->Kind == sbkColorMask && b->Checked) e.selected.push_back(b->Name);
    }
    Emit(std::move(e));
    return;
  }
  // A track bar reports a Slider event; anything else reports a Click. Both carry the element's
  // Position.
  PageEvent e = PageEvent::Of(
      button->Kind == sbkTrackBar ? PageEvent::Kind::Slider : PageEvent::Kind::Click, button->Name);
  e.value = button->Position;
  e.ctrl = ctrl;
  Emit(std::move(e));
}

// ---- PageWindow ----

void SkinPage::Show() {
  if (!image_) return;
  image_->show();
  image_->raise();
}

void SkinPage::Hide() {
  // An open popup menu is hidden together with the page.
  if (open_menu_) open_menu_->hide();
  if (image_) image_->hide();
}

void SkinPage::SetFont(const WideText& face, int charset) {
  // A font change repaints at once instead of waiting for PresentSoon.
  skin_->SetSkinFont(Utf8FromUtf16(face), charset, true);
  skin_->Present(true);
}

void SkinPage::SetCaption(const std::string& element, const WideText& text) {
  // A repaint is queued only when the skin reports that the caption changed.
  if (skin_->SetCaption(element, text)) PresentSoon();
}

void SkinPage::SetEnabled(const std::string& element, bool enabled) {
  const TSkinButton* b = skin_->FindButton(element);
  if (!b) return;
  // Captions are dimmed through their font colour instead of being disabled; when the colour is
  // already right, nothing is done.
  if (auto it = caption_colours_.find(element); it != caption_colours_.end()) {
    // Captions take no clicks anyway: a caption that does not apply is dark.
    const SkinColour colour = enabled ? it->second : kDim;
    if (b->Fonts[0].Color == colour) return;
    skin_->SetFontColor(element, colour, true);
  } else if ((b->Enabled != 0) != enabled) {
    skin_->SetEnabled(element, enabled);
    PresentSoon();
  }
}

void SkinPage::SetVisible(const std::string& element, bool visible) {
  // The picker's parts and the native edits are Qt widgets, shown or hidden directly; skin
  // elements are touched only when their visibility differs.
  if (picker_ && element == kPickerPanel) {
    picker_->Panel()->setVisible(visible);
  } else if (picker_ && element == kPickerBar) {
    picker_->Bar()->setVisible(visible);
  } else if (auto it = edits_.find(element); it != edits_.end()) {
    if (it->second) it->second->setVisible(visible);
  } else {
    const TSkinButton* b = skin_->FindButton(element);
    if (!b || (b->Visible != 0) == visible) return;
    skin_->SetVisible(element, visible);
    PresentSoon();
  }
}

void SkinPage::SetChecked(const std::string& element, bool checked) {
  skin_->SetChecked(element, checked);
  PresentSoon();
}

void SkinPage::SetSlider(const std::string& element, int min, int max, int position,
                         bool reversed) {
  if (!skin_->FindButton(element)) return;
  // The first call for an element builds the track bar with its range and direction; later calls
  // only move its position, and their min, max and reversed are not used.
  if (sliders_.insert(element).second) {
    skin_->SetTrackBar(element, min, max, position, reversed, true, 0, 0, 0, 0, 0, true);
  } else {
    skin_->SetTrackPos(element, position);
  }
  PresentSoon();
}

void SkinPage::SetEditText(const std::string& element, const WideText& text) {
  auto it = edits_.find(element);
  if (it == edits_.end() || !it->second) return;
  const QString q = Q(text);
  if (it->second->text() == q) return;
  // feeding_ brackets the write so that picker channel signals it sets off are not sent back as
  // edits. Equal text is left untouched.
  feeding_ = true;
  it->second->setText(q);
  feeding_ = false;
}

void SkinPage::SetColour(const std::string& element, PageColour colour) {
  // The element the picker sits over takes its colour through the picker, not the skin, and needs
  // no repaint here.
  if (picker_ && element == picker_panel_) {
    feeding_ = true;
    picker_->SetColour(ToSkin(colour));
    feeding_ = false;
    return;
  }
  skin_->SetButtonColor(element, ToSkin(colour), -1, false);
  PresentSoon();
}

void SkinPage::SetTint(const std::string& element, std::optional<PageColour> colour, int opacity) {
  // No colour clears the tint at full opacity; the opacity given is used only with a colour.
  skin_->SetButtonColor(element, colour ? ToSkin(*colour) : kNoColour,
                        colour ? opacity : kFullOpacity, false);
  PresentSoon();
}

void SkinPage::SetSelectable(bool on) {
  skin_->SetRubberBand(on);
  skin_->SetSelectEnabled(on);
}

std::optional<PagePoint> SkinPage::ElementOrigin(const std::string& element) const {
  const TSkinButton* b = skin_->FindButton(element);
  if (!b) return std::nullopt;
  return PagePoint{b->Area.Rect.left, b->Area.Rect.top};
}

void SkinPage::PopupMenu(const std::string& element, const std::vector<PageMenuItem>& items) {
  const TSkinButton* b = skin_->FindButton(element);
  if (!b || !image_) return;
  // The shared menu is emptied first. Each action remembers its element and tag and reports the
  // tag as the Menu event's value.
  menu_->clear();
  for (const PageMenuItem& item : items) {
    QAction* a = menu_->addAction(Q(item.caption));
    a->setCheckable(true);
    a->setChecked(item.checked);
    QObject::connect(a, &QAction::triggered, menu_.get(), [this, element, tag = item.tag] {
      PageEvent e = PageEvent::Of(PageEvent::Kind::Menu, element);
      e.value = tag;
      Emit(std::move(e));
    });
  }
  PopupBelow(*menu_, *b);
}

void SkinPage::PopupAssignmentMenu(const std::string& element, const TClassDevice& model) {
  const TSkinButton* b = skin_->FindButton(element);
  if (!b || !image_) return;
  // Made afresh each time: captions in the current language, the items
  // this model offers.
  assign_menu_ = std::make_unique<SkinMenu>(image_);
  AssignMenuBuilder builder(*assign_menu_);
  builder.ShowFor(&model);
  QObject::connect(assign_menu_.get(), &QMenu::triggered, assign_menu_.get(),
                   [this, element](QAction* action) {
                     // An action that maps to no assignment item raises no event.
                     const std::optional<AssignItem> item = AssignMenuBuilder::ItemOf(action);
                     if (!item) return;
                     PageEvent e = PageEvent::Of(PageEvent::Kind::Menu, element);
                     e.value = static_cast<int>(*item);
                     Emit(std::move(e));
                   });
  PopupBelow(*assign_menu_, *b);
}

void SkinPage::ShowHint(const std::string& element, const WideText& text) {
  const TSkinButton* b = skin_->FindButton(element);
  if (!b || !image_) return;
  const PixelRect& r = b->Area.Rect;
  // The hint points at the middle of the element's bottom edge: left 10, right 50, bottom 30 give
  // (30, 30) on the image, mapped to the screen.
  BalloonHint().ShowAt(text, image_->mapToGlobal(QPoint((r.left + r.right) / 2, r.bottom)), true);
}

void SkinPage::SetProgress(const std::string& element, int position, int max) {
  const TSkinButton* b = skin_->FindButton(element);
  if (!b) return;
  // The element is made a progress bar again when it is not one yet or its maximum has changed;
  // otherwise only the position moves.
  if (b->Kind != sbkProgress || b->ProgressMax != max) {
    skin_->SetProgressBar(element, 0, max, position, 0, false, false);
  } else {
    skin_->SetProgressPos(element, position);
  }
  PresentSoon();
}

void SkinPage::SetPictures(const std::string& element, const std::array<std::string, 3>& files) {
  // The three pictures are read from the page's skin folder.
  skin_->SetButtonBitmaps(element, folder_, files[0], files[1], files[2], {}, false);
  PresentSoon();
}

void SkinPage::PopupBelow(SkinMenu& menu, const TSkinButton& b) {
  const PixelRect& r = b.Area.Rect;
  // The skin's mouse state is reset before the menu takes the mouse. open_menu_ is remembered for
  // Hide and OpenMenu, and the menu is placed against the element's area in screen coordinates.
  skin_->ResetMouse();
  open_menu_ = &menu;
  menu.PopupFor(QRect(image_->mapToGlobal(QPoint(r.left, r.top)), QSize(r.width(), r.height())));
}

QLineEdit* SkinPage::EditOver(const std::string& element) const {
  auto it = edits_.find(element);
  return it == edits_.end() ? nullptr : it->second.data();
}

std::unique_ptr<PageWindow> SkinPageFactory::Create(const PageWindowRequest& request) {
  return SkinPage::Load(parent_, host_, request);
}

bool SkinPageFactory::RunDialog(const PageWindowRequest& request,
                                const std::function<void(const OpenDialog&)>& onOpen) {
  // The dialog belongs to the top-level window holding the factory's parent, or to none when there
  // is no parent.
  QWidget* main = parent_ ? parent_->window() : nullptr;
  SkinDialog dialog(main);
  dialog.SetSkinFolder(request.skinFolder);
  dialog.SetMainWindow(main);
  dialog.SetHost(host_);
  std::unique_ptr<SkinPage> page;
  // Lives while the window is open: the model's code holds on to it.
  std::optional<OpenDialog> open;
  SkinDialogHooks hooks;
  // When the dialog's skin exists, a page is laid over it; the OpenDialog's close callback cancels
  // the dialog.
  hooks.onCreate = [&](TSkin& skin) {
    page = SkinPage::Over(skin, dialog.Image1, request);
    open.emplace(OpenDialog{*page, [&dialog] { dialog.done(kDialogCancel); }});
    if (onOpen) onOpen(*open);
  };
  // Clicks that come before onCreate has made the page are ignored.
  hooks.onClick = [&](TSkin&, TSkinButton& b) {
    if (page) page->Route(&b, QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier);
  };
  // The page goes before the dialog drops the skin under it.
  hooks.onClose = [&](int) { page.reset(); };
  dialog.RunSkin(request.file, hooks);
  // True when the dialog got as far as creating its page, whatever the dialog's result.
  return open.has_value();
}

}  // namespace velkor::ui
