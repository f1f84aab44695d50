#include "core/ui_rules/device_captions.h"

#include <algorithm>

#include "core/registry/registry.h"
#include "core/texts/text_tables.h"
#include "core/ui_rules/device_selection.h"
#include "core/ui_rules/screen_texts.h"

namespace velkor {

namespace {

constexpr std::string_view kSoftware = "SW";
constexpr std::string_view kDemoSoftware = "DEMO-SW";
constexpr std::string_view kDemo = "DEMO";

WideText Wide(std::string_view text) { return Utf16FromUtf8(text); }

}  // namespace

std::string FirmwareVersionText(const TClassDevice& model) {
  const bool updating = model.Env().update.running;
  if (!updating && !model.IsAttached() && model.IsAvailable(false)) {
    return std::string(kVirtualDeviceText);
  }
  return model.DeviceVersion >= 0 ? FormatVersion(static_cast<std::uint16_t>(model.DeviceVersion))
                                  : std::string(kUnknownVersionText);
}

std::optional<DeviceCaptions> MainCaptions(const ModelRegistry& registry,
                                           const CaptionInputs& inputs) {
  const TClassDevice* model = registry.CurrentModel();
  if (model == nullptr) return std::nullopt;
  DeviceCaptions c;
  const bool supported = model->Enabled;
  const CaptionColour colour = supported ? CaptionColour::Normal : CaptionColour::Warning;
  c.deviceName = model->GetDisplayName();
  c.deviceNameColour = colour;
  c.pageName = TextById(model->PageTextId(model->CurrentPage));
  c.firmwareText = FirmwareVersionText(*model);
  const std::string version = inputs.programVersion;
  c.swFwVersion = Wide(std::string(inputs.demo ? kDemoSoftware : kSoftware) + ": " + version +
                       "\nFW: " + c.firmwareText);
  c.swVersion = Wide(std::string(inputs.demo ? kDemo : "") + "\n" + version);
  c.hwVersion = Wide("FW: " + c.firmwareText);
  c.hwVersionColour = colour;
  if (!supported) c.notSupported = TextById(kTextUnsupportedFirmware);
  c.deviceSwitchEnabled = SelectableCount(registry) > 1;
  c.lightSyncEnabled = model->HasLighting();
  c.deviceImagePath = model->DeviceImagePath();
  return c;
}

std::array<PageTab, 4> PageTabs(const TClassDevice& model) {
  std::array<PageTab, 4> tabs;
  const int pages = std::min(model.PageCount(), static_cast<int>(tabs.size()));
  for (int i = 0; i < pages; ++i) {
    tabs[static_cast<std::size_t>(i)] = {true, TextById(model.PageTextId(i))};
  }
  return tabs;
}

}  // namespace velkor
