/*
 * Writes a mouse's factory settings into a profile image from the model's MouseTables. It fills
 * the settings block, the host area of desktop values, and the button records. Each writer looks
 * its offsets up in the tables and skips any field marked kNoField, so a table names only the
 * bytes its model has. When the model has no tables, FillMouseDefaults writes nothing and leaves
 * the image as it was.
 */
#include <algorithm>

#include "core/device/model_defaults.h"
#include "core/device/profile_layout.h"
#include "core/mouse/mouse_layout.h"
#include "core/mouse/mouse_rules.h"
#include "core/records/function_record.h"

namespace velkor {

namespace {

void PutByte(MutableByteView block, std::size_t offset, std::uint8_t value) {
  if (offset != kNoField) writeU8(block, offset, value);
}

// A colour takes three bytes in the order r, g, b from the given offset.
void PutColour(MutableByteView bytes, std::size_t offset, RgbColour c) {
  if (offset == kNoField) return;
  writeU8(bytes, offset, c.r);
  writeU8(bytes, offset + 1, c.g);
  writeU8(bytes, offset + 2, c.b);
}

void FillSettingsBlock(const MouseTables& t, MutableByteView block) {
  const MouseSettingsLayout& s = t.settings;
  const MouseDefaults& d = t.defaults;
  PutByte(block, s.reportRate, d.reportRate);
  PutByte(block, s.dpiLevel, d.dpiLevel);
  PutByte(block, s.lightingOn, d.lightingOn);
  PutByte(block, s.effect, d.effect);
  PutByte(block, s.effectSpeed, d.effectSpeed);
  PutByte(block, s.brightness, d.brightness);
  PutColour(block, s.colour, d.colour);
  // Only as many levels as both the defaults and the layout have are written. V100's three
  // defaults in its three-level layout give three records.
  const std::size_t levels = std::min(d.dpi.size(), static_cast<std::size_t>(s.dpiLevels));
  for (std::size_t k = 0; k < levels; ++k) {
    const DpiLevelDefault& level = d.dpi[k];
    // Level records sit back to back. With records from byte 5 and five bytes each, level 2 starts
    // at byte 15.
    const std::size_t at = s.dpiRecords + k * s.dpiRecordSize;
    // A record that would run past the block ends the loop instead of writing out of range.
    if (at + s.dpiRecordSize > block.size()) break;
    MutableByteView record = block.subspan(at, s.dpiRecordSize);
    // Byte 0 of a record is the enable flag only in layouts that have one. StoreDpi and the colour
    // offset place the rest of the record.
    if (s.dpiEnableByte) writeU8(record, 0, level.enabled ? 1 : 0);
    StoreDpi(s, record, level.dpi);
    if (s.dpiColour) PutColour(record, s.dpiColourAt(), level.colour);
  }
  std::uint8_t fnMask = 0;
  // Bit b is set when the normal-layer record of button b (slot 2 * b) is the FN function. If only
  // button 3 has it, the mask is 8.
  for (std::size_t b = 0; b < 8; ++b) {
    const FunctionRecord* r = TemplateOf(d.functions[2 * b]);
    if (r && r->TextId == kTextMouseFn) fnMask = static_cast<std::uint8_t>(fnMask | (1u << b));
  }
  PutByte(block, s.fnMask, fnMask);
  PutByte(block, s.angleSnapping, d.angleSnapping);
  PutByte(block, s.liftOff, d.liftOff);
  PutByte(block, s.sleepMode, d.sleepMode);
  PutByte(block, s.wakeUpMode, d.wakeUpMode);
  PutByte(block, s.comboKey, d.comboKey);
  PutColour(block, s.foreground, d.foreground);
  PutColour(block, s.background, d.background);
  PutByte(block, s.direction, d.direction);
  if (s.userColours != kNoField && !d.userColours.empty()) {
    // Colour i of the sets takes default colour i modulo the default count, so a list as long as
    // one set repeats in every set.
    for (std::size_t i = 0; i < std::size_t{kUserColourSets} * kUserColoursPerSet; ++i) {
      PutColour(block, s.userColours + 3 * i, d.userColours[i % d.userColours.size()]);
    }
  }
}

void FillHostArea(const MouseTables& t, MutableByteView host) {
  const MouseHostLayout& h = t.host;
  const MouseDefaults& d = t.defaults;
  // A host layout without desktop fields gets no host values at all.
  if (!h.hasDesktopSettings()) return;
  writeU32le(host, h.pointerSpeed, static_cast<std::uint32_t>(d.pointerSpeed));
  writeU8(host, h.acceleration, d.acceleration ? 1 : 0);
  writeU32le(host, h.doubleClick, static_cast<std::uint32_t>(d.doubleClick));
  for (std::size_t i = 0; i < d.reserved.size(); ++i) writeU8(host, h.reserved + i, d.reserved[i]);
  const std::size_t colours =
      std::min(d.basicColours.size(), static_cast<std::size_t>(h.basicColourCount));
  for (std::size_t i = 0; i < colours; ++i) {
    const RgbColour c = d.basicColours[i];
    // Each basic colour is a little-endian word laid out as 0x00BBGGRR, so orange {255, 127, 0} is
    // stored as 0x00007FFF.
    writeU32le(host, h.basicColours + 4 * i,
               c.r | (std::uint32_t{c.g} << 8) | (std::uint32_t{c.b} << 16));
  }
  writeU32le(host, h.basicColourIndex, static_cast<std::uint32_t>(d.basicColourIndex));
}

// Every button's record in both layers, in the host's assignment records and
// in the function pages as the device keeps them (normal and FN record of a
// button side by side, which is the slot order).
void FillFunctions(const ModelInfo& model, const MouseTables& t, const ProfileLayout& layout,
                   MutableByteView image) {
  // A slot s lands on page s / perPage at position s % perPage.
  const std::size_t perPage = model.functionSize / record_layout::kDeviceSlotSize;
  MutableByteView pages =
      image.subspan(layout.functionBlocks, std::size_t{model.functionCount} * model.functionSize);
  for (int slot = 0; slot < model.buttons; ++slot) {
    const std::size_t s = static_cast<std::size_t>(slot);
    if (s >= t.defaults.functions.size()) break;
    const FunctionRecord* record = TemplateOf(t.defaults.functions[s]);
    // A slot without a template record is left as it is in both places.
    if (!record) continue;
    // The host's copy sits just past the macro header inside that slot's assignment record.
    record->Encode(image.subspan(layout.assignments + s * record_layout::kAssignmentRecordSize +
                                     record_layout::kMacroHeaderSize,
                                 record_layout::kFunctionRecordSize));
    // For example, if a page held four slots, slot 9 would go to page 2 at record 1.
    const std::size_t at =
        (s / perPage) * model.functionSize + (s % perPage) * record_layout::kFunctionRecordSize;
    // A slot that falls past the function pages is written only to the assignment records.
    if (at + record_layout::kFunctionRecordSize <= pages.size()) {
      record->Encode(pages.subspan(at, record_layout::kFunctionRecordSize));
    }
  }
}

}  // namespace

// The mice's factory settings, from their tables; a mouse without tables
// starts from zeroes.
void FillMouseDefaults(const ModelInfo& model, MutableByteView image, int) {
  const MouseTables* t = model.mouseTables();
  if (!t) return;
  const ProfileLayout layout = LayoutOf(model);
  FillSettingsBlock(*t, image.subspan(layout.settingsBlock, model.settingsBlock.length));
  FillHostArea(*t, image.subspan(layout.hostArea, layout.hostAreaSize()));
  FillFunctions(model, *t, layout, image);
}

}  // namespace velkor
