// Editing profile images in tests: they start as files the tool exported,
// get changed where a test needs it and are sealed again with the model's
// checksums.
#pragma once

#include <string>

#include "core/device/profile_layout.h"
#include "core/device/profile_store.h"
#include "core/models/model_info.h"
#include "core/records/function_record.h"
#include "core/util/bytes.h"

namespace velkor::test {

struct ProfileImage {
  const ModelInfo& model;
  Bytes bytes;

  ProfileLayout Layout() const { return LayoutOf(model); }

  MutableByteView Settings() {
    return MutableByteView(bytes).subspan(Layout().settingsBlock, model.settingsBlock.length);
  }
  MutableByteView Colour() {
    return MutableByteView(bytes).subspan(Layout().colourBlock, model.colourBlock.length);
  }
  // The host area: what the profile keeps for the desktop and the program.
  MutableByteView Host() {
    return MutableByteView(bytes).subspan(Layout().hostArea, Layout().hostAreaSize());
  }
  MutableByteView Functions() {
    return MutableByteView(bytes).subspan(Layout().functionBlocks,
                                          std::size_t{model.functionCount} * model.functionSize);
  }

  void SetName(const std::u16string& name) {
    for (std::size_t i = 0; i < kProfileNameSize; ++i) bytes[Layout().name + i] = 0;
    for (std::size_t i = 0; i < name.size() && 2 * i + 2 < kProfileNameSize; ++i) {
      writeU16le(bytes, Layout().name + 2 * i, name[i]);
    }
  }

  // The function part of button `slot`'s assignment record.
  void SetFunction(int slot, const FunctionRecord& record) {
    const std::size_t at = Layout().assignments +
                           static_cast<std::size_t>(slot) * record_layout::kAssignmentRecordSize +
                           record_layout::kMacroHeaderSize;
    record.Encode(MutableByteView(bytes).subspan(at, record_layout::kFunctionRecordSize));
  }

  // Block checksums, then the profile checksum.
  void Seal() {
    StoreBlockChecksums(model, Settings(), Colour(), Functions());
    StoreTrailingSum(bytes, model.profileSeed);
  }
};

}  // namespace velkor::test
