// The launch path and text kept per button in a profile: a 1042-byte buffer
// of at most 520 UTF-16 characters and a terminating NUL.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/util/bytes.h"
#include "core/util/text.h"

namespace velkor {

inline constexpr std::size_t kSlotTextLength = 520;

// The text up to its NUL (or the end of the buffer, or 520 characters).
WideText SlotText(ByteView buffer);
// Clears the buffer and stores the first 520 characters of `text`, NUL
// terminated; a shorter buffer takes what fits with its NUL.
void StoreSlotText(MutableByteView buffer, std::u16string_view text);

// The file-name part of a path: what follows its last '/' or '\' (profiles
// may carry paths written on another system).
WideText FileNamePart(std::u16string_view path);

}  // namespace velkor
