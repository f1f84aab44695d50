#include <algorithm>

#include "core/devices/keyboard_layout.h"
#include "core/devices/model_defaults.h"
#include "core/devices/profile_layout.h"
#include "core/records/function_record.h"

namespace velkor {

namespace {

void PutColour(MutableByteView block, std::size_t at, Rgb c) {
  writeU8(block, at, c.r);
  writeU8(block, at + 1, c.g);
  writeU8(block, at + 2, c.b);
}

void FillSettingsBlock(const KeyboardLayout& k, MutableByteView block) {
  const KeyboardLayout::Defaults& d = k.defaults;
  writeU8(block, k.gameMode, 0);
  writeU8(block, k.gameOptions, 0);
  writeU8(block, k.brightness, d.brightness);
  writeU8(block, k.lightingOn, 1);
  writeU8(block, k.currentSlot, d.currentSlot);
  for (std::size_t s = 0; s < d.slotEffects.size(); ++s) {
    writeU8(block, k.slotEffects + s, d.slotEffects[s]);
  }
  writeU8(block, k.rollover, d.rollover);
  for (const KeyboardEffect& e : k.effects) {
    const auto& pair = e.code == kCustomizeEffect ? d.customizePair : d.pair;
    writeU8(block, k.effectPairs + 2u * e.code, pair[0]);
    writeU8(block, k.effectPairs + 2u * e.code + 1, pair[1]);
    if (e.source != EffectColours::SettingsBlock) continue;
    for (std::size_t i = 0; i < e.colours; ++i) {
      const Rgb c = e.colours == 2 ? d.twoColours[std::min<std::size_t>(i, 1)] : d.colours[i];
      PutColour(block, e.listOffset + 3 * i, c);
    }
  }
}

// Every layer lights the same few keys blue, so "Customize" shows something
// before the user paints.
void FillColourLayers(const ModelInfo& model, const KeyboardLayout& k, MutableByteView colour) {
  const std::size_t layer_size = model.colourLayer;
  const std::size_t leds = layer_size / 3;
  for (std::size_t j = 0; j < kLightingSlots && (j + 1) * layer_size <= colour.size(); ++j) {
    MutableByteView layer = colour.subspan(j * layer_size, layer_size);
    for (const std::uint8_t code : k.defaults.blueLeds) {
      const std::optional<LedPosition> led = DecodeLedCode(code);
      if (!led || led->column >= k.layerColumns) continue;
      const std::size_t entry = static_cast<std::size_t>(led->row) * k.layerColumns +
                                static_cast<std::size_t>(led->column);
      if (entry < leds) layer[2 * leds + entry] = 255;
    }
  }
}

void FillKeys(const ModelInfo& model, const ProfileLayout& l, const KeyboardLayout& k,
              MutableByteView image) {
  const std::size_t keys =
      std::min<std::size_t>(static_cast<std::size_t>(model.buttons), k.defaults.keys.size());
  for (std::size_t i = 0; i < keys && i < model.functionCount; ++i) {
    const FunctionRecord* templ = TemplateOf(k.defaults.keys[i]);
    if (!templ) continue;
    templ->Encode(image.subspan(
        l.assignments + i * record_layout::kAssignmentRecordSize + record_layout::kMacroHeaderSize,
        record_layout::kFunctionRecordSize));
    templ->Encode(image.subspan(l.functionBlocks + i * model.functionSize,
                                record_layout::kFunctionRecordSize));
  }
}

}  // namespace

// The keyboards' factory settings. Every keyboard keeps the desktop's key
// repeat in its profiles; the rest needs the board's settings description.
void FillKeyboardDefaults(const ModelInfo& model, MutableByteView image, int) {
  const ProfileLayout l = LayoutOf(model);
  if (image.size() < l.size) return;
  MutableByteView host = image.subspan(l.hostArea, l.hostAreaSize());
  writeU32le(host, kHostRepeatDelay, static_cast<std::uint32_t>(kDefaultRepeatDelay));
  writeU32le(host, kHostRepeatSpeed, static_cast<std::uint32_t>(kDefaultRepeatSpeed));

  const KeyboardLayout* k = KeyboardLayoutOf(model);
  if (!k) return;
  FillKeys(model, l, *k, image);
  FillSettingsBlock(*k, image.subspan(l.settingsBlock, model.settingsBlock.length - 2u));
  if (model.colourBlock.length > 2) {
    FillColourLayers(model, *k, image.subspan(l.colourBlock, model.colourBlock.length - 2u));
  }
  for (std::size_t s = 0; s < kLightingSlots; ++s) {
    for (std::size_t i = 0; i < kEffectListColours; ++i) {
      PutColour(host, k->customizeColours + s * 21 + 3 * i, k->defaults.colours[i]);
    }
    writeU8(host, k->customizePairs + 2 * s, k->defaults.customizePair[0]);
  }
}

}  // namespace velkor
