// What every model object shares with the rest of the program: the event
// loop, the HID controller, the configuration folder, the state of a running
// firmware update and the hooks into the user interface. The window, the
// command-line tool and the tests each fill one in.
#pragma once

#include <functional>
#include <string>

#include "core/assign/edit_assignment.h"
#include "core/device/device_notice.h"
#include "core/device/page_window.h"
#include "core/hid/hid.h"
#include "core/hid/host.h"
#include "core/records/function_record.h"

namespace velkor {

class TClassDevice;
class DesktopSettings;

struct FirmwareUpdateState {
  bool running = false;                  // an update flow is under way
  const TClassDevice* target = nullptr;  // the model being updated
  bool transferRunning = false;          // its loader transfer is running
};

// Identifies function records read from a device against the assignment
// menu's templates (records whose text id is 0). Returns true when the
// record was changed (identified or replaced by the default).
class RecordIdentifier {
 public:
  virtual ~RecordIdentifier() = default;
  virtual bool Identify(const TClassDevice& model, int button, FunctionRecord& record) = 0;
};

struct DeviceEnvironment {
  DeviceEnvironment(Host& h, HidController& c) : host(h), hid(c) {}

  Host& host;
  HidController& hid;
  // Folder of the settings and profile files, with a trailing '/'.
  std::string configFolder;
  FirmwareUpdateState update;
  // The user interface is busy (false) or free again (true) while a model
  // binds, releases or writes.
  std::function<void(bool done)> busyUi;
  // Whether the configuration window is visible (status events of a
  // non-active profile are only taken then).
  std::function<bool()> windowVisible;
  RecordIdentifier* identifier = nullptr;
  // Makes the models' page windows; none: the models build no pages.
  PageWindowFactory* pageWindows = nullptr;
  // Keyboard repeat and pointer settings that profiles carry; none = the
  // profiles' host settings are kept but not applied.
  DesktopSettings* desktop = nullptr;
  // Hands a macro or hot-key assignment read from a device to the macro
  // store (it names the macro after the stored one with the same actions,
  // or stores it as a new macro); the record may come back renamed.
  std::function<void(const TClassDevice& model, AssignmentRecord& record)> adoptMacro;
  // A device reported a key whose function runs on the host (DeviceEvent::HostKey):
  // the model's registry index and the code.
  std::function<void(int modelIndex, std::uint8_t code)> hostFunction;
  // The dialogs a picked assignment item opens on the pages (the launch and
  // text editor, the function setup window); a missing one leaves such
  // items without effect.
  AssignmentDialogs assignmentDialogs;
  // Something the user should learn about a model (device_notice.h).
  std::function<void(const TClassDevice& model, DeviceNotice notice)> notice;

  void BusyUi(bool done) const {
    if (busyUi) busyUi(done);
  }
  void Notify(const TClassDevice& model, DeviceNotice what) const {
    if (notice) notice(model, what);
  }
};

}  // namespace velkor
