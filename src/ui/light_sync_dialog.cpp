#include "ui/light_sync_dialog.h"

#include <QGuiApplication>
#include <QRegularExpressionValidator>

#include "core/device/device.h"
#include "core/registry/light_sync_all.h"
#include "core/registry/registry.h"
#include "core/skins/skin_contract_dialogs.h"
#include "core/texts/text_tables.h"
#include "skin/skin_controls.h"
#include "skin/skin_window.h"

namespace velkor::ui {

namespace {

constexpr const char* kEffectSelect = "Light Effect Select";
constexpr const char* kSpeed = "Light Speed TrackBar";
constexpr const char* kBright = "Light Bright TrackBar";
constexpr const char* kRgbMode = "Led RGB Mode";
constexpr const char* kSingleMode = "Led Single Mode";
constexpr const char* kStandard = "standard color";
constexpr const char* kCustom = "custom color";
constexpr const char* kPanel = "color_select";
constexpr const char* kBar = "color_select_bar";
constexpr const char* kCurrent = "current color";
constexpr const char* kRgbText = "rgb_edit";
constexpr const char* kAppend = "AppendToUser";
constexpr const char* kSliders[3] = {"red", "green", "blue"};
constexpr const char* kSpins[3] = {"red_caption", "green_caption", "blue_caption"};
constexpr const char* kEdits[3] = {"red_edit", "green_edit", "blue_edit"};
constexpr const char* kChannelLabels[3] = {"Color Preview R Caption", "Color Preview G Caption",
                                           "Color Preview B Caption"};
constexpr const char16_t* kChannelLetters[3] = {u"R:", u"G:", u"B:"};

// Caption colours (0x00BBGGRR): primary and secondary text, white, the
// disabled grey and the accent.
constexpr SkinColour kText = 0xEDEAE8, kSecondary = 0xAFA39A, kWhite = 0xFFFFFF, kDim = 0x6B6560,
                     kAccent = 0xFFB52F;
constexpr SkinColour kButtonColours[4] = {kText, kWhite, kWhite, kDim};
constexpr SkinColour kMenuColours[4] = {kText, kWhite, kAccent, kDim};
// Captions take no clicks: they are drawn in their disabled colour.
constexpr SkinColour kGroupColours[4] = {kText, kText, kText, kText};
constexpr SkinColour kNoteColours[4] = {kSecondary, kSecondary, kSecondary, kSecondary};
constexpr SkinColour kSpinColours[4] = {kText, kWhite, kWhite, kDim};

std::string UserSlotName(int slot) { return "UserDef" + std::to_string(slot + 1); }

std::string PaletteName(int cell) {
  return "[" + std::to_string(cell / kPaletteColumns) + "][" +
         std::to_string(cell % kPaletteColumns) + "]";
}

// The index of `name` in `names`, -1 when it is none of them.
template <std::size_t N>
int IndexIn(const std::string& name, const char* const (&names)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    if (name == names[i]) return static_cast<int>(i);
  }
  return -1;
}

int PaletteIndex(const std::string& name) {
  for (int i = 0; i < kPaletteCells; ++i) {
    if (name == PaletteName(i)) return i;
  }
  return -1;
}

int UserSlotIndex(const std::string& name) {
  for (int i = 0; i < kUserColourSlots; ++i) {
    if (name == UserSlotName(i)) return i;
  }
  return -1;
}

QString Q(const WideText& text) { return QString::fromStdU16String(text); }

}  // namespace

LightSyncDialog::LightSyncDialog(ModelRegistry& registry, Host& host, QWidget* mainWindow,
                                 const std::string& skinFolder, const std::string& configFolder)
    : SkinDialog(mainWindow),
      registry_(registry),
      config_folder_(configFolder),
      model_(host,
             [this](const LightSyncRecord* record, bool keep, bool live, int category) {
               if (onApply) onApply(record, keep, live);
               ApplyLightSyncAll(registry_, record, keep, live, category);
             }),
      effect_menu_(std::make_unique<SkinMenu>(this)) {
  SetSkinFolder(skinFolder);
  SetMainWindow(mainWindow);
  SetHost(&host);
  picker_ = new ColourPicker(this);
  connect(picker_, &ColourPicker::MouseColour, this, [this](SkinColour colour) {
    if (model_.PickerColour(colour)) Show(false);
  });
  connect(picker_, &ColourPicker::ChannelChanged, this,
          [this](int channel, int value) { OnChannelTyped(channel, value); });
  rgb_edit_ = new QLineEdit(this);
  rgb_edit_->setObjectName(QStringLiteral("EditRgb"));
  rgb_edit_->setFrame(false);
  rgb_edit_->setAlignment(Qt::AlignCenter);
  rgb_edit_->setMaxLength(7);
  rgb_edit_->setContextMenuPolicy(Qt::NoContextMenu);
  rgb_edit_->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("#?[0-9A-Fa-f]{0,6}")), rgb_edit_));
  rgb_edit_->hide();
  connect(rgb_edit_, &QLineEdit::textEdited, this, [this](const QString& t) { OnRgbEdited(t); });
  // Leaving the field with a part of a colour shows the colour again.
  connect(rgb_edit_, &QLineEdit::editingFinished, this, [this] {
    feeding_ = true;
    rgb_edit_->setText(QString::fromStdString(RgbText(model_.CurrentColour())));
    feeding_ = false;
  });
  ctrlHeld = [] { return (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) != 0; };
}

LightSyncDialog::~LightSyncDialog() = default;

int LightSyncDialog::PresentCategories() const {
  int mask = 0;
  for (int i = 0; i < registry_.ModelCount(); ++i) {
    const TClassDevice* m = registry_.ModelAt(i);
    if (m && m->IsAvailable(false) && m->HasLighting()) mask |= m->DeviceCategory();
  }
  return mask;
}

int LightSyncDialog::RunLightSyncDialog(LightSyncRecord& record) {
  if (model_.IsOpen()) return kDialogCancel;
  SkinDialogHooks hooks;
  hooks.onCreate = [this, &record](TSkin& skin) {
    model_.Open(record, PresentCategories());
    Prepare(skin);
    registry_.StampModels(-1);
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (onShown && model_.IsOpen()) onShown(*this);
        },
        Qt::QueuedConnection);
  };
  hooks.onClick = [this](TSkin& skin, TSkinButton& b) { Click(skin, b); };
  hooks.onClose = [this, &record](int result) {
    if (!model_.IsOpen()) return;
    if (result == kDialogOk) {
      if (!model_.Confirm(config_folder_) && warn) {
        warn("cannot write " + config_folder_ + kLightSyncFileName);
      }
      record = model_.Result();
    } else {
      model_.Cancel();
    }
  };
  const int result = RunSkin(std::string(kSkinSynchronizeFile), hooks);
  for (QWidget* w :
       std::initializer_list<QWidget*>{picker_->Panel(), picker_->Bar(), picker_->Edit(0),
                                       picker_->Edit(1), picker_->Edit(2), rgb_edit_}) {
    w->hide();
  }
  effect_menu_->close();
  return result;
}

void LightSyncDialog::SetLightSyncCategories(int mask, bool preview) {
  if (!model_.IsOpen()) return;
  model_.SetCategories(mask, preview);
  Show(false);
}

void LightSyncDialog::Prepare(TSkin& skin) {
  // Styled with their texts: styling keeps no trace of an earlier caption.
  StyleCaptions(skin);

  for (const char* icon : kLightSyncIcons) skin.SetCheckButton(icon, -1, false);
  skin.SetCheckButton(std::vector<std::string>{kRgbMode, kSingleMode}, 0);
  skin.SetCheckButton(std::vector<std::string>{kStandard, kCustom}, 1);
  std::vector<std::string> cells;
  for (int i = 0; i < kPaletteCells; ++i) cells.push_back(PaletteName(i));
  skin.SetCheckButton(cells, 2);
  skin.SetTrackBar(kSpeed, 0, kLightSyncLevels - 1, kLightSyncLevels - 1, true, true, 0, 0, 0, 0, 0,
                   true);
  skin.SetTrackBar(kBright, 0, kLightSyncLevels - 1, 0, false, true, 0, 0, 0, 0, 0, true);
  for (int c = 0; c < 3; ++c) {
    skin.SetTrackBar(kSliders[c], 0, kChannelMax, 0, false, true, 0, 0, 0, 0, 0, true);
    skin.SetSpinButton(kSpins[c], 0, kChannelMax, 0, true, WideText());
  }
  for (int i = 0; i < kUserColourSlots; ++i) skin.SetColorButton(UserSlotName(i), false);
  skin.SetColorButton(kCurrent, false);
  skin.SetEnabled(kCurrent, false);

  // The picker and the fields lie over their places; the bar stands
  // upright in a place taller than wide (the bar sees to that itself).
  panel_placed_ = AttachControlAt(&skin, kPanel, picker_->Panel(), false, 0, 0);
  bar_placed_ = AttachControlAt(&skin, kBar, picker_->Bar(), false, 0, 0);
  for (int c = 0; c < 3; ++c) {
    edit_placed_[c] = AttachControl(&skin, kEdits[c], picker_->Edit(c), false);
  }
  rgb_placed_ = AttachControl(&skin, kRgbText, rgb_edit_, false);
  FillEffectMenu();
  Show(true);
}

void LightSyncDialog::StyleCaptions(TSkin& skin) {
  auto style = [&skin](const char* element, const WideText& text, int align, int size, bool bold,
                       const SkinColour(&colours)[4], bool caption) {
    if (!skin.FindButton(element)) return;
    skin.SetCaptionStyle(element, text, align, size, bold ? kFontBold : 0, colours, caption, false,
                         caption);
  };
  style("Caption Title", TextById(kTextLightSyncTitle), 0, 12, true, kGroupColours, true);
  style("Ok", TextById(kTextLightSyncOk), 0, 10, true, kButtonColours, false);
  style("Cancel", TextById(kTextLightSyncCancel), 0, 10, true, kButtonColours, false);
  for (const LightSyncCaption& c : kLightSyncCaptions) {
    style(c.element, TextById(c.textId), c.heading ? -1 : 0, c.heading ? 11 : 9, c.heading,
          c.heading ? kGroupColours : kNoteColours, true);
  }
  for (int c = 0; c < 3; ++c) {
    style(kChannelLabels[c], kChannelLetters[c], 1, 10, true, kNoteColours, true);
  }
  style(kEffectSelect, TextById(kLightSyncEffectTexts[model_.Record().Effect]), 0, 10, true,
        kMenuColours, false);
  for (const char* mode : {kRgbMode, kSingleMode, kStandard, kCustom}) {
    style(mode, WideText(), 0, 10, false, kButtonColours, false);
  }
  for (const char* spin : kSpins) style(spin, WideText(), 0, 9, true, kSpinColours, false);
}

void LightSyncDialog::FillEffectMenu() {
  effect_menu_->clear();
  for (int e = 0; e < kLightSyncEffects; ++e) {
    QAction* a = effect_menu_->addAction(Q(TextById(kLightSyncEffectTexts[e])));
    a->setCheckable(true);
    a->setChecked(e == model_.Record().Effect);
    connect(a, &QAction::triggered, this, [this, e] { PickEffect(e); });
  }
}

void LightSyncDialog::PickEffect(int effect) {
  if (!model_.IsOpen()) return;
  model_.SetEffect(effect);
  FillEffectMenu();
  Show(true);
}

// ---- Clicks ----

void LightSyncDialog::Click(TSkin& skin, TSkinButton& button) {
  if (!model_.IsOpen()) return;
  const std::string& name = button.Name;
  if (const int icon = IndexIn(name, kLightSyncIcons); icon >= 0) {
    model_.SetKindTakesPart(icon, skin.IsChecked(name));
  } else if (name == kEffectSelect) {
    const PixelRect& r = button.Area.Rect;
    QWidget* image = ImageOf(skin);
    const QPoint topLeft =
        (image ? image : static_cast<QWidget*>(this))->mapToGlobal(QPoint(r.left, r.top));
    skin.ResetMouse();
    FillEffectMenu();
    effect_menu_->PopupFor(QRect(topLeft, QSize(r.width(), r.height())));
    return;
  } else if (name == kSpeed) {
    model_.SetSpeed(button.Position);
  } else if (name == kBright) {
    model_.SetBrightness(button.Position);
  } else if (name == kRgbMode || name == kSingleMode) {
    model_.SetRgbMode(name == kRgbMode);
  } else if (name == kStandard || name == kCustom) {
    model_.SetCustomMode(name == kCustom);
  } else if (const int cell = PaletteIndex(name); cell >= 0) {
    model_.PickPaletteCell(cell);
  } else if (const int slider = IndexIn(name, kSliders); slider >= 0) {
    model_.SetChannel(slider, button.Position);
  } else if (const int spin = IndexIn(name, kSpins); spin >= 0) {
    model_.SetChannel(spin, button.SpinValue);
  } else if (const int slot = UserSlotIndex(name); slot >= 0) {
    model_.ClickUserSlot(slot, ctrlHeld && ctrlHeld());
  } else if (name == kAppend) {
    model_.AppendToUser();
  } else {
    return;
  }
  Show(true);
}

void LightSyncDialog::OnChannelTyped(int channel, int value) {
  if (feeding_ || !model_.IsOpen() || channel < 0 || channel > 2) return;
  model_.TypeChannel(channel, value);
  Show(false);
  // The picker follows without rewriting the field being typed in.
  feeding_ = true;
  picker_->Panel()->SetColour(model_.CurrentColour());
  picker_->Bar()->SetHue(picker_->Panel()->Value().hue);
  feeding_ = false;
}

void LightSyncDialog::OnRgbEdited(const QString& text) {
  if (feeding_ || !model_.IsOpen()) return;
  // Half a colour waits for the rest.
  if (!model_.TypeRgbText(text.toStdU16String())) return;
  feeding_ = true;
  picker_->SetColour(model_.CurrentColour());
  feeding_ = false;
  Show(false);
}

// ---- Showing ----

void LightSyncDialog::Show(bool movePicker) {
  TSkin* skin = Skin();
  if (!skin || !model_.IsOpen()) return;
  const LightSyncView v = model_.View();
  for (int n = 0; n < kLightSyncKinds; ++n) {
    skin->SetEnabled(kLightSyncIcons[n], v.iconEnabled[n]);
    skin->SetChecked(kLightSyncIcons[n], v.iconChecked[n]);
  }
  skin->SetCaption(kEffectSelect, TextById(kLightSyncEffectTexts[v.effect]));
  skin->SetTrackPos(kSpeed, v.speed);
  skin->SetEnabled(kSpeed, v.speedEnabled);
  skin->SetTrackPos(kBright, v.brightness);
  skin->SetChecked(v.rgbMode ? kRgbMode : kSingleMode, true);
  skin->SetChecked(v.customMode ? kCustom : kStandard, true);
  skin->SetEnabled(std::vector<std::string>{kStandard, kCustom}, v.colourAllowed);
  for (int i = 0; i < kPaletteCells; ++i) {
    const std::string cell = PaletteName(i);
    // The mark shows while the palette is in use: a custom mix is no cell.
    skin->SetChecked(cell, v.paletteEnabled && i == v.paletteCell);
    skin->SetEnabled(cell, v.paletteEnabled);
  }
  for (int c = 0; c < 3; ++c) {
    skin->SetTrackPos(kSliders[c], v.channels[c]);
    skin->SetSpinValue(kSpins[c], v.channels[c], WideText());
    skin->SetEnabled(std::vector<std::string>{kSliders[c], kSpins[c]}, v.mixerEnabled);
    picker_->Edit(c)->setEnabled(v.mixerEnabled);
    picker_->Edit(c)->setVisible(v.colourAllowed && edit_placed_[c]);
  }
  skin->SetButtonColor(kCurrent, v.colourAllowed ? v.current : kNoColour, -1, false);
  for (int i = 0; i < kUserColourSlots; ++i) {
    const std::string slot = UserSlotName(i);
    const auto& colour = v.userColours[static_cast<std::size_t>(i)];
    skin->SetButtonColor(slot, colour ? *colour : kNoColour, -1, false);
    skin->SetEnabled(slot, colour.has_value());
  }
  skin->SetEnabled(kAppend, v.appendEnabled);

  feeding_ = true;
  if (movePicker) {
    picker_->SetColour(v.current);
  } else {
    // Dragged or typed: the fields show the colour, the panel stays.
    for (int c = 0; c < 3; ++c) {
      TCenterEdit* edit = picker_->Edit(c);
      const QString text = QString::number(v.channels[c]);
      if (!edit->hasFocus() && edit->text() != text) edit->setText(text);
    }
  }
  if (!rgb_edit_->hasFocus() || movePicker) rgb_edit_->setText(QString::fromStdString(v.rgbText));
  feeding_ = false;
  rgb_edit_->setEnabled(v.mixerEnabled);
  rgb_edit_->setVisible(v.colourAllowed && rgb_placed_);
  picker_->Panel()->setEnabled(v.mixerEnabled);
  picker_->Bar()->setEnabled(v.mixerEnabled);
  picker_->Panel()->setVisible(v.colourAllowed && panel_placed_);
  picker_->Bar()->setVisible(v.colourAllowed && bar_placed_);
  skin->Present(true);
}

}  // namespace velkor::ui
