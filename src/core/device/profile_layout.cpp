/*
 * Derives each region's offset from the model's counts: per-button records and host slots, then
 * the function, settings and colour blocks, then the host area. The checksum takes the image's
 * last two bytes.
 */
#include "core/device/profile_layout.h"

#include "core/records/function_record.h"

namespace velkor {

ProfileLayout LayoutOf(const ModelInfo& m) {
  ProfileLayout l;
  const std::size_t buttons = static_cast<std::size_t>(m.buttons);
  l.assignments = l.linkedProgram + kHostSlotSize;
  l.launchPaths = l.assignments + buttons * record_layout::kAssignmentRecordSize;
  l.texts = l.launchPaths + buttons * kHostSlotSize;
  l.functionBlocks = l.texts + buttons * kHostSlotSize;
  l.settingsBlock = l.functionBlocks + std::size_t{m.functionCount} * m.functionSize;
  l.colourBlock = l.settingsBlock + m.settingsBlock.length;
  l.hostArea = l.colourBlock + m.colourBlock.length;
  l.size = m.profileSize;
  l.checksum = l.size - 2;
  // The link field starts 32 bytes before the checksum.
  l.linkOff = l.checksum - 31 - 1;
  return l;
}

}  // namespace velkor
