/*
 * Gathers every dialog window skin into one list, building the fire and macro-insert skins in both
 * variants.
 */
#include "tools/skingen/dialog_skin_set.h"

namespace velkor::skingen {

std::vector<WindowSkin> DialogWindowSkins() {
  return {LightSyncSkin(),    ShortcutSkin(),    FireSkin(false),        FireSkin(true),
          MacroManagerSkin(), SelectMacroSkin(), MacroInsertSkin(false), MacroInsertSkin(true),
          UpdateHintSkin(),   UpdateExeSkin()};
}

}  // namespace velkor::skingen
