#include <algorithm>

#include "core/devices/model_defaults.h"
#include "core/devices/mouse_layout.h"
#include "core/devices/profile_layout.h"
#include "core/records/function_record.h"

namespace velkor {

namespace {

void FillSettingsBlock(const MouseTables& t, MutableByteView block) {
  const MouseSettingsLayout& s = t.settings;
  const MouseDefaults& d = t.defaults;
  writeU8(block, s.reportRate, d.reportRate);
  writeU8(block, s.dpiLevel, d.dpiLevel);
  writeU8(block, s.lightingOn, d.lightingOn);
  writeU8(block, s.effect, d.effect);
  writeU8(block, s.effectSpeed, d.effectSpeed);
  writeU8(block, s.brightness, d.brightness);
  writeU8(block, s.colour, d.colour.r);
  writeU8(block, s.colour + 1, d.colour.g);
  writeU8(block, s.colour + 2, d.colour.b);
  const std::size_t levels = std::min(d.dpi.size(), static_cast<std::size_t>(s.dpiLevels));
  for (std::size_t k = 0; k < levels; ++k) {
    const DpiLevelDefault& level = d.dpi[k];
    const std::size_t at = s.dpiRecords + k * s.dpiRecordSize;
    writeU8(block, at, level.enabled ? 1 : 0);
    writeU16le(block, at + 1, static_cast<std::uint16_t>(level.dpi / s.dpiUnit));
    writeU8(block, at + 3, level.colour.r);
    writeU8(block, at + 4, level.colour.g);
    writeU8(block, at + 5, level.colour.b);
  }
  std::uint8_t fnMask = 0;
  for (std::size_t b = 0; b < d.functions.size(); ++b) {
    if (const FunctionRecord* r = TemplateOf(d.functions[b]); r && r->TextId == kTextMouseFn) {
      fnMask = static_cast<std::uint8_t>(fnMask | (1u << b));
    }
  }
  writeU8(block, s.fnMask, fnMask);
  writeU8(block, s.angleSnapping, d.angleSnapping);
  writeU8(block, s.liftOff, d.liftOff);
  writeU8(block, s.sleepMode, d.sleepMode);
  writeU8(block, s.wakeUpMode, d.wakeUpMode);
  writeU8(block, s.comboKey, d.comboKey);
}

void FillHostArea(const MouseTables& t, MutableByteView host) {
  const MouseHostLayout& h = t.host;
  const MouseDefaults& d = t.defaults;
  writeU32le(host, h.pointerSpeed, static_cast<std::uint32_t>(d.pointerSpeed));
  writeU8(host, h.acceleration, d.acceleration ? 1 : 0);
  writeU32le(host, h.doubleClick, static_cast<std::uint32_t>(d.doubleClick));
  for (std::size_t i = 0; i < d.reserved.size(); ++i) writeU8(host, h.reserved + i, d.reserved[i]);
  const std::size_t colours =
      std::min(d.basicColours.size(), static_cast<std::size_t>(h.basicColourCount));
  for (std::size_t i = 0; i < colours; ++i) {
    const RgbColour c = d.basicColours[i];
    writeU32le(host, h.basicColours + 4 * i,
               c.r | (std::uint32_t{c.g} << 8) | (std::uint32_t{c.b} << 16));
  }
  writeU32le(host, h.basicColourIndex, static_cast<std::uint32_t>(d.basicColourIndex));
}

// Every button's record in both layers, in the host's assignment records and
// in the function pages as the device keeps them (normal and FN record of a
// button side by side).
void FillFunctions(const ModelInfo& model, const MouseTables& t, const ProfileLayout& layout,
                   MutableByteView image) {
  const std::size_t perPage = model.functionSize / record_layout::kDeviceSlotSize;
  MutableByteView pages =
      image.subspan(layout.functionBlocks, std::size_t{model.functionCount} * model.functionSize);
  for (int slot = 0; slot < model.buttons; ++slot) {
    const std::size_t s = static_cast<std::size_t>(slot);
    const std::size_t button = s / 2;
    if (button >= t.defaults.functions.size()) break;
    const FunctionRecord* record = TemplateOf(t.defaults.functions[button]);
    if (!record) continue;
    record->Encode(image.subspan(layout.assignments + s * record_layout::kAssignmentRecordSize +
                                     record_layout::kMacroHeaderSize,
                                 record_layout::kFunctionRecordSize));
    const std::size_t at =
        (s / perPage) * model.functionSize + (s % perPage) * record_layout::kFunctionRecordSize;
    if (at + record_layout::kFunctionRecordSize <= pages.size()) {
      record->Encode(pages.subspan(at, record_layout::kFunctionRecordSize));
    }
  }
}

}  // namespace

// The mice's factory settings, from their tables; a mouse without tables
// starts from zeroes.
void FillMouseDefaults(const ModelInfo& model, MutableByteView image, int) {
  const MouseTables* t = MouseTablesOf(model);
  if (!t) return;
  const ProfileLayout layout = LayoutOf(model);
  FillSettingsBlock(*t, image.subspan(layout.settingsBlock, model.settingsBlock.length));
  FillHostArea(*t, image.subspan(layout.hostArea, layout.hostAreaSize()));
  FillFunctions(model, *t, layout, image);
}

}  // namespace velkor
