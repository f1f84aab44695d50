// The light-sync, function setup, macro and update dialogs of the default
// set, and the pictures those windows load by fixed name.
#pragma once

#include <string>
#include <vector>

#include "core/skins/skin_contract_dialogs.h"
#include "tools/skingen/output.h"
#include "tools/skingen/window_skin.h"

namespace velkor::skingen {

WindowSkin LightSyncSkin();
WindowSkin ShortcutSkin();
// The mouse-button and keyboard-key repeat pages.
WindowSkin FireSkin(bool keyboard);
WindowSkin MacroManagerSkin();
WindowSkin SelectMacroSkin();
// The record (false) or delay (true) insert page.
WindowSkin MacroInsertSkin(bool delay);
WindowSkin UpdateHintSkin();
WindowSkin UpdateExeSkin();

// All of the above, in the contract's order.
std::vector<WindowSkin> DialogWindowSkins();

// The macro manager's field backgrounds and list pictures, below `folder`.
bool WriteMacroPictures(Output& out, const std::string& folder);

}  // namespace velkor::skingen
