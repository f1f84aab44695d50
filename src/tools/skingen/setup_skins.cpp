// The small function setup pages: the key combination and the two repeat
// pages. Labels in a column on the left, their controls on the right, the
// long range hints under their fields.
#include "tools/skingen/dialog_looks.h"
#include "tools/skingen/dialog_skin_set.h"
#include "tools/skingen/look.h"

namespace velkor::skingen {

WindowSkin ShortcutSkin() {
  const QSize size(520, 280);
  WindowSkin s;
  s.file = std::string(kSkinShortcutFile);
  s.stem = "shortcut";
  s.size = size;
  s.background = TitledBackground(size);
  s.elements = TitleAndClose(size);
  s.elements.push_back(CheckRow("None", {24, 64, 472, 32}));
  const char* modifiers[] = {"Ctrl", "Shift", "Alt", "Win+"};
  for (int i = 0; i < 4; ++i)
    s.elements.push_back(CheckRow(modifiers[i], {24 + i * 120, 104, 112, 32}));
  s.elements.push_back(Plain("Caption Single Key", {24, 152, 472, 24}));
  s.elements.push_back(Plain("Single Key", {24, 184, 472, 32}, Look::Field));
  s.elements.push_back(Plain("Ok", BottomRight(size, 1), Look::PrimaryButton));
  s.elements.push_back(Plain("Cancel", BottomRight(size, 0), Look::Button));
  return s;
}

WindowSkin FireSkin(bool keyboard) {
  const QSize size(560, 360);
  WindowSkin s;
  s.file = std::string(keyboard ? kSkinFireKeyboardFile : kSkinFireButtonFile);
  // The two pages differ in one element's look, so each has its pictures.
  s.stem = keyboard ? "fire_keyboard" : "fire_button";
  s.size = size;
  s.background = TitledBackground(size);
  s.elements = TitleAndClose(size);
  auto& e = s.elements;
  e.push_back(Plain("Button Caption", {24, 64, 136, 32}));
  const QRect btn(168, 64, 240, 32);
  if (keyboard) {
    e.push_back(Plain("btn", btn, Look::Field));
  } else {
    e.push_back(Plain("btn", btn, Look::Dropdown, Glyph::None, btn.adjusted(0, 0, -32, 0)));
  }
  e.push_back(Plain("Speed Caption", {24, 112, 136, 32}));
  e.push_back(Plain("speed", {168, 112, 96, 32}, Look::Field));
  e.push_back(Plain("Speed Hint Caption", {24, 152, 512, 40}));
  e.push_back(Plain("Times Caption", {24, 200, 136, 32}));
  e.push_back(Plain("times", {168, 200, 96, 32}, Look::Field));
  e.push_back(Plain("Times Hint Caption", {24, 240, 512, 40}));
  e.push_back(Plain("Ok", BottomRight(size, 1), Look::PrimaryButton));
  e.push_back(Plain("Cancel", BottomRight(size, 0), Look::Button));
  return s;
}

}  // namespace velkor::skingen
