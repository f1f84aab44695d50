/*
 * Walks every button of one profile and decodes each assignment. Macro assignments with at least
 * one action are handed to the store's profile adoption, and the record, possibly renamed, is
 * encoded back into the same button bytes.
 */
#include "core/macro/profile_macros.h"

#include "core/device/device.h"
#include "core/macro/macro_store.h"

namespace velkor {

void AdoptProfileMacros(TClassDevice& model, int profile,
                        const std::function<MacroStore&()>& store) {
  for (int b = 0; b < model.Model().buttons; ++b) {
    MutableByteView bytes = model.ButtonFunction(b, profile);
    std::optional<AssignmentRecord> record = AssignmentRecord::Decode(bytes);
    if (!record || record->Function.kind() != static_cast<std::uint8_t>(FunctionKind::Macro) ||
        record->Function.ActionCount == 0) {
      continue;
    }
    // The store callback is invoked per macro button only, so a profile without macros never
    // reaches it.
    store().AdoptProfileMacro(*record);
    record->Encode(bytes);
  }
}

}  // namespace velkor
