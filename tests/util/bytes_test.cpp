/*
 * Checks the little-endian readers and writers, which refuse any offset whose field would run past
 * the buffer and leave the buffer untouched when they do, and the wrapping 16-bit additive sums.
 */
#include "core/util/bytes.h"

#include <gtest/gtest.h>

namespace velkor {
namespace {

TEST(Bytes, ReadersAndWritersStayInBounds) {
  Bytes b = {0x34, 0x12, 0x78, 0x56};
  EXPECT_EQ(readU16le(b, 0), 0x1234);
  EXPECT_EQ(readU32le(b, 0), 0x56781234u);
  EXPECT_EQ(readU16le(b, 2), 0x5678);
  EXPECT_FALSE(readU16le(b, 3));
  EXPECT_FALSE(readU32le(b, 1));
  EXPECT_FALSE(readU8(b, 4));
  EXPECT_FALSE(readU16le(b, static_cast<std::size_t>(-1)));  // no wrap-around

  EXPECT_FALSE(writeU16le(b, 3, 0xFFFF));
  EXPECT_EQ(b[3], 0x56);  // a refused write touches nothing
  EXPECT_TRUE(writeU32le(b, 0, 0xA1B2C3D4));
  EXPECT_EQ(b, (Bytes{0xD4, 0xC3, 0xB2, 0xA1}));
}

TEST(Bytes, AdditiveSumWrapsAndStartsFromSeed) {
  EXPECT_EQ(AdditiveSum16({}, 0xDBDB), 0xDBDB);
  Bytes ff(300, 0xFF);  // 300 * 255 = 76500 = 0x12AD4
  EXPECT_EQ(AdditiveSum16(ff, 0), 0x2AD4);
  EXPECT_EQ(AdditiveSum16(ff, 0x9999), static_cast<std::uint16_t>(0x2AD4 + 0x9999));
}

TEST(Bytes, TrailingSumStoredLittleEndian) {
  // From seed 0x00FF, 1+2+3 gives 0x0105, stored low byte first in the last two bytes, which the
  // sum leaves out; a one-byte block has no room for it.
  Bytes block = {1, 2, 3, 0, 0};
  StoreTrailingSum(block, 0x00FF);
  EXPECT_EQ(block[3], 0x05);
  EXPECT_EQ(block[4], 0x01);
  EXPECT_TRUE(VerifyTrailingSum(block, 0x00FF));
  block[0] ^= 1;
  EXPECT_FALSE(VerifyTrailingSum(block, 0x00FF));
  EXPECT_FALSE(VerifyTrailingSum(Bytes{0x00}, 0));
}

}  // namespace
}  // namespace velkor
