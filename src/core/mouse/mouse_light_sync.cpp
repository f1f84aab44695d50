// Light synchronisation of a mouse: while the dialog previews, the current
// profile's lighting bytes carry the common record and the profile's own
// block waits aside; leaving synchronisation puts it back, confirming it
// (keep) forgets it so the common lighting stays in the profile.
#include <algorithm>

#include "core/lighting/light_sync.h"
#include "core/mouse/mouse_model.h"

namespace velkor {

void TMouseModel::ApplyLightSync(const LightSyncRecord* record, bool keep, bool) {
  if (!tables_ || !model_.lighting) return;
  if (!record) {
    if (!saved_lighting_) return;
    MutableByteView block = store_.SettingsBlock(saved_profile_);
    if (block.size() == saved_lighting_->size()) {
      std::copy(saved_lighting_->begin(), saved_lighting_->end(), block.begin());
    }
    saved_lighting_.reset();
    saved_profile_ = -1;
    RefreshPagesOf(kLightingPage);
    ScheduleLiveSend();
    return;
  }

  MutableByteView block = Block();
  if (block.empty()) return;
  if (!saved_lighting_) {
    saved_lighting_ = Bytes(block.begin(), block.end());
    saved_profile_ = CurrentProfile;
  }
  const MouseSettingsLayout& s = tables_->settings;
  SetColourAt(
      s.colour,
      {static_cast<std::uint8_t>(record->Color), static_cast<std::uint8_t>(record->Color >> 8),
       static_cast<std::uint8_t>(record->Color >> 16)},
      false);
  if (record->Effect < tables_->lightSyncEffects.size() &&
      tables_->lightSyncEffects[record->Effect] != kNoEffect) {
    // The device's own bit 7 of the effect byte stays as it is.
    const std::uint8_t code = tables_->lightSyncEffects[record->Effect];
    SetByte(s.effect, (ByteAt(s.effect) & 0x80) | code, false);
  }
  SetByte(s.effectSpeed, record->Speed, false);
  SetByte(s.brightness, record->Brightness, false);
  if (keep) {
    saved_lighting_.reset();
    saved_profile_ = -1;
  }
  RefreshPagesOf(kLightingPage);
  ScheduleLiveSend();
}

}  // namespace velkor
