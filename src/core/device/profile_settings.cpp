// The readable form of each device family's settings: what `profile show`
// prints and what the model pages show.
// Every offset, effect and stored form comes from the model's own tables
// (keyboard and mouse layouts), so a model gets its readable form from the
// same description the device code uses; nothing here knows a model by
// name. Values are read with bounds checks: a short block loses fields,
// and a stored value that means nothing known is shown as its number.
#include <algorithm>
#include <optional>

#include "core/device/profile_view.h"
#include "core/keyboard/keyboard_layout.h"
#include "core/keyboard/keyboard_repeat.h"
#include "core/mouse/mouse_layout.h"
#include "core/mouse/mouse_rules.h"
#include "core/texts/text_tables.h"
#include "core/util/text.h"

namespace velkor {

namespace {

using Type = SettingField::Type;
using Fields = std::vector<SettingField>;

// ---- Building fields ----

SettingField TextField(std::string key, std::string label, std::string value) {
  // A text field's number slot stays 0 and its member list stays empty, so only the value string
  // carries meaning.
  return {std::move(key), std::move(label), std::move(value), Type::Text, 0, {}};
}

// The number keeps the stored or derived integer for machine use, while value is display text.
// Value may be empty for group members whose text is folded into the parent's value.
SettingField NumberField(std::string key, std::string label, std::int64_t number,
                         std::string value) {
  return {std::move(key), std::move(label), std::move(value), Type::Number, number, {}};
}

// A stored value that decodes to nothing known.
SettingField RawField(std::string key, std::string label, std::int64_t raw) {
  // For example, a raw 7 displays as "7 (unknown value)", and number still holds 7.
  return NumberField(std::move(key), std::move(label), raw,
                     FormatText("%lld (unknown value)", static_cast<long long>(raw)));
}

// A number with a valid range; outside it, people are told so.
SettingField RangeField(std::string key, std::string label, std::int64_t number, int min, int max,
                        const char* unit = "") {
  // The unit is appended with no space, so callers pass it with its own leading space, as " ms".
  std::string value = FormatText("%lld%s", static_cast<long long>(number), unit);
  // An out-of-range value is still shown, only annotated; for example, 12 with range 0..10 reads
  // "12 (outside 0..10)".
  if (number < min || number > max) value += FormatText(" (outside %d..%d)", min, max);
  return NumberField(std::move(key), std::move(label), number, std::move(value));
}

// A 0/1 switch; other stored values are shown as they are.
std::optional<SettingField> SwitchField(std::string key, std::string label,
                                        std::optional<std::uint32_t> stored) {
  // An absent read (field past the end of a short block) gives no field, and Add then drops it.
  if (!stored) return std::nullopt;
  // A stored 2 becomes a Number-typed raw field rather than a Flag; DpiLevelField tells the two
  // apart by this type.
  if (*stored > 1) return RawField(std::move(key), std::move(label), *stored);
  // A Flag's number is always 0 or 1 here.
  return SettingField{std::move(key), std::move(label), *stored ? "on" : "off",
                      Type::Flag,     *stored,          {}};
}

// A stored code that names one of a few choices (codes 0..n-1).
std::optional<SettingField> ChoiceField(std::string key, std::string label,
                                        std::optional<std::uint8_t> stored,
                                        std::initializer_list<const char*> names) {
  // Absent reads yield no field, as with SwitchField.
  if (!stored) return std::nullopt;
  // A code equal to the count is already unknown; with the two rollover names, a stored 2 becomes
  // "2 (unknown value)".
  if (*stored >= names.size()) return RawField(std::move(key), std::move(label), *stored);
  // Indexes the initializer list by the stored code.
  return TextField(std::move(key), std::move(label), names.begin()[*stored]);
}

// Appends only fields that exist, so the output keeps the order of the calls minus whatever a
// short block lost.
void Add(Fields& fields, std::optional<SettingField> field) {
  if (field) fields.push_back(std::move(*field));
}

// Reinterprets the little-endian unsigned word as signed, so 0xFFFFFFFF becomes -1, which the
// callers' range checks then show as raw.
std::optional<std::int32_t> ReadI32(ByteView data, std::size_t offset) {
  const std::optional<std::uint32_t> v = readU32le(data, offset);
  if (!v) return std::nullopt;
  return static_cast<std::int32_t>(*v);
}

// "#RRGGBB" of three bytes (red, green, blue) at `offset`.
std::optional<std::string> ColourAt(ByteView data, std::size_t offset) {
  // The first test keeps size - offset from wrapping; with a 10-byte view and offset 8 only two
  // bytes remain, so there is no colour.
  if (offset > data.size() || data.size() - offset < 3) return std::nullopt;
  // Bytes 0xFF 0x80 0x00 give "#FF8000".
  return FormatText("#%02X%02X%02X", data[offset], data[offset + 1], data[offset + 2]);
}

// No field when the three colour bytes do not fit in the view.
std::optional<SettingField> ColourField(std::string key, std::string label, ByteView data,
                                        std::size_t offset) {
  std::optional<std::string> colour = ColourAt(data, offset);
  if (!colour) return std::nullopt;
  return TextField(std::move(key), std::move(label), std::move(*colour));
}

// Looks the effect's display name up in the text table by id and converts it to UTF-8.
std::string EffectName(int textId) { return Utf8FromUtf16(TextById(textId)); }

// ---- Keyboards ----

struct OptionName {
  // Single-bit mask, matched against the bits named in the board's layout elements.
  std::uint8_t bit;
  const char* key;
  const char* label;
};
// Names for the option bits this code knows; a board element whose bit is not listed here gets no
// member.
constexpr OptionName kOptionNames[] = {
    {kBlockShiftTab, "blockShiftTab", "Shift+Tab blocked"},
    {kBlockAltTab, "blockAltTab", "Alt+Tab blocked"},
    {kBlockAltF4, "blockAltF4", "Alt+F4 blocked"},
    {kBlockWin, "blockWin", "Windows key blocked"},
    {kSwapLWinAlt, "swapLWinAlt", "left Windows and Alt keys swapped"},
    {kSwapWasdArrows, "swapWasdArrows", "WASD and arrow keys swapped"},
    {kSwapKeysWithF1F4, "swapProgrammableKeys", "programmable keys and F keys swapped"},
};

// The option bits this board offers, by name; bits it does not offer are
// shown as a number when set.
std::optional<SettingField> GameOptionsField(const KeyboardLayout& k, ByteView block) {
  // If the options byte lies past the block, the whole group is dropped.
  const std::optional<std::uint8_t> bits = readU8(block, k.gameOptions);
  if (!bits) return std::nullopt;
  // The group's number keeps the whole stored byte.
  SettingField group{"gameOptions", "Game-mode options", "", Type::Group, *bits, {}};
  std::string on;
  // Walks the board's own elements, so the member order follows the layout rather than this table.
  for (const GameOptionElement& element : k.options) {
    const auto* name = std::find_if(std::begin(kOptionNames), std::end(kOptionNames),
                                    [&](const OptionName& n) { return n.bit == element.bit; });
    // Elements with bit 0, or with a bit that has no name, add nothing.
    if (element.bit == 0 || name == std::end(kOptionNames)) continue;
    const bool set = (*bits & element.bit) != 0;
    group.members.push_back({name->key, name->label, set ? "on" : "off", Type::Flag, set, {}});
    // Builds the summary from the labels of the set options, comma-separated.
    if (set) on += (on.empty() ? "" : ", ") + std::string(name->label);
  }
  // Bits outside the board's mask are reported as one number; with a mask of 0x3F and a byte of
  // 0xC1, this shows "other bits 0xC0".
  if (const std::uint8_t other = *bits & static_cast<std::uint8_t>(~k.OptionMask()); other) {
    group.members.push_back(NumberField("otherBits", "other bits", other, ""));
    on += (on.empty() ? "" : ", ") + FormatText("other bits 0x%02X", other);
  }
  // The summary reads "none" when no named option and no other bit is set.
  group.value = on.empty() ? "none" : on;
  return group;
}

// Slot `slot`'s effect with its colour and speed, where the effect has them.
SettingField SlotField(const KeyboardLighting& l, ByteView block, ByteView host, int slot,
                       std::uint8_t code) {
  // Slots are shown 1-based. The key is empty because list members are told apart by position.
  SettingField group{"", FormatText("Slot %d", slot + 1), "", Type::Group, 0, {}};
  Fields& m = group.members;
  // The effect code goes first and the effect name second; AddLighting reads members[1] as the
  // effect text, so this order must hold, including for unknown effects.
  m.push_back(NumberField("effectCode", "effect code", code, ""));
  const KeyboardEffect* e = l.Effect(code);
  // An unknown effect code shows only its raw value, with no colour or speed.
  if (!e) {
    m.push_back(RawField("effect", "effect", code));
    group.value = m.back().value;
    return group;
  }
  m.push_back(TextField("effect", "effect", EffectName(e->textId)));
  std::string text = m.back().value;
  // Only effects that have a colour selection and at least one colour get a colour entry.
  if (e->colourIndex && e->colours > 0) {
    // "Customize" keeps its list and selection per slot in the host area,
    // the other effects theirs in the settings block.
    const bool customize = e->source == EffectColours::Customize && l.customizeLists;
    // The colour list for a "Customize" effect is per slot in the host area, kCustomizeListSize
    // bytes apart; for other effects it sits at the effect's fixed offset in the settings block.
    const ByteView area = customize ? host : block;
    const std::size_t list =
        customize ? l.customizeColours + kCustomizeListSize * static_cast<std::size_t>(slot)
                  : std::size_t{e->listOffset};
    std::optional<std::uint8_t> index;
    if (customize) {
      // Customize pairs take two bytes per slot; the selected colour index is the first byte.
      index = readU8(host, l.customizePairs + 2u * static_cast<std::size_t>(slot));
    } else if (l.paramSize == 2) {
      index = readU8(block, l.ParamsOf(code));
    }
    // With 7 colours and index 3, the colour is read at list + 9, and the text gains ", colour 4
    // (#RRGGBB)".
    if (index && *index < e->colours) {
      const std::optional<std::string> colour = ColourAt(area, list + 3u * *index);
      m.push_back(NumberField("colourIndex", "colour", *index, ""));
      if (colour) m.push_back(TextField("colour", "colour", *colour));
      text += FormatText(", colour %d", *index + 1) + (colour ? " (" + *colour + ")" : "");
    } else if (index) {
      m.push_back(RawField("colourIndex", "colour", *index));
      text += ", colour " + m.back().value;
    }
  }
  if (e->speed) {
    // Speed is read at the effect's own speed offset and is dropped if that lies past the block.
    if (const std::optional<std::uint8_t> speed = readU8(block, l.SpeedOf(code))) {
      m.push_back(RangeField("speed", "speed", *speed, 0, kMaxEffectSpeed));
      text += ", speed " + m.back().value;
    }
  }
  group.value = text;
  return group;
}

// Emits brightness, the lighting switch, the current slot and then the slot list, each only where
// its byte can be read.
void AddLighting(Fields& out, const KeyboardLighting& l, ByteView block, ByteView host) {
  if (const auto level = readU8(block, l.brightness)) {
    out.push_back(RangeField("brightness", "Brightness", *level, kMinBrightness, kMaxBrightness));
  }
  Add(out, SwitchField("lightingOn", "Lighting", readU8(block, l.lightingOn)));
  SettingField slots{"slots", "Lighting slots", "", Type::List, 0, {}};
  // Each slot's effect code sits one byte after the previous one, starting at slotEffects.
  for (int slot = 0; slot < kLightingSlots; ++slot) {
    const auto code = readU8(block, l.slotEffects + static_cast<std::size_t>(slot));
    if (code) slots.members.push_back(SlotField(l, block, host, slot, *code));
  }
  if (const auto current = readU8(block, l.currentSlot)) {
    // The current slot is 0-based. A stored 1 shows "2 (<effect name>)", taking members[1], the
    // effect text that SlotField always places second.
    if (*current < slots.members.size()) {
      out.push_back(NumberField(
          "currentSlot", "Current slot", *current,
          FormatText("%d (", *current + 1) + slots.members[*current].members[1].value + ")"));
    } else {
      // A current slot with no matching slot entry is shown raw.
      out.push_back(RawField("currentSlot", "Current slot", *current));
    }
  }
  out.push_back(std::move(slots));
}

// The desktop's key repeat as the profile keeps it, in the units of the
// performance page's captions.
void AddKeyRepeat(Fields& out, ByteView host) {
  // Delay and speed are 32-bit signed words at fixed host offsets; negative values or values above
  // the maximum are shown raw.
  if (const auto delay = ReadI32(host, kHostRepeatDelay)) {
    if (*delay >= 0 && *delay <= kMaxRepeatDelay) {
      // The stored step is converted to seconds and shown with two decimals.
      out.push_back(TextField("repeatDelay", "Repeat delay",
                              FormatText("%.2f seconds", RepeatDelaySeconds(*delay))));
    } else {
      out.push_back(RawField("repeatDelay", "Repeat delay", *delay));
    }
  }
  if (const auto speed = ReadI32(host, kHostRepeatSpeed)) {
    if (*speed >= 0 && *speed <= kMaxRepeatSpeed) {
      out.push_back(TextField("repeatSpeed", "Repeat speed",
                              FormatText("%.2f repeats per second", RepeatsPerSecond(*speed))));
    } else {
      out.push_back(RawField("repeatSpeed", "Repeat speed", *speed));
    }
  }
}

// A model with no keyboard layout gets an empty list. Otherwise the order is game mode, options,
// rollover, lighting (when the board has it) and then key repeat.
Fields KeyboardSettings(const ModelInfo& model, ByteView block, ByteView host) {
  const KeyboardLayout* k = model.keyboardLayout();
  if (!k) return {};
  Fields out;
  Add(out, SwitchField("gameMode", "Game mode", readU8(block, k->gameMode)));
  Add(out, GameOptionsField(*k, block));
  Add(out, ChoiceField("rollover", "Key rollover", readU8(block, k->rollover),
                       {"six keys", "all keys"}));
  if (k->lighting) AddLighting(out, *k->lighting, block, host);
  AddKeyRepeat(out, host);
  return out;
}

// ---- Mice and the wheel device ----

// Report-rate codes 1, 2, 4 and 8 are 1000, 500, 250 and 125 reports a second.
std::optional<SettingField> ReportRateField(std::optional<std::uint8_t> code) {
  // Only the four listed codes are accepted, so a 0 never reaches the division; code 3 is shown
  // raw.
  if (!code) return std::nullopt;
  if (*code != 1 && *code != 2 && *code != 4 && *code != 8) {
    return RawField("reportRate", "Report rate", *code);
  }
  // Code 4 gives 1000 / 4 = 250 Hz; the field's number is the rate in Hz, not the code.
  const int hz = 1000 / *code;
  return NumberField("reportRate", "Report rate", hz, FormatText("%d Hz", hz));
}

// The record is this level's own slice of the block; the offsets below are relative to its start.
SettingField DpiLevelField(const MouseSettingsLayout& s, ByteView record, int level) {
  SettingField group{"", FormatText("Level %d", level + 1), "", Type::Group, 0, {}};
  Fields& m = group.members;
  std::string text;
  const auto say = [&text](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
  // Models without an enable byte show every level as enabled and add nothing to the summary.
  if (!s.dpiEnableByte) {
    m.push_back({"enabled", "enabled", "on", Type::Flag, 1, {}});  // every level is in use
  } else if (auto enabled = SwitchField("enabled", "enabled", readU8(record, 0))) {
    // A raw enable byte such as 2 reads "enabled 2 (unknown value)" in the summary.
    say(enabled->type == Type::Flag ? (enabled->number ? "enabled" : "disabled")
                                    : "enabled " + enabled->value);
    m.push_back(std::move(*enabled));
  }
  // StoredDpi is negative when the value does not decode; the stored value is then read raw, as
  // two little-endian bytes or one, depending on dpiValueSize.
  if (const int dpi = StoredDpi(s, record); dpi >= 0) {
    m.push_back(NumberField("dpi", "DPI", dpi, FormatText("%d DPI", dpi)));
    say(m.back().value);
  } else if (const std::optional<std::uint16_t> stored =
                 s.dpiValueSize() == 2
                     ? readU16le(record, s.dpiValueAt())
                     : std::optional<std::uint16_t>(readU8(record, s.dpiValueAt()))) {
    m.push_back(RawField("dpi", "DPI", *stored));
    say("DPI " + m.back().value);
  }
  // The level colour is three bytes at the layout's colour offset within the record.
  if (s.dpiColour) {
    if (auto colour = ColourField("colour", "colour", record, s.dpiColourAt())) {
      say(colour->value);
      m.push_back(std::move(*colour));
    }
  }
  group.value = text;
  return group;
}

// Each level is a fixed-size record; the list ends at the first record that does not fully fit, so
// later levels are dropped.
void AddDpiLevels(Fields& out, const MouseSettingsLayout& s, ByteView block) {
  SettingField levels{"dpiLevels", "DPI levels", "", Type::List, 0, {}};
  for (int level = 0; level < s.dpiLevels; ++level) {
    // With dpiRecords 0x10 and dpiRecordSize 4, level 2 starts at 0x18.
    const std::size_t at = s.dpiRecords + s.dpiRecordSize * static_cast<std::size_t>(level);
    if (at > block.size() || block.size() - at < s.dpiRecordSize) break;
    levels.members.push_back(DpiLevelField(s, block.subspan(at, s.dpiRecordSize), level));
  }
  // The current level is 0-based and shown as "3 (1600 DPI)" when that level has a "dpi" member,
  // whether decoded or raw.
  if (const auto current = readU8(block, s.dpiLevel)) {
    if (*current < levels.members.size()) {
      const SettingField& level = levels.members[*current];
      const auto dpi = std::find_if(level.members.begin(), level.members.end(),
                                    [](const SettingField& f) { return f.key == "dpi"; });
      std::string value = FormatText("%d", *current + 1);
      if (dpi != level.members.end()) value += " (" + dpi->value + ")";
      out.push_back(NumberField("dpiLevel", "Current DPI level", *current, value));
    } else {
      // A level index past the decoded levels is shown raw.
      out.push_back(RawField("dpiLevel", "Current DPI level", *current));
    }
  }
  out.push_back(std::move(levels));
}

// Effect names come from the model's effect table, matched by code.
void AddMouseLighting(Fields& out, const MouseTables& t, ByteView block) {
  const MouseSettingsLayout& s = t.settings;
  Add(out, SwitchField("lightingOn", "Lighting", readU8(block, s.lightingOn)));
  if (const auto byte = readU8(block, s.effect)) {
    // A byte of 0x85 gives code 5.
    const int code = *byte & 0x7F;  // bit 7 is the device's own
    const auto e = std::find_if(t.effects.begin(), t.effects.end(),
                                [code](const LightingEffect& x) { return x.code == code; });
    if (e != t.effects.end()) {
      out.push_back(TextField("effect", "Effect", EffectName(e->textId)));
    } else {
      out.push_back(RawField("effect", "Effect", code));
    }
    // The code is listed after the name, whether the name was found or not.
    out.push_back(NumberField("effectCode", "Effect code", code, std::to_string(code)));
  }
  if (const auto speed = readU8(block, s.effectSpeed)) {
    out.push_back(RangeField("effectSpeed", "Effect speed", *speed, 0, kMaxEffectSpeed));
  }
  if (const auto level = readU8(block, s.brightness)) {
    // Brightness is checked against 0..3 here, not against the keyboard limits.
    out.push_back(RangeField("brightness", "Brightness", *level, 0, 3));
  }
  // Colours marked kNoField are not part of this model's layout and are skipped.
  if (s.colour != kNoField) Add(out, ColourField("colour", "Colour", block, s.colour));
  if (s.foreground != kNoField) {
    Add(out, ColourField("foreground", "Foreground colour", block, s.foreground));
  }
  if (s.background != kNoField) {
    Add(out, ColourField("background", "Background colour", block, s.background));
  }
  if (const auto direction = readU8(block, s.direction)) {
    // Direction is a 0/1 value shown as a number.
    out.push_back(RangeField("direction", "Direction", *direction, 0, 1));
  }
}

// Lift-off, sleep and wake-up are coded choices; angle snapping is checked against 0..4.
void AddSensor(Fields& out, const MouseSettingsLayout& s, ByteView block) {
  Add(out, ChoiceField("liftOff", "Lift-off distance", readU8(block, s.liftOff),
                       {"auto", "low", "high"}));
  if (const auto snapping = readU8(block, s.angleSnapping)) {
    out.push_back(RangeField("angleSnapping", "Angle snapping", *snapping, 0, 4));
  }
  Add(out,
      ChoiceField("sleepMode", "Sleep mode", readU8(block, s.sleepMode), {"normal", "extended"}));
  Add(out, ChoiceField("wakeUpMode", "Wake-up mode", readU8(block, s.wakeUpMode),
                       {"move", "move and click"}));
  Add(out, SwitchField("keyCombinations", "Key combinations", readU8(block, s.comboKey)));
}

// What the profile gives the desktop: pointer settings and the basic
// colour the lighting colour was picked from.
void AddDesktop(Fields& out, const MouseHostLayout& h, ByteView host) {
  // Host layouts without desktop settings add nothing, including no basic colour.
  if (!h.hasDesktopSettings()) return;
  if (const auto speed = ReadI32(host, h.pointerSpeed)) {
    // Pointer speed is checked against 1..20.
    out.push_back(RangeField("pointerSpeed", "Pointer speed", *speed, 1, 20));
  }
  Add(out, SwitchField("acceleration", "Acceleration", readU8(host, h.acceleration)));
  if (const auto ms = ReadI32(host, h.doubleClick)) {
    // The valid range runs from the double-click time of step 0 to that of step 10.
    out.push_back(RangeField("doubleClickMs", "Double-click time", *ms, DoubleClickTimeOf(0),
                             DoubleClickTimeOf(10), " ms"));
  }
  const auto index = ReadI32(host, h.basicColourIndex);
  if (!index) return;
  SettingField group{"basicColour", "Basic colour", "", Type::Group, 0, {}};
  // A negative index, or one at or past the table size, is shown raw with no colour.
  if (*index < 0 || *index >= h.basicColourCount) {
    group.members.push_back(RawField("index", "index", *index));
    group.value = group.members.back().value;
  } else {
    group.members.push_back(NumberField("index", "index", *index, ""));
    // Stored as a 32-bit word each: red in the low byte, then green, blue.
    const std::size_t at = h.basicColours + 4u * static_cast<std::size_t>(*index);
    // The value reads 1-based, as "3 (#RRGGBB)" when the colour can be read.
    group.value = std::to_string(*index + 1);
    if (const auto colour = ColourField("colour", "colour", host, at)) {
      group.value += " (" + colour->value + ")";
      group.members.push_back(*colour);
    }
  }
  out.push_back(std::move(group));
}

// A model with no mouse tables gets an empty list. Otherwise the order is report rate, DPI levels,
// lighting, sensor and desktop.
Fields MouseSettings(const ModelInfo& model, ByteView block, ByteView host) {
  const MouseTables* t = model.mouseTables();
  if (!t) return {};
  const MouseSettingsLayout& s = t->settings;
  Fields out;
  Add(out, ReportRateField(readU8(block, s.reportRate)));
  AddDpiLevels(out, s, block);
  AddMouseLighting(out, *t, block);
  AddSensor(out, s, block);
  AddDesktop(out, t->host, host);
  return out;
}

}  // namespace

// The colour block is accepted but not read here.
std::vector<SettingField> ReadableSettings(const ModelInfo& model, ByteView settings,
                                           ByteView /*colour*/, ByteView host) {
  // The per-key colours of the colour block are left to the hex dump and
  // --json's "colour" member: a list of a hundred LEDs reads no better.
  switch (model.family) {
    case DeviceFamily::RgbKeyboard:
    case DeviceFamily::LedKeyboard:
    case DeviceFamily::PlainKeyboard:
      return KeyboardSettings(model, settings, host);
    case DeviceFamily::MouseA:
    case DeviceFamily::WheelDevice:
    case DeviceFamily::MouseB:
      return MouseSettings(model, settings, host);
  }
  // A family outside the listed cases gets no readable fields.
  return {};
}

}  // namespace velkor
