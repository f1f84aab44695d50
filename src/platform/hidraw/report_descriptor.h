// HID report-descriptor parsing for the hidraw backend: which top-level
// collections an interface has and, per collection, which input, output and
// feature reports it declares and how long each one is.
//
// hidapi enumerates one entry per top-level collection but tells nothing
// about report ids or lengths, and the device code asks for exactly those
// ("a feature report with id 5", "feature report length 135"). Lengths are
// given the way the device code expects them: in bytes, including the
// leading report-id byte, which is counted even when the descriptor uses no
// report ids (the report then goes out with id 0 in front).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/hid/hid.h"
#include "core/util/bytes.h"

namespace velkor {

struct HidReportInfo {
  std::uint8_t id = 0;     // 0 only when the descriptor declares no report id for it
  std::uint32_t bits = 0;  // sum over all its main items, padding included

  // Payload rounded up to whole bytes, plus the report-id byte.
  std::uint16_t byteLength() const { return static_cast<std::uint16_t>((bits + 7) / 8 + 1); }

  bool operator==(const HidReportInfo&) const = default;
};

struct HidCollectionInfo {
  std::uint16_t usagePage = 0;
  std::uint16_t usage = 0;
  std::uint8_t kind = 0;  // collection type byte; 1 = Application
  // Sorted by id, one entry per id.
  std::vector<HidReportInfo> input;
  std::vector<HidReportInfo> output;
  std::vector<HidReportInfo> feature;
};

struct HidDescriptorInfo {
  // Every collection opened at nesting level 0, in descriptor order.
  std::vector<HidCollectionInfo> collections;
  bool usesReportIds = false;  // the descriptor has at least one Report ID item
};

enum class HidDescriptorError : std::uint8_t {
  None,
  Truncated,      // an item reaches past the end of the descriptor
  BadReportId,    // Report ID 0 or above 255
  ReportTooLong,  // one report would exceed 65535 bytes with its id byte
  PushTooDeep,    // more nested Push items than the parser keeps
  PopWithoutPush,
  NestingTooDeep,  // collections nested deeper than the parser allows
  EndWithoutCollection,
  UnclosedCollection,  // the descriptor ends inside a collection
  TooManyItems,        // more items or collections than any real device has
};

// Limits of what is accepted; real descriptors stay far below them.
inline constexpr std::size_t kHidMaxPushDepth = 16;
inline constexpr std::size_t kHidMaxCollectionDepth = 32;
inline constexpr std::size_t kHidMaxCollections = 1024;
inline constexpr std::size_t kHidMaxItems = 16384;
// Largest payload of one report, so that byteLength() still fits 16 bits.
inline constexpr std::uint32_t kHidMaxReportBits = 65534u * 8u;

// Parses a report descriptor (as read from sysfs or HIDIOCGRDESC). Returns
// nullopt for a malformed one and then stores the reason in `error` when
// given. Main items outside any collection belong to no collection and are
// not counted.
std::optional<HidDescriptorInfo> ParseReportDescriptor(ByteView descriptor,
                                                       HidDescriptorError* error = nullptr);

// Short English text for logs.
const char* DescribeHidDescriptorError(HidDescriptorError error);

const std::vector<HidReportInfo>& Reports(const HidCollectionInfo& collection, HidReportType type);

// The report of that type and id, or nullptr when the collection has none.
const HidReportInfo* FindReport(const HidCollectionInfo& collection, HidReportType type,
                                std::uint8_t id);

// Length in bytes (report-id byte included) of the longest report of that
// type in the collection; 0 when it has none.
std::uint16_t MaxReportLength(const HidCollectionInfo& collection, HidReportType type);

// The first top-level collection with this usage page and usage, or nullptr.
const HidCollectionInfo* FindCollection(const HidDescriptorInfo& info, std::uint16_t usagePage,
                                        std::uint16_t usage);

}  // namespace velkor
