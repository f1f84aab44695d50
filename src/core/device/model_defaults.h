// A model's factory defaults, written once per family and used both for the
// host's profiles (a new or damaged profile file) and for what a new device
// holds (the simulator's factory contents), so that a fresh device and a
// fresh profile agree.
#pragma once

#include "core/models/model_info.h"
#include "core/util/bytes.h"

namespace velkor {

// Fills a zeroed profile image of the model with its defaults for profile
// `index` (0..4): the name, the buttons' records, the device blocks and the
// host settings. Checksums are left to the profile store.
void FillModelDefaults(const ModelInfo& model, MutableByteView image, int index);

// The device memory a new device of the model holds, in the mirror layout
// (settings block, colour block, function blocks) with every block checksum
// stored: the blocks of its first default profile.
Bytes DefaultDeviceMemory(const ModelInfo& model);

// Family parts, one file each.
void FillKeyboardDefaults(const ModelInfo& model, MutableByteView image, int index);
void FillMouseDefaults(const ModelInfo& model, MutableByteView image, int index);

}  // namespace velkor
