// Images of any content against the header check of every kind, the
// transfer plan and the acceptance of a named file. Input:
//   [0] kind (mod 6: 0 and 5 are unknown kinds)   [1..2] version
//   [3] flags: 1 stamp a header, 2 fix the checksum after the content,
//       4 also try a name whose checksum is off by one
//   [4..5] identity length   [6..7] end address   [8..9] content address
//   then the identity, then the content (stored where it fits).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/firmware/firmware_check.h"
#include "core/firmware/firmware_image.h"
#include "core/firmware/firmware_image_writer.h"
#include "core/firmware/image_check.h"
#include "core/util/bytes.h"

namespace {

using namespace velkor;

void CheckPlan(const TransferPlan& plan, const ImageBuffer& image, LoaderKind kind) {
  if (plan.kind != kind || plan.first > plan.last) __builtin_trap();
  std::uint32_t next = plan.first;
  for (const TransferChunk& c : plan.chunks) {
    if (c.address != next || c.length == 0 || c.length > plan.chunkSize) __builtin_trap();
    next += c.length;
  }
  if (next != std::uint32_t{plan.last} + 1 || next > ImageBuffer::kSize) __builtin_trap();
  if (plan.size != next - plan.first) __builtin_trap();
  if (plan.eraseAddresses.empty() || plan.eraseAddresses.front() != plan.first) __builtin_trap();
  for (std::uint16_t a : plan.eraseAddresses) {
    if (a < plan.first || a > plan.last) __builtin_trap();
  }
  if (UsesFeatureLoader(kind)) {
    const ImageLayout& layout = *LayoutOfKind(kind);
    const std::uint16_t end = *readU16le(image.View(), layout.endAt);
    if (plan.last != end || end <= layout.endAbove || end >= layout.endBelow) __builtin_trap();
    if (plan.erasePages != (plan.size >> 7)) __builtin_trap();
    if (plan.eraseData.size() != (kind == LoaderKind::Kind3 ? 1u : 2u)) __builtin_trap();
    const std::uint16_t sent =
        kind == LoaderKind::Kind3 ? plan.eraseData[0] : *readU16le(plan.eraseData, 0);
    if (sent != plan.erasePages) __builtin_trap();
  } else if (!plan.eraseData.empty()) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ByteView in(data, size);
  if (in.size() < 10) return 0;
  const auto kind = static_cast<LoaderKind>(in[0] % 6);
  const std::uint16_t version = *readU16le(in, 1);
  const std::uint8_t flags = in[3];
  const std::size_t idLength = std::min<std::size_t>(*readU16le(in, 4), in.size() - 10);
  const std::uint16_t end = *readU16le(in, 6);
  const std::uint16_t at = *readU16le(in, 8);
  const std::string identityText(reinterpret_cast<const char*>(data + 10), idLength);
  const std::optional<std::string_view> identity =
      identityText.empty() ? std::nullopt : std::optional<std::string_view>(identityText);
  const ByteView content = in.subspan(10 + idLength);

  ImageBuffer image;
  image.Store(at, content.first(std::min<std::size_t>(content.size(), ImageBuffer::kSize - at)));

  if (flags & 1) {
    const bool stamped = StampFirmwareHeader(image, kind, identity, version, end);
    const ImageLayout* layout = LayoutOfKind(kind);
    bool expected = kind == LoaderKind::Kind2;
    if (layout != nullptr) {
      expected = identityText.size() + 8 <= ImageBuffer::kSize - layout->identityAt &&
                 (layout->endAt == 0 || (end > layout->endAbove && end < layout->endBelow));
    }
    if (stamped != expected) __builtin_trap();
    if (stamped && ValidateFirmwareImage(image, kind, identity, version) != HeaderCheck::Ok) {
      __builtin_trap();
    }
  }
  if (flags & 2) {
    if (const ImageLayout* layout = LayoutOfKind(kind)) {
      if (const auto last = ImageEndAddress(image, kind)) {
        const std::uint32_t sum = ImageRangeSum(image, layout->sumFrom, *last);
        const std::uint8_t bytes[4] = {
            static_cast<std::uint8_t>(sum), static_cast<std::uint8_t>(sum >> 8),
            static_cast<std::uint8_t>(sum >> 16), static_cast<std::uint8_t>(sum >> 24)};
        image.Store(layout->base, bytes);
      }
    }
  }

  const HeaderCheck check = ValidateFirmwareImage(image, kind, identity, version);
  if (!IsKnownLoaderKind(kind) != (check == HeaderCheck::UnknownKind)) __builtin_trap();
  // No identity and an empty one are the same.
  if (!identity && ValidateFirmwareImage(image, kind, "", version) != check) __builtin_trap();

  const std::optional<TransferPlan> plan = PlanTransfer(image, kind);
  if (check == HeaderCheck::Ok && IsKnownLoaderKind(kind) && !plan) __builtin_trap();
  if (plan) CheckPlan(*plan, image, kind);

  // The named-file acceptance agrees with the header check, and a name
  // whose checksum is off by one is always refused. (Each check sums all
  // 64 KB, so the second one runs only on request.)
  const FirmwareTarget target{kind, identity, nullptr};
  const std::uint16_t sum = ImageSum(image);
  const FirmwareCheck named = CheckLoadedFirmware(image, FirmwareFileName{version, sum}, target);
  if (named.accepted() != (check == HeaderCheck::Ok)) __builtin_trap();
  if (!named.accepted() && named.textId != kTextFirmwareFileError) __builtin_trap();
  if (flags & 4) {
    const FirmwareFileName offByOne{version, static_cast<std::uint16_t>(sum + 1)};
    if (CheckLoadedFirmware(image, offByOne, target).refusal != FirmwareRefusal::ChecksumMismatch) {
      __builtin_trap();
    }
  }

  // The same bytes as a built-in raw image.
  const std::vector<std::string> noLines;
  ImageBuffer raw;
  const ImageLoadResult r = LoadFirmwareImage("fw.hex", &noLines, data, size, raw);
  if (r.ok() != (size >= 1 && size <= 0xFFFF)) __builtin_trap();
  if (r.ok() && !(raw.Range(0, size).size() == size &&
                  std::equal(in.begin(), in.end(), raw.View().begin()))) {
    __builtin_trap();
  }
  return 0;
}
