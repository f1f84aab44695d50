// The keyboard pages' edits of the current profile: game mode and rollover,
// lighting slots and effects with their colours and speeds, painting keys
// of the "Customize" layers, the LED preview, and light synchronisation.
// Every edit is uploaded live (deferred), so the keyboard shows it at once
// without storing it.
#include <algorithm>

#include "core/keyboard/keyboard_model.h"
#include "core/lighting/light_sync.h"

namespace velkor {

namespace {

// Entry `index` is three bytes R, G, B at 3 x index; bytes past the view read as 0.
Rgb ColourAt(ByteView list, std::size_t index) {
  return {readU8(list, 3 * index).value_or(0), readU8(list, 3 * index + 1).value_or(0),
          readU8(list, 3 * index + 2).value_or(0)};
}

void PutColour(MutableByteView list, std::size_t index, Rgb c) {
  writeU8(list, 3 * index, c.r);
  writeU8(list, 3 * index + 1, c.g);
  writeU8(list, 3 * index + 2, c.b);
}
}  // namespace

// ---- Bytes of the current profile ----

MutableByteView TKeyboardModel::Block() {
  // Empty when the model has no keyboard description.
  if (!layout_) return {};
  return store_.SettingsBlock(CurrentProfile);
}

// The const view slices the image itself at the full settings-block length, checksum bytes
// included. An empty image gives an empty view.
ByteView TKeyboardModel::Block() const {
  ByteView image = store_.Image(CurrentProfile);
  if (!layout_ || image.empty()) return {};
  return image.subspan(store_.Layout().settingsBlock, model_.settingsBlock.length);
}

// Layers sit back to back, colourLayer bytes each, so slot 2 with 378-byte layers starts at byte
// 756. A negative slot, a zero layer size or a layer running past the block gives an empty view.
MutableByteView TKeyboardModel::Layer(int slot) {
  MutableByteView colour = store_.ColourBlock(CurrentProfile);
  const std::size_t size = model_.colourLayer;
  const std::size_t at = static_cast<std::size_t>(slot) * size;
  if (slot < 0 || size == 0 || at + size > colour.size()) return {};
  return colour.subspan(at, size);
}

bool TKeyboardModel::EditBlock(std::size_t offset, std::uint8_t value) {
  // Only a write that succeeds marks the settings dirty, so a rejected offset leaves nothing to
  // upload.
  if (!writeU8(Block(), offset, value)) return false;
  MarkDirty(kDirtySettings);
  return true;
}

// ---- Game mode and rollover ----

bool TKeyboardModel::GameMode() const {
  return layout_ && readU8(Block(), layout_->gameMode).value_or(0) != 0;
}

bool TKeyboardModel::SetGameMode(bool on) { return layout_ && EditBlock(layout_->gameMode, on); }

std::uint8_t TKeyboardModel::GameOptions() const {
  return layout_ ? readU8(Block(), layout_->gameOptions).value_or(0) : 0;
}

std::span<const GameOptionElement> TKeyboardModel::GameOptionElements() const {
  if (!layout_) return {};
  return layout_->options;
}

bool TKeyboardModel::SetGameOption(std::uint8_t bit, bool on) {
  // Rejects 0 and any bit the page does not offer. On lit boards the mask lacks kBlockWin (0x08),
  // because that element carries bit 0.
  if (!layout_ || bit == 0 || (bit & ~layout_->OptionMask()) != 0) return false;
  const std::uint8_t options = GameOptions();
  return EditBlock(layout_->gameOptions,
                   static_cast<std::uint8_t>(on ? options | bit : options & ~bit));
}

bool TKeyboardModel::AllKeyRollover() const {
  return layout_ && readU8(Block(), layout_->rollover).value_or(0) != 0;
}

bool TKeyboardModel::SetAllKeyRollover(bool on) {
  return layout_ && EditBlock(layout_->rollover, on);
}

// ---- Slots, effects, brightness ----

int TKeyboardModel::CurrentSlot() const {
  if (!lighting_) return 0;
  // The modulo keeps any stored byte within the four slots, so a stored 6 reads as slot 2.
  return readU8(Block(), lighting_->currentSlot).value_or(0) % kLightingSlots;
}

bool TKeyboardModel::SelectSlot(int slot) {
  if (!lighting_ || slot < 0 || slot >= kLightingSlots) return false;
  return EditBlock(lighting_->currentSlot, static_cast<std::uint8_t>(slot));
}

int TKeyboardModel::SlotEffect(int slot) const {
  if (!lighting_ || slot < 0 || slot >= kLightingSlots) return -1;
  // Gives -1 without lighting or for a slot out of range. An unreadable byte reads as effect 0.
  return readU8(Block(), lighting_->slotEffects + static_cast<std::size_t>(slot)).value_or(0);
}

int TKeyboardModel::CurrentEffect() const { return SlotEffect(CurrentSlot()); }

bool TKeyboardModel::SetCurrentEffect(int code) {
  // Only codes in the board's effect table are accepted, and the code goes to the current slot
  // only.
  if (!lighting_ || !lighting_->Effect(code)) return false;
  return EditBlock(lighting_->slotEffects + static_cast<std::size_t>(CurrentSlot()),
                   static_cast<std::uint8_t>(code));
}

int TKeyboardModel::Brightness() const {
  return lighting_ ? readU8(Block(), lighting_->brightness).value_or(0) : 0;
}

bool TKeyboardModel::LightingOn() const {
  return lighting_ && readU8(Block(), lighting_->lightingOn).value_or(0) != 0;
}

bool TKeyboardModel::SetBrightness(int level) {
  if (!lighting_ || level < kMinBrightness || level > kMaxBrightness) return false;
  // Setting a brightness also switches the lighting on. That byte is written directly, and
  // EditBlock then marks the block dirty.
  writeU8(Block(), lighting_->lightingOn, 1);
  return EditBlock(lighting_->brightness, static_cast<std::uint8_t>(level));
}

// ---- The current effect's parameters ----

TKeyboardModel::EffectPlace TKeyboardModel::PlaceOf(int code) const {
  // Gathers where an effect's colour list, selected index and speed live. For "Customize" on
  // boards with host lists, the list and index sit in the host area per current slot: for slot 1
  // the list is at 8 + 21 = 29 and the index at 92 + 2 = 94. Otherwise both are settings-block
  // offsets. The speed is always in the block.
  EffectPlace place;
  if (!lighting_) return place;
  place.effect = lighting_->Effect(code);
  if (!place.effect) return place;
  // On brightness-layer boards "Customize" takes the else branch. Its listOffset and colour count
  // are 0, so ListBytes gives an empty list.
  if (place.effect->source == EffectColours::Customize && lighting_->customizeLists) {
    const auto slot = static_cast<std::size_t>(CurrentSlot());
    place.host = true;
    place.list = lighting_->customizeColours + slot * kCustomizeListSize;
    place.index = lighting_->customizePairs + 2 * slot;
  } else {
    place.list = place.effect->listOffset;
    place.index = lighting_->ParamsOf(code);
  }
  place.speed = lighting_->SpeedOf(code);
  return place;
}

ByteView TKeyboardModel::ListBytes(const EffectPlace& place) const {
  // Effects without colours have no list, and a list that would run past its area gives an empty
  // view.
  if (!place.effect || place.effect->colours == 0) return {};
  ByteView area = place.host ? HostArea(CurrentProfile) : Block();
  const std::size_t size = 3u * place.effect->colours;
  if (place.list + size > area.size()) return {};
  return area.subspan(place.list, size);
}

MutableByteView TKeyboardModel::ListBytes(const EffectPlace& place) {
  if (!place.effect || place.effect->colours == 0) return {};
  MutableByteView area = place.host ? HostArea(CurrentProfile) : Block();
  const std::size_t size = 3u * place.effect->colours;
  if (place.list + size > area.size()) return {};
  return area.subspan(place.list, size);
}

std::optional<std::size_t> TKeyboardModel::SelectedIndex(const EffectPlace& place) const {
  // Only effects whose parameter bytes select a colour have an index to read.
  if (!place.effect || !place.effect->colourIndex || place.effect->colours == 0) {
    return std::nullopt;
  }
  ByteView area = place.host ? HostArea(CurrentProfile) : Block();
  const std::optional<std::uint8_t> index = readU8(area, place.index);
  if (!index) return std::nullopt;
  // A device may hold any value; the pages show the last colour for it.
  return std::min<std::size_t>(*index, place.effect->colours - 1u);
}

LightingControls TKeyboardModel::Controls() const {
  const EffectPlace place = PlaceOf(CurrentEffect());
  if (!place.effect) return {};
  // The third value is true only for the "Customize" effect, and the fourth only for it on
  // brightness-layer boards.
  const bool keys = place.effect->code == lighting_->customizeEffect;
  return {place.effect->colours, place.effect->speed, keys,
          keys && lighting_->layerKind == LayerKind::Brightness};
}

std::optional<int> TKeyboardModel::Speed() const {
  const EffectPlace place = PlaceOf(CurrentEffect());
  if (!place.effect || !place.effect->speed) return std::nullopt;
  // nullopt when the speed byte lies past the block.
  return readU8(Block(), place.speed);
}

bool TKeyboardModel::SetSpeed(int speed) {
  const EffectPlace place = PlaceOf(CurrentEffect());
  if (!place.effect || !place.effect->speed || speed < 0 || speed > kMaxEffectSpeed) return false;
  // Like SetBrightness, changing the speed switches the lighting on.
  writeU8(Block(), lighting_->lightingOn, 1);
  return EditBlock(place.speed, static_cast<std::uint8_t>(speed));
}

std::optional<int> TKeyboardModel::ColourIndex() const {
  const std::optional<std::size_t> index = SelectedIndex(PlaceOf(CurrentEffect()));
  if (!index) return std::nullopt;
  return static_cast<int>(*index);
}

bool TKeyboardModel::SetColourIndex(int index) {
  const EffectPlace place = PlaceOf(CurrentEffect());
  // SelectedIndex fails when there is no effect, so place.effect is known to be non-null by the
  // time index is compared with its colour count.
  if (!SelectedIndex(place) || index < 0 || index >= place.effect->colours) return false;
  // The "Customize" index lives in the host area, outside EditBlock's block, so this branch marks
  // the settings dirty itself.
  if (place.host) {
    writeU8(HostArea(CurrentProfile), place.index, static_cast<std::uint8_t>(index));
    MarkDirty(kDirtySettings);
    return true;
  }
  return EditBlock(place.index, static_cast<std::uint8_t>(index));
}

std::vector<Rgb> TKeyboardModel::ColourList() const {
  const EffectPlace place = PlaceOf(CurrentEffect());
  const ByteView list = ListBytes(place);
  std::vector<Rgb> out;
  // One entry per three bytes. An effect without a list gives an empty vector.
  for (std::size_t i = 0; i < list.size() / 3; ++i) out.push_back(ColourAt(list, i));
  return out;
}

std::optional<Rgb> TKeyboardModel::SelectedColour() const {
  const EffectPlace place = PlaceOf(CurrentEffect());
  const std::optional<std::size_t> index = SelectedIndex(place);
  const ByteView list = ListBytes(place);
  if (!index || list.empty()) return std::nullopt;
  return ColourAt(list, *index);
}

bool TKeyboardModel::SetSelectedColour(Rgb colour) {
  const EffectPlace place = PlaceOf(CurrentEffect());
  const std::optional<std::size_t> index = SelectedIndex(place);
  MutableByteView list = ListBytes(place);
  if (!index || list.empty()) return false;
  PutColour(list, *index, colour);
  // Changing the "Customize" colour also repaints the selected keys of the current layer with it.
  if (place.effect->code == lighting_->customizeEffect) PaintSelectedKeys(colour);
  MarkDirty(kDirtySettings);
  return true;
}

bool TKeyboardModel::SetSelectedKeysLevel(int level) {
  // Levels run 0..255, and only while "Customize" is the current effect on a brightness board.
  if (!lighting_ || lighting_->layerKind != LayerKind::Brightness || level < 0 ||
      level > kFullLevel || CurrentEffect() != lighting_->customizeEffect) {
    return false;
  }
  const auto l = static_cast<std::uint8_t>(level);
  return PaintSelectedKeys({l, l, l});
}

bool TKeyboardModel::PaintSelectedKeys(Rgb colour) {
  const int slot = CurrentSlot();
  MutableByteView layer = Layer(slot);
  if (!lighting_ || layer.empty()) return false;
  // Keys without a mapped LED inside the layer are passed over. The layer is marked dirty only
  // when at least one key changed.
  bool painted = false;
  for (int position = 0; position < kKeyPositions; ++position) {
    if (!selected_keys_[static_cast<std::size_t>(position)]) continue;
    const std::optional<LedPosition> led = LedOfKey(position);
    const std::optional<std::size_t> entry = led ? LayerEntry(*lighting_, *led) : std::nullopt;
    if (!entry) continue;
    SetLayerLed(*lighting_, layer, *entry, colour);
    painted = true;
  }
  if (painted) MarkDirty(DirtyLayer(slot));
  return painted;
}

// ---- Keyboard picture ----

std::optional<LedPosition> TKeyboardModel::LedOfKey(int position) const {
  // keyMap holds the LED code plus 1 for each key, with 0 for no LED. A value of 0x13 decodes code
  // 0x12 to row 2, column 2, which must also fit the geometry's rows and columns.
  if (!geometry_.valid || position < 0 || position >= kKeyPositions) return std::nullopt;
  const std::uint8_t value = geometry_.keyMap[static_cast<std::size_t>(position)];
  if (value == 0) return std::nullopt;
  const std::optional<LedPosition> led = DecodeLedCode(static_cast<std::uint8_t>(value - 1));
  if (!led || led->row >= geometry_.rows || led->column >= geometry_.columns) return std::nullopt;
  return led;
}

bool TKeyboardModel::KeySelected(int position) const {
  return position >= 0 && position < kKeyPositions &&
         selected_keys_[static_cast<std::size_t>(position)];
}

void TKeyboardModel::ClearKeySelection() { selected_keys_.reset(); }

bool TKeyboardModel::KeyElementsEnabled() const {
  // The key elements are live only on the backlight page while "Customize" is the current effect.
  const auto page = static_cast<std::size_t>(CurrentPage);
  return lighting_ && page < model_.pages.size() && model_.pages[page] == kPageBacklight &&
         CurrentEffect() == lighting_->customizeEffect;
}

std::optional<Rgb> TKeyboardModel::CustomizeColour() const {
  if (!lighting_) return std::nullopt;
  // Brightness boards paint at full level, and SetLayerLed stores it as 255.
  if (lighting_->layerKind == LayerKind::Brightness) {
    return Rgb{kFullLevel, kFullLevel, kFullLevel};
  }
  const EffectPlace place = PlaceOf(lighting_->customizeEffect);
  const std::optional<std::size_t> index = SelectedIndex(place);
  const ByteView list = ListBytes(place);
  if (!index || list.empty()) return std::nullopt;
  return ColourAt(list, *index);
}

bool TKeyboardModel::ClickKey(int position, bool ctrl) {
  if (!lighting_ || CurrentEffect() != lighting_->customizeEffect) return false;
  const std::optional<LedPosition> led = LedOfKey(position);
  if (!led) return false;
  // Ctrl toggles the key's selection without painting anything.
  if (ctrl) {
    selected_keys_.flip(static_cast<std::size_t>(position));
    return true;
  }
  const int slot = CurrentSlot();
  MutableByteView layer = Layer(slot);
  const std::optional<std::size_t> entry = LayerEntry(*lighting_, *led);
  if (!entry || layer.empty()) return false;
  const Rgb now = LayerLed(*lighting_, layer, *entry);
  // A plain click toggles the LED: a lit one goes dark, and a dark one takes the "Customize"
  // colour. If no colour can be read it gets black, so it stays dark.
  SetLayerLed(*lighting_, layer, *entry, now.lit() ? Rgb{} : CustomizeColour().value_or(Rgb{}));
  MarkDirty(DirtyLayer(slot));
  return true;
}

void TKeyboardModel::RefreshLedPreview() {
  if (!geometry_.valid || geometry_.colours.empty()) return;
  Bytes colours(geometry_.colours.size(), 0);
  // A failed read keeps the old bytes, but preview_read_ makes Preview report nothing until a read
  // succeeds.
  preview_read_ = GetFeatureReport(feature::kLedColours, colours);
  if (preview_read_) geometry_.colours = std::move(colours);
}

KeyboardPreview TKeyboardModel::Preview() const {
  KeyboardPreview out;
  if (!geometry_.valid || !preview_read_) return out;
  const ByteView colours = geometry_.colours;
  const std::size_t leds = std::size_t{geometry_.rows} * geometry_.columns;
  // The bytes hold three planes of rows x columns (all R, then G, then B) followed by the
  // indicators as R, G, B triples. With 7 x 18 there are 126 LEDs and planes of 378 bytes, so the
  // indicators start at byte 378.
  if (colours.size() < leds * 3 + 3 * kIndicators) return out;
  out.valid = true;
  for (int position = 0; position < kKeyPositions; ++position) {
    const std::optional<LedPosition> led = LedOfKey(position);
    if (!led) continue;
    const std::size_t i = static_cast<std::size_t>(led->row) * geometry_.columns +
                          static_cast<std::size_t>(led->column);
    out.keys[static_cast<std::size_t>(position)] =
        Rgb{colours[i], colours[leds + i], colours[2 * leds + i]};
  }
  for (std::size_t n = 0; n < kIndicators; ++n) {
    out.indicators[n] = ColourAt(colours.subspan(leds * 3), n);
  }
  // Keys and indicators take their opacity from the block's brightness.
  out.keyOpacity = PreviewOpacity(Brightness(), false);
  out.indicatorOpacity = PreviewOpacity(Brightness(), true);
  return out;
}

// ---- Light synchronisation ----

void TKeyboardModel::ApplyLightSync(const LightSyncRecord* record, bool keep, bool live) {
  // With a record, the first call copies the block, and then the record's effect, colour, speed
  // and brightness are written into the current slot. Without a record, the saved copy is written
  // back. A true `keep` drops the copy, so the synced settings stay as the keyboard's own.
  MutableByteView block = Block();
  if (!lighting_ || block.empty()) return;
  if (record) {
    // The keyboard's own lighting, to return to when it leaves the sync.
    if (!light_sync_saved_) light_sync_saved_ = Bytes(block.begin(), block.end());
    // Effect numbers past the four mapped ones leave the slot's effect as it was.
    if (record->Effect < lighting_->lightSyncEffects.size()) {
      writeU8(block, lighting_->slotEffects + static_cast<std::size_t>(CurrentSlot()),
              lighting_->lightSyncEffects[record->Effect]);
    }
    // PlaceOf runs after the effect write, so the colour goes into the newly chosen effect's list.
    const EffectPlace place = PlaceOf(CurrentEffect());
    const std::optional<std::size_t> index = SelectedIndex(place);
    MutableByteView list = ListBytes(place);
    if (index && !list.empty()) PutColour(list, *index, Rgb::FromColorRef(record->Color));
    if (place.effect && place.effect->speed) {
      // The speed is capped at kMaxEffectSpeed, and brightness is written only where the effect
      // has a speed byte.
      writeU8(block, place.speed, std::min<std::uint8_t>(record->Speed, kMaxEffectSpeed));
    }
    // Record brightness counts from 0: values 0..3 become 1..4, and anything larger is held at 4.
    writeU8(block, lighting_->brightness,
            static_cast<std::uint8_t>(std::min(record->Brightness + 1, kMaxBrightness)));
    writeU8(block, lighting_->lightingOn, 1);
  } else if (light_sync_saved_) {
    std::copy(light_sync_saved_->begin(), light_sync_saved_->end(), block.begin());
    light_sync_saved_.reset();
  } else {
    // Without a record and with no saved copy, nothing is refreshed or marked.
    return;  // never took part: nothing to give back
  }
  if (keep) light_sync_saved_.reset();
  RefreshPages();
  // With `live` the settings go through MarkDirty. Otherwise the dirty flag is set directly and
  // LiveUpdate is called at once.
  if (live) {
    MarkDirty(kDirtySettings);
  } else {
    dirty_ |= kDirtySettings;
    LiveUpdate();
  }
}

}  // namespace velkor
