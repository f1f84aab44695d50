/*
 * Builds a model's factory defaults. It fills a profile image with the default name and then the
 * keyboard or mouse part. A new device's memory is cut from that image, reordered into the mirror
 * layout, and given its block checksums.
 */
#include "core/device/model_defaults.h"

#include <algorithm>

#include "core/device/profile_store.h"

namespace velkor {

void FillModelDefaults(const ModelInfo& model, MutableByteView image, int index) {
  WriteDefaultProfileName(image, index);
  if (model.isKeyboard()) {
    FillKeyboardDefaults(model, image, index);
  } else {
    FillMouseDefaults(model, image, index);
  }
}

Bytes DefaultDeviceMemory(const ModelInfo& model) {
  const ProfileLayout layout = LayoutOf(model);
  Bytes image(layout.size, 0);
  FillModelDefaults(model, image, 0);
  const std::size_t functions = std::size_t{model.functionCount} * model.functionSize;
  Bytes memory;
  memory.reserve(model.memorySize());
  auto append = [&](std::size_t offset, std::size_t length) {
    memory.insert(memory.end(), image.begin() + static_cast<long>(offset),
                  image.begin() + static_cast<long>(offset + length));
  };
  // The profile image holds the function blocks before the settings and colour blocks, but the
  // mirror wants settings, then colour, then functions, so the ranges are copied in that order.
  append(layout.settingsBlock, model.settingsBlock.length);
  append(layout.colourBlock, model.colourBlock.length);
  append(layout.functionBlocks, functions);
  MutableByteView view(memory);
  // FillModelDefaults leaves checksums unset, so they are stored here on the copied blocks; the
  // function view runs to the end of memory.
  StoreBlockChecksums(model, view.first(model.settingsBlock.length),
                      view.subspan(model.settingsBlock.length, model.colourBlock.length),
                      view.subspan(model.settingsBlock.length + model.colourBlock.length));
  return memory;
}

}  // namespace velkor
