// Host-function keys that arrive as raw input: the vendor collection
// (usage page 0xFFA5, usage 0xC006) is read as an input source of the
// hidraw controller, bound to no model, and each of its reports goes to
// the host functions as a raw-input packet of one report.
#pragma once

#include "core/desktop_actions/host_function.h"
#include "platform/hidraw/hidraw_controller.h"

namespace velkor {

// The packet raw input would deliver for one report of the collection
// `info` (the report id first).
RawInputPacket RawInputPacketOf(const HidInfo& info, ByteView report);

// From now on until the controller goes, `functions` gets the reports.
void ConnectRawInput(HidrawController& controller, HostFunctions& functions);

}  // namespace velkor
