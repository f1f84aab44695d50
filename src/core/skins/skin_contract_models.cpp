/*
 * Builds the element tables of the model pages at run time. One builder function per page kind
 * fills a Layout, and Build stores the sixteen results in an array indexed by ModelSkinLayout.
 * Build then walks AllModels and, from each model's pages and flags, records one file under the
 * model's folder with the layout chosen for it. Last, it pairs each file name with its layout's
 * elements. Everything is built once, on the first call of any public function here, and kept for
 * the program's life.
 */
#include "core/skins/skin_contract_models.h"

#include <array>
#include <deque>
#include <vector>

#include "core/models/model_info.h"

namespace velkor {
namespace {

using K = SkinElementKind;

// Sizes the pages give their captions: section titles, then value and
// option labels.
constexpr int kTitlePoints = 12;
constexpr int kLabelPoints = 10;

// Texts of the pages.
constexpr int kTextOff = 118;
// On and Off label the G-mode radio pair; Off also labels the V430 off step for angle snapping.
// kTextCancel, kTextSlow and kTextFast repeat the values in skin_contract_dialogs.cpp. The pages'
// other texts are written as bare numbers where they are used.
constexpr int kTextOn = 117;
constexpr int kTextCancel = 82;
constexpr int kTextSlow = 98;
constexpr int kTextFast = 99;

// Element names of the keyboard picture's keys, each added as a Tint in this order.
// KeyboardKeyNames hands out the same list.
constexpr std::string_view kKeyNames[] = {
    "KEY_ESC",
    "KEY_F1",
    "KEY_F2",
    "KEY_F3",
    "KEY_F4",
    "KEY_F5",
    "KEY_F6",
    "KEY_F7",
    "KEY_F8",
    "KEY_F9",
    "KEY_F10",
    "KEY_F11",
    "KEY_F12",
    "KEY_PRINTSCREEN",
    "KEY_SCROLLLOCK",
    "KEY_PAUSEBREAK",
    "KEY_GRAVE_ACCENT",
    "KEY_1",
    "KEY_2",
    "KEY_3",
    "KEY_4",
    "KEY_5",
    "KEY_6",
    "KEY_7",
    "KEY_8",
    "KEY_9",
    "KEY_0",
    "KEY_DASH",
    "KEY_EQU",
    "KEY_BACKSPACE",
    "KEY_INSERT",
    "KEY_HOME",
    "KEY_PAGEUP",
    "KEY_NUMLOCK",
    "KEY_NDIV",
    "KEY_NMUL",
    "KEY_NSUB",
    "KEY_TAB",
    "KEY_Q",
    "KEY_W",
    "KEY_E",
    "KEY_R",
    "KEY_T",
    "KEY_Y",
    "KEY_U",
    "KEY_I",
    "KEY_O",
    "KEY_P",
    "KEY_LBRACKETS",
    "KEY_RBRACKETS",
    "KEY_BACK_OBLIQUELINE",
    "KEY_DELETE",
    "KEY_END",
    "KEY_PAGEDOWN",
    "KEY_N7",
    "KEY_N8",
    "KEY_N9",
    "KEY_NADD",
    "KEY_CAPSLOCK",
    "KEY_A",
    "KEY_S",
    "KEY_D",
    "KEY_F",
    "KEY_G",
    "KEY_H",
    "KEY_J",
    "KEY_K",
    "KEY_L",
    "KEY_SEMICOLON",
    "KEY_QUOTATION_MARK",
    "KEY_ENTER",
    "KEY_N4",
    "KEY_N5",
    "KEY_N6",
    "KEY_LSHIFT",
    "KEY_Z",
    "KEY_X",
    "KEY_C",
    "KEY_V",
    "KEY_B",
    "KEY_N",
    "KEY_M",
    "KEY_COMMA",
    "KEY_DOT",
    "KEY_OBLIQUELINE",
    "KEY_RSHIFT",
    "KEY_UP",
    "KEY_N1",
    "KEY_N2",
    "KEY_N3",
    "KEY_NENTER",
    "KEY_LCTRL",
    "KEY_LWIN",
    "KEY_LALT",
    "KEY_SPACE",
    "KEY_RALT",
    "KEY_FN",
    "KEY_APP",
    "KEY_RWIN",
    "KEY_RCTRL",
    "KEY_LEFT",
    "KEY_DOWN",
    "KEY_RIGHT",
    "KEY_N0",
    "KEY_NDOT",
    "KEY_NONUS_BACK_OBLIQUELINE",
    "KEY_BACK_OBLIQUELINE1",
    "KEY_WIN_LOCK",
    "KEY_KEY_LOCK",
    "KEY_MUTE",
    "KEY_BACK_NONUS_PRIME",
};
// Pins the list at 111 names, so adding or removing a key means updating this count as well.
static_assert(std::size(kKeyNames) == 111);

// The four indicator lamps, added as Tints after the keys and handed out by
// KeyboardIndicatorNames.
constexpr std::string_view kIndicatorNames[] = {
    "STATE_LED_WIN_LOCK",
    "STATE_LED_NUM_LOCK",
    "STATE_LED_CAPS_LOCK",
    "STATE_LED_SCROLL_LOCK",
};

// Names built from a stem and a number live here for the program's life.
std::string_view Keep(std::string name) {
  // Appending at the end of a deque never moves its existing elements, so every view handed out
  // keeps pointing at its string. The pool only grows.
  static std::deque<std::string> pool;
  return pool.emplace_back(std::move(name));
}

// Collects a file's elements in the order they are added. Each call returns the Layout, so calls
// can be chained.
class Layout {
 public:
  Layout& Add(std::string_view name, K kind, int textId = -1, int points = 0) {
    // Every element added this way is bold and neither omitted nor wrapping; Omitted and Wrapped
    // set those flags.
    elements_.push_back({name, kind, textId, points, true});
    return *this;
  }
  Layout& Title(std::string_view name, int textId) {
    return Add(name, K::Caption, textId, kTitlePoints);
  }
  Layout& Label(std::string_view name, int textId) {
    return Add(name, K::Caption, textId, kLabelPoints);
  }
  // "Stem1" .. "StemN".
  Layout& Numbered(std::string_view stem, int count, K kind, int first = 1) {
    // Counts from first to first + count - 1, so Numbered("Basic Color", 7, K::Swatch) gives
    // "Basic Color1" to "Basic Color7". The built names go through Keep, since a view of the
    // temporary string would dangle.
    for (int i = first; i < first + count; ++i)
      Add(Keep(std::string(stem) + std::to_string(i)), kind);
    return *this;
  }
  Layout& Omitted(std::string_view name, K kind) {
    // No text, not bold, omitted flag set: the window may look the name up, but the default set
    // leaves it out.
    elements_.push_back({name, kind, -1, 0, false, true});
    return *this;
  }
  Layout& Wrapped(std::string_view name, int textId, int points) {
    // Bold, as with Add, plus the wrap flag, so the text is checked against the rectangle's height
    // at its width.
    SkinElementSpec e{name, K::Caption, textId, points, true};
    e.wrap = true;
    elements_.push_back(e);
    return *this;
  }
  std::vector<SkinElementSpec> Done() { return std::move(elements_); }

 private:
  std::vector<SkinElementSpec> elements_;
};

// A slider with its end labels.
void SliderWithEnds(Layout& l, std::string_view slider, std::string_view low, int lowText,
                    std::string_view high, int highText) {
  // Adds the slider, then its low and high labels at label size, in that order.
  l.Add(slider, K::Slider).Label(low, lowText).Label(high, highText);
}

std::vector<SkinElementSpec> KeyboardPerformance() {
  Layout l;
  l.Title("Key Mode Caption", 94)
      .Add("Key Std Mode", K::RadioButton)
      .Label("Key Std Mode Caption", 96)
      .Add("Key Game Mode", K::RadioButton)
      .Label("Key Game Mode Caption", 97);
  // The repeat captions carry their value after the text, so the window
  // fills them in.
  l.Add("Repeat Delay Caption", K::Caption);
  SliderWithEnds(l, "Repeat Delay", "Slow Caption", kTextSlow, "Fast Caption", kTextFast);
  l.Add("Repeat Speed Caption", K::Caption);
  SliderWithEnds(l, "Repeat Speed", "Repeat Speed Slow Caption", kTextSlow,
                 "Repeat Speed Fast Caption", kTextFast);
  l.Title("Test Repeat Caption", 85).Add("Repeat Delay Test", K::EditPlace);
  return l.Done();
}

// The colour block the keyboards and the mice share: seven basic colours,
// the preview with its R, G, B edits and the two panels of the picker.
void ColourBlock(Layout& l, bool sliders) {
  l.Title("Basic Color Caption", 109).Numbered("Basic Color", 7, K::Swatch);
  l.Title("Color Preview Caption", 115);
  // For each channel this adds the caption, then the slider on keyboards only, then the edit. For
  // R that gives "Color Preview R Caption", "Color Preview R" and "Color Preview Edit R".
  for (const char* c : {"R", "G", "B"}) {
    l.Add(Keep(std::string("Color Preview ") + c + " Caption"), K::Caption);
    if (sliders) l.Add(Keep(std::string("Color Preview ") + c), K::Slider);
    l.Add(Keep(std::string("Color Preview Edit ") + c), K::EditPlace);
  }
  l.Add("Color Select Panel", K::Position).Add("Color Select Panel1", K::Position);
}

std::vector<SkinElementSpec> KeyboardBacklight() {
  Layout l;
  // Four effect radio buttons, "LightEffect1" to "LightEffect4", come first on the page.
  l.Numbered("LightEffect", 4, K::RadioButton);
  // The effect menu button has no fixed text, but it takes the title point size.
  l.Title("Backlight Effect Caption", 110).Add("Backlight Effect", K::Button, -1, kTitlePoints);
  l.Title("Brightness Caption", 111);
  SliderWithEnds(l, "Brightness", "Brightness Dark Caption", 112, "Brightness Light Caption", 113);
  l.Title("Speed Caption", 114);
  SliderWithEnds(l, "Speed", "Speed Slow Caption", kTextSlow, "Speed Fast Caption", kTextFast);
  ColourBlock(l, true);
  // The two colours of the two-colour effect; their captions are the
  // "AREA" text with the number after it.
  l.Add("Basic Color A1", K::Swatch)
      .Add("Basic Color A2", K::Swatch)
      .Add("Basic Color A1 Caption", K::Caption)
      .Add("Basic Color A2 Caption", K::Caption)
      .Add("Color Change", K::Caption);
  l.Add("Keyboard Pos", K::Position);
  return l.Done();
}

std::vector<SkinElementSpec> KeyboardAssignment(int keys) {
  Layout l;
  // keys sets how many macro buttons and labels the page gets. KeyboardAssignment(4) gives "Macro
  // Button1" to "Macro Button4" and "MacroLabel1" to "MacroLabel4".
  l.Title("Macro Button Caption", 116)
      .Numbered("Macro Button", keys, K::Button)
      .Numbered("MacroLabel", keys, K::Caption);
  l.Title("G Mode Function Caption", 119)
      .Add("G Mode On", K::RadioButton)
      .Label("G Mode On Caption", kTextOn)
      .Add("G Mode Off", K::RadioButton)
      .Label("G Mode Off Caption", kTextOff);
  l.Add("G Mode Option Dis Alt_Tab", K::CheckBox, 120, kLabelPoints)
      .Add("G Mode Option Dis Alt_F4", K::CheckBox, 121, kLabelPoints)
      .Add("G Mode Option Dis Shift_Tab", K::CheckBox, 122, kLabelPoints)
      .Add("G Mode Option Dis win", K::CheckBox, 123, kLabelPoints)
      .Add("G Mode Option Swap Macro", K::CheckBox, keys == 8 ? 239 : 124, kLabelPoints)
      .Add("G Mode Option Swap WASD", K::CheckBox, 176, kLabelPoints);
  // Only the eight-key layout has the left Win/Alt swap box. The same layout also gives the
  // swap-macro box text id 239 instead of 124.
  if (keys == 8) l.Add("G Mode Option Swap LWin Alt", K::CheckBox, 284, kLabelPoints);
  return l.Done();
}

std::vector<SkinElementSpec> KeyboardPicture() {
  Layout l;
  for (std::string_view key : kKeyNames) l.Add(key, K::Tint);
  // The Enter partner is added between the keys and the indicators, but it is not in kKeyNames, so
  // KeyboardKeyNames does not return it. That makes 116 tints in all.
  l.Add(kKeyEnterPartner, K::Tint);
  for (std::string_view led : kIndicatorNames) l.Add(led, K::Tint);
  return l.Done();
}

enum class MouseVariant { ThreeLevels, Plain, Sensor, Full, V430 };

std::vector<SkinElementSpec> MousePerformance(MouseVariant v) {
  Layout l;
  l.Title("DPI Caption", 241);
  // ThreeLevels has fixed L, M and H edits. Every other variant has a level menu and six mode/edit
  // pairs, from "DPI1 Mode" and "DPI1 Edit" to "DPI6 Mode" and "DPI6 Edit".
  if (v == MouseVariant::ThreeLevels) {
    l.Add("DPI L Edit", K::EditPlace)
        .Add("DPI M Edit", K::EditPlace)
        .Add("DPI H Edit", K::EditPlace);
  } else {
    l.Label("DPI Level Select Caption", 255).Add("DPI Level Select", K::Button);
    for (int i = 1; i <= 6; ++i) {
      l.Add(Keep("DPI" + std::to_string(i) + " Mode"), K::RadioButton)
          .Add(Keep("DPI" + std::to_string(i) + " Edit"), K::EditPlace);
    }
  }
  l.Title("Double Click Caption", 243);
  // The double-click slider's low end takes the fast text and its high end the slow one, the
  // reverse of the cursor-speed slider below.
  SliderWithEnds(l, "Click TrackBar", "Click Fast Caption", kTextFast, "Click Slow Caption",
                 kTextSlow);
  l.Title("Cursor Speed Caption", 244);
  SliderWithEnds(l, "Cursor Speed TrackBar", "Cursor Speed Slow Caption", kTextSlow,
                 "Cursor Speed Fast Caption", kTextFast);
  l.Add("Cursor Acceleration", K::CheckBox, 245, kLabelPoints);
  l.Title("Report Rate Caption", 250).Add("Report Rate TrackBar", K::Slider);
  // Sensor, Full and V430 add the calibration button, lift-off choices and angle snapping. V430's
  // first lift-off choice is "Sensor LiftOff Auto", where the others have "Sensor LiftOff Manual".
  if (v == MouseVariant::Sensor || v == MouseVariant::Full || v == MouseVariant::V430) {
    l.Add("Surface Calibration", K::Button, 267, kLabelPoints);
    l.Title("Sensor LiftOff Caption", 296)
        .Add(v == MouseVariant::V430 ? "Sensor LiftOff Auto" : "Sensor LiftOff Manual",
             K::RadioButton, 297, kLabelPoints)
        .Add("Sensor LiftOff Low", K::RadioButton, 298, kLabelPoints)
        .Add("Sensor LiftOff High", K::RadioButton, 299, kLabelPoints);
    l.Title("Sensor Angle Snapping Caption", 300).Add("Sensor Angle Snapping TrackBar", K::Slider);
    if (v == MouseVariant::V430) {
      l.Label("Sensor Angle Snapping Off Caption", kTextOff);
      // The steps are numbered by the window.
      for (int i = 1; i <= 4; ++i)
        l.Add(Keep("Sensor Angle Snapping " + std::to_string(i) + " Caption"), K::Caption);
    }
  }
  // Only Full, which Build picks for V323, has the sleep and wake-up options.
  if (v == MouseVariant::Full) {
    l.Title("Sleep Mode Caption", 320)
        .Add("Sleep Mode Std", K::RadioButton, 321, kLabelPoints)
        .Add("Sleep Mode Game", K::RadioButton, 322, kLabelPoints)
        .Title("Wakeup Mode Caption", 323)
        .Add("Wakeup Mode Motion", K::RadioButton, 324, kLabelPoints)
        .Add("Wakeup Mode Motion-Click", K::RadioButton, 325, kLabelPoints);
  }
  return l.Done();
}

std::vector<SkinElementSpec> MouseBacklight(bool v430) {
  Layout l;
  // The effect title and the on/off check box share text id 110; the effect menu has no fixed
  // text.
  l.Title("Backlight Effect Caption", 110)
      .Add("Backlight Effect OnOff", K::CheckBox, 110, kLabelPoints)
      .Add("Backlight Effect", K::Button, -1, kTitlePoints);
  l.Title("Speed Caption", 114);
  SliderWithEnds(l, "Light Bright TrackBar", "Speed Slow Caption", kTextSlow, "Speed Fast Caption",
                 kTextFast);
  l.Title("Brightness Caption", 111);
  SliderWithEnds(l, "Light Speed TrackBar", "Brightness Dark Caption", 112,
                 "Brightness Light Caption", 113);
  // The mouse colour block has captions and edits but no sliders.
  ColourBlock(l, false);
  l.Add("Led Sim Scroll", K::Tint).Add("Led Sim Logo", K::Tint);
  // V430 adds foreground and background swatches, four sets of sixteen user swatches ("User
  // Color1" to "User4 Color16") and a pair of direction buttons.
  if (v430) {
    l.Title("Option Color Caption", 310)
        .Label("Foreground Caption", 311)
        .Add("Foreground Color", K::Swatch)
        .Label("Blackground Caption", 312)
        .Add("Blackground Color", K::Swatch);
    for (const char* set : {"User Color", "User2 Color", "User3 Color", "User4 Color"})
      l.Numbered(set, 16, K::Swatch);
    l.Add("Direction-0", K::RadioButton).Add("Direction-1", K::RadioButton);
  }
  return l.Done();
}

std::vector<SkinElementSpec> MouseAssignment(bool combo) {
  Layout l;
  // On this page the title is a check box, followed by eight buttons, "Btn1" to "Btn8".
  l.Add("Key Caption", K::CheckBox, 116, kTitlePoints).Numbered("Btn", 8, K::Button);
  if (combo) l.Add("Device ComboKey Caption", K::CheckBox, 326, kLabelPoints);
  return l.Done();
}

std::vector<SkinElementSpec> Calibration() {
  Layout l;
  l.Add("TITLE", K::Caption, 267, 16).Add("Exit", K::Button);
  // Each attention text and step text wraps, and each comes after an untexted caption of its own.
  l.Title("CAPTION ATTENTION", 271)
      .Add("CAPTION ATTENTION_I1", K::Caption)
      .Wrapped("CAPTION ATTENTION1", 273, kLabelPoints)
      .Add("CAPTION ATTENTION_I2", K::Caption)
      .Wrapped("CAPTION ATTENTION2", 274, kLabelPoints);
  l.Title("CAPTION STEP", 272)
      .Add("CAPTION STEP1_I1", K::Caption)
      .Wrapped("CAPTION STEP1", 275, kLabelPoints)
      .Add("CAPTION STEP_I2", K::Caption)
      .Wrapped("CAPTION STEP2", 276, kLabelPoints)
      .Add("CAPTION STEP_I3", K::Caption)
      .Wrapped("CAPTION STEP3", 277, kLabelPoints);
  // The hint is two texts on two lines; the window joins them.
  l.Wrapped("CAPTION ACTION HINT", -1, kLabelPoints);
  l.Add("ACTION IMAGE", K::Button).Add("PROGRESS_BAR", K::ProgressBar);
  l.Add("CAPTION RESULT", K::Caption, 280, 14);
  l.Title("CAPTION DEFAULT", 281).Wrapped("CAPTION DEFAULT1", 282, kLabelPoints);
  l.Add("BUTTON_START", K::Button, 268, kLabelPoints)
      .Add("BUTTON_RETRY", K::Button, 283, kLabelPoints)
      .Add("BUTTON_DEFAULT", K::Button, 269, kLabelPoints)
      .Add("BUTTON_COMPLETE", K::Button, 270, kLabelPoints)
      .Add("BUTTON_CANCEL", K::Button, kTextCancel, kLabelPoints);
  // No text and no part in the calibration's course.
  l.Omitted("BUTTON_CHANGE_AREA", K::Button);
  return l.Done();
}

struct Tables {
  // Indexed by the value of ModelSkinLayout, so each of the sixteen layouts Build assigns must
  // have a value below 16.
  std::array<std::vector<SkinElementSpec>, 16> layouts;
  std::vector<ModelSkinFile> files;
  std::vector<SkinFileSpec> specs;
};

const Tables& Build() {
  // Returning t moves its vectors, which keeps their buffers in place, so the views in specs stay
  // valid.
  static const Tables tables = [] {
    using L = ModelSkinLayout;
    Tables t;
    auto at = [&t](L layout) -> std::vector<SkinElementSpec>& {
      return t.layouts[static_cast<std::size_t>(layout)];
    };
    at(L::KeyboardPerformance) = KeyboardPerformance();
    at(L::KeyboardBacklight) = KeyboardBacklight();
    at(L::KeyboardAssignment4) = KeyboardAssignment(4);
    at(L::KeyboardAssignment8) = KeyboardAssignment(8);
    at(L::KeyboardPicture) = KeyboardPicture();
    at(L::MousePerformanceThreeLevels) = MousePerformance(MouseVariant::ThreeLevels);
    at(L::MousePerformance) = MousePerformance(MouseVariant::Plain);
    at(L::MousePerformanceSensor) = MousePerformance(MouseVariant::Sensor);
    at(L::MousePerformanceFull) = MousePerformance(MouseVariant::Full);
    at(L::MousePerformanceV430) = MousePerformance(MouseVariant::V430);
    at(L::MouseBacklight) = MouseBacklight(false);
    at(L::MouseBacklightV430) = MouseBacklight(true);
    at(L::MouseAssignment) = MouseAssignment(false);
    at(L::MouseAssignmentCombo) = MouseAssignment(true);
    // Wheel devices get the same elements as the plain mouse assignment, under a layout value of
    // their own.
    at(L::WheelAssignment) = MouseAssignment(false);
    at(L::Calibration) = Calibration();

    // Each model's files are added in the order of its page list, then its keyboard-picture file,
    // then its calibration file. Pages other than performance, backlight and assignment add
    // nothing.
    for (const ModelInfo& m : AllModels()) {
      const std::string folder = std::string(m.fileCode) + "/";
      const bool keyboard = m.isKeyboard();
      auto add = [&](std::string_view file, L layout) {
        t.files.push_back({folder + std::string(file), m.code, layout});
      };
      for (int page : m.pages) {
        // All keyboards share one performance layout. For mice, V100, V323 and V430 each have
        // their own, and the rest split on whether the model has a calibration window.
        if (page == kPagePerformance) {
          L layout = L::KeyboardPerformance;
          if (!keyboard) {
            if (m.code == "V100") {
              layout = L::MousePerformanceThreeLevels;
            } else if (m.code == "V323") {
              layout = L::MousePerformanceFull;
            } else if (m.code == "V430") {
              layout = L::MousePerformanceV430;
            } else {
              layout = m.calibrationWindow ? L::MousePerformanceSensor : L::MousePerformance;
            }
          }
          add(kSkinPerformanceFile, layout);
        } else if (page == kPageBacklight) {
          add(kSkinBacklightFile, keyboard           ? L::KeyboardBacklight
                                  : m.code == "V430" ? L::MouseBacklightV430
                                                     : L::MouseBacklight);
        } else if (page == kPageAssignment) {
          // Later checks override earlier ones. A keyboard with lighting gets the four-key layout
          // and one without gets the eight-key layout. A wheel device then gets WheelAssignment
          // whatever came before, and V323 gets the combo layout last of all.
          L layout = L::MouseAssignment;
          if (keyboard) layout = m.lighting ? L::KeyboardAssignment4 : L::KeyboardAssignment8;
          if (m.family == DeviceFamily::WheelDevice) layout = L::WheelAssignment;
          if (m.code == "V323") layout = L::MouseAssignmentCombo;
          add(kSkinAssignmentFile, layout);
        }
      }
      // These two files come from model flags, not from the page list.
      if (m.keyboardPicture) add(kSkinKeyboardFile, L::KeyboardPicture);
      if (m.calibrationWindow) add(kSkinCalibrationFile, L::Calibration);
    }
    // Runs only once t.files is complete, because each spec's name refers to an entry of that
    // vector and a later push could reallocate it.
    for (const ModelSkinFile& f : t.files) t.specs.push_back({f.file, at(f.layout)});
    return t;
  }();
  return tables;
}

}  // namespace

std::span<const ModelSkinFile> ModelSkinFiles() { return Build().files; }
std::span<const SkinFileSpec> ModelSkinContract() { return Build().specs; }

// Matches the full relative name exactly, folder and case included. Returns nullopt for any file
// that is not a model page.
std::optional<ModelSkinLayout> ModelFileLayout(std::string_view file) {
  for (const ModelSkinFile& f : ModelSkinFiles()) {
    if (f.file == file) return f.layout;
  }
  return std::nullopt;
}

// Returns the single element table that every model file with this layout points to.
std::span<const SkinElementSpec> ModelLayoutElements(ModelSkinLayout layout) {
  return Build().layouts[static_cast<std::size_t>(layout)];
}

std::span<const std::string_view> KeyboardKeyNames() { return kKeyNames; }
std::span<const std::string_view> KeyboardIndicatorNames() { return kIndicatorNames; }

}  // namespace velkor
