// The seam for the firmware loader of update kinds 3 and 4. Those devices
// take loader traffic as feature reports (8-byte unlock reports on the
// short id, 135-byte packets on the block id), on their normal interface
// and on the loader interface they show while they wait in the loader.
// A simulated flash programmer implements this and is attached to either
// device; without one, every loader request is refused.
#pragma once

#include <cstdint>

#include "core/hid/protocol.h"
#include "core/util/bytes.h"

namespace velkor::sim {

class LoaderProtocol {
 public:
  virtual ~LoaderProtocol() = default;
  // `report[0]` is the report id. False refuses the transfer.
  virtual bool OnSetFeature(ByteView report) = 0;
  // Fill `report[1..]`; false refuses the transfer.
  virtual bool OnGetFeature(MutableByteView report) = 0;
};

}  // namespace velkor::sim
