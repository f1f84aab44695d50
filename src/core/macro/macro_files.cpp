#include "core/macro/macro_files.h"

namespace velkor {

namespace F = macro_files;

std::optional<MacroSlots> DecodeMacroStore(ByteView data) {
  if (data.size() != F::kStoreFileSize) return std::nullopt;
  const std::uint16_t count = *readU16le(data, 0);
  if (count > F::kMaxMacros) return std::nullopt;
  if (!VerifyTrailingSum(data, F::kStoreSeed)) return std::nullopt;
  MacroSlots store;
  store.count = count;
  for (std::size_t i = 0; i < store.records.size(); ++i) {
    store.records[i] =
        *AssignmentRecord::Decode(data.subspan(2 + i * F::kRecordSize, F::kRecordSize));
  }
  return store;
}

Bytes EncodeMacroStore(const MacroSlots& store) {
  Bytes out(F::kStoreFileSize, 0);
  writeU16le(out, 0, static_cast<std::uint16_t>(store.count));
  for (std::size_t i = 0; i < store.records.size(); ++i) {
    store.records[i].Encode(MutableByteView(out).subspan(2 + i * F::kRecordSize, F::kRecordSize));
  }
  StoreTrailingSum(out, F::kStoreSeed);
  return out;
}

std::optional<AssignmentRecord> DecodeMacroExport(ByteView data) {
  if (data.size() != F::kExportFileSize) return std::nullopt;
  if (!VerifyTrailingSum(data, F::kExportSeed)) return std::nullopt;
  return AssignmentRecord::Decode(data.first(F::kRecordSize));
}

Bytes EncodeMacroExport(const AssignmentRecord& record) {
  Bytes out(F::kExportFileSize, 0);
  record.Encode(out);
  StoreTrailingSum(out, F::kExportSeed);
  return out;
}

}  // namespace velkor
