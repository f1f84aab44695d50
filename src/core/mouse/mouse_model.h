// The mouse family (and the wheel device on its skeleton): reading on
// binding, the write pass with the optional page erase, live settings sent
// as one feature report, status events carrying the report rate, the DPI
// level and (where the model's tables say so) more, calibration, the LED
// preview, and the operations behind the performance, lighting and
// assignment pages. Everything that depends on where a value sits goes
// through the model's tables (mouse_layout.h); a mouse without tables keeps
// the protocol passes and answers the page operations with "nothing", and
// so does a model for the values its tables do not have.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/device/device_model.h"
#include "core/mouse/mouse_calibration.h"
#include "core/mouse/mouse_layout.h"

namespace velkor {

class MousePages;

// Single-byte settings the pages edit, each with its range.
enum class MouseField : std::uint8_t {
  LiftOff,        // 0 Auto, 1 Low, 2 High
  AngleSnapping,  // 0..4
  SleepMode,      // 0 Normal, 1 Extend
  WakeUpMode,     // 0 Move, 1 Move & Click
  ComboKey,       // the device's key combinations on
  LightingOn,
  EffectSpeed,  // 0..3
  Brightness,   // 0..3
  Direction,    // 0/1, effects that move (V430)
};

class TMouseModel : public TDeviceModel {
 public:
  static constexpr std::uint32_t kLiveSendMs = 200;
  static constexpr std::uint32_t kLedPreviewMs = 100;
  // Entries of the level-count menu.
  static constexpr int kFewestLevels = 2, kMostLevelsInMenu = 5;

  TMouseModel(DeviceEnvironment& env, const ModelInfo& model, UsbIdPair id);
  ~TMouseModel() override;

  // ---- Slots ----
  void OnAttached() override;
  void OnDetached() override;
  void OnWindowShow(bool show) override;
  int ProfileChanged(int index) override;
  int CheckPageIndex(int index) override;
  void PageShown(int page) override;
  // ---- Pages (mouse_page_view.h) ----
  int BuildPages(const std::string& skinFolder, int left, int top) override;
  void UpdatePageTexts() override;
  void OnPageEvent(int page, const PageEvent& event) override;
  MousePages* PageCode() const { return pages_.get(); }
  void Revert(bool keep) override;
  void Apply(bool makeActive) override;
  void ResetProfile() override;
  bool WriteAll(bool makeActive, bool force) override;
  int SlotOfButton(int button) const override;
  bool OffersShiftFunction() const override;
  // Light synchronisation: the first record saves the current profile's
  // settings block and puts the record's lighting into it; no record puts
  // the saved block back; `keep` makes the record's lighting stay.
  void ApplyLightSync(const LightSyncRecord* record, bool keep, bool live) override;

  const MouseTables* Tables() const { return tables_; }

  // ---- Live settings ----
  // Schedules the deferred live send of the current settings block.
  void ScheduleLiveSend() { live_timer_.Start(); }
  bool LiveSendPending() const { return live_timer_.Enabled(); }
  // Sends the current settings block live now: a preview of unapplied edits
  // (checksum bytes feature::kLivePreviewMark) or the stored values (0, 0).
  bool SendLive(bool preview);

  // ---- Performance page (current profile) ----
  // Levels in use (the "DPI Level Select" caption); levels 0..n-1 are
  // offered, the others' controls are disabled.
  int DpiLevelCount();
  // The level-count menu (2..5): switches levels 0..n-1 on and the others
  // off; a current level beyond them moves to the last one (and only then
  // is the change previewed).
  bool SetDpiLevelCount(int n);
  int CurrentDpiLevel();
  bool SelectDpiLevel(int level);  // "DPI1 Mode" .. "DPI6 Mode"
  bool DpiLevelEnabled(int level);
  int DpiValue(int level);  // -1 outside the levels
  RgbColour DpiLevelColour(int level);
  // The DPI edits: the text shown (the stored value until edited), typing
  // (a value above the maximum becomes the maximum; returns what the edit
  // shows), and taking every edit into the profile, normalised.
  std::string DpiText(int level);
  std::string EditDpiText(int level, std::string_view text);
  void CommitDpiEdits();

  int ReportRatePosition();
  void SetReportRatePosition(int position);
  int ClickPosition();
  void SetClickPosition(int position);
  int CursorSpeedPosition();
  void SetCursorSpeedPosition(int position);
  bool Acceleration();
  void SetAcceleration(bool on);
  // Host settings as stored (pointer speed 1..20, double-click ms).
  int PointerSpeed(int profile = -1);
  int DoubleClickTime(int profile = -1);

  // Single-byte fields; -1 / false for a model without the field or a
  // value outside its range. Lighting fields schedule a live send.
  int Field(MouseField field);
  bool SetField(MouseField field, int value);

  // ---- Lighting page ----
  std::span<const LightingEffect> Effects() const;
  int Effect();  // bits 0..6 of the effect byte
  bool SetEffect(int code);
  struct LightingControls {
    bool speed = false;  // the effect-speed slider
    bool brightness = false;
    bool colour = false;   // colour edits, picker and basic colours
    bool preview = false;  // the LED preview
    bool layers = false;   // foreground and background colours
    int userSet = -1;      // the user colour set the effect shows
    bool direction = false;
  };
  LightingControls Controls();
  RgbColour Colour();
  // The R, G, B edits and the picker: the selected basic colour and the
  // lighting colour change together.
  bool SetColour(RgbColour colour);
  int BasicColourIndex();
  RgbColour BasicColour(int index);
  bool SelectBasicColour(int index);  // "Basic Color1" .. "Basic Color7"
  // V430's effect colours ("Foreground Color", "Blackground Color", "User
  // Color1" .. "User4 Color16"); black / false for a model without them.
  // Changes are previewed like every lighting change.
  bool HasEffectColours() const;
  RgbColour ForegroundColour();
  bool SetForegroundColour(RgbColour colour);
  RgbColour BackgroundColour();
  bool SetBackgroundColour(RgbColour colour);
  RgbColour UserColour(int set, int index);  // set 0..3, index 0..15
  bool SetUserColour(int set, int index, RgbColour colour);

  // ---- Assignment page ----
  bool FnLayerShown() const { return fn_layer_; }
  void ShowFnLayer(bool on) { fn_layer_ = on; }
  // The button index of "Btn1".."Btn8" in the layer shown.
  int PageButtonIndex(int button) const;
  // Whether button b's (0..7) normal function is "Mouse FN".
  bool IsFnButton(int button, int profile = -1);
  enum class AssignCheck { Allowed, FnButton, NeedsLeftClick };
  // Whether the assignment menu may open for a button index; with
  // NeedsLeftClick the hint shows text kTextNeedsLeftClick. A device that
  // offers no mouse buttons (the wheel device) needs no left click.
  AssignCheck CheckAssign(int index);
  // Recomputes the FN-button mask of a profile from its normal functions.
  void UpdateFnMask(int profile);

  // ---- Desktop ----
  // Writes a profile's pointer speed, acceleration and double-click time
  // to the desktop where they differ; only while bound and enabled.
  void ApplyHostSettings(int profile);

  // ---- Calibration and LED preview ----
  CalibrationSession& Calibration() { return calibration_; }
  // "Surface Calibration": the calibration window, modal, when the device
  // enters calibration mode. False when it did not open.
  bool RunCalibration();
  struct LedPreview {
    std::array<RgbColour, 2> zones{};
    int opacity = 0;          // by the brightness: 60, 80, 100, 120
    bool fromDevice = false;  // false: the report failed, zones are green
  };
  const LedPreview& Leds() const { return leds_; }
  bool LedPreviewRunning() const { return led_timer_.Enabled(); }

  // Hooks of the pages: show the current profile again (a mask of the
  // pages below), paint new LED colours, and whether the preview may read
  // now (the model is the shown device, its page is visible, the window is
  // in front, no button held).
  static constexpr unsigned kPerformancePage = 1, kLightingPage = 2, kAssignmentPage = 4,
                            kAllPages = 7;
  std::function<void(unsigned pages)> onPagesRefresh;
  std::function<void()> onLedPreview;
  std::function<bool()> ledPreviewGate;

 protected:
  // Status events carry what the model's status table lists.
  void OnStatusEvent(ByteView data) override;
  void OnDeviceEvent(DeviceEvent event, ByteView data) override;
  // All pages (the DPI edits show the profile again) or some of them.
  void RefreshPages() override;
  void RefreshPagesOf(unsigned pages);
  virtual void RefreshLedPreview();

  // The current profile's settings block and host area (empty without
  // tables or outside the profiles).
  MutableByteView Block(int profile = -1);
  MutableByteView HostArea(int profile = -1);
  // A settings byte of the current profile, or -1 (also for kNoField).
  int ByteAt(std::size_t offset);
  bool SetByte(std::size_t offset, int value, bool live);
  RgbColour ColourAt(std::size_t offset);
  bool SetColourAt(std::size_t offset, RgbColour colour, bool live);
  bool IsLevel(int level) const;
  // Level k's record in a profile's settings block (empty outside).
  MutableByteView DpiRecord(int level, int profile = -1);
  unsigned EnabledLevels();

  const MouseTables* tables_;
  HostTimer live_timer_;
  HostTimer led_timer_;
  CalibrationSession calibration_;
  LedPreview leds_;
  std::unique_ptr<MousePages> pages_;
  std::string pages_folder_;  // the skin folder the pages came from
  bool fn_layer_ = false;
  std::array<std::optional<std::string>, 8> dpi_edits_;
  // Light sync: the settings block saved before the first record, and the
  // profile it came from.
  std::optional<Bytes> saved_lighting_;
  int saved_profile_ = -1;
};

}  // namespace velkor
