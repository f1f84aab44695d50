/*
 * Keyboard device model: it reads the LED geometry, uploads live edits, stores profiles in nested
 * write passes and copies the keyboard's status reports into the current profile. Edits set bits
 * in dirty_ and start live_timer_, whose LiveUpdate sends the settings block and dirty colour
 * layers between LiveBegin and LiveEnd. WriteAll stores blocks between BeginStore and EndStore and
 * skips any block equal to its mirror. Status events during a pass only set changed_during_write_,
 * which makes the pass write the settings again. A SettingsChanged event starts change_timer_ for
 * a re-read, and key repeat is read from each profile's host area.
 */
#include "core/keyboard/keyboard_model.h"

#include <algorithm>

#include "core/device/desktop_settings.h"
#include "core/keyboard/keyboard_pages.h"
#include "core/keyboard/keyboard_repeat.h"
#include "core/skins/skin_contract_models.h"

namespace velkor {

TKeyboardModel::TKeyboardModel(DeviceEnvironment& env, const ModelInfo& model, UsbIdPair id)
    : TDeviceModel(env, model, id),
      live_timer_(env.host, kLiveUploadMs, false, [this] { LiveUpdate(); }),
      change_timer_(env.host, kDeviceChangeMs, false,
                    [this] {
                      // While busy or while an update runs, the timer restarts itself, so the
                      // re-read is put off and not lost.
                      if (Busy || env_.update.running) {
                        change_timer_.Start();
                        return;
                      }
                      // The device is read first so that the pages refresh with the adopted
                      // values.
                      ReadAdoptOrWrite();
                      RefreshPages();
                    }),
      preview_timer_(env.host, kLedPreviewMs, true, [this] { PreviewTick(); }) {
  layout_ = model.keyboardLayout();
  // Without a layout there is no lighting description, so lighting_ stays null.
  lighting_ = layout_ ? layout_->lighting : nullptr;
}

TKeyboardModel::~TKeyboardModel() {
  // The windows go before the code that drives them.
  DestroyPages();
  pages_.reset();
}

bool TKeyboardModel::ReadGeometry() {
  // Both are cleared first, so a failed read leaves no stale geometry or preview behind.
  geometry_ = LedGeometry{};
  preview_read_ = false;
  std::array<std::uint8_t, feature::kLedGeometryLength> g{};
  if (!GetFeatureReport(feature::kLedGeometry, g)) return false;
  // Report bytes 2 to 5 give the dimensions, each capped at its maximum; a zero in any of them
  // makes the geometry unusable.
  geometry_.rows = std::min(g[2], feature::kMaxLedRows);
  geometry_.columns = std::min(g[3], feature::kMaxLedColumns);
  geometry_.mapRows = std::min(g[4], feature::kMaxLedRows);
  geometry_.mapColumns = std::min(g[5], feature::kMaxLedColumns);
  if (!geometry_.rows || !geometry_.columns || !geometry_.mapRows || !geometry_.mapColumns) {
    geometry_ = LedGeometry{};
    return false;
  }
  // Three bytes per LED plus the indicator bytes; for example, 6 rows by 21 columns gives 378
  // bytes plus kIndicatorColourBytes.
  geometry_.colours.assign(
      std::size_t{geometry_.rows} * geometry_.columns * 3 + feature::kIndicatorColourBytes, 0);
  geometry_.map18.assign(std::size_t{geometry_.mapRows} * geometry_.mapColumns, 0);
  const bool ok = GetFeatureReport(feature::kLedMap, geometry_.keyMap) &&
                  GetFeatureReport(feature::kLedColours, geometry_.colours) &&
                  GetFeatureReport(feature::kSecondMap, geometry_.map18);
  // Any failed report resets everything, so valid is true only when all three reads succeeded.
  if (!ok) geometry_ = LedGeometry{};
  geometry_.valid = ok;
  preview_read_ = ok;  // the colours of that moment are a first preview
  return ok;
}

bool TKeyboardModel::ReadAll() {
  const bool ok = TDeviceModel::ReadAll();
  // The base read reloaded the active profile, so the applied repeat values are taken from it
  // again.
  TakeAppliedRepeat();  // the active profile was loaded again
  return ok;
}

void TKeyboardModel::OnAttached() {
  dirty_ = 0;
  live_changes_ = false;
  changed_during_write_ = false;
  geometry_ = LedGeometry{};
  preview_read_ = false;
  selected_keys_.reset();
  light_sync_saved_.reset();
  // The store is reloaded before the profile is mirrored and the applied repeat values are taken
  // from it.
  store_.Load(-1);
  TakeAppliedRepeat();
  MirrorFromProfile(ActiveProfile);
  // Geometry, dropping any live changes and the read all depend on a status command that was
  // answered.
  if (Enabled && SendCommand(Command::Status)) {
    if (model_.lighting) ReadGeometry();
    SendCommand(Command::LiveDrop);
    ReadAdoptOrWrite();
  }
  // This runs even on a disabled board; ApplyRepeat then skips the desktop, but the applied values
  // are still recorded.
  ApplyProfileRepeat(ActiveProfile, true);
  // RefreshPages changes the desktop repeat only after this flag is set.
  SettingsLoaded = true;
}

void TKeyboardModel::OnDetached() {
  geometry_ = LedGeometry{};
  preview_read_ = false;
  live_timer_.Stop();
  change_timer_.Stop();
  preview_timer_.Stop();
}

void TKeyboardModel::OnWindowShow(bool show) {
  // A hidden window has nothing to preview on.
  if (!show || (!IsAttached() && !IsDemo())) {
    preview_timer_.Stop();
    return;
  }
  SelectProfile(ActiveProfile);
  SendCommand(Command::Status);
  if (model_.lighting) preview_timer_.Start();
}

int TKeyboardModel::CheckPageIndex(int index) {
  // Changing pages drops the key selection and restarts the preview; the index is returned
  // unchanged.
  ClearKeySelection();
  if (model_.lighting) preview_timer_.Start();
  return index;
}

void TKeyboardModel::RestartPoll() { preview_timer_.Restart(); }

void TKeyboardModel::PreviewTick() {
  // Ticks are skipped, not queued, while the device is busy or an update runs; the optional gate
  // can veto a tick.
  if (!IsAttached() || !Enabled || Busy || env_.update.running) return;
  if (previewGate && !previewGate()) return;
  RefreshLedPreview();
  if (pages_) pages_->RefreshPicture();
}

void TKeyboardModel::RefreshPages() {
  // The pages show the current profile's key repeat, and the desktop
  // follows it for now so that it can be tried out.
  if (SettingsLoaded) ApplyProfileRepeat(CurrentProfile, false);
  if (pages_) pages_->Refresh();
  if (onPagesRefresh) onPagesRefresh();
}

// ---- Pages ----

int TKeyboardModel::BuildPages(const std::string& skinFolder, int left, int top) {
  // The old page code goes before the base rebuild; if no pages are built, pages_ stays null.
  pages_.reset();
  const int built = TDeviceModel::BuildPages(skinFolder, left, top);
  if (built == 0) return 0;
  pages_ = std::make_unique<KeyboardPages>(*this);
  // Only the first backlight page with a "Keyboard Pos" element gets the picture, which is placed
  // relative to that element and created hidden.
  if (model_.keyboardPicture && env_.pageWindows) {
    for (int i = 0; i < PageCount(); ++i) {
      PageWindow* page = Pages[static_cast<std::size_t>(i)].get();
      const std::optional<PagePoint> at =
          page && PageId(i) == kPageBacklight ? page->ElementOrigin("Keyboard Pos") : std::nullopt;
      if (!at) continue;
      PageWindowRequest request{
          skinFolder, std::string(model_.fileCode) + "/" + std::string(kSkinKeyboardFile),
          left + at->x, top + at->y, [this](const PageEvent& e) { OnPageEvent(kPicturePage, e); }};
      PictureWindow = env_.pageWindows->Create(request);
      if (PictureWindow) PictureWindow->Hide();
      break;
    }
  }
  UpdatePageTexts();
  pages_->Refresh();
  return built;
}

void TKeyboardModel::UpdatePageTexts() {
  TDeviceModel::UpdatePageTexts();
  if (pages_) pages_->UpdateTexts();
}

void TKeyboardModel::PageShown(int) {
  if (pages_) pages_->Refresh();
}

void TKeyboardModel::OnPageEvent(int page, const PageEvent& event) {
  if (pages_) pages_->OnEvent(page, event);
}

int TKeyboardModel::ProfileChanged(int index) {
  RefreshPages();
  // Unless Revert is re-selecting the profile, the settings are marked dirty and uploaded at once
  // rather than through the timer.
  if (!SuppressProfileWrite) {
    dirty_ |= kDirtySettings;
    LiveUpdate();
  }
  return index;
}

void TKeyboardModel::MarkDirty(std::uint8_t mask) {
  dirty_ |= mask;
  // Restarting the timer merges a burst of edits into one upload kLiveUploadMs after the last one.
  live_timer_.Start();
}

void TKeyboardModel::LiveUpdate() {
  if (env_.update.running || Busy) {
    live_timer_.Start();
    return;
  }
  // If LiveBegin fails, the dirty bits stay set for a later upload.
  if (!SendCommand(Command::LiveBegin)) return;
  if (dirty_ & kDirtySettings) {
    dirty_ &= static_cast<std::uint8_t>(~kDirtySettings);
    MutableByteView block = store_.SettingsBlock(CurrentProfile);
    // The trailing checksum is refreshed before the block is sent.
    StoreTrailingSum(block, model_.blockSeed);
    WriteMemory(model_.settingsBlock.address, block, true);
  }
  if (model_.colourLayer != 0) {
    for (int j = 0; j < feature::kLiveLayers; ++j) {
      // Layer j uses bit 2 << j, so layer 0 is 2 and layer 2 is 8; bit 1 is the settings. Layer j
      // starts at j * colourLayer, e.g. 2 * 378 = 756.
      if (!(dirty_ & DirtyLayer(j))) continue;
      dirty_ &= static_cast<std::uint8_t>(~DirtyLayer(j));
      ByteView layer =
          store_.ColourBlock(CurrentProfile)
              .subspan(static_cast<std::size_t>(j) * model_.colourLayer, model_.colourLayer);
      if (!SetFeatureReport(feature::LiveLayer(j), layer)) continue;
      // The acknowledgement is polled up to 10 times with 5 ms waits, about 50 ms at most, and the
      // loop goes on without it.
      for (int poll = 0; poll < 10; ++poll) {
        std::array<std::uint8_t, 1> ack{};
        if (GetFeatureReport(feature::kLayerAck, ack) && ack[0] != 0) break;
        env_.host.WaitWithMessages(5);
      }
    }
  }
  const std::uint8_t end[2] = {0, 0};
  SendCommand(Command::LiveEnd, 0, end);
  RefreshLedPreview();
  live_changes_ = true;
}

void TKeyboardModel::RevertLive(bool noRead) {
  // Only sent live changes need dropping on the device; pending dirty bits are cleared in any
  // case.
  if (live_changes_) {
    SendCommand(Command::LiveDrop);
    if (!noRead) ReadAdoptOrWrite();
    live_changes_ = false;
  }
  dirty_ = 0;
}

void TKeyboardModel::FactoryReset() {
  // Defaults are stored and saved before the device is reset, then the device is read back.
  store_.Default(CurrentProfile);
  store_.Save(CurrentProfile);
  SendCommand(Command::FactoryReset);
  ReadAdoptOrWrite();
  RefreshPages();
}

void TKeyboardModel::Revert(bool keep) {
  preview_timer_.Stop();
  // The desktop goes back to the last applied repeat without persisting.
  ApplyRepeat(applied_delay_, applied_speed_, false);
  if (!keep) {
    store_.Load(-1);
    TakeAppliedRepeat();
    // The flag keeps ProfileChanged from marking and uploading the re-selected profile.
    SuppressProfileWrite = true;
    SelectProfile(ActiveProfile);
    SuppressProfileWrite = false;
    ClearKeySelection();
  }
  RevertLive(keep);
}

void TKeyboardModel::Apply(bool makeActive) {
  if (makeActive) AppliedProfile = CurrentProfile;
  // APPLY and OK store what is shown as the active profile in any case, so
  // the device and the settings file agree on which profile it holds.
  WriteAll(true, false);
}

void TKeyboardModel::ResetProfile() {
  ClearKeySelection();
  FactoryReset();
}

bool TKeyboardModel::WriteAll(bool makeActive, bool force) {
  BeginHostWrite();
  // write_nesting_ counts nested passes; only the outermost one sends the opening Status.
  if (write_nesting_++ == 0) SendCommand(Command::Status);
  ClearKeySelection();
  live_timer_.Stop();
  change_timer_.Stop();
  env_.BusyUi(false);
  if (makeActive) StoreActiveProfile(CurrentProfile);
  // The blocks of every profile are refreshed, but only the current profile is written.
  for (int i = 0; i < static_cast<int>(kProfileCount); ++i) RefreshProfileBlocks(i);
  ApplyProfileRepeat(CurrentProfile, true);

  const int p = CurrentProfile;
  bool ok = false;
  // When disabled, or when BeginStore fails, ok stays false, but the store is still saved below.
  if (Enabled && SendCommand(Command::BeginStore)) {
    changed_during_write_ = false;
    ok = true;
    auto write_block = [&](ByteView block, MutableByteView mirror, std::uint16_t address,
                           bool settings) {
      // Unless forced, a block equal to its mirror is not sent.
      if (!force && std::equal(block.begin(), block.end(), mirror.begin())) return true;
      if (!WriteMemory(address, block, settings)) return false;
      // Only what reached the device goes into the mirror, so a failed pass
      // is written again next time.
      std::copy(block.begin(), block.end(), mirror.begin());
      return true;
    };
    ok = write_block(store_.SettingsBlock(p), MirrorSettings(), model_.settingsBlock.address, true);
    if (ok && model_.colourBlock.length) {
      ok = write_block(store_.ColourBlock(p), MirrorColour(), model_.colourBlock.address, true);
    }
    ByteView functions = store_.FunctionBlocks(p);
    MutableByteView mirror = MirrorFunctions();
    // Function blocks are written in functionSize pieces at functionAddress + at; with size 16,
    // the piece at 32 goes to functionAddress + 32. The first failure stops the loop.
    for (std::size_t at = 0; ok && at < functions.size(); at += model_.functionSize) {
      ok = write_block(functions.subspan(at, model_.functionSize),
                       mirror.subspan(at, model_.functionSize),
                       static_cast<std::uint16_t>(model_.functionAddress + at), false);
    }
    // A status that differed during the pass means the device changed its settings, so the stored
    // block is written again until it succeeds or the host terminates or the board detaches.
    while (changed_during_write_ && !env_.host.Terminating() && IsAttached()) {
      changed_during_write_ = false;
      MutableByteView block = store_.SettingsBlock(p);
      StoreTrailingSum(block, model_.blockSeed);
      if (WriteMemory(model_.settingsBlock.address, block, true)) {
        std::copy(block.begin(), block.end(), MirrorSettings().begin());
        break;
      }
      env_.host.WaitWithMessages(1);
    }
    // Unanswered, the device may not have taken the blocks into use.
    if (!SendCommand(Command::EndStore)) ok = false;
    // The stored colours matter only to a preview on show; showing the
    // window again sends the profile live and reads them then.
    if (PreviewRunning()) RefreshLedPreview();
  }
  if (--write_nesting_ == 0) {
    // Only the outermost pass can tell that the device holds the profile;
    // the status that follows is taken only once it does.
    EndHostWrite(p, ok);
    SendCommand(Command::Status);
  }
  // Saving, clearing the dirty and live state and re-enabling the UI happen whether or not the
  // write succeeded.
  store_.Save(-1);
  dirty_ = 0;
  live_changes_ = false;
  env_.BusyUi(true);
  return ok;
}

void TKeyboardModel::OnStatusEvent(ByteView data) {
  // Byte 0 is skipped; at most kKeyboardStatusBytes follow.
  ByteView status = data.subspan(1, std::min(kKeyboardStatusBytes, data.size() - 1));
  MutableByteView block = store_.SettingsBlock(CurrentProfile);
  // A short block is carried whole, but never its checksum.
  const std::size_t payload = block.size() >= 2 ? block.size() - 2 : 0;
  if (status.size() > payload) status = status.first(payload);
  if (write_nesting_ > 0) {
    if (!std::equal(status.begin(), status.end(), block.begin())) changed_during_write_ = true;
    return;
  }
  // The device shows what a write that was cut short left behind: the
  // profile stays as the user saved it until that write is done.
  if (HostWritePending()) return;
  const bool visible = env_.windowVisible && env_.windowVisible();
  // The status is adopted only while the current profile is the active one or the window is
  // visible.
  if (CurrentProfile == ActiveProfile || visible) {
    std::copy(status.begin(), status.end(), block.begin());
    StoreTrailingSum(block, model_.blockSeed);
    RefreshPages();
  }
}

void TKeyboardModel::OnDeviceEvent(DeviceEvent event, ByteView) {
  // Bursts of change events merge into one re-read after kDeviceChangeMs.
  if (event == DeviceEvent::SettingsChanged) change_timer_.Start();
}

// ---- Key repeat of the desktop ----

int TKeyboardModel::RepeatDelay(int profile) const {
  // An invalid profile or missing bytes give the default; the value is clamped, so a stored
  // 0xFFFFFFFF reads as -1 and becomes 0.
  const int p = ProfileIndex(profile);
  if (p < 0) return kDefaultRepeatDelay;
  const std::int32_t v = static_cast<std::int32_t>(
      readU32le(HostArea(p), kHostRepeatDelay).value_or(kDefaultRepeatDelay));
  return std::clamp(v, 0, kMaxRepeatDelay);
}

int TKeyboardModel::RepeatSpeed(int profile) const {
  const int p = ProfileIndex(profile);
  if (p < 0) return kDefaultRepeatSpeed;
  const std::int32_t v = static_cast<std::int32_t>(
      readU32le(HostArea(p), kHostRepeatSpeed).value_or(kDefaultRepeatSpeed));
  return std::clamp(v, 0, kMaxRepeatSpeed);
}

bool TKeyboardModel::SetRepeatDelay(int delay) {
  // Out-of-range values are rejected and nothing is written; valid ones are stored in the current
  // profile and tried on the desktop without persisting.
  if (delay < 0 || delay > kMaxRepeatDelay) return false;
  writeU32le(HostArea(CurrentProfile), kHostRepeatDelay, static_cast<std::uint32_t>(delay));
  ApplyRepeat(delay, RepeatSpeed(), false);
  return true;
}

bool TKeyboardModel::SetRepeatSpeed(int speed) {
  if (speed < 0 || speed > kMaxRepeatSpeed) return false;
  writeU32le(HostArea(CurrentProfile), kHostRepeatSpeed, static_cast<std::uint32_t>(speed));
  ApplyRepeat(RepeatDelay(), speed, false);
  return true;
}

void TKeyboardModel::ApplyRepeat(int delay, int speed, bool persist) {
  DesktopSettings* desktop = env_.desktop;
  // Nothing is applied without a desktop, or on a board that is detached or disabled.
  if (!desktop || !IsAttached() || !Enabled) return;
  if (desktop->KeyboardDelay() != delay) desktop->SetKeyboardDelay(delay, persist);
  if (desktop->KeyboardSpeed() != speed) desktop->SetKeyboardSpeed(speed, persist);
}

void TKeyboardModel::ApplyProfileRepeat(int profile, bool persist) {
  const int delay = RepeatDelay(profile), speed = RepeatSpeed(profile);
  // Only persisted values count as applied, so Revert returns to them.
  if (persist) {
    applied_delay_ = delay;
    applied_speed_ = speed;
  }
  ApplyRepeat(delay, speed, persist);
}

void TKeyboardModel::TakeAppliedRepeat() {
  applied_delay_ = RepeatDelay(ActiveProfile);
  applied_speed_ = RepeatSpeed(ActiveProfile);
}

MutableByteView TKeyboardModel::HostArea(int profile) {
  MutableByteView image = store_.Image(profile);
  // Without an image the view is empty, and readU32le then yields its fallback.
  if (image.empty()) return {};
  return image.subspan(store_.Layout().hostArea, store_.Layout().hostAreaSize());
}

ByteView TKeyboardModel::HostArea(int profile) const {
  ByteView image = store_.Image(profile);
  if (image.empty()) return {};
  return image.subspan(store_.Layout().hostArea, store_.Layout().hostAreaSize());
}

}  // namespace velkor
