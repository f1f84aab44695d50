// The colours some effects take instead of the lighting colour: a
// foreground over a background, and user colour sets of one colour per
// LED. Only mice whose settings block has room for them (V430) offer them;
// like every lighting change they are previewed on the device at once.
#include "core/mouse/mouse_model.h"

namespace velkor {

namespace {
std::size_t UserColourOffset(const MouseSettingsLayout& s, int set, int index) {
  if (s.userColours == kNoField || set < 0 || set >= kUserColourSets || index < 0 ||
      index >= kUserColoursPerSet) {
    return kNoField;
  }
  return s.userColours + 3u * static_cast<std::size_t>(set * kUserColoursPerSet + index);
}
}  // namespace

bool TMouseModel::HasEffectColours() const {
  return tables_ && tables_->settings.foreground != kNoField;
}

RgbColour TMouseModel::ForegroundColour() {
  return tables_ ? ColourAt(tables_->settings.foreground) : RgbColour{};
}

bool TMouseModel::SetForegroundColour(RgbColour colour) {
  return tables_ && SetColourAt(tables_->settings.foreground, colour, true);
}

RgbColour TMouseModel::BackgroundColour() {
  return tables_ ? ColourAt(tables_->settings.background) : RgbColour{};
}

bool TMouseModel::SetBackgroundColour(RgbColour colour) {
  return tables_ && SetColourAt(tables_->settings.background, colour, true);
}

RgbColour TMouseModel::UserColour(int set, int index) {
  return tables_ ? ColourAt(UserColourOffset(tables_->settings, set, index)) : RgbColour{};
}

bool TMouseModel::SetUserColour(int set, int index, RgbColour colour) {
  return tables_ && SetColourAt(UserColourOffset(tables_->settings, set, index), colour, true);
}

}  // namespace velkor
