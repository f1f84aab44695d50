// The frame of the main window around the current model's pages: the
// device and page captions, the version captions, the firmware warning,
// which switch elements are enabled, and the page tabs.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/util/text.h"

namespace velkor {

class ModelRegistry;
class TClassDevice;

// The firmware text of a model that shows no device of its own (demo).
inline constexpr std::string_view kVirtualDeviceText = "(Virtual Device)";
// The firmware text while the device's version is unknown.
inline constexpr std::string_view kUnknownVersionText = "---";

// How a caption is coloured: Warning (red) marks a device whose firmware the
// program does not support; its pages stay as the model set them.
enum class CaptionColour : unsigned char { Normal, Warning };

struct CaptionInputs {
  bool demo = false;           // the program runs in demo mode
  std::string programVersion;  // the program's own version
};

struct DeviceCaptions {
  // "Device Caption1", "Device Caption" and "Device Select Popup".
  WideText deviceName;
  CaptionColour deviceNameColour = CaptionColour::Normal;
  // "Page Caption": the shown page.
  WideText pageName;
  std::string firmwareText;
  WideText swFwVersion;  // "SW/FW Version"
  WideText swVersion;    // "SW Version"
  WideText hwVersion;    // "HW Version"
  CaptionColour hwVersionColour = CaptionColour::Normal;
  // "Not Support Caption": empty while the firmware is supported.
  WideText notSupported;
  // "Next Device Page", "Prev Device Page", "Device Select Popup".
  bool deviceSwitchEnabled = false;
  bool lightSyncEnabled = false;
  std::string deviceImagePath;
};

// The firmware version text of a model: its device version, "---" while
// unknown, "(Virtual Device)" for a model without a device, except while a
// firmware update runs (the model waits for its device to come back).
std::string FirmwareVersionText(const TClassDevice& model);

// The captions of the current model; nullopt when there is none.
std::optional<DeviceCaptions> MainCaptions(const ModelRegistry& registry,
                                           const CaptionInputs& inputs);

struct PageTab {
  // Tabs beyond the model's pages are hidden and cannot be found by name.
  bool visible = false;
  WideText caption;
};
std::array<PageTab, 4> PageTabs(const TClassDevice& model);

}  // namespace velkor
