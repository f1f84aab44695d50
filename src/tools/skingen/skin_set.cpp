/*
 * Collects every window of the set, holds them all to the contract, then writes each window and
 * after them the engine's own pictures and the icons. The stem and mask sets live across all
 * windows, so pictures shared by equal windows are written once.
 */
#include "tools/skingen/skin_set.h"

#include <cstdio>
#include <set>

#include "tools/skingen/dialog_skin_set.h"
#include "tools/skingen/engine_pictures.h"
#include "tools/skingen/model_skins.h"
#include "tools/skingen/skin_writer.h"

namespace velkor::skingen {

std::vector<WindowSkin> AllWindowSkins() {
  std::vector<WindowSkin> all = {MainWindowSkin(),
                                 MessageSkin(),
                                 MessageHintSkin(),
                                 TextEditorSkin(kSkinLaunchProgramFile),
                                 TextEditorSkin(kSkinSendStringFile),
                                 ProfileManagerSkin()};
  // Dialogs and then model windows follow the fixed windows, so the order stays the same from run
  // to run.
  for (WindowSkin& w : DialogWindowSkins()) all.push_back(std::move(w));
  for (WindowSkin& w : ModelWindowSkins()) all.push_back(std::move(w));
  return all;
}

bool GenerateSkinSet(Output& out) {
  const std::string folder = "skins";
  const std::vector<WindowSkin> windows = AllWindowSkins();
  // Every window is held to the contract before anything is written, so a
  // build never ships a set the windows cannot use.
  std::string problems;
  for (const WindowSkin& w : windows) problems += CheckAgainstContract(w);
  if (!problems.empty()) {
    std::fputs(problems.c_str(), stderr);
    return false;
  }
  // Shared by every WriteWindowSkin call below; a window whose stem or mask size came earlier
  // reuses those files.
  std::set<std::string> stems, masks;
  for (const WindowSkin& w : windows) {
    if (!WriteWindowSkin(out, folder, w, stems, masks)) return false;
  }
  // The && chain stops at the first writer that fails, so nothing after it is written.
  return WriteScrollBarPicture(out, folder) && WriteThumbPictures(out, folder) &&
         WriteUpdateToolPictures(out, folder) && WriteMacroPictures(out, folder) &&
         WriteModelPictures(out, folder) && WriteIcons(out);
}

}  // namespace velkor::skingen
