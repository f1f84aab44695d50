/*
 * Maps each DeviceNotice to the fixed English sentence that the tray program shows or the
 * command-line tool prints.
 */
#include "core/device/device_notice.h"

namespace velkor {

std::string_view DeviceNoticeText(DeviceNotice notice) {
  switch (notice) {
    case DeviceNotice::UnfinishedWriteCompleted:
      return "the last write to the device had been cut short; the saved profile was written to "
             "it again";
    case DeviceNotice::UnfinishedWriteFailed:
      return "the last write to the device had been cut short and it could not be finished now; "
             "the device may hold part of an older profile until the saved profile is written at "
             "the next connection";
  }
  // Only reached for a value outside the enum; the empty view means there is no text.
  return {};
}

}  // namespace velkor
