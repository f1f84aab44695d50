// Feeds arbitrary bytes to the report-descriptor parser and checks that an
// accepted descriptor always yields lengths the device code can trust.
#include <cstddef>
#include <cstdint>

#include "platform/hidraw/report_descriptor.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckReports(const velkor::HidCollectionInfo& collection, velkor::HidReportType type) {
  const auto& reports = velkor::Reports(collection, type);
  std::uint16_t longest = 0;
  for (std::size_t i = 0; i < reports.size(); ++i) {
    const auto& r = reports[i];
    Check(r.bits <= velkor::kHidMaxReportBits);
    Check(r.byteLength() >= 1 && r.byteLength() == (r.bits + 7) / 8 + 1);
    if (i > 0) Check(reports[i - 1].id < r.id);  // sorted, one entry per id
    Check(velkor::FindReport(collection, type, r.id) == &r);
    if (r.byteLength() > longest) longest = r.byteLength();
  }
  Check(velkor::MaxReportLength(collection, type) == longest);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velkor::HidDescriptorError error = velkor::HidDescriptorError::None;
  const auto info = velkor::ParseReportDescriptor(velkor::ByteView(data, size), &error);
  if (!info) {
    Check(error != velkor::HidDescriptorError::None);
    return 0;
  }
  Check(error == velkor::HidDescriptorError::None);
  Check(info->collections.size() <= velkor::kHidMaxCollections);
  for (const auto& collection : info->collections) {
    CheckReports(collection, velkor::HidReportType::Input);
    CheckReports(collection, velkor::HidReportType::Output);
    CheckReports(collection, velkor::HidReportType::Feature);
    if (!info->usesReportIds) {
      // Without Report ID items every report is report 0.
      for (auto type : {velkor::HidReportType::Input, velkor::HidReportType::Output,
                        velkor::HidReportType::Feature}) {
        const auto& reports = velkor::Reports(collection, type);
        Check(reports.empty() || (reports.size() == 1 && reports[0].id == 0));
      }
    }
  }
  return 0;
}
