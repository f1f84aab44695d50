// Things a model tells the user that no operation returns: they happen
// while a device binds, when nobody is waiting for an answer. The tray
// program shows them, the command-line tool prints them on stderr.
#pragma once

#include <string_view>

namespace velkor {

enum class DeviceNotice {
  // Binding found that the host's last write to the device was cut short
  // and wrote the saved profile to the device instead of taking the
  // device's contents.
  UnfinishedWriteCompleted,
  // The same, but the device could not be read or written this time
  // either: it may still hold part of the older profile; the saved profile
  // is written at the next binding.
  UnfinishedWriteFailed,
};

// The notice in English, as one sentence without the model's name.
std::string_view DeviceNoticeText(DeviceNotice notice);

}  // namespace velkor
