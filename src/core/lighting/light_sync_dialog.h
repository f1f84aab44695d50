// What the light synchronisation dialog holds and decides, without a
// window: the working record, the colour being mixed, the nine user
// colours, the standard palette, which controls can be used in which
// mode, and when the devices see a preview. Every change that the user
// makes by a click previews at once; changes that come in streams (the
// picker under a dragged mouse, typing into the fields) are collected so
// that the devices get at most one preview per 100 ms, always ending on
// the last colour. Leaving by Cancel gives every device its own lighting
// back; Ok stores the record and makes it the devices' own.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/hid/host.h"
#include "core/lighting/light_sync.h"
#include "core/util/text.h"

namespace velkor {

// The standard palette: 29 cells, row x 8 + column (three rows of eight
// hues: full, light and deep; then five greys from white to black).
inline constexpr int kPaletteCells = 29;
inline constexpr int kPaletteColumns = 8;
// The cell's colour, 0x00BBGGRR; black for an index out of range.
std::uint32_t PaletteColour(int cell);

inline constexpr int kLightSyncKinds = 8;  // device icons, mask bits 0..7
inline constexpr int kLightSyncEffects = 4;
inline constexpr int kLightSyncLevels = 4;  // speed and brightness 0..3
inline constexpr int kUserColourSlots = 9;

// The colour as "RRGGBB" (what "rgb_edit" shows) and back: six hex digits,
// an optional leading '#'; nullopt for anything else.
std::string RgbText(std::uint32_t bgr);
std::optional<std::uint32_t> ParseRgbText(const WideText& text);

// Texts of the dialog: the effects' names (by effect) and the fixed
// captions of its elements.
inline constexpr int kLightSyncEffectTexts[kLightSyncEffects] = {127, 128, 129, 125};
inline constexpr int kTextLightSyncTitle = 182;
inline constexpr int kTextLightSyncOk = 83;
inline constexpr int kTextLightSyncCancel = 82;
struct LightSyncCaption {
  const char* element;
  int textId;
  bool heading;  // names a group of controls (else it labels one)
};
inline constexpr LightSyncCaption kLightSyncCaptions[] = {
    {"Light Effect Caption", 110, true},         {"Light Speed Caption", 114, true},
    {"Light Speed Slow Caption", 98, false},     {"Light Speed Fast Caption", 99, false},
    {"Light Bright Caption", 111, true},         {"Light Bright Off Caption", 112, false},
    {"Light Bright Bright Caption", 113, false}, {"Caption UserDef", 109, true},
    {"Caption current color", 115, false},
};
// The device icons by mask bit.
inline constexpr const char* kLightSyncIcons[kLightSyncKinds] = {
    "Device Icon Keyboard", "Device Icon Mouse",   "Device Icon MousePad", "Device Icon Headset",
    "Device Icon Speaker",  "Device Icon Chassis", "Device Icon Fan",      "Device Icon Hub"};

// Everything the dialog's elements show, in one piece.
struct LightSyncView {
  std::array<bool, kLightSyncKinds> iconEnabled{};  // a lit device of the kind is there
  std::array<bool, kLightSyncKinds> iconChecked{};  // ... and takes part
  int effect = 0;
  int speed = 0;
  bool speedEnabled = false;
  int brightness = 0;
  bool rgbMode = false;
  // Single colour mode with an effect that has a colour.
  bool colourAllowed = false;
  bool customMode = true;
  int paletteCell = 0;
  bool paletteEnabled = false;  // the palette's cells
  bool mixerEnabled = false;    // sliders, spins, fields and the picker
  std::uint32_t current = 0;    // the colour being mixed
  std::array<std::uint8_t, 3> channels{};
  std::string rgbText;
  // The user colours; nullopt where no colour shows (colour not allowed).
  // An empty slot shows black.
  std::array<std::optional<std::uint32_t>, kUserColourSlots> userColours{};
  int selectedSlot = -1;
  bool appendEnabled = true;
};

class LightSyncDialogModel {
 public:
  static constexpr std::uint32_t kPreviewDelayMs = 100;

  // The devices as the dialog reaches them: a record (nullptr: leave
  // synchronisation), keep, live, and the category (-1: every lit device).
  using ApplyFn =
      std::function<void(const LightSyncRecord* record, bool keep, bool live, int category)>;

  LightSyncDialogModel(Host& host, ApplyFn apply);

  // The dialog opens on `record` with lit devices of the kinds in
  // `categories` present; they preview it at once.
  void Open(const LightSyncRecord& record, int categories);
  bool IsOpen() const { return open_; }
  // Cancel: every lit device takes its own lighting back.
  void Cancel();
  // Ok: the record with the mixed colour and the user colours, stored in
  // the folder's "lightSyncData.bin" and applied for good. False when the
  // file could not be written (the devices take the record all the same).
  bool Confirm(const std::string& configFolder);
  // The record as it stands (with the mixed colour and user colours).
  LightSyncRecord Result() const;

  LightSyncView View() const;
  const LightSyncRecord& Record() const { return record_; }
  std::uint32_t CurrentColour() const { return current_; }
  bool PreviewPending() const { return timer_.Enabled(); }

  // ---- What the user does ----
  // Hot-plug: the kinds of lit devices now present; `preview` shows the
  // record on them.
  void SetCategories(int mask, bool preview);
  void SetKindTakesPart(int kind, bool on);
  void SetEffect(int effect);
  void SetSpeed(int speed);
  void SetBrightness(int brightness);
  void SetRgbMode(bool rgb);
  void SetCustomMode(bool custom);
  void PickPaletteCell(int cell);
  // A slider or spin of a channel (0 red, 1 green, 2 blue): previews at
  // once. The value is kept within 0..255; the result is what it became.
  int SetChannel(int channel, int value);
  // The same typed into the channel's field: the preview is collected.
  int TypeChannel(int channel, int value);
  // "rgb_edit": false (and nothing changes) unless the text is a colour.
  bool TypeRgbText(const WideText& text);
  // The picker's panel or bar under the mouse; ignored outside the custom
  // mix and for the colour already there. True when it changed.
  bool PickerColour(std::uint32_t colour);
  // A user colour slot clicked: with Ctrl the slot stores the colour being
  // mixed (the devices are not touched); without, its colour becomes the
  // mixed one (an empty slot gives black) and previews.
  void ClickUserSlot(int slot, bool ctrl);
  // "AppendToUser": the selected slot stores the mixed colour; without a
  // selected slot the first empty one is selected and takes it; with no
  // empty slot either the button goes inert. False when nothing was stored.
  bool AppendToUser();

 private:
  void Preview(int category);
  void ColourChanged(std::uint32_t colour, bool collect);
  void CollectPreview();

  Host& host_;
  ApplyFn apply_;
  HostTimer timer_;
  std::optional<std::uint32_t> last_preview_;  // tick of the last preview
  LightSyncRecord record_;
  std::uint32_t current_ = 0;
  std::array<std::uint32_t, kUserColourSlots> user_{};
  int categories_ = 0;
  bool custom_ = true;
  int palette_cell_ = 0;
  int selected_slot_ = -1;
  bool append_enabled_ = true;
  bool open_ = false;
};

}  // namespace velkor
