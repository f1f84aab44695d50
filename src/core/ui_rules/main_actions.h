// What the main window's Reset and RESET DEFAULT buttons do to the models.
#pragma once

#include "core/ui_rules/device_selection.h"
#include "core/util/text.h"

namespace velkor {

class ModelRegistry;

// "Reset": every model drops the edits that were not applied, whichever
// model they were made on; then the current model is selected again from
// scratch (a forced selection).
Selection DiscardAllEdits(ModelRegistry& registry);

// "RESET DEFAULT" asks first: the message box's texts.
struct Question {
  WideText title;
  WideText message;
  WideText note;
};
Question ResetDefaultQuestion();

// After the user confirmed: the current profile of the current model back
// to factory settings (the profile menu is refreshed afterwards). False
// without a current model.
bool ResetCurrentProfile(ModelRegistry& registry);

}  // namespace velkor
