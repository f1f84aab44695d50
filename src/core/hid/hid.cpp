/*
 * Answers whether an interface declares report `id` of `type` by a linear search of that type's id
 * list; any type but Input or Output searches featureIds.
 */
#include "core/hid/hid.h"

#include <algorithm>

namespace velkor {

bool HidInfo::HasReport(HidReportType type, std::uint8_t id) const {
  const std::vector<std::uint8_t>& ids = type == HidReportType::Input    ? inputIds
                                         : type == HidReportType::Output ? outputIds
                                                                         : featureIds;
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace velkor
