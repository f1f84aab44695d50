#include "core/devices/mouse_model.h"

#include <algorithm>

namespace velkor {

TMouseModel::TMouseModel(DeviceEnvironment& env, const ModelInfo& model, UsbIdPair id)
    : TDeviceModel(env, model, id), live_timer_(env.host, kLiveSendMs, false, [this] {
        SendLive(true);
        RefreshLedPreview();
      }) {}

int TMouseModel::SlotOfButton(int button) const {
  // Eight physical buttons with an FN layer: the device keeps each button's
  // normal record next to its FN record on one page.
  if (model_.buttons != 16) return button;
  return 2 * (button % 8) + button / 8;
}

void TMouseModel::OnAttached() {
  store_.Load(-1);
  MirrorFromProfile(ActiveProfile);
  if (Enabled && ReadAll() && !AdoptDevice()) WriteAll(false, false);
  SettingsLoaded = 1;
}

void TMouseModel::OnDetached() { live_timer_.Stop(); }

int TMouseModel::ProfileChanged(int index) {
  RefreshPages();
  ScheduleLiveSend();
  return index;
}

bool TMouseModel::SendLive(bool preview) {
  Bytes block(store_.SettingsBlock(CurrentProfile).begin(),
              store_.SettingsBlock(CurrentProfile).end());
  if (block.size() < 2) return false;
  const std::uint8_t mark = preview ? kPreviewMark : 0;
  block[block.size() - 2] = mark;
  block[block.size() - 1] = mark;
  return SetFeatureReport(kLiveReport, block);
}

void TMouseModel::Revert(bool keep) {
  live_timer_.Stop();
  if (!keep) {
    store_.Load(-1);
    SelectProfile(ActiveProfile);
    live_timer_.Stop();  // the selection scheduled a preview; the stored values go instead
  }
  SendLive(false);
}

void TMouseModel::Apply(bool makeActive) {
  if (makeActive) AppliedProfile = CurrentProfile;
  WriteAll(makeActive, false);
}

void TMouseModel::ResetProfile() {
  store_.Default(CurrentProfile);
  RefreshPages();
  WriteAll(false, true);
}

bool TMouseModel::WriteAll(bool makeActive, bool force) {
  env_.BusyUi(false);
  if (makeActive) StoreActiveProfile(CurrentProfile);
  for (int i = 0; i < static_cast<int>(kProfileCount); ++i) RefreshProfileBlocks(i);
  store_.Save(-1);

  const int p = CurrentProfile;
  bool ok = false;
  if (SendCommand(2)) {
    ok = true;
    ByteView settings = store_.SettingsBlock(p);
    if (force || !std::equal(settings.begin(), settings.end(), MirrorSettings().begin())) {
      ok = WriteMemory(model_.settingsBlock.address, settings, true);
      // Only what reached the device goes into the mirror.
      if (ok) std::copy(settings.begin(), settings.end(), MirrorSettings().begin());
    }
    ByteView pages = store_.FunctionBlocks(p);
    MutableByteView mirror = MirrorFunctions();
    for (std::size_t at = 0; ok && at < pages.size(); at += model_.functionSize) {
      ByteView page = pages.subspan(at, model_.functionSize);
      if (!force && std::equal(page.begin(), page.end(), mirror.begin() + static_cast<long>(at))) {
        continue;
      }
      const auto address = static_cast<std::uint16_t>(model_.functionAddress + at);
      if (model_.eraseBeforeWrite && !SendCommand(6, address)) {
        ok = false;
        break;
      }
      ok = WriteMemory(address, page, false);
      if (ok) std::copy(page.begin(), page.end(), mirror.begin() + static_cast<long>(at));
    }
    SendCommand(7);
    RefreshLedPreview();
  }
  env_.BusyUi(true);
  return ok;
}

void TMouseModel::OnStatusEvent(ByteView data) {
  const StatusLayout s = Status();
  if (s.rateByte >= data.size() || s.levelByte >= data.size()) return;
  MutableByteView block = store_.SettingsBlock(ActiveProfile);
  const std::uint8_t rate = data[s.rateByte];
  const std::uint8_t level = data[s.levelByte];
  bool changed = false;
  // Values the settings cannot hold are ignored rather than stored.
  if ((rate == 1 || rate == 2 || rate == 4 || rate == 8) && s.rateOffset < block.size()) {
    changed |= block[s.rateOffset] != rate;
    block[s.rateOffset] = rate;
  }
  if (level < 6 && s.levelOffset < block.size()) {
    changed |= block[s.levelOffset] != level;
    block[s.levelOffset] = level;
  }
  if (changed && CurrentProfile == ActiveProfile) RefreshPages();
}

void TMouseModel::OnDeviceEvent(std::uint8_t code, ByteView data) {
  if (code == 10 && onCalibration && data.size() > 1) onCalibration(data[1]);
}

}  // namespace velkor
