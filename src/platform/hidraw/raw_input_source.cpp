#include "platform/hidraw/raw_input_source.h"

namespace velkor {

RawInputPacket RawInputPacketOf(const HidInfo& info, ByteView report) {
  // hidraw hands over one report per read.
  return {UsbIdPair{info.vendorId, info.productId}, 1, static_cast<int>(report.size()), report};
}

void ConnectRawInput(HidrawController& controller, HostFunctions& functions) {
  controller.onSourceData = [&functions](const HidInfo& info, ByteView report) {
    functions.RawInputData(RawInputPacketOf(info, report));
  };
  controller.AddInputSource(RawInputSource::kUsagePage, RawInputSource::kUsage);
}

}  // namespace velkor
