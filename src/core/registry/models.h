// The model objects of the registry. Each model is its family's class over
// its row of the model table: the row's family tables (a keyboard
// description or mouse tables) pick the class, and the class reads every
// offset, default and rule from the row and those tables. A model whose
// behaviour differs would get a subclass of its family's class, created
// here in its place.
#pragma once

#include <memory>

#include "core/device/device.h"
#include "core/models/device_ids.h"

namespace velkor {

// Creates the model at a registry index with its ids (alternate and loader
// identities included); nullptr for an index outside the table.
std::unique_ptr<TClassDevice> CreateModel(int index, DeviceEnvironment& env, const DeviceIds& ids);

}  // namespace velkor
