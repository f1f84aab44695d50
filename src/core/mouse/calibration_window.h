// The surface calibration window over a calibration session: the texts it
// shows, which of its buttons and results each view shows, and what its
// buttons do. The window closes when the session ends (a button, or the
// device going away); closing it by "Exit" ends the session.
#pragma once

#include <string>
#include <string_view>

#include "core/device/page_window.h"
#include "core/mouse/mouse_calibration.h"

namespace velkor {

// Whether a view shows the element; elements no view hides are always
// shown.
bool CalibrationElementShown(CalibrationSession::View view, std::string_view element);

// The result caption of a view (empty before a run has ended).
WideText CalibrationResultText(CalibrationSession::View view);

// Puts the texts and the view of the session on an open window.
void ShowCalibration(PageView& view, const CalibrationSession& session, std::string_view folder);

// Opens the session and runs the window from the model's
// "skin_calibration.ini" until it closes. False when calibration mode
// was not answered or the window could not be shown (the session is
// closed again then).
bool RunCalibrationWindow(CalibrationSession& session, PageWindowFactory& factory,
                          const std::string& skinFolder, std::string_view modelFolder);

}  // namespace velkor
