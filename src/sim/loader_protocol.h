// The seam for the firmware loader of update kinds 3 and 4. Those devices
// take loader traffic as feature reports (8-byte unlock reports on the
// short id, 135-byte packets on the block id), on their normal interface
// and on the loader interface they show while they wait in the loader.
// A simulated flash programmer implements this and is attached to either
// device; without one, every loader request is refused.
#pragma once

#include <cstdint>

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

// Feature report ids and length the loader of kinds 3 and 4 uses.
inline constexpr std::uint8_t kLoaderBlockReportId = 5;
inline constexpr std::uint8_t kLoaderShortReportId = 6;
inline constexpr std::uint16_t kLoaderFeatureLength = 135;  // with the id
inline constexpr std::uint16_t kLoaderUsageKind3 = 0xFE08;
inline constexpr std::uint16_t kLoaderUsageKind4 = 0xFE09;

}  // namespace velkor::sim
