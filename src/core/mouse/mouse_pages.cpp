// The operations behind the mouse pages: performance (DPI levels, report
// rate, pointer settings, sensor), lighting and assignment. They edit the
// current profile's image only; the device and the desktop get the values
// on Apply, except lighting, which is previewed on the device at once.
#include <algorithm>

#include "core/mouse/mouse_model.h"
#include "core/mouse/mouse_rules.h"
#include "core/records/function_record.h"

namespace velkor {

namespace {

// The valid values of a MouseField, and whether a change to it is sent to the device at once.
struct FieldRange {
  int min, max;
  bool lighting;
};

// The ranges SetField enforces. For example, LiftOff accepts 0..2 and is not sent live, while
// Brightness accepts 0..3 and is sent live.
FieldRange RangeOf(MouseField field) {
  switch (field) {
    case MouseField::LiftOff:
      return {0, 2, false};
    case MouseField::AngleSnapping:
      return {0, 4, false};
    case MouseField::SleepMode:
    case MouseField::WakeUpMode:
    case MouseField::ComboKey:
      return {0, 1, false};
    case MouseField::LightingOn:
    case MouseField::Direction:
      return {0, 1, true};
    case MouseField::EffectSpeed:
    case MouseField::Brightness:
      return {0, 3, true};
  }
  // An unmatched field gets max below min, so SetField refuses every value.
  return {0, -1, false};
}

std::size_t OffsetOf(const MouseSettingsLayout& s, MouseField field) {
  switch (field) {
    case MouseField::LiftOff:
      return s.liftOff;
    case MouseField::AngleSnapping:
      return s.angleSnapping;
    case MouseField::SleepMode:
      return s.sleepMode;
    case MouseField::WakeUpMode:
      return s.wakeUpMode;
    case MouseField::ComboKey:
      return s.comboKey;
    case MouseField::LightingOn:
      return s.lightingOn;
    case MouseField::EffectSpeed:
      return s.effectSpeed;
    case MouseField::Brightness:
      return s.brightness;
    case MouseField::Direction:
      return s.direction;
  }
  return kNoField;
}

// Packs red into the low byte, green next, then blue, leaving the top byte zero. For example, r
// 0x12, g 0x34, b 0x56 gives 0x563412.
std::uint32_t PackColour(RgbColour c) {
  return c.r | (std::uint32_t{c.g} << 8) | (std::uint32_t{c.b} << 16);
}

// The inverse of PackColour; the top byte is ignored.
RgbColour UnpackColour(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
          static_cast<std::uint8_t>(v >> 16)};
}

// Reads four bytes as a signed little-endian value, or returns fallback when readU32le gives no
// value.
int ReadI32(ByteView bytes, std::size_t offset, int fallback) {
  const auto v = readU32le(bytes, offset);
  return v ? static_cast<std::int32_t>(*v) : fallback;
}

}  // namespace

// ---- Access ----

MutableByteView TMouseModel::Block(int profile) {
  // Without tables, or for a profile that has no index, the view is empty, so every offset is out
  // of range.
  if (!tables_ || ProfileIndex(profile) < 0) return {};
  return store_.SettingsBlock(ProfileIndex(profile));
}

MutableByteView TMouseModel::HostArea(int profile) {
  const int p = ProfileIndex(profile);
  if (!tables_ || p < 0) return {};
  // The host area is a fixed slice of the profile's image. It holds the desktop values read here:
  // pointer speed, double-click time, acceleration and the basic colours.
  return store_.Image(p).subspan(store_.Layout().hostArea, store_.Layout().hostAreaSize());
}

int TMouseModel::ByteAt(std::size_t offset) {
  MutableByteView block = Block();
  // The size test comes first so that size() - 2 cannot wrap. The block's last two bytes are never
  // read here and give -1, as do offsets beyond them.
  return block.size() >= 2 && offset < block.size() - 2 ? block[offset] : -1;
}

// Uses the same bounds as ByteAt, and the value is truncated to a byte. live asks ScheduleLiveSend
// to send the block to the device.
bool TMouseModel::SetByte(std::size_t offset, int value, bool live) {
  MutableByteView block = Block();
  if (block.size() < 2 || offset >= block.size() - 2) return false;
  block[offset] = static_cast<std::uint8_t>(value);
  if (live) ScheduleLiveSend();
  return true;
}

RgbColour TMouseModel::ColourAt(std::size_t offset) {
  // Testing byte offset+2 checks that all three colour bytes are in range. If not, a default
  // RgbColour is returned.
  if (offset == kNoField || ByteAt(offset + 2) < 0) return {};
  return {static_cast<std::uint8_t>(ByteAt(offset)), static_cast<std::uint8_t>(ByteAt(offset + 1)),
          static_cast<std::uint8_t>(ByteAt(offset + 2))};
}

bool TMouseModel::SetColourAt(std::size_t offset, RgbColour colour, bool live) {
  if (offset == kNoField || ByteAt(offset + 2) < 0) return false;
  // Only the blue write passes live, so a colour change schedules one send, not three.
  SetByte(offset, colour.r, false);
  SetByte(offset + 1, colour.g, false);
  return SetByte(offset + 2, colour.b, live);
}

bool TMouseModel::IsLevel(int level) const {
  return tables_ && level >= 0 && level < tables_->settings.dpiLevels;
}

MutableByteView TMouseModel::DpiRecord(int level, int profile) {
  MutableByteView block = Block(profile);
  if (!IsLevel(level)) return {};
  const MouseSettingsLayout& s = tables_->settings;
  // Records sit dpiRecordSize bytes apart from dpiRecords. For example, records at 32 with size 8
  // put level 2 at 48.
  const std::size_t at = s.dpiRecords + static_cast<std::size_t>(level) * s.dpiRecordSize;
  // A record reaching into the block's last two bytes is refused, just as ByteAt refuses them.
  if (block.size() < 2 || at + s.dpiRecordSize > block.size() - 2) return {};
  return block.subspan(at, s.dpiRecordSize);
}

unsigned TMouseModel::EnabledLevels() {
  unsigned mask = 0;
  for (int level = 0; tables_ && level < tables_->settings.dpiLevels; ++level) {
    // Bit n is set when level n is enabled. Without an enable byte, every level within the
    // device's count is set.
    if (DpiLevelEnabled(level)) mask |= 1u << level;
  }
  return mask;
}

// ---- DPI levels ----

int TMouseModel::DpiLevelCount() {
  if (!tables_) return 0;
  // ActiveDpiLevelCount derives the active count from the current level, the enable mask and the
  // device's level count.
  return ActiveDpiLevelCount(CurrentDpiLevel(), EnabledLevels(), tables_->settings.dpiLevels);
}

bool TMouseModel::SetDpiLevelCount(int n) {
  // Only levels that can be switched off make a level count to choose.
  if (!tables_ || !tables_->settings.dpiEnableByte || n < kFewestLevels ||
      n > std::min(kMostLevelsInMenu, tables_->settings.dpiLevels)) {
    return false;
  }
  for (int level = 0; level < tables_->settings.dpiLevels; ++level) {
    // Levels below n get enable byte 1 and the rest get 0. For example, n = 3 on 5 levels enables
    // 0..2 and disables 3 and 4.
    writeU8(DpiRecord(level), 0, level < n ? 1 : 0);
  }
  // A current level that is now off moves to the highest level still on, and that move is sent
  // live.
  if (CurrentDpiLevel() >= n) SetByte(tables_->settings.dpiLevel, n - 1, true);
  return true;
}

// Returns -1 without tables, or when the level byte is out of range.
int TMouseModel::CurrentDpiLevel() { return tables_ ? ByteAt(tables_->settings.dpiLevel) : -1; }

bool TMouseModel::SelectDpiLevel(int level) {
  if (!IsLevel(level)) return false;
  return SetByte(tables_->settings.dpiLevel, level, true);
}

bool TMouseModel::DpiLevelEnabled(int level) {
  if (!IsLevel(level)) return false;
  // Devices without an enable byte treat every level as enabled.
  if (!tables_->settings.dpiEnableByte) return true;
  // A record that cannot be read counts as disabled.
  return readU8(DpiRecord(level), 0).value_or(0) > 0;
}

int TMouseModel::DpiValue(int level) {
  return IsLevel(level) ? StoredDpi(tables_->settings, DpiRecord(level)) : -1;
}

RgbColour TMouseModel::DpiLevelColour(int level) {
  if (!IsLevel(level) || !tables_->settings.dpiColour) return {};
  const MutableByteView record = DpiRecord(level);
  const std::size_t at = tables_->settings.dpiColourAt();
  if (at + 3 > record.size()) return {};
  return {record[at], record[at + 1], record[at + 2]};
}

std::string TMouseModel::DpiText(int level) {
  if (!IsLevel(level)) return {};
  const auto& edit = dpi_edits_[static_cast<std::size_t>(level)];
  // Text typed but not yet committed is shown instead of the stored value.
  if (edit) return *edit;
  // A stored value the model cannot show leaves the edit empty.
  const int dpi = DpiValue(level);
  return dpi < 0 ? std::string() : std::to_string(dpi);
}

std::string TMouseModel::EditDpiText(int level, std::string_view text) {
  if (!IsLevel(level)) return {};
  auto& edit = dpi_edits_[static_cast<std::size_t>(level)];
  // The stored edit is whatever TypedDpiText makes of the input under the device's DPI entry
  // rules, and it is also returned.
  edit = TypedDpiText(text, tables_->dpiEntry);
  return *edit;
}

void TMouseModel::CommitDpiEdits() {
  if (!tables_) return;
  for (int level = 0; level < tables_->settings.dpiLevels; ++level) {
    // Each level's text, typed or stored, is normalised and written back, and then the typed text
    // is dropped. Levels with no typed text are rewritten from their own stored value.
    const int dpi = NormaliseDpi(DpiTextValue(DpiText(level)), tables_->dpiEntry);
    StoreDpi(tables_->settings, DpiRecord(level), dpi);
    dpi_edits_[static_cast<std::size_t>(level)].reset();
  }
}

// ---- Report rate and pointer ----

int TMouseModel::ReportRatePosition() {
  return tables_ ? velkor::ReportRatePosition(ByteAt(tables_->settings.reportRate)) : 0;
}

void TMouseModel::SetReportRatePosition(int position) {
  if (tables_) SetByte(tables_->settings.reportRate, ReportRateCode(position), false);
}

// Returns -1 without tables or when the value is out of range; the same holds for DoubleClickTime.
int TMouseModel::PointerSpeed(int profile) {
  return tables_ ? ReadI32(HostArea(profile), tables_->host.pointerSpeed, -1) : -1;
}

int TMouseModel::DoubleClickTime(int profile) {
  return tables_ ? ReadI32(HostArea(profile), tables_->host.doubleClick, -1) : -1;
}

// ClickPositionOf maps the stored double-click time to a slider position, and SetClickPosition
// maps it back with DoubleClickTimeOf.
int TMouseModel::ClickPosition() { return ClickPositionOf(DoubleClickTime()); }

void TMouseModel::SetClickPosition(int position) {
  if (tables_) {
    writeU32le(HostArea(), tables_->host.doubleClick,
               static_cast<std::uint32_t>(DoubleClickTimeOf(position)));
  }
}

int TMouseModel::CursorSpeedPosition() { return CursorSpeedPositionOf(PointerSpeed()); }

void TMouseModel::SetCursorSpeedPosition(int position) {
  if (tables_) {
    writeU32le(HostArea(), tables_->host.pointerSpeed,
               static_cast<std::uint32_t>(PointerSpeedOf(position)));
  }
}

bool TMouseModel::Acceleration() {
  // Any nonzero byte means on; an unreadable byte means off.
  return tables_ && readU8(HostArea(), tables_->host.acceleration).value_or(0) != 0;
}

void TMouseModel::SetAcceleration(bool on) {
  if (tables_) writeU8(HostArea(), tables_->host.acceleration, on ? 1 : 0);
}

int TMouseModel::Field(MouseField field) {
  return tables_ ? ByteAt(OffsetOf(tables_->settings, field)) : -1;
}

bool TMouseModel::SetField(MouseField field, int value) {
  const FieldRange range = RangeOf(field);
  // Values outside the field's range are refused. Only lighting fields are sent live.
  if (!tables_ || value < range.min || value > range.max) return false;
  return SetByte(OffsetOf(tables_->settings, field), value, range.lighting);
}

// ---- Lighting ----

std::span<const LightingEffect> TMouseModel::Effects() const {
  return tables_ ? tables_->effects : std::span<const LightingEffect>{};
}

int TMouseModel::Effect() {
  const int byte = tables_ ? ByteAt(tables_->settings.effect) : -1;
  // The effect code is the low 7 bits. For example, a byte of 0x83 gives code 3.
  return byte < 0 ? -1 : byte & 0x7F;
}

bool TMouseModel::SetEffect(int code) {
  if (!tables_) return false;
  const auto effects = Effects();
  if (std::none_of(effects.begin(), effects.end(),
                   [code](const LightingEffect& e) { return e.code == code; })) {
    return false;
  }
  const int byte = ByteAt(tables_->settings.effect);
  // Writes the new code while keeping the stored byte's top bit.
  return SetByte(tables_->settings.effect, (byte & 0x80) | code, true);
}

TMouseModel::LightingControls TMouseModel::Controls() {
  LightingControls c;
  // When lighting is off or unreadable, every control keeps its default.
  if (!tables_ || Field(MouseField::LightingOn) <= 0) return c;
  const int code = Effect();
  const auto effects = Effects();
  const auto it = std::find_if(effects.begin(), effects.end(),
                               [code](const LightingEffect& e) { return e.code == code; });
  c.brightness = c.preview = true;
  // An effect code missing from the table still gets brightness and the preview, but no other
  // control.
  if (it == effects.end()) return c;
  // An effect that lights nothing has nothing to adjust.
  c.brightness = it->colour != EffectColour::None;
  c.speed = it->hasSpeed;
  c.colour = it->usesColour();
  c.layers = it->colour == EffectColour::Layers;
  c.userSet = it->colour == EffectColour::UserSet ? it->userSet : -1;
  c.direction = it->hasDirection;
  return c;
}

RgbColour TMouseModel::Colour() {
  return tables_ ? ColourAt(tables_->settings.colour) : RgbColour{};
}

bool TMouseModel::SetColour(RgbColour colour) {
  if (!tables_ || tables_->settings.colour == kNoField) return false;
  const MouseHostLayout& h = tables_->host;
  const int index = BasicColourIndex();
  // The colour is also written to the selected basic-colour slot in the host area, so that swatch
  // shows the new colour.
  if (index >= 0 && index < h.basicColourCount) {
    writeU32le(HostArea(), h.basicColours + 4u * static_cast<std::size_t>(index),
               PackColour(colour));
  }
  return SetColourAt(tables_->settings.colour, colour, true);
}

int TMouseModel::BasicColourIndex() {
  return tables_ ? ReadI32(HostArea(), tables_->host.basicColourIndex, -1) : -1;
}

RgbColour TMouseModel::BasicColour(int index) {
  if (!tables_ || index < 0 || index >= tables_->host.basicColourCount) return {};
  const auto v =
      readU32le(HostArea(), tables_->host.basicColours + 4u * static_cast<std::size_t>(index));
  return v ? UnpackColour(*v) : RgbColour{};
}

bool TMouseModel::SelectBasicColour(int index) {
  if (!tables_ || index < 0 || index >= tables_->host.basicColourCount) return false;
  writeU32le(HostArea(), tables_->host.basicColourIndex, static_cast<std::uint32_t>(index));
  // Selecting a swatch records its index and copies its colour into the settings block, which is
  // sent live.
  return SetColourAt(tables_->settings.colour, BasicColour(index), true);
}

// ---- Buttons ----

int TMouseModel::PageButtonIndex(int button) const {
  // Only page buttons 0..7 are valid; in the FN layer they address entries 8..15.
  if (button < 0 || button > 7) return -1;
  return fn_layer_ ? button + 8 : button;
}

bool TMouseModel::IsFnButton(int button, int profile) {
  if (button < 0 || button > 7) return false;
  // A button holds the FN layer when its function record's text id equals the FN text. An
  // unreadable record gives no value and does not match.
  const auto text = readU8(ButtonFunction(button, profile),
                           record_layout::kMacroHeaderSize + record_layout::kTextId);
  return text == kTextMouseFn;
}

TMouseModel::AssignCheck TMouseModel::CheckAssign(int index) {
  // An index outside the model's buttons is refused with the left-click answer.
  if (index < 0 || index >= model_.buttons) return AssignCheck::NeedsLeftClick;
  const int button = index % 8;
  // In the FN layer, the button that holds the layer cannot be assigned.
  if (index >= 8 && IsFnButton(button)) return AssignCheck::FnButton;
  if (!OffersMouseButtons()) return AssignCheck::Allowed;
  // Some button must stay a left click, or the mouse could not click at all.
  for (int other = 0; other < 8; ++other) {
    // The button being assigned is skipped, since its function is about to change.
    if (other == button) continue;
    const auto text =
        readU8(ButtonFunction(other, -1), record_layout::kMacroHeaderSize + record_layout::kTextId);
    if (text == kTextLeftClick) return AssignCheck::Allowed;
  }
  return AssignCheck::NeedsLeftClick;
}

void TMouseModel::UpdateFnMask(int profile) {
  if (!tables_ || ProfileIndex(profile) < 0) return;
  std::uint8_t mask = 0;
  for (int button = 0; button < 8; ++button) {
    if (IsFnButton(button, profile)) mask = static_cast<std::uint8_t>(mask | (1u << button));
  }
  // Bit n of the mask is set when base button n holds the FN layer. For example, if only button 4
  // holds it, the mask is 0x10.
  writeU8(Block(profile), tables_->settings.fnMask, mask);
}

}  // namespace velkor
