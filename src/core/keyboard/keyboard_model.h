// The keyboard family: reading with the LED geometry, the nested write pass
// around the begin/end storing commands, live lighting uploads with a dirty
// mask, dropping live changes, the factory reset command and the re-read
// after the keyboard changed its own settings. On top of that the
// operations the keyboard pages call: game mode, rollover and lighting
// edits of the current profile, clicks on the keyboard picture, the LED
// preview, the desktop's key repeat and light synchronisation. Every board
// reads its offsets from its description (keyboard_layout.h); lighting
// edits of a board without lighting change nothing and report false.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/device/device_model.h"
#include "core/keyboard/keyboard_layout.h"
#include "core/keyboard/keyboard_picture.h"

namespace velkor {

struct LedGeometry {
  bool valid = false;
  std::uint8_t rows = 0, columns = 0, mapRows = 0, mapColumns = 0;
  // Per key position: LED code + 1, 0 = none.
  std::array<std::uint8_t, feature::kLedMapLength> keyMap{};
  Bytes map18;
  Bytes colours;  // last colours read (feature::kLedColours)
};

// What the lighting page offers for the current effect; the rest is shown
// disabled.
struct LightingControls {
  int colours = 0;      // entries of its colour list: 0, 2 or 7
  bool speed = false;   // the speed slider
  bool keys = false;    // painting keys on the picture ("Customize")
  bool levels = false;  // the keys take brightness levels, not colours
};

class KeyboardPages;

class TKeyboardModel : public TDeviceModel {
 public:
  static constexpr std::uint32_t kLiveUploadMs = 100;
  static constexpr std::uint32_t kDeviceChangeMs = 200;
  static constexpr std::uint32_t kLedPreviewMs = 50;

  // Dirty mask bits of the live upload.
  static constexpr std::uint8_t kDirtySettings = 1;
  static constexpr std::uint8_t DirtyLayer(int j) { return static_cast<std::uint8_t>(2u << j); }

  TKeyboardModel(DeviceEnvironment& env, const ModelInfo& model, UsbIdPair id);
  ~TKeyboardModel() override;

  // Set while Revert re-selects the profile, so that it is not written.
  bool SuppressProfileWrite = false;
  // The pages show the current profile again (set by the window).
  std::function<void()> onPagesRefresh;
  // Further conditions of the LED preview poll: this model's page is the
  // one shown, the window is in front, no mouse button is held.
  std::function<bool()> previewGate;

  void OnAttached() override;
  void OnDetached() override;
  void OnWindowShow(bool show) override;
  int ProfileChanged(int index) override;
  int CheckPageIndex(int index) override;
  void Revert(bool keep) override;
  void Apply(bool makeActive) override;
  void ResetProfile() override;
  void RestartPoll() override;
  void ApplyLightSync(const LightSyncRecord* record, bool keep, bool live) override;
  bool ReadAll() override;
  bool WriteAll(bool makeActive, bool force) override;

  // ---- Pages (keyboard_pages.h) ----
  // The pages, then the keyboard picture at the lighting page's
  // "Keyboard Pos"; a picture that cannot be loaded is left away.
  int BuildPages(const std::string& skinFolder, int left, int top) override;
  void UpdatePageTexts() override;
  void PageShown(int index) override;
  void OnPageEvent(int page, const PageEvent& event) override;
  // nullptr before the pages are built.
  KeyboardPages* PageCode() const { return pages_.get(); }

  // Marks blocks dirty and (re)starts the deferred live upload.
  void MarkDirty(std::uint8_t mask);
  // Runs the live upload now.
  void LiveUpdate();
  void RevertLive(bool noRead);
  void FactoryReset();

  const LedGeometry& Geometry() const { return geometry_; }
  std::uint8_t DirtyMask() const { return dirty_; }
  bool LiveChangesSent() const { return live_changes_; }
  const KeyboardLayout* Settings() const { return layout_; }
  const KeyboardLighting* Lighting() const { return lighting_; }

  // ---- Performance and assignment pages (current profile) ----
  bool GameMode() const;
  bool SetGameMode(bool on);
  std::uint8_t GameOptions() const;
  // The option check elements of the assignment page; SetGameOption takes
  // only the bits they offer.
  std::span<const GameOptionElement> GameOptionElements() const;
  bool SetGameOption(std::uint8_t bit, bool on);
  bool AllKeyRollover() const;
  bool SetAllKeyRollover(bool on);

  // ---- Lighting page (current profile) ----
  int CurrentSlot() const;
  bool SelectSlot(int slot);
  int SlotEffect(int slot) const;
  int CurrentEffect() const;
  bool SetCurrentEffect(int code);  // into the current slot
  int Brightness() const;
  bool LightingOn() const;
  bool SetBrightness(int level);  // 1..4; also switches the lighting on
  LightingControls Controls() const;
  // Speed (0..3) and selected colour index of the current effect; nullopt
  // when it has none.
  std::optional<int> Speed() const;
  bool SetSpeed(int speed);
  std::optional<int> ColourIndex() const;
  bool SetColourIndex(int index);
  // The current effect's colour list (empty when it has none), and the
  // colour its index selects.
  std::vector<Rgb> ColourList() const;
  std::optional<Rgb> SelectedColour() const;
  // Changes the selected colour; with "Customize" also every selected key.
  bool SetSelectedColour(Rgb colour);
  // Boards whose layers hold brightness levels: sets the level (0..255) of
  // every selected key in the current slot's layer.
  bool SetSelectedKeysLevel(int level);

  // ---- Keyboard picture ----
  // The LED of a key position when the geometry knows a valid one.
  std::optional<LedPosition> LedOfKey(int position) const;
  bool KeySelected(int position) const;
  void ClearKeySelection();
  // The key elements take clicks on the lighting page while the current
  // slot shows "Customize".
  bool KeyElementsEnabled() const;
  // A click on a key: with Ctrl its selection toggles; without, the key
  // goes dark if it was lit, else takes the selected "Customize" colour
  // (full brightness on boards whose layers hold levels).
  // False when nothing changed (no LED, another effect).
  bool ClickKey(int position, bool ctrl);
  // Reads what the LEDs show now (feature::kLedColours).
  void RefreshLedPreview();
  KeyboardPreview Preview() const;
  bool PreviewRunning() const { return preview_timer_.Enabled(); }

  // ---- Key repeat of the desktop ----
  int RepeatDelay(int profile = -1) const;
  int RepeatSpeed(int profile = -1) const;
  // Slider changes: stored in the current profile and tried at once.
  bool SetRepeatDelay(int delay);
  bool SetRepeatSpeed(int speed);
  // The values last applied (restored by Revert).
  int AppliedRepeatDelay() const { return applied_delay_; }
  int AppliedRepeatSpeed() const { return applied_speed_; }

 protected:
  void OnStatusEvent(ByteView data) override;
  void OnDeviceEvent(DeviceEvent event, ByteView data) override;
  void RefreshPages() override;
  bool ReadGeometry();

 private:
  // Bytes of the current profile; empty without a settings description.
  MutableByteView Block();
  ByteView Block() const;
  MutableByteView HostArea(int profile);
  ByteView HostArea(int profile) const;
  MutableByteView Layer(int slot);
  // Where an effect keeps its colour list, selected index and speed:
  // offsets into the host area ("Customize", per slot) or the settings block.
  struct EffectPlace {
    const KeyboardEffect* effect = nullptr;
    bool host = false;
    std::size_t list = 0;
    std::size_t index = 0;
    std::size_t speed = 0;  // settings block; only when the effect has one
  };
  EffectPlace PlaceOf(int code) const;
  ByteView ListBytes(const EffectPlace& place) const;
  MutableByteView ListBytes(const EffectPlace& place);
  std::optional<std::size_t> SelectedIndex(const EffectPlace& place) const;
  std::optional<Rgb> CustomizeColour() const;
  bool EditBlock(std::size_t offset, std::uint8_t value);
  // Paints the selected keys of the current layer; false when none has an LED.
  bool PaintSelectedKeys(Rgb colour);
  // The desktop's key repeat from a profile; `persist` keeps it across
  // sessions. Only a value that differs is written.
  void ApplyRepeat(int delay, int speed, bool persist);
  void ApplyProfileRepeat(int profile, bool persist);
  void TakeAppliedRepeat();
  void PreviewTick();

 protected:
  const KeyboardLayout* layout_;
  const KeyboardLighting* lighting_;  // nullptr on boards without lighting
  LedGeometry geometry_;
  bool preview_read_ = false;
  std::bitset<kKeyPositions> selected_keys_;
  std::optional<Bytes> light_sync_saved_;
  int applied_delay_ = kDefaultRepeatDelay;
  int applied_speed_ = kDefaultRepeatSpeed;
  std::uint8_t dirty_ = 0;
  bool live_changes_ = false;
  bool changed_during_write_ = false;
  int write_nesting_ = 0;
  HostTimer live_timer_;
  HostTimer change_timer_;
  HostTimer preview_timer_;
  std::unique_ptr<KeyboardPages> pages_;
};

}  // namespace velkor
