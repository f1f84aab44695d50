// The conversation between a model and its device, by name: the command
// report and its answers, the events a device sends by itself, the feature
// reports, and the kinds of firmware loader a device may carry. The model
// code, the simulator and the tests all speak through these names; a number
// of this protocol written anywhere else is a number nobody can check.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velkor {

// ---- Command report and answers ----

// Input and output reports of a model's interface, with the report id.
inline constexpr std::size_t kReportLength = 64;
// An answer or event without its report id; anything else is not ours.
inline constexpr std::size_t kAnswerLength = 63;
// Report id, command code, 16-bit parameter (little-endian), data count.
inline constexpr std::size_t kCommandHeader = 5;
inline constexpr std::size_t kMaxCommandData = 251;
// Memory pieces: through the command report (transport A) and through
// feature reports (transport B).
inline constexpr std::size_t kCommandMemoryPiece = 59;
inline constexpr std::size_t kFeatureMemoryPiece = 256;
// A memory answer or feature piece starts with its address (u16 LE) and
// count (a byte in an answer, u16 LE in a feature piece) before the bytes.
inline constexpr std::size_t kMemoryHeader = 4;
// What one erase command clears (mice that erase before writing).
inline constexpr std::size_t kErasePage = 512;
// Settings bytes a keyboard's status answer carries.
inline constexpr std::size_t kKeyboardStatusBytes = 56;

// Commands the host sends; an answer carries the same code in its byte 0.
enum class Command : std::uint8_t {
  Status = 1,         // the answer carries the current values
  BeginStore = 2,     // precedes writes the device keeps
  ReadMemory = 3,     // parameter = address, count = bytes wanted
  WriteFunction = 4,  // function blocks
  WriteSettings = 5,  // settings and colour blocks
  ErasePage = 6,      // the page at the address, before it is written
  EndStore = 7,       // the device takes the stored settings into use
  StartCalibration = 9,
  EnterCalibration = 10,
  LeaveCalibration = 11,
  DefaultSurface = 12,  // restores the default surface setting
  LiveBegin = 33,       // writes until LiveEnd change only what is shown
  LiveEnd = 34,         // sent with two zero bytes
  LiveDrop = 35,        // back to the stored settings
  FactoryReset = 113,
};

// Reports a device sends by itself (byte 0 of the input report).
enum class DeviceEvent : std::uint8_t {
  Status = 1,             // current values, as the status answer carries them
  Calibration = 10,       // byte 1: progress, or the result
  HostKey = 17,           // byte 1: the code of a key whose function runs on the host
  SettingsChanged = 114,  // a keyboard changed its stored settings by itself
};

constexpr std::uint8_t CodeOf(Command command) { return static_cast<std::uint8_t>(command); }
constexpr std::uint8_t CodeOf(DeviceEvent event) { return static_cast<std::uint8_t>(event); }

// Results in byte 1 of the calibration event (a device reports success as
// either of two values); any other value is one step of progress.
inline constexpr std::uint8_t kCalibrationSucceeded = 2;
inline constexpr std::uint8_t kCalibrationSucceededAlso = 3;
inline constexpr std::uint8_t kCalibrationFailed = 4;

// ---- Feature reports of a model's interface (ids) ----
namespace feature {
inline constexpr std::uint8_t kLedGeometry = 16;  // 7 bytes: LED rows and columns, second map size
inline constexpr std::uint8_t kLedMap = 17;       // LED of each key position
inline constexpr std::uint8_t kSecondMap = 18;
inline constexpr std::uint8_t kLedColours = 19;    // what the LEDs show now
inline constexpr std::uint8_t kFastSettings = 20;  // the settings block in one read
inline constexpr std::uint8_t kFastColours = 21;   // the colour block in one read
inline constexpr std::uint8_t kLayerAck = 22;      // non-zero once a live layer is taken
// Live settings (mice) or live colour layer 0 (keyboards); layer j is kLive + j.
inline constexpr std::uint8_t kLive = 32;
inline constexpr int kLiveLayers = 4;
constexpr std::uint8_t LiveLayer(int j) { return static_cast<std::uint8_t>(kLive + j); }
// The two bytes of a mouse's live settings where the block's checksum
// sits: this mark for a preview of unapplied edits, 0 for stored values.
inline constexpr std::uint8_t kLivePreviewMark = 0x32;
// Transport B: acknowledge (non-zero = done), read request, memory data.
inline constexpr std::uint8_t kMemoryAck = 64;
inline constexpr std::uint8_t kMemoryRequest = 65;
inline constexpr std::uint8_t kMemoryData = 66;
inline constexpr std::size_t kLedGeometryLength = 7;
// Larger geometry values are clipped to these.
inline constexpr std::uint8_t kMaxLedRows = 8;
inline constexpr std::uint8_t kMaxLedColumns = 32;
inline constexpr std::size_t kLedMapLength = 256;
// After the three colour planes: four indicator colours (R, G, B).
inline constexpr std::size_t kIndicatorColourBytes = 12;
}  // namespace feature

// ---- Firmware loaders ----

// The update protocol a model's firmware loader speaks.
enum class LoaderKind : std::uint8_t {
  Kind1 = 1,  // a boot interface beside the normal ones, 64-byte reports
  Kind2 = 2,  // a separate in-system-programming device, 37-byte reports
  Kind3 = 3,  // 135-byte feature reports on the model's own interface
  Kind4 = 4,  // as kind 3, with another memory layout and loader ids
};

constexpr bool IsKnownLoaderKind(LoaderKind kind) {
  return kind >= LoaderKind::Kind1 && kind <= LoaderKind::Kind4;
}
// Kinds 3 and 4 program through the model's own interface, and a device
// waiting in such a loader still binds to its model.
constexpr bool UsesFeatureLoader(LoaderKind kind) {
  return kind == LoaderKind::Kind3 || kind == LoaderKind::Kind4;
}
// Every kind but 2 checks a header in the image.
constexpr bool HasImageHeader(LoaderKind kind) {
  return IsKnownLoaderKind(kind) && kind != LoaderKind::Kind2;
}
// The number users and files know the kind by.
constexpr int LoaderKindNumber(LoaderKind kind) { return static_cast<int>(kind); }

// The interface of a kind 3 or 4 device waiting in its loader: the model's
// own loader reports, and report kLoaderShortReport read back names the
// model's ids (product id, then vendor id, u16 LE each).
inline constexpr std::uint8_t kLoaderBlockReport = 5;
inline constexpr std::uint8_t kLoaderShortReport = 6;
inline constexpr std::size_t kLoaderIdReportLength = 5;
inline constexpr std::uint16_t kLoaderFeatureLength = 135;  // with the id
constexpr std::uint16_t LoaderUsage(LoaderKind kind) {
  return kind == LoaderKind::Kind4 ? 0xFE09 : 0xFE08;
}

}  // namespace velkor
