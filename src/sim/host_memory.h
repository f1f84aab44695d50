// What a device that is simulated for the first time holds: the settings
// the host keeps for its model. Binding a device adopts what it holds, so a
// simulated device that started with made-up settings would replace the
// user's; both programs start their simulated devices from this instead.
#pragma once

#include <optional>

#include "core/util/bytes.h"

namespace velkor {
class TDeviceModel;
}

namespace velkor::sim {

// The settings block of the host's active profile of `model`, laid out as
// the device keeps it in its memory image; nullopt when the profile file is
// missing or damaged.
std::optional<Bytes> HostProfileMemory(TDeviceModel& model);

}  // namespace velkor::sim
