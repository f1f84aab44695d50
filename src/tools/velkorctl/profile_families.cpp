// The readable form of each device family's settings block, for
// `profile show`. A family that has no readable form yet shows its block as
// a hex dump only; each function below is the one place to teach the tool
// that family's settings (offsets come from the family's own code, never
// from guesses here).
#include "tools/velkorctl/profile_view.h"

namespace velkor::cli {

namespace {

// Q310, Q420, Q530, Q640, Q642, Q750: settings block and four colour layers.
std::vector<SettingField> RgbKeyboardSettings(const ModelInfo&, ByteView, ByteView) { return {}; }

// Q421: one brightness byte per key in the colour block.
std::vector<SettingField> LedKeyboardSettings(const ModelInfo&, ByteView, ByteView) { return {}; }

// Q422, Q641, Q751: no lighting.
std::vector<SettingField> PlainKeyboardSettings(const ModelInfo&, ByteView, ByteView) { return {}; }

// Mice on command transfers.
std::vector<SettingField> MouseASettings(const ModelInfo&, ByteView, ByteView) { return {}; }

// V650.
std::vector<SettingField> WheelDeviceSettings(const ModelInfo&, ByteView, ByteView) { return {}; }

// V323, on feature transfers.
std::vector<SettingField> MouseBSettings(const ModelInfo&, ByteView, ByteView) { return {}; }

}  // namespace

std::vector<SettingField> ReadableSettings(const ModelInfo& model, ByteView settings,
                                           ByteView colour) {
  switch (model.family) {
    case DeviceFamily::RgbKeyboard:
      return RgbKeyboardSettings(model, settings, colour);
    case DeviceFamily::LedKeyboard:
      return LedKeyboardSettings(model, settings, colour);
    case DeviceFamily::PlainKeyboard:
      return PlainKeyboardSettings(model, settings, colour);
    case DeviceFamily::MouseA:
      return MouseASettings(model, settings, colour);
    case DeviceFamily::WheelDevice:
      return WheelDeviceSettings(model, settings, colour);
    case DeviceFamily::MouseB:
      return MouseBSettings(model, settings, colour);
  }
  return {};
}

}  // namespace velkor::cli
