/*
 * Tests the header check ValidateFirmwareImage, along with VersionTag, StampFirmwareHeader and
 * PlanTransfer, on images from the fixtures. Each case starts from a valid StampedImage and
 * changes one byte or field. It calls FixChecksum afterwards when the checksum is not the field
 * under test, so exactly one HeaderCheck result is expected. As the cases read the layout, a
 * 32-bit little-endian sum sits at the header base (0x8000, or 0x2400 for kind 4). The sum covers
 * base + 4 up to an end address, which is fixed at 0xEFFF for kind 1 and stored at base + 4 for
 * kinds 3 and 4. PlanTransfer turns a passing image into an address range, chunks and erase
 * commands.
 */
#include "core/firmware/image_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image_fixtures.h"

namespace velkor {
namespace {

using enum LoaderKind;
using test::FixChecksum;
using test::Poke;
using test::StampedImage;

constexpr std::string_view kIdentity = "Velkor K99A TEST";

TEST(ImageHeader, StampedImagesPassForTheirKindOnly) {
  // Each of kinds 1, 3 and 4 passes as its own kind and fails as either other kind.
  for (LoaderKind kind : {Kind1, Kind3, Kind4}) {
    const ImageBuffer image = StampedImage(kind, kIdentity, 0x0107);
    EXPECT_EQ(ValidateFirmwareImage(image, kind, kIdentity, 0x0107), HeaderCheck::Ok)
        << LoaderKindNumber(kind);
    for (LoaderKind other : {Kind1, Kind3, Kind4}) {
      if (other != kind) {
        EXPECT_NE(ValidateFirmwareImage(image, other, kIdentity, 0x0107), HeaderCheck::Ok)
            << LoaderKindNumber(kind) << " as " << LoaderKindNumber(other);
      }
    }
  }
  // Kind 2 images carry nothing to check; unknown kinds never pass.
  EXPECT_EQ(ValidateFirmwareImage(ImageBuffer(), Kind2, kIdentity, 0x0107), HeaderCheck::Ok);
  // Numbers that are no known kind give UnknownKind, even for a valid kind 1 image.
  for (int number : {0, 5, 0xFF}) {
    const auto kind = static_cast<LoaderKind>(number);
    EXPECT_EQ(ValidateFirmwareImage(StampedImage(Kind1, kIdentity, 1), kind, kIdentity, 1),
              HeaderCheck::UnknownKind);
  }
}

TEST(ImageHeader, Kind1ChecksumCoversUpToAndIncluding0xEFFF) {
  ImageBuffer image = StampedImage(Kind1, kIdentity, 0x0300);
  // The stored value is the plain 32-bit sum of 0x8004..0xEFFF.
  std::uint32_t sum = 0;
  for (std::uint32_t a = 0x8004; a <= 0xEFFF; ++a) sum += image.At(static_cast<std::uint16_t>(a));
  EXPECT_EQ(readU32le(image.View(), 0x8000), sum);

  ImageBuffer lastByte = image;
  // 0xEFFF is the last summed byte, so changing it breaks the sum until FixChecksum recomputes it.
  Poke(lastByte, 0xEFFF, static_cast<std::uint8_t>(image.At(0xEFFF) + 1));
  EXPECT_EQ(ValidateFirmwareImage(lastByte, Kind1, kIdentity, 0x0300), HeaderCheck::Checksum);
  FixChecksum(lastByte, Kind1);
  EXPECT_EQ(ValidateFirmwareImage(lastByte, Kind1, kIdentity, 0x0300), HeaderCheck::Ok);

  ImageBuffer outside = image;
  // 0x7FFF lies below the header and 0xF000 lies past the summed range, so neither change matters.
  Poke(outside, 0xF000, static_cast<std::uint8_t>(image.At(0xF000) + 1));
  Poke(outside, 0x7FFF, static_cast<std::uint8_t>(image.At(0x7FFF) + 1));
  EXPECT_EQ(ValidateFirmwareImage(outside, Kind1, kIdentity, 0x0300), HeaderCheck::Ok);
}

TEST(ImageHeader, Kind3And4ChecksumCoversUpToTheirEndAddress) {
  for (LoaderKind kind : {Kind3, Kind4}) {
    const std::uint16_t end = kind == Kind3 ? 0x9ABC : 0x3456;
    const ImageBuffer image = StampedImage(kind, kIdentity, 0x0006, end);
    ImageBuffer atEnd = image;
    // The end address is inclusive: a change at end fails, and a change at end + 1 does not.
    Poke(atEnd, end, static_cast<std::uint8_t>(image.At(end) + 1));
    EXPECT_EQ(ValidateFirmwareImage(atEnd, kind, kIdentity, 6), HeaderCheck::Checksum)
        << LoaderKindNumber(kind);
    ImageBuffer pastEnd = image;
    Poke(pastEnd, end + 1u, static_cast<std::uint8_t>(image.At(end + 1) + 1));
    EXPECT_EQ(ValidateFirmwareImage(pastEnd, kind, kIdentity, 6), HeaderCheck::Ok)
        << LoaderKindNumber(kind);
  }
}

// Kind 3 ends must lie in 0x8001..0xF3FF and kind 4 ends in 0x2401..0xEFFF. 0x0000 and the blank
// 0xFFFF fall outside, and an out-of-range end also leaves PlanTransfer without a plan.
TEST(ImageHeader, EndAddressMustLieStrictlyBetweenItsLimits) {
  struct Case {
    LoaderKind kind;
    std::uint16_t end;
    bool ok;
  } cases[] = {
      {Kind3, 0x8000, false}, {Kind3, 0x8001, true},  {Kind3, 0xF3FF, true},
      {Kind3, 0xF400, false}, {Kind3, 0xFFFF, false}, {Kind3, 0x0000, false},
      {Kind4, 0x2400, false}, {Kind4, 0x2401, true},  {Kind4, 0xEFFF, true},
      {Kind4, 0xF000, false}, {Kind4, 0x23FF, false},
  };
  for (const Case& c : cases) {
    // Every other field is right, and the checksum matches the range the
    // end address names, so only the limit can refuse it.
    ImageBuffer image = StampedImage(c.kind, kIdentity, 0x0106, c.kind == Kind3 ? 0x9000 : 0x3000);
    test::SetEnd(image, c.kind, c.end);
    FixChecksum(image, c.kind);
    EXPECT_EQ(ValidateFirmwareImage(image, c.kind, kIdentity, 0x0106),
              c.ok ? HeaderCheck::Ok : HeaderCheck::EndAddress)
        << LoaderKindNumber(c.kind) << " end " << std::hex << c.end;
    EXPECT_EQ(PlanTransfer(image, c.kind).has_value(), c.ok)
        << LoaderKindNumber(c.kind) << " end " << c.end;
  }
}

TEST(ImageHeader, MarkerIdentityAndVersionTagMustMatch) {
  struct Case {
    const char* name;
    std::uint32_t poke;  // address to change, 0 = none
    std::uint8_t value;
    std::optional<std::string_view> identity;
    std::uint16_t version;
    HeaderCheck expected;
  };
  const std::uint16_t id = 0x802B;  // kind 3 identity
  // This is the address of the NUL after the identity. The 7-byte version tag fills nul + 1
  // through nul + 7, so nul + 8 is free.
  const std::uint16_t nul = static_cast<std::uint16_t>(id + kIdentity.size());
  // The marker byte at 0x8028, the identity text, its NUL and its exact length must all match. An
  // expected nullopt fails against a stamped identity, and the version passed in must equal the
  // tag's version.
  const std::vector<Case> cases = {
      {"marker", 0x8028, 0x00, kIdentity, 0x0107, HeaderCheck::Marker},
      {"identity text", id + 3u, 'x', kIdentity, 0x0107, HeaderCheck::Identity},
      {"identity NUL", nul, ' ', kIdentity, 0x0107, HeaderCheck::Identity},
      {"expected identity shorter", 0, 0, kIdentity.substr(0, kIdentity.size() - 1), 0x0107,
       HeaderCheck::Identity},
      {"expected identity longer", 0, 0, "Velkor K99A TESTX", 0x0107, HeaderCheck::Identity},
      {"no identity expected", 0, 0, std::nullopt, 0x0107, HeaderCheck::Identity},
      {"version from the name differs", 0, 0, kIdentity, 0x0108, HeaderCheck::VersionTag},
      {"tag end", nul + 7u, 0x01, kIdentity, 0x0107, HeaderCheck::VersionTag},
      {"byte after the tag is free", nul + 8u, 0x55, kIdentity, 0x0107, HeaderCheck::Ok},
  };
  for (const Case& c : cases) {
    ImageBuffer image = StampedImage(Kind3, kIdentity, 0x0107);
    // A poke of 0 means no change; after a change the sum is fixed, so only the poked field can
    // fail.
    if (c.poke != 0) {
      Poke(image, c.poke, c.value);
      FixChecksum(image, Kind3);
    }
    EXPECT_EQ(ValidateFirmwareImage(image, Kind3, c.identity, c.version), c.expected) << c.name;
  }
}

TEST(ImageHeader, ModelWithoutIdentityExpectsASingleNul) {
  // With no identity, the NUL sits at 0x8009 and the tag starts right after it with 0x02.
  const ImageBuffer image = StampedImage(Kind1, std::nullopt, 0x0008);
  EXPECT_EQ(image.At(0x8009), 0x00);
  EXPECT_EQ(image.At(0x800A), 0x02);
  EXPECT_EQ(ValidateFirmwareImage(image, Kind1, std::nullopt, 0x0008), HeaderCheck::Ok);
  // An empty expected identity is the same as none: both mean a lone NUL.
  EXPECT_EQ(ValidateFirmwareImage(image, Kind1, "", 0x0008), HeaderCheck::Ok);
  EXPECT_EQ(ValidateFirmwareImage(image, Kind1, "V", 0x0008), HeaderCheck::Identity);
}

TEST(ImageHeader, VersionTagWritesEachDigitAs0x30OrDigit) {
  using Tag = std::array<std::uint8_t, 7>;
  // The tag is 0x02, then each nibble of the high byte as 0x30 + nibble, then '.', then the low
  // byte the same way, then 0x00. So nibble A becomes 0x3A, not 'A'.
  EXPECT_EQ(VersionTag(0x0107), (Tag{0x02, 0x30, 0x31, 0x2E, 0x30, 0x37, 0x00}));
  EXPECT_EQ(VersionTag(0x1A2F), (Tag{0x02, 0x31, 0x3A, 0x2E, 0x32, 0x3F, 0x00}));
}

TEST(ImageHeader, IdentityTooLongForTheImageIsRefusedWithoutReadingPastIt) {
  const ImageBuffer image = StampedImage(Kind4, kIdentity, 1);
  const std::string huge(0x10000, 'A');
  EXPECT_EQ(ValidateFirmwareImage(image, Kind4, huge, 1), HeaderCheck::Identity);
  // An identity that leaves no room for the tag below 0x10000.
  ImageBuffer top = StampedImage(Kind1, kIdentity, 1);
  // 0x10000 - 0x8009 - 4 = 0x7FF3 characters put the NUL at 0xFFFC. That leaves three bytes for a
  // seven-byte tag, so the check fails at the tag and stamping refuses.
  const std::string fills(0x10000 - 0x8009 - 4, 'B');
  top.Store(0x8009, ByteView(reinterpret_cast<const std::uint8_t*>(fills.data()), fills.size()));
  Poke(top, 0x8009 + fills.size(), 0);
  FixChecksum(top, Kind1);
  EXPECT_EQ(ValidateFirmwareImage(top, Kind1, fills, 1), HeaderCheck::VersionTag);
  EXPECT_FALSE(StampFirmwareHeader(top, Kind1, fills, 1));
}

// Chunks must follow each other without gap or overlap from first to last.
void ExpectWalk(const TransferPlan& plan) {
  std::uint32_t next = plan.first;
  for (const TransferChunk& c : plan.chunks) {
    ASSERT_EQ(c.address, next);
    ASSERT_GT(c.length, 0);
    ASSERT_LE(c.length, plan.chunkSize);
    next += c.length;
  }
  // last is inclusive, so the walk must stop one past it.
  EXPECT_EQ(next, std::uint32_t{plan.last} + 1);
  EXPECT_EQ(plan.size, next - plan.first);
}

TEST(TransferPlanTest, Kind4End0x2401ErasesNoPageAndWritesTwoBytes) {
  ImageBuffer image = StampedImage(Kind4, kIdentity, 6);
  test::SetEnd(image, Kind4, 0x2401);
  FixChecksum(image, Kind4);
  const std::optional<TransferPlan> plan = PlanTransfer(image, Kind4);
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->erasePages, 0);
  EXPECT_EQ(plan->eraseData, (Bytes{0x00, 0x00}));
  EXPECT_EQ(plan->eraseAddresses, (std::vector<std::uint16_t>{0x2400}));
  EXPECT_EQ(plan->size, 2u);
  EXPECT_EQ(plan->chunks, (std::vector<TransferChunk>{{0x2400, 2}}));
}

// Worked from the rows. Kind 1 spans 0x7000 bytes as 503 chunks of 57 plus one byte at 0xEFFF,
// with 7 erase commands ending at 0xE000. Kind 2 spans 0x3800 bytes as 448 chunks of 32, with 28
// erase commands ending at 0xF600. Kinds 3 and 4 use 128-byte chunks and one erase command at
// first. Their erase data is size / 128 rounded down: one byte for kind 3 (257 bytes give 2) and
// two little-endian bytes for kind 4 (0xCC00 bytes give 408 = 0x0198).
TEST(TransferPlanTest, PerKindAreasChunksAndErase) {
  struct Case {
    LoaderKind kind;
    std::uint16_t end;  // kinds 3, 4
    std::uint16_t first, last;
    std::size_t chunks;
    TransferChunk lastChunk;
    std::size_t eraseCommands;
    std::uint16_t lastErase;
    Bytes eraseData;
  } cases[] = {
      {Kind1, 0, 0x8000, 0xEFFF, 504, {0xEFFF, 1}, 7, 0xE000, {}},
      {Kind2, 0, 0xC000, 0xF7FF, 448, {0xF7E0, 32}, 28, 0xF600, {}},
      {Kind3, 0xF3FF, 0x8000, 0xF3FF, 232, {0xF380, 128}, 1, 0x8000, {232}},
      {Kind3, 0x8100, 0x8000, 0x8100, 3, {0x8100, 1}, 1, 0x8000, {2}},
      {Kind4, 0xEFFF, 0x2400, 0xEFFF, 408, {0xEF80, 128}, 1, 0x2400, {0x98, 0x01}},
      {Kind4, 0x247E, 0x2400, 0x247E, 1, {0x2400, 127}, 1, 0x2400, {0x00, 0x00}},
  };
  for (const Case& c : cases) {
    ImageBuffer image = StampedImage(c.kind, kIdentity, 1);
    // Kinds 3 and 4 take their end from the row; kinds 1 and 2 keep the fixture's fixed areas.
    if (c.end != 0) {
      test::SetEnd(image, c.kind, c.end);
      FixChecksum(image, c.kind);
    }
    const std::optional<TransferPlan> plan = PlanTransfer(image, c.kind);
    ASSERT_TRUE(plan) << LoaderKindNumber(c.kind);
    EXPECT_EQ(plan->first, c.first) << LoaderKindNumber(c.kind);
    EXPECT_EQ(plan->last, c.last) << LoaderKindNumber(c.kind);
    EXPECT_EQ(plan->chunks.size(), c.chunks) << LoaderKindNumber(c.kind);
    EXPECT_EQ(plan->chunks.back(), c.lastChunk) << LoaderKindNumber(c.kind);
    EXPECT_EQ(plan->eraseAddresses.size(), c.eraseCommands) << LoaderKindNumber(c.kind);
    EXPECT_EQ(plan->eraseAddresses.back(), c.lastErase) << LoaderKindNumber(c.kind);
    EXPECT_EQ(plan->eraseData, c.eraseData) << LoaderKindNumber(c.kind);
    ExpectWalk(*plan);
  }
  // Kind 0 gets no plan at all.
  EXPECT_FALSE(PlanTransfer(ImageBuffer(), static_cast<LoaderKind>(0)));
  EXPECT_FALSE(PlanTransfer(ImageBuffer(), Kind3));  // blank: end 0xFFFF
}

}  // namespace
}  // namespace velkor
