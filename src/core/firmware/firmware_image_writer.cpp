/*
 * Writes a loader header into an image buffer and renders any address range of an image as Intel
 * HEX text. The header uses the layout table and version tag that the image check also reads, so a
 * stamped image passes ValidateFirmwareImage. StampFirmwareHeader tests every limit before it
 * stores anything, then stores the header fields and the checksum last. FormatIntelHex cuts the
 * range into data records through FormatHexRecord and ends with an end-of-file record.
 */
#include "core/firmware/firmware_image_writer.h"

#include <algorithm>

#include "core/firmware/image_check.h"

namespace velkor {

bool StampFirmwareHeader(ImageBuffer& image, LoaderKind kind,
                         std::optional<std::string_view> identity, std::uint16_t version,
                         std::uint16_t end) {
  if (kind == LoaderKind::Kind2) return true;
  const ImageLayout* layout = LayoutOfKind(kind);
  if (layout == nullptr) return false;
  // These are the same limits ImageEndAddress applies when reading; for kind 3 the end must lie in
  // 0x8001..0xF3FF.
  if (layout->endAt != 0 && (end <= layout->endAbove || end >= layout->endBelow)) return false;
  const std::string_view text = identity.value_or(std::string_view{});
  const auto tag = VersionTag(version);
  if (text.size() + 1 + tag.size() > ImageBuffer::kSize - layout->identityAt) return false;

  if (layout->endAt != 0) {
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(end & 0xFF),
                                   static_cast<std::uint8_t>(end >> 8)};
    image.Store(layout->endAt, bytes);
  } else {
    // Kind 1 has no end field, so its fixed end bounds the checksum instead.
    end = layout->fixedEnd;
  }
  image.Store(layout->markerAt, layout->marker);
  const ByteView textBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  image.Store(layout->identityAt, textBytes);
  const std::uint8_t nul[1] = {0};
  image.Store(layout->identityAt + text.size(), nul);
  image.Store(layout->identityAt + text.size() + 1, tag);

  // The sum is taken last because its range starts at sumFrom, where the end field (kinds 3, 4) or
  // the marker (kind 1) was just stored. The sum itself goes to base, below that range.
  const std::uint32_t sum = ImageRangeSum(image, layout->sumFrom, end);
  const std::uint8_t sumBytes[4] = {
      static_cast<std::uint8_t>(sum), static_cast<std::uint8_t>(sum >> 8),
      static_cast<std::uint8_t>(sum >> 16), static_cast<std::uint8_t>(sum >> 24)};
  image.Store(layout->base, sumBytes);
  return true;
}

std::string FormatHexRecord(std::uint8_t type, std::uint16_t address, ByteView data) {
  if (data.size() > 255) return {};
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string line = ":";
  std::uint8_t sum = 0;
  auto put = [&](std::uint8_t b) {
    line += kDigits[b >> 4];
    line += kDigits[b & 0x0F];
    sum = static_cast<std::uint8_t>(sum + b);
  };
  put(static_cast<std::uint8_t>(data.size()));
  put(static_cast<std::uint8_t>(address >> 8));
  put(static_cast<std::uint8_t>(address & 0xFF));
  put(type);
  for (std::uint8_t b : data) put(b);
  // This is the two's complement of the byte sum, so all bytes of a record add to 0 mod 256; the
  // end record 00 0000 01 gives FF.
  put(static_cast<std::uint8_t>(0x100 - sum));
  return line;
}

std::string FormatIntelHex(const ImageBuffer& image, std::uint16_t first, std::uint16_t last,
                           std::size_t perRecord, bool crlf) {
  perRecord = std::clamp<std::size_t>(perRecord, 1, 64);
  const char* eol = crlf ? "\r\n" : "\n";
  std::string text;
  // A 32-bit counter lets a range ending at 0xFFFF stop instead of wrapping. 0x8000..0x8020 at 16
  // per record gives records of 16, 16 and 1 bytes.
  for (std::uint32_t a = first; a <= last; a += static_cast<std::uint32_t>(perRecord)) {
    const std::size_t n = std::min<std::size_t>(perRecord, std::size_t{last} - a + 1);
    text += FormatHexRecord(0x00, static_cast<std::uint16_t>(a), image.Range(a, n));
    text += eol;
  }
  text += FormatHexRecord(0x01, 0, {});
  text += eol;
  return text;
}

}  // namespace velkor
