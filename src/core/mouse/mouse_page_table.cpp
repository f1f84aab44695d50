/*
 * Maps the skin element names of the mouse pages to the page actions they drive. A fixed name
 * table is built once and pairs each known name with an action and an index, such as a level,
 * channel, colour slot or button. Each mouse layout's elements are filtered through that table, in
 * the layout's own order, and the result is cached per layout on first use. MousePageBindings
 * hands out these cached lists and gives an empty span for a layout outside the mouse list.
 * FindMouseBinding scans one list for a single element name.
 */
#include "core/mouse/mouse_page_table.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace velkor {

namespace {

using A = MousePageAction;

// An action and the index it applies to; the index stays 0 where the action needs none, as for
// decorations.
struct Bound {
  A action;
  int index = 0;
};

// The mice's element names; the layouts pick what their files have.
std::map<std::string, Bound, std::less<>> Known() {
  // The transparent comparator lets find look up a name without building a std::string. Two names
  // can share one binding: "DPI L Edit" and the generated "DPI1 Edit" both edit level 0, and
  // "Sensor LiftOff Manual" and "Sensor LiftOff Auto" both set lift-off 0.
  std::map<std::string, Bound, std::less<>> k = {
      // Performance.
      {"DPI Caption", {A::Decoration}},
      {"DPI L Edit", {A::DpiEdit, 0}},
      {"DPI M Edit", {A::DpiEdit, 1}},
      {"DPI H Edit", {A::DpiEdit, 2}},
      {"DPI Level Select Caption", {A::Decoration}},
      {"DPI Level Select", {A::LevelCount}},
      {"Double Click Caption", {A::Decoration}},
      {"Click TrackBar", {A::Click}},
      {"Click Fast Caption", {A::Decoration}},
      {"Click Slow Caption", {A::Decoration}},
      {"Cursor Speed Caption", {A::Decoration}},
      {"Cursor Speed TrackBar", {A::CursorSpeed}},
      {"Cursor Speed Slow Caption", {A::Decoration}},
      {"Cursor Speed Fast Caption", {A::Decoration}},
      {"Cursor Acceleration", {A::Acceleration}},
      {"Report Rate Caption", {A::Decoration}},
      {"Report Rate TrackBar", {A::ReportRate}},
      {"Surface Calibration", {A::Calibration}},
      {"Sensor LiftOff Caption", {A::Decoration}},
      {"Sensor LiftOff Manual", {A::LiftOff, 0}},
      {"Sensor LiftOff Auto", {A::LiftOff, 0}},
      {"Sensor LiftOff Low", {A::LiftOff, 1}},
      {"Sensor LiftOff High", {A::LiftOff, 2}},
      {"Sensor Angle Snapping Caption", {A::Decoration}},
      {"Sensor Angle Snapping TrackBar", {A::AngleSnapping}},
      {"Sensor Angle Snapping Off Caption", {A::Decoration}},
      {"Sleep Mode Caption", {A::Decoration}},
      {"Sleep Mode Std", {A::SleepMode, 0}},
      {"Sleep Mode Game", {A::SleepMode, 1}},
      {"Wakeup Mode Caption", {A::Decoration}},
      {"Wakeup Mode Motion", {A::WakeUpMode, 0}},
      {"Wakeup Mode Motion-Click", {A::WakeUpMode, 1}},
      // Lighting. The skins name the speed slider "Light Bright TrackBar"
      // and the brightness slider "Light Speed TrackBar".
      {"Backlight Effect Caption", {A::Decoration}},
      {"Backlight Effect OnOff", {A::LightingOn}},
      {"Backlight Effect", {A::EffectMenu}},
      {"Speed Caption", {A::SpeedPart}},
      {"Light Bright TrackBar", {A::Speed}},
      {"Speed Slow Caption", {A::SpeedPart}},
      {"Speed Fast Caption", {A::SpeedPart}},
      {"Brightness Caption", {A::BrightnessPart}},
      {"Light Speed TrackBar", {A::Brightness}},
      {"Brightness Dark Caption", {A::BrightnessPart}},
      {"Brightness Light Caption", {A::BrightnessPart}},
      {"Basic Color Caption", {A::ColourPart}},
      {"Color Preview Caption", {A::ColourPart}},
      {"Color Preview R Caption", {A::ColourChannelCaption, 0}},
      {"Color Preview G Caption", {A::ColourChannelCaption, 1}},
      {"Color Preview B Caption", {A::ColourChannelCaption, 2}},
      {"Color Preview Edit R", {A::ColourEdit, 0}},
      {"Color Preview Edit G", {A::ColourEdit, 1}},
      {"Color Preview Edit B", {A::ColourEdit, 2}},
      {"Color Select Panel", {A::ColourPanel, 0}},
      {"Color Select Panel1", {A::ColourPanel, 1}},
      {"Led Sim Scroll", {A::LedZone, 0}},
      {"Led Sim Logo", {A::LedZone, 1}},
      {"Option Color Caption", {A::LayerPart}},
      {"Foreground Caption", {A::LayerPart}},
      {"Foreground Color", {A::Foreground}},
      {"Blackground Caption", {A::LayerPart}},
      {"Blackground Color", {A::Background}},
      {"Direction-0", {A::Direction, 0}},
      {"Direction-1", {A::Direction, 1}},
      // Assignment.
      {"Key Caption", {A::FnLayer}},
      {"Device ComboKey Caption", {A::ComboKey}},
  };
  // Indexes count from zero while the names count from one, so "DPI3 Mode" selects level 2 and
  // "DPI3 Edit" edits that same level.
  for (int i = 0; i < 6; ++i) {
    const std::string n = "DPI" + std::to_string(i + 1);
    k[n + " Mode"] = {A::DpiLevel, i};
    k[n + " Edit"] = {A::DpiEdit, i};
  }
  // The snapping captions keep the name's own number, 1..4, as their index rather than a
  // zero-based one.
  for (int i = 1; i <= 4; ++i) {
    k["Sensor Angle Snapping " + std::to_string(i) + " Caption"] = {A::SnappingStep, i};
  }
  for (int i = 0; i < 7; ++i) k["Basic Color" + std::to_string(i + 1)] = {A::BasicColour, i};
  const char* sets[] = {"User Color", "User2 Color", "User3 Color", "User4 Color"};
  for (int set = 0; set < 4; ++set) {
    for (int i = 0; i < kUserColoursPerSet; ++i) {
      // Each user colour gets one flat index, set times kUserColoursPerSet plus its position, so
      // "User2 Color3" gets 1 × 16 + 2 = 18.
      k[sets[set] + std::to_string(i + 1)] = {A::UserColour, set * kUserColoursPerSet + i};
    }
  }
  for (int i = 0; i < 8; ++i) k["Btn" + std::to_string(i + 1)] = {A::Button, i};
  return k;
}

constexpr ModelSkinLayout kMouseLayouts[] = {
    ModelSkinLayout::MousePerformanceThreeLevels, ModelSkinLayout::MousePerformance,
    ModelSkinLayout::MousePerformanceSensor,      ModelSkinLayout::MousePerformanceFull,
    ModelSkinLayout::MousePerformanceV430,        ModelSkinLayout::MouseBacklight,
    ModelSkinLayout::MouseBacklightV430,          ModelSkinLayout::MouseAssignment,
    ModelSkinLayout::MouseAssignmentCombo,        ModelSkinLayout::WheelAssignment};

// The names point into the layout tables, which live as long as the
// program.
std::vector<MousePageBinding> BindingsOf(ModelSkinLayout layout) {
  // The name table is built on the first call only; elements it does not name are dropped, and the
  // rest keep the layout's element order.
  static const auto known = Known();
  std::vector<MousePageBinding> out;
  for (const SkinElementSpec& e : ModelLayoutElements(layout)) {
    if (auto it = known.find(e.name); it != known.end()) {
      out.push_back({e.name, it->second.action, it->second.index});
    }
  }
  return out;
}

}  // namespace

std::span<const MousePageBinding> MousePageBindings(ModelSkinLayout layout) {
  // There is one binding list per entry of kMouseLayouts, at the same position, built on the first
  // call and kept for the program's lifetime, so the spans returned below stay valid.
  static const auto tables = [] {
    std::array<std::vector<MousePageBinding>, std::size(kMouseLayouts)> t;
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = BindingsOf(kMouseLayouts[i]);
    return t;
  }();
  for (std::size_t i = 0; i < std::size(kMouseLayouts); ++i) {
    if (kMouseLayouts[i] == layout) return tables[i];
  }
  return {};
}

std::optional<MousePageBinding> FindMouseBinding(ModelSkinLayout layout, std::string_view element) {
  // A linear scan that returns a copy of the first binding whose element name matches exactly; it
  // gives nullopt for an unknown name or a layout without bindings.
  for (const MousePageBinding& b : MousePageBindings(layout)) {
    if (b.element == element) return b;
  }
  return std::nullopt;
}

}  // namespace velkor
