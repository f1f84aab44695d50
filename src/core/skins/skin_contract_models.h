// The model folders' part of the skin contract: each model's page files,
// its keyboard picture and its calibration window, with the element names
// the model code looks up. Models of one family share a layout; the table
// below says which file of which model uses which layout.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/skins/skin_contract.h"

namespace velkor {

enum class ModelSkinLayout {
  KeyboardPerformance,
  KeyboardBacklight,
  KeyboardAssignment4,  // keyboards with lighting: four programmable keys
  KeyboardAssignment8,  // keyboards without lighting: eight, and one more option
  KeyboardPicture,
  MousePerformanceThreeLevels,  // V100: three DPI edits
  MousePerformance,             // six DPI levels and the pointer settings
  MousePerformanceSensor,       // ... with lift-off, angle snapping and calibration
  MousePerformanceFull,         // ... and sleep and wake-up modes (V323)
  MousePerformanceV430,         // its own lift-off names and snapping labels
  MouseBacklight,
  MouseBacklightV430,  // foreground, background, user colours, direction
  MouseAssignment,
  MouseAssignmentCombo,  // with the device key-combination switch (V323)
  WheelAssignment,
  Calibration,
};

struct ModelSkinFile {
  std::string file;        // "Q420/skin_performance.ini"
  std::string_view model;  // the model's code ("V650", whose folder is "V655")
  ModelSkinLayout layout;
};

// Every model file in registry order (pages, then keyboard picture, then
// calibration window), and their contract entries in the same order.
std::span<const ModelSkinFile> ModelSkinFiles();
std::span<const SkinFileSpec> ModelSkinContract();

// The layout of a model file ("Q420/skin_backlight.ini"); nullopt for a
// file no model has.
std::optional<ModelSkinLayout> ModelFileLayout(std::string_view file);

// The elements of one layout.
std::span<const SkinElementSpec> ModelLayoutElements(ModelSkinLayout layout);

// The keyboard picture's key elements in key-position order (111 names),
// its Enter partner and its four indicator LEDs.
std::span<const std::string_view> KeyboardKeyNames();
inline constexpr std::string_view kKeyEnterPartner = "KEY_ENTER_EXT";
std::span<const std::string_view> KeyboardIndicatorNames();

// Per-model files that are pictures, not skins.
inline constexpr std::string_view kDeviceImageFile = "Device_Image.bmp";

// Page files in a model folder.
inline constexpr std::string_view kSkinPerformanceFile = "skin_performance.ini";
inline constexpr std::string_view kSkinBacklightFile = "skin_backlight.ini";
inline constexpr std::string_view kSkinAssignmentFile = "skin_assignment.ini";
inline constexpr std::string_view kSkinKeyboardFile = "skin_keyboard.ini";
inline constexpr std::string_view kSkinCalibrationFile = "skin_calibration.ini";

}  // namespace velkor
