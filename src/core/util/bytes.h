// Bounds-checked little-endian access to byte buffers, and the additive
// 16-bit checksum that every binary format of the program uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace velkor {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;
using MutableByteView = std::span<std::uint8_t>;

// Readers return nullopt when the value would reach past the end.
std::optional<std::uint8_t> readU8(ByteView data, std::size_t offset);
std::optional<std::uint16_t> readU16le(ByteView data, std::size_t offset);
std::optional<std::uint32_t> readU32le(ByteView data, std::size_t offset);

// Writers return false (and write nothing) when the value would not fit.
bool writeU8(MutableByteView data, std::size_t offset, std::uint8_t value);
bool writeU16le(MutableByteView data, std::size_t offset, std::uint16_t value);
bool writeU32le(MutableByteView data, std::size_t offset, std::uint32_t value);

// Sum of all bytes, started from `seed`, modulo 2^16.
std::uint16_t AdditiveSum16(ByteView data, std::uint16_t seed);

// A block whose last two bytes hold AdditiveSum16 of the bytes before them.
// `block` must be at least two bytes long; shorter blocks never verify.
bool VerifyTrailingSum(ByteView block, std::uint16_t seed);
void StoreTrailingSum(MutableByteView block, std::uint16_t seed);

}  // namespace velkor
