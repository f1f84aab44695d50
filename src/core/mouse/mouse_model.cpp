#include "core/mouse/mouse_model.h"

#include <algorithm>

#include "core/mouse/calibration_window.h"
#include "core/mouse/mouse_page_view.h"

namespace velkor {

namespace {
constexpr int kLedOpacity[] = {60, 80, 100, 120};
constexpr RgbColour kLedUnreadable{0, 255, 0};
}  // namespace

TMouseModel::TMouseModel(DeviceEnvironment& env, const ModelInfo& model, UsbIdPair id)
    : TDeviceModel(env, model, id),
      tables_(model.mouseTables()),
      live_timer_(env.host, kLiveSendMs, false,
                  [this] {
                    SendLive(true);
                    RefreshLedPreview();
                  }),
      led_timer_(env.host, kLedPreviewMs, true,
                 [this] {
                   // Never while an exchange or an update runs: the preview
                   // must not slip between the pieces of a transfer.
                   if (Busy || env_.update.running) return;
                   if (ledPreviewGate && !ledPreviewGate()) return;
                   RefreshLedPreview();
                 }),
      calibration_(*this) {}

TMouseModel::~TMouseModel() {
  // The windows go before the code that drives them.
  DestroyPages();
  pages_.reset();
}

int TMouseModel::SlotOfButton(int button) const {
  // Eight physical buttons with an FN layer: the device keeps each button's
  // normal record next to its FN record on one page.
  if (model_.buttons != 16) return button;
  return 2 * (button % 8) + button / 8;
}

bool TMouseModel::OffersShiftFunction() const {
  return TDeviceModel::OffersShiftFunction() && !fn_layer_;
}

// ---- Binding and the window ----

void TMouseModel::OnAttached() {
  store_.Load(-1);
  MirrorFromProfile(ActiveProfile);
  if (Enabled) ReadAdoptOrWrite();
  ApplyHostSettings(ActiveProfile);
  RefreshPages();
  SettingsLoaded = true;
}

void TMouseModel::OnDetached() {
  live_timer_.Stop();
  led_timer_.Stop();
  calibration_.Close();
}

void TMouseModel::OnWindowShow(bool show) {
  if (!show || (!IsAttached() && !IsDemo())) {
    led_timer_.Stop();
    return;
  }
  store_.Load(-1);
  SendCommand(Command::Status);
  SelectProfile(ActiveProfile);
  led_timer_.Start();
}

int TMouseModel::ProfileChanged(int index) {
  RefreshPages();
  ScheduleLiveSend();
  return index;
}

int TMouseModel::CheckPageIndex(int index) {
  if (IsAttached() || IsDemo()) led_timer_.Start();
  return index;
}

void TMouseModel::PageShown(int page) {
  // The performance page shows the DPI texts as they will be stored.
  if (page == 0) CommitDpiEdits();
  if (pages_) pages_->Refresh(kAllPages);
  RefreshLedPreview();
}

// ---- Pages ----

int TMouseModel::BuildPages(const std::string& skinFolder, int left, int top) {
  pages_.reset();
  // The pages start from the profiles as saved.
  store_.Load(-1);
  const int built = TDeviceModel::BuildPages(skinFolder, left, top);
  if (built == 0) return 0;
  pages_folder_ = skinFolder;
  pages_ = std::make_unique<MousePages>(*this);
  UpdatePageTexts();
  pages_->Refresh(kAllPages);
  return built;
}

bool TMouseModel::RunCalibration() {
  if (!env_.pageWindows || !model_.calibrationWindow) return false;
  return RunCalibrationWindow(calibration_, *env_.pageWindows, pages_folder_, model_.fileCode);
}

void TMouseModel::UpdatePageTexts() {
  TDeviceModel::UpdatePageTexts();
  if (pages_) pages_->UpdateTexts();
}

void TMouseModel::OnPageEvent(int page, const PageEvent& event) {
  if (pages_) pages_->OnEvent(page, event);
}

void TMouseModel::RefreshPages() { RefreshPagesOf(kAllPages); }

void TMouseModel::RefreshPagesOf(unsigned pages) {
  // The DPI edits show the profile again; unsaved typing goes with it.
  if (pages & kPerformancePage) {
    for (auto& edit : dpi_edits_) edit.reset();
  }
  if (pages_) pages_->Refresh(pages);
  if (onPagesRefresh) onPagesRefresh(pages);
}

// ---- Live settings and the LED preview ----

bool TMouseModel::SendLive(bool preview) {
  Bytes block(store_.SettingsBlock(CurrentProfile).begin(),
              store_.SettingsBlock(CurrentProfile).end());
  if (block.size() < 2) return false;
  const std::uint8_t mark = preview ? feature::kLivePreviewMark : 0;
  block[block.size() - 2] = mark;
  block[block.size() - 1] = mark;
  return SetFeatureReport(feature::kLive, block);
}

void TMouseModel::RefreshLedPreview() {
  if (!tables_ || !model_.lighting) return;
  const std::size_t zones =
      std::min<std::size_t>(static_cast<std::size_t>(tables_->ledZones), leds_.zones.size());
  Bytes report(zones * 3, 0);
  leds_.fromDevice = GetFeatureReport(feature::kLedColours, report);
  for (std::size_t z = 0; z < zones; ++z) {
    leds_.zones[z] = leds_.fromDevice
                         ? RgbColour{report[3 * z], report[3 * z + 1], report[3 * z + 2]}
                         : kLedUnreadable;
  }
  const int brightness = std::clamp(ByteAt(tables_->settings.brightness), 0, 3);
  leds_.opacity = kLedOpacity[brightness];
  if (pages_) pages_->RefreshLeds();
  if (onLedPreview) onLedPreview();
}

// ---- Revert, apply, reset ----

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
  CommitDpiEdits();
  if (pages_) pages_->Refresh(kPerformancePage);
  // The device now holds the current profile, so it is the active one
  // whichever way the apply came.
  WriteAll(true, false);
  ApplyHostSettings(CurrentProfile);
}

void TMouseModel::ResetProfile() {
  store_.Default(CurrentProfile);
  RefreshPages();
  WriteAll(false, true);
}

bool TMouseModel::WriteAll(bool makeActive, bool force) {
  env_.BusyUi(false);
  BeginHostWrite();
  if (makeActive) StoreActiveProfile(CurrentProfile);
  for (int i = 0; i < static_cast<int>(kProfileCount); ++i) {
    UpdateFnMask(i);
    RefreshProfileBlocks(i);
  }
  store_.Save(-1);

  const int p = CurrentProfile;
  bool ok = false;
  if (SendCommand(Command::BeginStore)) {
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
      if (model_.eraseBeforeWrite && !SendCommand(Command::ErasePage, address)) {
        ok = false;
        break;
      }
      ok = WriteMemory(address, page, false);
      if (ok) std::copy(page.begin(), page.end(), mirror.begin() + static_cast<long>(at));
    }
    // Unanswered, the device may not have taken the pages into use.
    if (!SendCommand(Command::EndStore)) ok = false;
    // The stored colours matter only to a preview on show; showing the
    // window again sends the profile live and reads them then.
    if (LedPreviewRunning()) RefreshLedPreview();
  }
  EndHostWrite(p, ok);
  env_.BusyUi(true);
  return ok;
}

// ---- Events ----

void TMouseModel::OnStatusEvent(ByteView data) {
  MutableByteView block = store_.SettingsBlock(ActiveProfile);
  MutableByteView mirror = MirrorSettings();
  if (!tables_ || block.size() < 2) return;
  const MouseSettingsLayout& s = tables_->settings;
  const std::size_t payload = block.size() - 2;  // never the checksum
  // After a write that was cut short the device reports what it left
  // behind: the profile stays as the user saved it, and the mirror learns
  // the difference that the next write pass sends.
  const bool keep_profile = HostWritePending();
  const auto take = [&](std::size_t offset, std::uint8_t value) {
    if (offset >= payload) return;
    if (!keep_profile) block[offset] = value;
    mirror[offset] = value;
  };

  for (const StatusField& f : tables_->status) {
    const std::size_t offset = OffsetOf(s, f.value);
    const auto value = readU8(data, f.eventByte);
    if (!value || offset == kNoField) continue;
    switch (f.value) {
      case MouseByte::ReportRate:
        // Values the settings cannot hold are ignored rather than stored.
        if (*value == 1 || *value == 2 || *value == 4 || *value == 8) take(offset, *value);
        break;
      case MouseByte::DpiLevel:
        if (*value < s.dpiLevels) {
          take(offset, *value);
          // The device is at that level, so it is in use.
          if (s.dpiEnableByte) take(s.dpiRecords + *value * s.dpiRecordSize, 1);
        }
        break;
      case MouseByte::LightingOn:
        take(offset, *value != 0 ? 1 : 0);
        break;
      default:
        take(offset, *value);
        break;
    }
  }
  // The mirror stands for the device's memory, which carries these values
  // under a valid checksum.
  StoreTrailingSum(mirror, model_.blockSeed);
  if (CurrentProfile == ActiveProfile) RefreshPagesOf(kPerformancePage | kLightingPage);
}

void TMouseModel::OnDeviceEvent(DeviceEvent event, ByteView data) {
  if (event == DeviceEvent::Calibration) {
    if (const auto state = readU8(data, 1)) calibration_.OnEvent(*state);
  }
}

}  // namespace velkor
