// The 64 KB firmware image a device is flashed from, and how it is built
// from an Intel HEX file, from the lines of one, or from a raw memory image.
//
// Nothing in here can write outside the 64 KB: every store is range-checked
// and a source that would reach past 0xFFFF is refused as a whole. A load
// that fails leaves the image blank (all 0xFF) so that a half-parsed file
// can never be mistaken for firmware.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/util/bytes.h"

namespace velkor {

// 65536 bytes, offset = 16-bit device address; bytes no source wrote are
// 0xFF (erased flash).
class ImageBuffer {
 public:
  static constexpr std::size_t kSize = 0x10000;
  static constexpr std::uint8_t kBlank = 0xFF;

  ImageBuffer() : bytes_(kSize, kBlank) {}
  // Copies only: a moved-from buffer would no longer hold 64 KB.
  ImageBuffer(const ImageBuffer&) = default;
  ImageBuffer& operator=(const ImageBuffer&) = default;

  // Every byte back to 0xFF.
  void Clear();

  // All 65536 bytes.
  ByteView View() const { return bytes_; }
  std::uint8_t At(std::uint16_t address) const { return bytes_[address]; }
  // `count` bytes from `address`; empty when the range would pass 0xFFFF.
  ByteView Range(std::uint32_t address, std::size_t count) const;
  // Copies `data` to `address`; false and nothing written when it would
  // pass 0xFFFF.
  bool Store(std::uint32_t address, ByteView data);

  bool operator==(const ImageBuffer& other) const { return bytes_ == other.bytes_; }

 private:
  Bytes bytes_;
};

// Sum of all 65536 bytes, modulo 2^16: what a firmware file's name carries.
std::uint16_t ImageSum(const ImageBuffer& image);

// Why an image could not be built.
enum class ImageError : std::uint8_t {
  None,
  NotHexName,    // the path does not end in "hex" or "HEX"
  Unreadable,    // the file could not be read (or is implausibly large)
  RawSize,       // a raw image outside 1..65535 bytes
  LineTooLong,   // more than 255 characters (CRs not counted)
  NoColon,       // a line (blank ones included) that does not start with ':'
  BadDigit,      // a character that is not a hexadecimal digit
  OddDigits,     // a lone final digit
  LineChecksum,  // the bytes of a line do not sum to 0 modulo 256
  RecordLength,  // fewer than 5 bytes, or not the 5 + n bytes its count says
  PastEnd,       // a data record whose bytes would reach past 0xFFFF
  NoData,        // not a single data byte
};

struct ImageLoadResult {
  ImageError error = ImageError::None;
  std::size_t line = 0;  // 1-based line of a HEX error; 0 when none applies

  bool ok() const { return error == ImageError::None; }
};

// Short English name of an error, for diagnostics (never shown as UI text).
const char* ImageErrorName(ImageError error);

inline constexpr std::size_t kMaxHexLineLength = 255;
// A HEX file for a 64 KB device is below 200 KB; anything near this is not
// firmware.
inline constexpr std::size_t kMaxHexFileSize = 16u << 20;

// Whether the last three characters of `path` are exactly "hex" or "HEX".
bool HasHexSuffix(std::string_view path);

// Intel HEX text: lines end at LF, CRs are dropped wherever they stand, a
// final line without LF counts when it is not empty. Every line must be a
// record (":" and pairs of hexadecimal digits, bytes summing to 0); only
// data records (type 00) are stored, at their 16-bit address. Other record
// types are accepted and ignored, so extended addresses wrap modulo 64 KB.
// The image is cleared first; on failure it is left blank.
ImageLoadResult ParseIntelHex(std::string_view text, ImageBuffer& image);
// The same with one record per entry.
ImageLoadResult ParseIntelHexLines(std::span<const std::string> lines, ImageBuffer& image);

// Builds the image from one of three sources. `path` must pass HasHexSuffix
// in every case. Without `lines` the file at `path` is read and parsed;
// with `lines` and `raw`, `rawSize` (1..65535) raw bytes are copied to
// address 0; with `lines` alone, the lines are parsed. On failure the image
// is left blank.
ImageLoadResult LoadFirmwareImage(std::string_view path, const std::vector<std::string>* lines,
                                  const std::uint8_t* raw, std::size_t rawSize, ImageBuffer& image);

}  // namespace velkor
