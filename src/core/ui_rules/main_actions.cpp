/*
 * Carries out the Reset and RESET DEFAULT buttons on the registry's models and supplies the
 * confirmation texts.
 */
#include "core/ui_rules/main_actions.h"

#include "core/registry/registry.h"
#include "core/texts/text_tables.h"
#include "core/ui_rules/screen_texts.h"

namespace velkor {

Selection DiscardAllEdits(ModelRegistry& registry) {
  for (int i = 0; i < registry.ModelCount(); ++i) {
    if (TClassDevice* model = registry.ModelAt(i)) model->Revert(false);
  }
  // Forced, so modelChanged comes back true with the index unchanged and the pages are rebuilt
  // from the reverted settings.
  return SelectDevice(registry, registry.CurrentIndex, true);
}

Question ResetDefaultQuestion() {
  return {TextById(kTextResetTitle), TextById(kTextResetQuestion), TextById(kTextResetNote)};
}

bool ResetCurrentProfile(ModelRegistry& registry) {
  TClassDevice* model = registry.CurrentModel();
  if (model == nullptr) return false;
  model->ResetProfile();
  return true;
}

}  // namespace velkor
