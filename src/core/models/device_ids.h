// USB identities of the models and the values their firmware loaders need.
// They belong to the hardware, not to the program, so they are read from a
// data file shipped beside the programs (data/devices.ini, which documents
// every key) and can be corrected there. The build embeds that file's text
// in the programs for when no file is found.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/models/model_info.h"

namespace velkor {

struct UsbIdPair {
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  bool operator==(const UsbIdPair&) const = default;
};

struct ModelUsbIds {
  UsbIdPair id;
  // A second identity the same device may show (Q310, Q530, Q751).
  std::optional<UsbIdPair> alternate;
  bool operator==(const ModelUsbIds&) const = default;
};

// Eight unlock reports of seven payload bytes, in sending order.
inline constexpr std::size_t kUnlockReports = 8;
inline constexpr std::size_t kUnlockReportBytes = 7;
using UnlockCode = std::array<std::uint8_t, kUnlockReports * kUnlockReportBytes>;

// Update kind 1: the boot interface beside the model's normal interfaces,
// under the model's own USB ids.
struct BootInterfaceIds {
  std::uint16_t usagePage = 0;
  std::uint16_t usage = 0;
  UnlockCode unlock{};
  bool operator==(const BootInterfaceIds&) const = default;
};

// Update kind 2: the separate programming device the model restarts into.
struct IspLoaderIds {
  UsbIdPair id;
  std::uint16_t writeEnable = 0;
  // String descriptors read from the model's interface, in this order, to
  // restart it into the loader.
  std::array<std::uint8_t, 3> stringIndices{};
  bool operator==(const IspLoaderIds&) const = default;
};

// Update kinds 3 and 4: the model's own interface waiting in its loader.
struct FeatureLoaderIds {
  UsbIdPair id;
  UnlockCode unlock{};
  bool operator==(const FeatureLoaderIds&) const = default;
};

struct DeviceIds {
  std::array<ModelUsbIds, kModelCount> models;  // by registry index
  BootInterfaceIds boot;                        // kind 1
  IspLoaderIds isp;                             // kind 2
  FeatureLoaderIds loader3;                     // kind 3
  FeatureLoaderIds loader4;                     // kind 4

  const ModelUsbIds& Of(const ModelInfo& model) const {
    return models.at(static_cast<std::size_t>(model.index));
  }
  // The loader of kind 3 or 4; nullptr for the other kinds.
  const FeatureLoaderIds* FeatureLoader(LoaderKind kind) const;

  bool operator==(const DeviceIds&) const = default;
};

// Reads and checks a devices file. Every value must be present (unless
// optional) and in range, every model must have its section, no two models
// may share an id pair and no loader may use a model's pair; unknown sections
// and keys are refused. On failure: nullopt and, in `error`, a message that
// names the file, the section and the key.
std::optional<DeviceIds> LoadDeviceIds(const std::string& path, std::string* error);

// The text of data/devices.ini as the build embedded it (generated from the
// file by cmake/EmbedDeviceIds.cmake).
std::string_view BuiltinDeviceIdsText();
// Its values, read as LoadDeviceIds reads a file: what the programs use
// when they find no devices file.
const DeviceIds& BuiltinDeviceIds();

// Where the devices file is: $VELKOR_DEVICES_FILE when set (even if it does
// not exist, so that a wrong name is reported instead of passed over), else
// data/devices.ini beside the program, else ../share/velkor/devices.ini
// beside it; empty when there is none.
std::string FindDeviceIdsFile();

// udev rules giving the logged-in user access to the hidraw nodes of every
// model id, alternate id and loader id (one rule per distinct pair).
std::string UdevRulesText(const DeviceIds& ids);

}  // namespace velkor
