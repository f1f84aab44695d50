/*
 * Rebuilds a device memory image from the host's saved profile. The profile file is read and its
 * checksum checked, then the settings, colour and function regions are copied from their layout
 * offsets in device image order.
 */
#include "sim/host_memory.h"

#include "core/device/device_model.h"
#include "core/util/files.h"
#include "sim/device_memory.h"

namespace velkor::sim {

std::optional<Bytes> HostProfileMemory(TDeviceModel& model) {
  const ModelInfo& info = model.Model();
  const ProfileStore& store = model.Profiles();
  const ProfileLayout& layout = store.Layout();
  const std::optional<Bytes> file =
      ReadWholeFile(store.FileName(model.ActiveProfile), layout.size + 1);
  if (!file || !store.ChecksumValid(*file)) return std::nullopt;
  const ByteView image(*file);
  Bytes memory;
  const std::pair<std::size_t, std::size_t> blocks[] = {
      {layout.settingsBlock, info.settingsBlock.length},
      {layout.colourBlock, info.colourBlock.length},
      {layout.functionBlocks, std::size_t{info.functionCount} * info.functionSize}};
  for (const auto& [offset, length] : blocks) {
    if (offset + length > image.size()) return std::nullopt;
    const ByteView block = image.subspan(offset, length);
    memory.insert(memory.end(), block.begin(), block.end());
  }
  // When the model's block lengths do not add up to its image size, the result is nullopt rather
  // than a short image.
  if (memory.size() != MemoryImageSize(info)) return std::nullopt;
  return memory;
}

}  // namespace velkor::sim
