/*
 * Writes a keyboard's factory settings into a profile image. FillKeyboardDefaults drives the work,
 * taking every offset from the model's ProfileLayout and KeyboardLayout and giving each helper a
 * subspan of one region. It writes the repeat values in the host area, the programmable keys'
 * function records and the settings block. On lit boards it also writes the default "Customize"
 * layers and colour lists. It stops early when the image is shorter than the layout, or when the
 * board has no keyboard description or no lighting.
 */
#include <algorithm>

#include "core/device/model_defaults.h"
#include "core/device/profile_layout.h"
#include "core/keyboard/keyboard_layout.h"
#include "core/records/function_record.h"

namespace velkor {

namespace {

void PutColour(MutableByteView block, std::size_t at, Rgb c) {
  writeU8(block, at, c.r);
  writeU8(block, at + 1, c.g);
  writeU8(block, at + 2, c.b);
}

void FillSettingsBlock(const KeyboardLayout& k, MutableByteView block) {
  // Game mode always starts off, whatever the board's defaults are.
  writeU8(block, k.gameMode, 0);
  writeU8(block, k.gameOptions, k.defaults.gameOptions);
  writeU8(block, k.rollover, k.defaults.rollover);
  if (!k.lighting) return;
  const KeyboardLighting& l = *k.lighting;
  const KeyboardLighting::Defaults& d = l.defaults;
  writeU8(block, l.brightness, d.brightness);
  writeU8(block, l.lightingOn, 1);
  writeU8(block, l.currentSlot, d.currentSlot);
  for (std::size_t s = 0; s < d.slotEffects.size(); ++s) {
    writeU8(block, l.slotEffects + s, d.slotEffects[s]);
  }
  for (const KeyboardEffect& e : l.effects) {
    const auto& params = e.code == l.customizeEffect ? d.customizeParams : d.params;
    // One parameter byte is the speed alone, the second of a pair.
    const std::size_t first = 2 - l.paramSize;
    // With paramSize 2 the RGB defaults {0, 3} land at ParamsOf(code) and the byte after it. With
    // paramSize 1, first is 1, so only params[1] (3) is written.
    for (std::size_t i = 0; i < l.paramSize; ++i) {
      writeU8(block, l.ParamsOf(e.code) + i, params[first + i]);
    }
    if (e.source != EffectColours::SettingsBlock) continue;
    for (std::size_t i = 0; i < e.colours; ++i) {
      // The two-colour backlight reads twoColours, and min(i, 1) keeps its index within those two
      // entries. Seven-colour lists read colours[0..6].
      const Rgb c = e.colours == 2 ? d.twoColours[std::min<std::size_t>(i, 1)] : d.colours[i];
      PutColour(block, e.listOffset + 3 * i, c);
    }
  }
}

// Every layer lights the same few keys, so "Customize" shows something
// before the user paints.
void FillColourLayers(const ModelInfo& model, const KeyboardLighting& l, MutableByteView colour) {
  const std::size_t layer_size = model.colourLayer;
  // Stops after kLightingSlots layers, or earlier when the next whole layer would run past the
  // block. A 756-byte block with 378-byte layers gets only slots 0 and 1.
  for (std::size_t j = 0; j < kLightingSlots && (j + 1) * layer_size <= colour.size(); ++j) {
    MutableByteView layer = colour.subspan(j * layer_size, layer_size);
    for (const std::uint8_t code : l.defaults.litLeds) {
      const std::optional<LedPosition> led = DecodeLedCode(code);
      // Codes 254 and 255, and LEDs outside the layer's rows or columns, have no entry and are
      // skipped.
      const std::optional<std::size_t> entry = led ? LayerEntry(l, *led) : std::nullopt;
      if (entry) SetLayerLed(l, layer, *entry, l.defaults.litColour);
    }
  }
}

void FillKeys(const ModelInfo& model, const ProfileLayout& l, const KeyboardLayout& k,
              MutableByteView image) {
  // Each key's template goes twice: into its assignment record just after the macro header, and
  // into its function block. The count is capped by buttons, the default list and functionCount.
  const std::size_t keys =
      std::min<std::size_t>(static_cast<std::size_t>(model.buttons), k.defaults.keys.size());
  for (std::size_t i = 0; i < keys && i < model.functionCount; ++i) {
    const FunctionRecord* templ = TemplateOf(k.defaults.keys[i]);
    // Items without a template leave those bytes as they were.
    if (!templ) continue;
    templ->Encode(image.subspan(
        l.assignments + i * record_layout::kAssignmentRecordSize + record_layout::kMacroHeaderSize,
        record_layout::kFunctionRecordSize));
    templ->Encode(image.subspan(l.functionBlocks + i * model.functionSize,
                                record_layout::kFunctionRecordSize));
  }
}

}  // namespace

// The keyboards' factory settings: the desktop's key repeat every keyboard
// keeps in its profiles, then what the board's description lists.
void FillKeyboardDefaults(const ModelInfo& model, MutableByteView image, int) {
  const ProfileLayout l = LayoutOf(model);
  // An image shorter than the layout is left untouched, host area included.
  if (image.size() < l.size) return;
  MutableByteView host = image.subspan(l.hostArea, l.hostAreaSize());
  writeU32le(host, kHostRepeatDelay, static_cast<std::uint32_t>(kDefaultRepeatDelay));
  writeU32le(host, kHostRepeatSpeed, static_cast<std::uint32_t>(kDefaultRepeatSpeed));

  const KeyboardLayout* k = model.keyboardLayout();
  if (!k) return;
  FillKeys(model, l, *k, image);
  // The span stops two bytes short of the block's length, the place the layout names as its
  // checksum.
  FillSettingsBlock(*k, image.subspan(l.settingsBlock, model.settingsBlock.length - 2u));
  if (!k->lighting) return;
  const KeyboardLighting& lighting = *k->lighting;
  // The colour block's last two bytes are kept out of the span as well, and a block of two bytes
  // or fewer gets no layers.
  if (model.colourBlock.length > 2) {
    FillColourLayers(model, lighting, image.subspan(l.colourBlock, model.colourBlock.length - 2u));
  }
  if (!lighting.customizeLists) return;
  for (std::size_t s = 0; s < kLightingSlots; ++s) {
    for (std::size_t i = 0; i < kEffectListColours; ++i) {
      PutColour(host, lighting.customizeColours + s * kCustomizeListSize + 3 * i,
                lighting.defaults.colours[i]);
    }
    // Only the first byte of each slot's (index, 0) pair is written, with the "Customize" colour
    // index.
    writeU8(host, lighting.customizePairs + 2 * s, lighting.defaults.customizeParams[0]);
  }
}

}  // namespace velkor
