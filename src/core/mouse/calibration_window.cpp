/*
 * Drives the surface calibration dialog from a CalibrationSession. ShowCalibration writes
 * captions, visibility, progress and pictures onto an open page view. RunCalibrationWindow makes
 * the session's onChange repaint or close the dialog, and it turns the dialog's clicks into
 * session calls. The kViewElements table decides visibility per view through ViewIndex.
 */
#include "core/mouse/calibration_window.h"

#include <array>

#include "core/skins/skin_contract_models.h"
#include "core/texts/text_tables.h"
#include "core/util/text.h"

namespace velkor {

namespace {

using View = CalibrationSession::View;

constexpr int kTextActionHint = 278;
constexpr int kTextFloatingNote = 285;
constexpr int kTextSucceeded = 279;
constexpr int kTextFailed = 280;

struct ViewElement {
  std::string_view element;
  // Shown in Start, Running, Success, Failure.
  std::array<bool, 4> shown;
};

// Start offers the run, the default setting and leaving; a run shows its
// hint and progress and can only be left; a result is completed (after a
// failure that restores the default setting) or, after a failure, tried
// again.
constexpr ViewElement kViewElements[] = {
    {"BUTTON_START", {true, false, false, false}},
    {"BUTTON_RETRY", {false, false, false, true}},
    {"BUTTON_COMPLETE", {false, false, true, true}},
    {"BUTTON_DEFAULT", {true, false, false, false}},
    {"BUTTON_CANCEL", {true, true, false, false}},
    {"CAPTION ACTION HINT", {false, true, false, false}},
    {"PROGRESS_BAR", {false, true, true, true}},
    {"CAPTION RESULT", {false, false, true, true}},
};

// The numbers in front of the notes and the steps.
constexpr std::pair<std::string_view, char16_t> kIndices[] = {
    {"CAPTION ATTENTION_I1", u'1'}, {"CAPTION ATTENTION_I2", u'2'}, {"CAPTION STEP1_I1", u'1'},
    {"CAPTION STEP_I2", u'2'},      {"CAPTION STEP_I3", u'3'},
};

// Gives the column of ViewElement::shown for a view. Start, and any view other than Running,
// Success or Failure, uses column 0.
int ViewIndex(View view) {
  switch (view) {
    case View::Running:
      return 1;
    case View::Success:
      return 2;
    case View::Failure:
      return 3;
    default:
      return 0;
  }
}

}  // namespace

// Exact, case-sensitive match on the element name.
bool CalibrationElementShown(View view, std::string_view element) {
  for (const ViewElement& e : kViewElements) {
    if (e.element == element) return e.shown[static_cast<std::size_t>(ViewIndex(view))];
  }
  return true;
}

// Start and Running give empty text, which blanks the result caption.
WideText CalibrationResultText(View view) {
  if (view == View::Success) return TextById(kTextSucceeded);
  if (view == View::Failure) return TextById(kTextFailed);
  return {};
}

void ShowCalibration(PageView& view, const CalibrationSession& session, std::string_view folder) {
  // Elements with a negative textId keep the text their skin gives them.
  for (const SkinElementSpec& e : ModelLayoutElements(ModelSkinLayout::Calibration)) {
    if (e.textId >= 0) view.SetCaption(std::string(e.name), TextById(e.textId));
  }
  // Each caption is a single digit character.
  for (const auto& [element, digit] : kIndices) view.SetCaption(std::string(element), {digit});
  view.SetCaption("CAPTION ACTION HINT",
                  TextById(kTextActionHint) + u"\n" + TextById(kTextFloatingNote));
  const View current = session.CurrentView();
  view.SetCaption("CAPTION RESULT", CalibrationResultText(current));
  for (const ViewElement& e : kViewElements) {
    view.SetVisible(std::string(e.element), CalibrationElementShown(current, e.element));
  }
  view.SetProgress("PROGRESS_BAR", session.Progress(), CalibrationSession::kProgressMax);
  view.SetPictures("ACTION IMAGE", CalibrationSession::ButtonPictures(current, folder));
}

bool RunCalibrationWindow(CalibrationSession& session, PageWindowFactory& factory,
                          const std::string& skinFolder, std::string_view modelFolder) {
  // Returns false before any window is made when Open fails.
  if (!session.Open()) return false;
  const OpenDialog* open = nullptr;
  const std::string folder(modelFolder);
  // Captures open and folder by reference. It does nothing until the dialog is up, and once the
  // session is no longer open it closes the dialog instead of repainting it.
  session.onChange = [&] {
    if (!open) return;
    if (session.IsOpen()) {
      ShowCalibration(open->view, session, folder);
    } else {
      open->close();
    }
  };
  PageWindowRequest request;
  request.skinFolder = skinFolder;
  request.file = folder + "/" + std::string(kSkinCalibrationFile);
  // Start and Retry both call Start. Other event kinds and unlisted elements are ignored.
  request.onEvent = [&session](const PageEvent& event) {
    if (event.kind != PageEvent::Kind::Click) return;
    const std::string& e = event.element;
    if (e == "BUTTON_START" || e == "BUTTON_RETRY") {
      session.Start();
    } else if (e == "BUTTON_DEFAULT") {
      session.RestoreDefault();
    } else if (e == "BUTTON_COMPLETE") {
      session.Complete();
    } else if (e == "BUTTON_CANCEL") {
      session.Close();
    }
  };
  // The open callback keeps the dialog's address so that onChange can reach it, and then paints
  // the first view.
  const bool shown = factory.RunDialog(request, [&](const OpenDialog& dialog) {
    open = &dialog;
    ShowCalibration(dialog.view, session, folder);
  });
  // Cleared before onChange is dropped, and onChange is dropped because it refers to locals of
  // this function that end on return.
  open = nullptr;
  session.onChange = nullptr;
  // Closed by "Exit", or never shown: calibration mode ends either way.
  session.Close();
  return shown;
}

}  // namespace velkor
