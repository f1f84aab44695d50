// The two macro file formats.
//
// Store file "macro.nox", 30004 bytes:
//   0      count of macros (u16, 0..100)
//   2      100 slots of 300 bytes, slot i = macro i; slots at or past the
//          count are kept as they are (stale contents included)
//   30002  sum of bytes 0..30001 started from 0xDBDB (u16)
//
// Export file ".macro", 302 bytes: one 300-byte macro record and the sum
// of its bytes started from 0x9999.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/records/function_record.h"
#include "core/util/bytes.h"

namespace velkor {

namespace macro_files {
inline constexpr int kMaxMacros = 100;
inline constexpr std::size_t kRecordSize = record_layout::kAssignmentRecordSize;
inline constexpr std::size_t kStoreFileSize = 2 + kMaxMacros * kRecordSize + 2;  // 30004
inline constexpr std::uint16_t kStoreSeed = 0xDBDB;
inline constexpr std::size_t kExportFileSize = kRecordSize + 2;  // 302
inline constexpr std::uint16_t kExportSeed = 0x9999;
inline constexpr const char* kStoreFileName = "macro.nox";
inline constexpr const char* kExportExtension = ".macro";
}  // namespace macro_files

// The in-memory store image: count and all 100 slots. (Not named "slots":
// the window's Qt code includes this, and Qt takes that word.)
struct MacroSlots {
  int count = 0;
  std::array<AssignmentRecord, macro_files::kMaxMacros> records{};
};

// nullopt unless the data is exactly 30004 bytes, the count is at most 100
// and the checksum matches.
std::optional<MacroSlots> DecodeMacroStore(ByteView data);
// The 30004-byte file image with its checksum.
Bytes EncodeMacroStore(const MacroSlots& store);

// nullopt unless the data is exactly 302 bytes with a matching checksum.
std::optional<AssignmentRecord> DecodeMacroExport(ByteView data);
Bytes EncodeMacroExport(const AssignmentRecord& record);

}  // namespace velkor
