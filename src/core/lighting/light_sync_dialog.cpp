/*
 * Holds the light-sync dialog's state and decides when the devices see it. Open brings the record
 * into range and previews it. Each setter edits the working record and calls Preview, which stamps
 * the tick and calls `apply_` with live set. Colour edits pass through ColourChanged: clicks
 * preview at once, while streamed changes start the timer, and CollectPreview delays until 100 ms
 * have passed since the last preview. Cancel and Confirm stop the timer, then hand `apply_` either
 * nullptr or the final record with keep set. Colours are held as 0x00BBGGRR; the palette table and
 * the hex text are RGB and pass through Swap.
 */
#include "core/lighting/light_sync_dialog.h"

#include <algorithm>

namespace velkor {

namespace {

// The palette as red, green, blue: eight hues (red, orange, yellow, green,
// cyan, blue, violet, magenta) full, light and deep, then the greys. The
// light row is what LEDs show as pastels; the deep row dims without
// turning grey.
constexpr std::uint32_t kPaletteRgb[kPaletteCells] = {
    0xFF0000, 0xFF8000, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF, 0x8000FF, 0xFF00FF,
    0xFF8080, 0xFFC080, 0xFFFF80, 0x80FF80, 0x80FFFF, 0x8080FF, 0xC080FF, 0xFF80FF,
    0x800000, 0x804000, 0x808000, 0x008000, 0x008080, 0x000080, 0x400080, 0x800080,
    0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000,
};

// Exchanges the low and high colour bytes and drops the top byte, so 0xFF8000 becomes 0x0080FF.
// The same call converts in both directions.
constexpr std::uint32_t Swap(std::uint32_t rgb) {
  return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
}

// Channel 0 is the lowest byte, which is red in the BGR layout.
std::uint8_t Channel(std::uint32_t bgr, int channel) {
  return static_cast<std::uint8_t>(bgr >> (8 * channel));
}

// Clears the channel's byte, then ORs in the value. Callers clamp the value to 0..255 first, so it
// never spills into the next byte.
std::uint32_t WithChannel(std::uint32_t bgr, int channel, int value) {
  const int shift = 8 * channel;
  return (bgr & ~(0xFFu << shift)) | static_cast<std::uint32_t>(value) << shift;
}

// Speed and brightness run from 0 to kLightSyncLevels - 1, which is 0..3.
int Level(int value) { return std::clamp(value, 0, kLightSyncLevels - 1); }

// -1 marks a character that is not a hex digit, in either case.
int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

std::uint32_t PaletteColour(int cell) {
  // Out-of-range cells give 0, which is black.
  if (cell < 0 || cell >= kPaletteCells) return 0;
  return Swap(kPaletteRgb[cell]);
}

// The top byte is masked off first. Red as 0x0000FF shows as "FF0000".
std::string RgbText(std::uint32_t bgr) { return FormatText("%06X", Swap(bgr & 0xFFFFFF)); }

std::optional<std::uint32_t> ParseRgbText(const WideText& text) {
  std::u16string_view t = text;
  // Only one leading '#' is removed.
  if (!t.empty() && t.front() == u'#') t.remove_prefix(1);
  if (t.size() != 6) return std::nullopt;
  std::uint32_t rgb = 0;
  for (const char16_t c : t) {
    const int digit = HexDigit(c);
    if (digit < 0) return std::nullopt;
    // Digits accumulate high nibble first, so "#00FF80" gives RGB 0x00FF80, which Swap turns into
    // 0x80FF00.
    rgb = rgb << 4 | static_cast<std::uint32_t>(digit);
  }
  return Swap(rgb);
}

LightSyncDialogModel::LightSyncDialogModel(Host& host, ApplyFn apply)
    : host_(host),
      apply_(std::move(apply)),
      timer_(host, kPreviewDelayMs, false, [this] { CollectPreview(); }) {}

void LightSyncDialogModel::Open(const LightSyncRecord& record, int categories) {
  // Stopping the timer and forgetting the last tick keep a collected preview from a previous
  // session from firing into this one.
  timer_.Stop();
  last_preview_.reset();
  record_ = record;
  // Effect is unsigned, so only the upper bound needs clamping: a stored 7 becomes 3.
  record_.Effect = static_cast<std::uint8_t>(std::min<int>(record_.Effect, kLightSyncEffects - 1));
  record_.Speed = static_cast<std::uint8_t>(Level(record_.Speed));
  record_.Brightness = static_cast<std::uint8_t>(Level(record_.Brightness));
  // Any nonzero mode counts as colour cycle.
  record_.RgbMode = record_.RgbMode != 0 ? 1 : 0;
  // The top byte of the stored colour is dropped, and the record keeps the same masked value.
  current_ = record_.Color & 0xFFFFFF;
  record_.Color = current_;
  user_ = record_.UserColors;
  custom_ = true;
  palette_cell_ = 0;
  selected_slot_ = -1;
  append_enabled_ = true;
  // Must be set before the Preview below, because Preview does nothing while the dialog is closed.
  open_ = true;
  // Passes false so that Open previews only once, just below.
  SetCategories(categories, false);
  Preview(-1);
}

void LightSyncDialogModel::Cancel() {
  timer_.Stop();
  open_ = false;
  // A null record with keep and live both false hands the devices back their own lighting.
  apply_(nullptr, false, false, -1);
}

LightSyncRecord LightSyncDialogModel::Result() const {
  // `record_.Color` already follows the mixed colour, but user-colour edits live only in `user_`,
  // so both are merged into the copy.
  LightSyncRecord r = record_;
  r.UserColors = user_;
  r.Color = current_;
  return r;
}

bool LightSyncDialogModel::Confirm(const std::string& configFolder) {
  timer_.Stop();
  open_ = false;
  const LightSyncRecord r = Result();
  // Saving comes first; the devices take the record with keep set even when the file could not be
  // written.
  const bool saved = SaveLightSync(configFolder, r);
  apply_(&r, true, false, -1);
  return saved;
}

LightSyncView LightSyncDialogModel::View() const {
  LightSyncView v;
  for (int n = 0; n < kLightSyncKinds; ++n) {
    const std::uint32_t bit = 1u << n;
    v.iconEnabled[n] = (static_cast<std::uint32_t>(categories_) & bit) != 0;
    // A kind can be checked only when a lit device of that kind is present.
    v.iconChecked[n] = v.iconEnabled[n] && (record_.DeviceMask & bit) != 0;
  }
  v.effect = record_.Effect;
  v.speed = record_.Speed;
  // "All light" in one colour does not move.
  v.speedEnabled = record_.RgbMode == 1 || record_.Effect != 0;
  v.brightness = record_.Brightness;
  v.rgbMode = record_.RgbMode == 1;
  // The colour cycle brings its own colours.
  v.colourAllowed = record_.RgbMode == 0 && record_.Effect != 2;
  v.customMode = custom_;
  v.paletteCell = palette_cell_;
  v.paletteEnabled = v.colourAllowed && !custom_;
  v.mixerEnabled = v.colourAllowed && custom_;
  v.current = current_;
  for (int c = 0; c < 3; ++c) v.channels[c] = Channel(current_, c);
  v.rgbText = RgbText(current_);
  for (int i = 0; i < kUserColourSlots; ++i) {
    // Slots stay nullopt whenever colour is not allowed.
    if (!v.colourAllowed) continue;
    const std::uint32_t u = user_[i];
    // An empty slot (0xFFFFFFFF) shows as black.
    v.userColours[i] = u == LightSyncRecord::kEmptyColour ? 0u : (u & 0xFFFFFF);
  }
  v.selectedSlot = selected_slot_;
  v.appendEnabled = v.colourAllowed && append_enabled_;
  return v;
}

void LightSyncDialogModel::Preview(int category) {
  if (!open_) return;
  // The tick is stamped before applying, and CollectPreview measures from it.
  last_preview_ = host_.TickCount();
  apply_(&record_, false, true, category);
}

void LightSyncDialogModel::CollectPreview() {
  // A timer may fire a little early; the devices still get no two
  // previews within 100 ms.
  const std::uint32_t since = last_preview_ ? host_.TickCount() - *last_preview_ : kPreviewDelayMs;
  // For example, if the last preview was 30 ms ago, the timer is started for the remaining 70 ms,
  // and the interval goes back to 100 ms for its next start.
  if (since < kPreviewDelayMs) {
    timer_.SetInterval(kPreviewDelayMs - since);
    timer_.Start();
    timer_.SetInterval(kPreviewDelayMs);
    return;
  }
  Preview(-1);
}

void LightSyncDialogModel::SetCategories(int mask, bool preview) {
  // Bits above the eight device kinds are dropped: a mask of 0x1FF keeps 0xFF.
  categories_ = mask & ((1 << kLightSyncKinds) - 1);
  if (preview) Preview(-1);
}

void LightSyncDialogModel::SetKindTakesPart(int kind, bool on) {
  if (kind < 0 || kind >= kLightSyncKinds) return;
  const std::uint32_t bit = 1u << kind;
  record_.DeviceMask = on ? (record_.DeviceMask | bit) : (record_.DeviceMask & ~bit);
  // Only the toggled kind previews, not every lit device.
  Preview(kind);
}

void LightSyncDialogModel::SetEffect(int effect) {
  // An invalid effect is ignored with no preview, while speed and brightness are clamped instead.
  if (effect < 0 || effect >= kLightSyncEffects) return;
  record_.Effect = static_cast<std::uint8_t>(effect);
  Preview(-1);
}

void LightSyncDialogModel::SetSpeed(int speed) {
  record_.Speed = static_cast<std::uint8_t>(Level(speed));
  Preview(-1);
}

void LightSyncDialogModel::SetBrightness(int brightness) {
  record_.Brightness = static_cast<std::uint8_t>(Level(brightness));
  Preview(-1);
}

void LightSyncDialogModel::SetRgbMode(bool rgb) {
  record_.RgbMode = rgb ? 1 : 0;
  Preview(-1);
}

// No preview: the mode only decides which of the palette and the mixer is enabled.
void LightSyncDialogModel::SetCustomMode(bool custom) { custom_ = custom; }

void LightSyncDialogModel::PickPaletteCell(int cell) {
  if (cell < 0 || cell >= kPaletteCells) return;
  palette_cell_ = cell;
  ColourChanged(PaletteColour(cell), false);
}

int LightSyncDialogModel::SetChannel(int channel, int value) {
  // An invalid channel changes nothing and returns 0.
  if (channel < 0 || channel > 2) return 0;
  value = std::clamp(value, 0, 255);
  ColourChanged(WithChannel(current_, channel, value), false);
  return value;
}

int LightSyncDialogModel::TypeChannel(int channel, int value) {
  if (channel < 0 || channel > 2) return 0;
  value = std::clamp(value, 0, 255);
  // Same as SetChannel, except the preview is collected instead of sent at once.
  ColourChanged(WithChannel(current_, channel, value), true);
  return value;
}

bool LightSyncDialogModel::TypeRgbText(const WideText& text) {
  const std::optional<std::uint32_t> colour = ParseRgbText(text);
  if (!colour) return false;
  ColourChanged(*colour, true);
  return true;
}

bool LightSyncDialogModel::PickerColour(std::uint32_t colour) {
  // The top byte is masked off before the comparison, so a difference only there counts as no
  // change.
  colour &= 0xFFFFFF;
  if (!custom_ || colour == current_) return false;
  ColourChanged(colour, true);
  return true;
}

void LightSyncDialogModel::ClickUserSlot(int slot, bool ctrl) {
  if (slot < 0 || slot >= kUserColourSlots) return;
  selected_slot_ = slot;
  // Clicking any slot re-enables appending after a failed AppendToUser.
  append_enabled_ = true;
  if (ctrl) {
    // With Ctrl the slot stores the mixed colour; there is no preview.
    user_[slot] = current_;
    return;
  }
  const std::uint32_t u = user_[slot];
  ColourChanged(u == LightSyncRecord::kEmptyColour ? 0u : (u & 0xFFFFFF), false);
}

bool LightSyncDialogModel::AppendToUser() {
  // The first empty slot becomes the selected one, so later appends overwrite that same slot.
  if (selected_slot_ < 0) {
    const auto empty = std::find(user_.begin(), user_.end(), LightSyncRecord::kEmptyColour);
    if (empty == user_.end()) {
      // With no selection and no empty slot, appending stays disabled until a slot is clicked or
      // the dialog is reopened.
      append_enabled_ = false;
      return false;
    }
    selected_slot_ = static_cast<int>(empty - user_.begin());
  }
  user_[selected_slot_] = current_;
  return true;
}

void LightSyncDialogModel::ColourChanged(std::uint32_t colour, bool collect) {
  current_ = colour & 0xFFFFFF;
  record_.Color = current_;
  if (!collect) {
    // Stopping the timer keeps a collected preview from following this immediate one.
    timer_.Stop();
    Preview(-1);
  } else if (!timer_.Enabled()) {
    // Not restarted by later changes: a stream of them still reaches the
    // devices every 100 ms, and the last one always does.
    timer_.Start();
  }
}

}  // namespace velkor
