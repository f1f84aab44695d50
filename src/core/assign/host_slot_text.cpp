#include "core/assign/host_slot_text.h"

#include <algorithm>

namespace velkor {

WideText SlotText(ByteView buffer) {
  WideText out;
  for (std::size_t i = 0; i < kSlotTextLength; ++i) {
    const auto unit = readU16le(buffer, 2 * i);
    if (!unit || *unit == 0) break;
    out += static_cast<char16_t>(*unit);
  }
  return out;
}

void StoreSlotText(MutableByteView buffer, std::u16string_view text) {
  std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
  const std::size_t room = buffer.size() / 2;
  if (room == 0) return;
  const std::size_t n = std::min({text.size(), kSlotTextLength, room - 1});
  for (std::size_t i = 0; i < n; ++i) writeU16le(buffer, 2 * i, text[i]);
}

WideText FileNamePart(std::u16string_view path) {
  const std::size_t cut = path.find_last_of(u"/\\");
  return WideText(cut == std::u16string_view::npos ? path : path.substr(cut + 1));
}

}  // namespace velkor
