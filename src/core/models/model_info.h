// The identity and protocol values of the nineteen models, as one table.
// Models differ by these values wherever they can; behaviour that differs
// lives in the family classes. Each row also points at its family's
// tables, so everything about a model is reached from its row.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "core/hid/protocol.h"

namespace velkor {

struct KeyboardLayout;  // core/keyboard/keyboard_layout.h
struct MouseTables;     // core/mouse/mouse_layout.h

// A keyboard's settings description or a mouse's tables (the wheel device
// is a mouse here); which one a row holds also picks the family class the
// registry creates for it.
using FamilyTables = std::variant<const KeyboardLayout*, const MouseTables*>;

enum class DeviceFamily : std::uint8_t {
  RgbKeyboard,    // Q310, Q420, Q530, Q640, Q642, Q750
  LedKeyboard,    // Q421: one brightness byte per key
  PlainKeyboard,  // Q422, Q641, Q751: no lighting
  MouseA,         // mice on 59-byte command transfers
  WheelDevice,    // V650: mouse skeleton, assignment page only
  MouseB,         // V323: 256-byte feature transfers
};

enum class Transport : std::uint8_t { A, B };

// Device category (a light-sync mask bit).
inline constexpr int kCategoryKeyboard = 1;
inline constexpr int kCategoryMouse = 2;
inline constexpr int kCategoryWheel = 0x200;

// Page-table ids, which are also the pages' caption text ids.
inline constexpr int kPagePerformance = 87;
inline constexpr int kPageBacklight = 88;
inline constexpr int kPageAssignment = 89;

// Function groups the assignment menu offers.
enum FunctionGroup : std::uint8_t {
  kGroupMouseButtons = 1 << 0,
  kGroupDpi = 1 << 1,
  kGroupReportRate = 1 << 2,
  kGroupShift = 1 << 3,
  kGroupWheel = 1 << 4,  // wheel mode, delete, screenshot
};

struct MemoryBlock {
  std::uint16_t address = 0;
  std::uint16_t length = 0;  // including the trailing checksum
};

struct ModelInfo {
  int index;                   // place in the registry
  std::string_view code;       // "Q420"
  std::string_view fileCode;   // code used in file and folder names ("V655" for V650)
  std::string_view className;  // "TClassDeviceQ420"
  DeviceFamily family;
  FamilyTables tables;
  int category;
  std::array<int, 3> pages;  // page-table ids in order, 0 past the last
  bool keyboardPicture;      // extra window "skin_keyboard.ini"
  bool calibrationWindow;    // extra window "skin_calibration.ini"
  int buttons;               // programmable buttons (mice: with the FN layer)
  std::uint8_t functionGroups;
  bool lighting;
  bool rawInputKeys;  // host-function keys also arrive as raw input

  // Protocol.
  std::uint8_t reportId;     // command/answer report id
  std::uint8_t hostStampId;  // 0 = none
  std::uint16_t usagePage;   // vendor usage page (= usage)
  Transport transport;
  MemoryBlock settingsBlock;
  MemoryBlock colourBlock;    // length 0 = none
  std::uint16_t colourLayer;  // bytes of one colour layer
  std::uint16_t functionAddress;
  std::uint8_t functionCount;  // blocks (keyboards) or 512-byte pages (mice)
  std::uint16_t functionSize;  // 256 or 512
  bool eraseBeforeWrite;       // command 6 before each function page

  // Files.
  std::uint32_t profileSize;
  std::uint16_t profileSeed;
  std::uint16_t blockSeed;
  std::string_view settingsPrefix;  // "config_" or "Config_"

  // Firmware.
  int updateKind;  // loader protocol 1..4
  std::uint16_t minFirmware, maxFirmware;
  std::uint32_t imageSize;
  std::uint16_t imageVersion;
  std::uint8_t updateShortReportId;  // kinds 3 and 4
  std::uint8_t updateBlockReportId;

  // Names.
  std::string_view displayName;  // tab and menu caption
  // Firmware file names: prefix + "-" + build date (6) + "-" + version text
  // ("1.07") + "-" + version (4 hex) + "-" + checksum (4 hex) + ".hex"; when
  // not dated (V100): prefix + "-" + version + "-" + checksum + ".hex".
  std::string_view firmwarePrefix;
  bool firmwareNameDated;
  // Text a firmware image for this model carries; empty = none (V100, V210).
  std::string_view firmwareIdentity;

  constexpr bool isKeyboard() const { return category == kCategoryKeyboard; }
  // The row's family tables; nullptr for a model of the other family.
  constexpr const KeyboardLayout* keyboardLayout() const {
    const auto* k = std::get_if<const KeyboardLayout*>(&tables);
    return k ? *k : nullptr;
  }
  constexpr const MouseTables* mouseTables() const {
    const auto* m = std::get_if<const MouseTables*>(&tables);
    return m ? *m : nullptr;
  }
  LoaderKind loaderKind() const { return static_cast<LoaderKind>(updateKind); }
  int pageCount() const;
  std::uint32_t memorySize() const;  // settings + colour + function blocks
};

inline constexpr int kModelCount = 19;
inline constexpr int kDeviceMaxCount = 32;

// All models in registry order.
std::span<const ModelInfo> AllModels();
const ModelInfo* FindModel(std::string_view code);  // by code, any case

}  // namespace velkor
