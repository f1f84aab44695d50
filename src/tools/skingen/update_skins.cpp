// The update window's two pages: the list of devices due for new firmware
// and the progress page with the local file, the bar and the warning.
#include "tools/skingen/dialog_looks.h"
#include "tools/skingen/dialog_skin_set.h"
#include "tools/skingen/look.h"

namespace velkor::skingen {

WindowSkin UpdateHintSkin() {
  const QSize size(560, 560);
  WindowSkin s;
  s.file = std::string(kSkinUpdateHintFile);
  s.stem = "update_hint";
  s.size = size;
  s.background = [size](QPainter& p) {
    FillWindow(p, size);
    FillTitleBand(p, size);
    FillPanel(p, {16, 56, 528, 416}, kPanel);
  };
  s.elements = TitleAndClose(size);
  for (int i = 0; i < 10; ++i) {
    s.elements.push_back(CheckRow("DeviceSel" + std::to_string(i + 1), {24, 64 + i * 40, 512, 32}));
  }
  s.elements.push_back(Plain("Update", BottomRight(size, 1), Look::PrimaryButton));
  s.elements.push_back(Plain("Cancel", BottomRight(size, 0), Look::Button));
  return s;
}

WindowSkin UpdateExeSkin() {
  const QSize size(560, 352);
  WindowSkin s;
  s.file = std::string(kSkinUpdateExeFile);
  s.stem = "update_exe";
  s.size = size;
  s.background = [size](QPainter& p) {
    FillWindow(p, size);
    FillTitleBand(p, size);
    // The warning's mark: a bar in the warning colour beside it.
    p.fillRect(QRect(16, 240, 3, 40), kWarning);
  };
  s.elements = TitleAndClose(size);
  auto& e = s.elements;
  e.push_back(Plain("Caption Path", {24, 64, 512, 24}));
  e.push_back(Plain("local file name", {24, 96, 464, 32}, Look::Field));
  e.push_back(Plain("Borwse", {496, 96, 40, 32}, Look::Button, Glyph::Folder));
  e.push_back(Plain("Caption Download FileName", {24, 144, 512, 24}));
  e.push_back(ProgressTrack("ProgressBar", {24, 176, 512, 16}));
  e.push_back(Plain("Caption State", {24, 200, 512, 24}));
  e.push_back(Plain("Caption Hint", {24, 240, 512, 40}));
  e.push_back(Plain("Close", BottomRight(size, 0), Look::Button));
  return s;
}

}  // namespace velkor::skingen
