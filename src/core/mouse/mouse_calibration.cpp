/*
 * Drives the surface calibration window through the device's commands. Open enters calibration
 * mode and shows the start view. Start switches to Running before it sends the run command.
 * OnEvent advances the progress or ends the run as a success or a failure. RestoreDefault and
 * Complete both end by calling Close, which marks the session closed and then sends the command
 * that leaves the mode. Each change to the view or the progress is reported through Changed, which
 * calls onChange when one is set.
 */
#include "core/mouse/mouse_calibration.h"

#include <algorithm>

#include "core/device/device.h"

namespace velkor {

bool CalibrationSession::Open() {
  // A second Open while the window is open sends nothing and keeps the current view and progress.
  if (IsOpen()) return true;
  if (!device_.SendCommand(Command::EnterCalibration)) return false;
  view_ = View::Start;
  progress_ = 0;
  succeeded_ = false;
  Changed();
  return true;
}

bool CalibrationSession::Start() {
  if (!IsOpen()) return false;
  // The view changes first: the first progress event may arrive while the
  // start command is still waiting for its answer.
  view_ = View::Running;
  progress_ = 0;
  succeeded_ = false;
  Changed();
  if (device_.SendCommand(Command::StartCalibration)) return true;
  // A refused start command leaves calibration mode at once, so the caller gets false with the
  // view already Closed.
  Close();
  return false;
}

void CalibrationSession::RestoreDefault() {
  if (!IsOpen()) return;
  device_.SendCommand(Command::DefaultSurface);
  Close();
}

void CalibrationSession::Complete() {
  if (!IsOpen()) return;
  // A run that never reported success puts the default surface setting back before leaving the
  // mode. This includes a run that was never started, and one that failed.
  if (!succeeded_) device_.SendCommand(Command::DefaultSurface);
  Close();
}

void CalibrationSession::Close() {
  if (!IsOpen()) return;
  // The view turns Closed before the leave command is sent, so IsOpen is false from here on and
  // any event that arrives meanwhile is ignored by OnEvent.
  view_ = View::Closed;
  Changed();
  // Leaving calibration mode is an exchange like any other: the rest of the
  // window waits for it.
  device_.Env().BusyUi(false);
  device_.SendCommand(Command::LeaveCalibration);
  device_.Env().BusyUi(true);
}

void CalibrationSession::OnEvent(std::uint8_t state) {
  if (!IsOpen()) return;
  switch (state) {
    case kCalibrationSucceeded:
    case kCalibrationSucceededAlso:
      succeeded_ = true;
      // Success and failure both fill the bar to kProgressMax, but only success sets succeeded_,
      // which Complete checks.
      progress_ = kProgressMax;
      view_ = View::Success;
      break;
    case kCalibrationFailed:
      progress_ = kProgressMax;
      view_ = View::Failure;
      break;
    default:
      // Any other state counts as one step and is capped at kProgressMax: the 150th such event
      // still shows 100.
      progress_ = std::min(progress_ + 1, kProgressMax);
      break;
  }
  Changed();
}

std::array<std::string, 3> CalibrationSession::ButtonPictures(View view, std::string_view folder) {
  const char* stem = "";
  switch (view) {
    case View::Running:
      stem = "P2_";
      break;
    case View::Success:
      stem = "P3_";
      break;
    case View::Failure:
      stem = "P3Fail_";
      break;
    // Closed and Start share the first set of pictures.
    default:
      stem = "P1_";
      break;
  }
  // For example, Running with folder "skin" gives skin/SurfaceCalibrationBtnP2_normal.bmp, then
  // the over and down pictures.
  const std::string base = std::string(folder) + "/SurfaceCalibrationBtn" + stem;
  return {base + "normal.bmp", base + "over.bmp", base + "down.bmp"};
}

}  // namespace velkor
