/*
 * Holds the constant header layouts of kinds 1, 3 and 4 and the functions that read images against
 * them. LayoutOfKind selects a layout, and ImageEndAddress turns it into the last written address.
 * ValidateFirmwareImage checks the end address, checksum, marker, identity and version tag in that
 * order and reports the first failure. PlanTransfer turns the same end address into a chunk walk
 * and erase commands. Nothing here holds mutable state.
 */
#include "core/firmware/image_check.h"

#include <algorithm>

namespace velkor {

namespace {

// endAt 0 marks a kind with no end field; the sum then runs to fixedEnd, and the marker directly
// follows the checksum.
constexpr ImageLayout kKind1{.kind = LoaderKind::Kind1,
                             .base = 0x8000,
                             .sumFrom = 0x8004,
                             .fixedEnd = 0xEFFF,
                             .endAt = 0,
                             .endAbove = 0,
                             .endBelow = 0,
                             .markerAt = 0x8004,
                             .marker = {0x80, 0x19, 0x19, 0x80, 0x01},
                             .identityAt = 0x8009};
constexpr ImageLayout kKind3{.kind = LoaderKind::Kind3,
                             .base = 0x8000,
                             .sumFrom = 0x8004,
                             .fixedEnd = 0,
                             .endAt = 0x8004,
                             .endAbove = 0x8000,
                             .endBelow = 0xF400,
                             .markerAt = 0x8026,
                             .marker = {0x80, 0x08, 0x08, 0x80, 0x01},
                             .identityAt = 0x802B};
// Kind 4 keeps kind 3's offsets from its base (end +4, marker +0x26, identity +0x2B), only at base
// 0x2400.
constexpr ImageLayout kKind4{.kind = LoaderKind::Kind4,
                             .base = 0x2400,
                             .sumFrom = 0x2404,
                             .fixedEnd = 0,
                             .endAt = 0x2404,
                             .endAbove = 0x2400,
                             .endBelow = 0xF000,
                             .markerAt = 0x2426,
                             .marker = {0x80, 0x09, 0x09, 0x80, 0x01},
                             .identityAt = 0x242B};

// Kind 1: seven 4 KB erase blocks over the application area.
constexpr std::uint16_t kKind1EraseBlock = 0x1000;
// Kind 2: the loader's area, erased in 512-byte sectors.
constexpr std::uint16_t kKind2First = 0xC000;
// This is kind 2's fixed last address, which ImageEndAddress returns and which therefore ends kind
// 2's plan.
constexpr std::uint16_t kKind2Last = 0xF7FF;
constexpr std::uint16_t kKind2Sector = 512;
constexpr std::uint16_t kBlockPage = 128;

std::vector<TransferChunk> Chunks(std::uint16_t first, std::uint16_t last, std::uint16_t size) {
  std::vector<TransferChunk> chunks;
  for (std::uint32_t a = first; a <= last; a += size) {
    const std::uint32_t n = std::min<std::uint32_t>(size, std::uint32_t{last} - a + 1);
    chunks.push_back({static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(n)});
  }
  return chunks;
}

// Start addresses step from first while they are at or below last; kind 1 gives seven starts
// 0x8000..0xE000, and kind 2 gives 28 sectors.
std::vector<std::uint16_t> Steps(std::uint16_t first, std::uint16_t last, std::uint16_t step) {
  std::vector<std::uint16_t> starts;
  for (std::uint32_t a = first; a <= last; a += step)
    starts.push_back(static_cast<std::uint16_t>(a));
  return starts;
}

}  // namespace

// Kind 2 falls to default together with unknown kinds, since it has no header layout.
const ImageLayout* LayoutOfKind(LoaderKind kind) {
  switch (kind) {
    case LoaderKind::Kind1:
      return &kKind1;
    case LoaderKind::Kind3:
      return &kKind3;
    case LoaderKind::Kind4:
      return &kKind4;
    default:
      return nullptr;
  }
}

// Each nibble of version, high first, is ORed into 0x30; 0x0210 gives 02 30 32 2E 31 30 00.
std::array<std::uint8_t, 7> VersionTag(std::uint16_t version) {
  auto digit = [version](int shift) {
    return static_cast<std::uint8_t>(0x30 | ((version >> shift) & 0x0F));
  };
  return {0x02, digit(12), digit(8), 0x2E, digit(4), digit(0), 0x00};
}

std::optional<std::uint16_t> ImageEndAddress(const ImageBuffer& image, LoaderKind kind) {
  // This is checked before LayoutOfKind, which has no layout for kind 2.
  if (kind == LoaderKind::Kind2) return kKind2Last;
  const ImageLayout* layout = LayoutOfKind(kind);
  if (layout == nullptr) return std::nullopt;
  if (layout->endAt == 0) return layout->fixedEnd;
  // The end field is u16 LE; bytes FF 9F at 0x8004 give 0x9FFF, which lies inside kind 3's limits.
  const std::uint16_t end = *readU16le(image.View(), layout->endAt);
  if (end <= layout->endAbove || end >= layout->endBelow) return std::nullopt;
  return end;
}

std::uint32_t ImageRangeSum(const ImageBuffer& image, std::uint16_t first, std::uint16_t last) {
  // The early return is needed because last - first + 1 would otherwise wrap to a huge size_t.
  if (last < first) return 0;
  const ByteView range = image.Range(first, std::size_t{last} - first + 1);
  const std::uint8_t* p = range.data();
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < range.size(); ++i) sum += p[i];
  return sum;
}

const char* HeaderCheckName(HeaderCheck check) {
  switch (check) {
    case HeaderCheck::Ok:
      return "ok";
    case HeaderCheck::UnknownKind:
      return "unknown update kind";
    case HeaderCheck::EndAddress:
      return "end address outside its limits";
    case HeaderCheck::Checksum:
      return "image checksum wrong";
    case HeaderCheck::Marker:
      return "marker missing";
    case HeaderCheck::Identity:
      return "identity text differs";
    case HeaderCheck::VersionTag:
      return "version tag differs";
  }
  // This is reached only for a value outside the enum's named ones.
  return "unknown";
}

HeaderCheck ValidateFirmwareImage(const ImageBuffer& image, LoaderKind kind,
                                  std::optional<std::string_view> identity, std::uint16_t version) {
  // Checks run in a fixed order and the first failure is returned, so a bad end address hides a
  // bad checksum.
  if (!IsKnownLoaderKind(kind)) return HeaderCheck::UnknownKind;
  if (!HasImageHeader(kind)) return HeaderCheck::Ok;
  // This is non-null here: after the two tests above only kinds 1, 3 and 4 remain, and
  // LayoutOfKind has a layout for each.
  const ImageLayout& layout = *LayoutOfKind(kind);

  const std::optional<std::uint16_t> end = ImageEndAddress(image, kind);
  if (!end) return HeaderCheck::EndAddress;
  // The 32-bit sum cannot wrap over at most 64 KB of bytes, but the rule
  // is a wrapping sum, which unsigned arithmetic gives anyway.
  if (*readU32le(image.View(), layout.base) != ImageRangeSum(image, layout.sumFrom, *end)) {
    return HeaderCheck::Checksum;
  }

  // The four-iterator equal also fails when the range comes back shorter than the marker.
  const ByteView marker = image.Range(layout.markerAt, layout.marker.size());
  if (!std::equal(marker.begin(), marker.end(), layout.marker.begin(), layout.marker.end())) {
    return HeaderCheck::Marker;
  }

  // Identity text and its NUL, byte for byte. A text too long to fit below
  // 0x10000 gives an empty range and cannot match.
  const std::string_view text = identity.value_or(std::string_view{});
  const ByteView stored = image.Range(layout.identityAt, text.size() + 1);
  // The size is tested first, so back() is never taken on an empty range; chars compare as
  // unsigned bytes.
  if (stored.size() != text.size() + 1 ||
      !std::equal(text.begin(), text.end(), stored.begin(),
                  [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; }) ||
      stored.back() != 0) {
    return HeaderCheck::Identity;
  }

  const std::array<std::uint8_t, 7> tag = VersionTag(version);
  // The tag follows the NUL; the 32-bit address keeps identityAt plus the text size from wrapping
  // at 16 bits.
  const ByteView storedTag =
      image.Range(std::uint32_t{layout.identityAt} + text.size() + 1, tag.size());
  if (!std::equal(storedTag.begin(), storedTag.end(), tag.begin(), tag.end())) {
    return HeaderCheck::VersionTag;
  }
  return HeaderCheck::Ok;
}

std::optional<TransferPlan> PlanTransfer(const ImageBuffer& image, LoaderKind kind) {
  // Kinds 1 and 2 get fixed ends, while unknown kinds and out-of-limit kind 3/4 end fields give
  // nullopt. No other header field is checked here.
  const std::optional<std::uint16_t> end = ImageEndAddress(image, kind);
  if (!end) return std::nullopt;

  TransferPlan plan;
  plan.kind = kind;
  plan.last = *end;
  if (kind == LoaderKind::Kind2) {
    plan.first = kKind2First;
    plan.chunkSize = kKind2ChunkSize;
    plan.eraseUnit = kKind2Sector;
    plan.eraseAddresses = Steps(kKind2First, kKind2Last, kKind2Sector);
  } else {
    const ImageLayout& layout = *LayoutOfKind(kind);
    plan.first = layout.base;
    if (kind == LoaderKind::Kind1) {
      plan.chunkSize = kKind1ChunkSize;
      plan.eraseUnit = kKind1EraseBlock;
      plan.eraseAddresses = Steps(layout.base, layout.fixedEnd, kKind1EraseBlock);
    } else {
      plan.chunkSize = kBlockChunkSize;
      plan.eraseUnit = kBlockPage;
      plan.eraseAddresses = {layout.base};
    }
  }
  // Kind 3 ending at 0x9FFF: size 0x2000, 64 chunks of 128, erasePages 64 and eraseData {0x40}.
  plan.size = std::uint32_t{plan.last} - plan.first + 1;
  plan.chunks = Chunks(plan.first, plan.last, plan.chunkSize);
  if (UsesFeatureLoader(kind)) {
    // The end limits keep this within one byte for kind 3 (at most 232
    // pages) and within 16 bits for kind 4.
    plan.erasePages = static_cast<std::uint16_t>(plan.size >> 7);
    if (kind == LoaderKind::Kind3) {
      plan.eraseData = {static_cast<std::uint8_t>(plan.erasePages)};
    } else {
      // Kind 4 ending at 0xEFFF: size 0xCC00, 408 pages (0x198), sent as 98 01.
      plan.eraseData = {static_cast<std::uint8_t>(plan.erasePages & 0xFF),
                        static_cast<std::uint8_t>(plan.erasePages >> 8)};
    }
  }
  return plan;
}

}  // namespace velkor
