// Surface calibration as the calibration window drives it: entering
// calibration mode opens the window only when it is answered, a started
// run reports its progress and result in calibration events, the default
// surface setting can be restored, and closing the window leaves the mode. The window shows
// `View()` and `Progress()` and calls the button operations; the model feeds the events in.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace velkor {

class TClassDevice;

class CalibrationSession {
 public:
  enum class View { Closed, Start, Running, Success, Failure };

  static constexpr int kProgressMax = 100;

  explicit CalibrationSession(TClassDevice& device) : device_(device) {}

  // "Surface Calibration": true when the window may open.
  bool Open();
  // "BUTTON_START" and "BUTTON_RETRY": false when the run could not start
  // (the window has closed then).
  bool Start();
  // "BUTTON_DEFAULT": restores the default surface setting and closes.
  void RestoreDefault();
  // "BUTTON_COMPLETE": without a successful run the default surface
  // setting is restored; then the window closes.
  void Complete();
  // "BUTTON_CANCEL", the window's close box, or the device going away.
  void Close();

  // A calibration event: byte 1 of the report.
  void OnEvent(std::uint8_t state);

  View CurrentView() const { return view_; }
  bool IsOpen() const { return view_ != View::Closed; }
  int Progress() const { return progress_; }
  bool Succeeded() const { return succeeded_; }

  // The pictures of the action button in a view (normal, hover, pressed),
  // in the model's skin folder ("V323").
  static std::array<std::string, 3> ButtonPictures(View view, std::string_view folder);

  // Called after every change of the view or the progress.
  std::function<void()> onChange;

 private:
  void Changed() {
    if (onChange) onChange();
  }

  TClassDevice& device_;
  View view_ = View::Closed;
  int progress_ = 0;
  bool succeeded_ = false;
};

}  // namespace velkor
