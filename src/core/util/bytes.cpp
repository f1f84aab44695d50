#include "core/util/bytes.h"

namespace velkor {

namespace {
bool fits(std::size_t size, std::size_t offset, std::size_t width) {
  return offset <= size && width <= size - offset;
}
}  // namespace

std::optional<std::uint8_t> readU8(ByteView data, std::size_t offset) {
  if (!fits(data.size(), offset, 1)) return std::nullopt;
  return data[offset];
}

std::optional<std::uint16_t> readU16le(ByteView data, std::size_t offset) {
  if (!fits(data.size(), offset, 2)) return std::nullopt;
  return static_cast<std::uint16_t>(data[offset] | (data[offset + 1] << 8));
}

std::optional<std::uint32_t> readU32le(ByteView data, std::size_t offset) {
  if (!fits(data.size(), offset, 4)) return std::nullopt;
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | data[offset + static_cast<std::size_t>(i)];
  return v;
}

bool writeU8(MutableByteView data, std::size_t offset, std::uint8_t value) {
  if (!fits(data.size(), offset, 1)) return false;
  data[offset] = value;
  return true;
}

bool writeU16le(MutableByteView data, std::size_t offset, std::uint16_t value) {
  if (!fits(data.size(), offset, 2)) return false;
  data[offset] = static_cast<std::uint8_t>(value & 0xFF);
  data[offset + 1] = static_cast<std::uint8_t>(value >> 8);
  return true;
}

bool writeU32le(MutableByteView data, std::size_t offset, std::uint32_t value) {
  if (!fits(data.size(), offset, 4)) return false;
  for (std::size_t i = 0; i < 4; ++i)
    data[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
  return true;
}

std::uint16_t AdditiveSum16(ByteView data, std::uint16_t seed) {
  // Profile images of tens of kilobytes are summed on every load, save and
  // check. Eight bytes a step: in sanitizer and fuzzing builds every step
  // of a loop pays for its checks, and a byte a step made these sums most
  // of the work. The 32-bit sum wraps modulo 2^32, so its low 16 bits stay
  // right.
  std::uint32_t sum = seed;
  const std::uint8_t* p = data.data();
  std::size_t n = data.size();
  for (; n >= 8; p += 8, n -= 8) {
    sum += static_cast<std::uint32_t>(p[0] + p[1] + p[2] + p[3] + p[4] + p[5] + p[6] + p[7]);
  }
  for (; n > 0; ++p, --n) sum += *p;
  return static_cast<std::uint16_t>(sum);
}

bool VerifyTrailingSum(ByteView block, std::uint16_t seed) {
  if (block.size() < 2) return false;
  const std::size_t n = block.size() - 2;
  return AdditiveSum16(block.first(n), seed) == *readU16le(block, n);
}

void StoreTrailingSum(MutableByteView block, std::uint16_t seed) {
  if (block.size() < 2) return;
  const std::size_t n = block.size() - 2;
  writeU16le(block, n, AdditiveSum16(ByteView(block.data(), n), seed));
}

}  // namespace velkor
