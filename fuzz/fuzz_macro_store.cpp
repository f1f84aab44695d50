// Macro store and export files from anywhere: the loaders must refuse or
// take them without faults, a taken file must encode back to the same
// bytes, and the store operations must keep their limits on whatever a
// file held. Random bytes rarely carry a valid checksum, so the input is
// also sealed into a store image and an export file before loading.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/macro/macro_files.h"
#include "core/macro/macro_store.h"
#include "core/util/bytes.h"

namespace {

using velkor::Bytes;
using velkor::ByteView;
namespace F = velkor::macro_files;

void Check(bool ok) {
  if (!ok) std::abort();
}

// The input laid over a zero image, count taken modulo 101, checksum fixed.
Bytes SealedStore(ByteView data) {
  Bytes image(F::kStoreFileSize, 0);
  std::copy_n(data.begin(), std::min(data.size(), image.size() - 2), image.begin());
  const std::uint16_t count = static_cast<std::uint16_t>(*velkor::readU16le(image, 0) % 101);
  velkor::writeU16le(image, 0, count);
  velkor::StoreTrailingSum(image, F::kStoreSeed);
  return image;
}

Bytes SealedExport(ByteView data) {
  Bytes file(F::kExportFileSize, 0);
  std::copy_n(data.begin(), std::min(data.size(), file.size() - 2), file.begin());
  velkor::StoreTrailingSum(file, F::kExportSeed);
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ByteView input(data, size);

  // Unchanged input: decoded only when it is a valid file, and then exactly.
  if (auto store = velkor::DecodeMacroStore(input)) {
    Check(velkor::EncodeMacroStore(*store) == Bytes(input.begin(), input.end()));
  }
  if (auto record = velkor::DecodeMacroExport(input)) {
    Check(velkor::EncodeMacroExport(*record) == Bytes(input.begin(), input.end()));
  }

  // Sealed input: always valid, then driven through the operations. The
  // folder is never touched: only in-memory operations run.
  velkor::MacroStore store("/nonexistent/velkor-fuzz");
  const Bytes image = SealedStore(input);
  Check(store.LoadMacrosFromBytes(image));
  Check(store.StoreImage() == image);
  const int count = store.count();
  Check(count >= 0 && count <= F::kMaxMacros);

  // A few macros looked up, not all: all would cost count^2 name compares,
  // a large part of each run, and find no more. The first, the last and
  // two the input picks.
  if (count > 0) {
    for (const int i : {0, count - 1, data[size / 2] % count, data[size - 1] % count}) {
      const int byName = store.FindMacroByName(store.name(i));
      const int byActions = store.FindMacroByActions(store.slot(i).Function, 0);
      Check(byName >= 0 && byName <= i && byActions >= 0 && byActions <= i);
    }
  }
  store.Select(size > 0 ? data[0] % 101 : 0);
  store.NameUnnamedMacros(true);

  // The export file is built from the tail of the input so that it differs
  // from the store's first record.
  const std::size_t tail = size > F::kRecordSize ? size - F::kRecordSize : 0;
  const int imported = store.ImportMacroFromBytes(SealedExport(input.subspan(tail)));
  Check(imported < 0 || (imported < store.count() && store.selected() == imported));
  Check(store.count() <= F::kMaxMacros);

  if (store.count() > 0) {
    store.CopyMacro();
    Check(store.DeleteMacro(store.count() - 1));
  }
  Check(store.count() <= F::kMaxMacros);
  Check(velkor::DecodeMacroExport(store.ExportBytes()).has_value());
  return 0;
}
