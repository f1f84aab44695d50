// Builds BMP and JPEG files for the picture tests straight from the file
// formats, independent of the decoders under test.
#pragma once

#include <jpeglib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace velkor::test {

using FileBytes = std::vector<std::uint8_t>;

// Appends the low 16 bits of v, low byte first, and drops the rest: 0x1234 gives 34 then 12, and a
// width cast from int keeps only its low half in a core header.
inline void PutU16(FileBytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Writes all 32 bits little-endian as two 16-bit halves, low half first, so 0x11223344 becomes 44
// 33 22 11.
inline void PutU32(FileBytes& out, std::uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}
// Overwrites four bytes in place, little-endian, without growing the vector, so at + 4 must not
// exceed the size; the tests use it to patch header fields of a file that is already built.
inline void SetU32(FileBytes& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// MakeBmp reads every field, and it calls value once per pixel, so value must be set whenever
// width and height are positive.
struct BmpFixture {
  int width = 0;
  int height = 0;
  // MakeBmp packs 1, 4, 8, 16, 24 and 32 bits; it writes any other depth into the header as given
  // but leaves the pixel rows zero.
  int bits = 24;
  // With a header of 40 bytes or more, this is written as a negative height.
  bool top_down = false;
  int header_size = 40;                // 12 (core), 40, 108 (V4)
  std::uint32_t compression = 0;       // 0 plain, 3 bitfields
  // With a 40-byte header and compression 3, every entry goes in the 12 bytes after the header;
  // with a larger header, the first entries fill the words that follow the first 40 bytes.
  std::vector<std::uint32_t> masks;    // red, green, blue for bitfields
  std::vector<std::uint32_t> palette;  // 0x00BBGGRR
  // The palette size does not set this, so a test can state how many entries the decoder should
  // use.
  std::uint32_t colours_used = 0;      // written as is (40+ headers)
  // Value of pixel (x, y), y = 0 top: palette index for <= 8 bits, the raw
  // little-endian word for 16 and 32 bits, 0x00BBGGRR for 24 bits.
  std::function<std::uint32_t(int x, int y)> value;
};

inline FileBytes MakeBmp(const BmpFixture& s) {
  const bool core = s.header_size == 12;
  // Palette entries take 3 bytes in a core header and 4 bytes (with a zero pad byte) otherwise.
  const std::size_t entry = core ? 3 : 4;
  // Only the 40-byte header keeps its masks outside itself; a 108-byte header holds them inside.
  const bool masks_after_header = s.compression == 3 && s.header_size == 40;
  const std::size_t palette_offset =
      14 + static_cast<std::size_t>(s.header_size) + (masks_after_header ? 12 : 0);
  const std::size_t pixel_offset = palette_offset + s.palette.size() * entry;
  // Bits are rounded up to whole bytes: 5 pixels at 1 bit take 1 byte, and at 4 bits 20 bits take
  // 3 bytes.
  const std::size_t row_bytes =
      (static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.bits) + 7) / 8;
  // Each row is padded to a multiple of 4 bytes, so 3 becomes 4 and 15 becomes 16; a 5x3 24-bit
  // file is 54 + 3 * 16 = 102 bytes.
  const std::size_t stride = (row_bytes + 3) / 4 * 4;

  FileBytes out;
  out.push_back('B');
  out.push_back('M');
  PutU32(out,
         static_cast<std::uint32_t>(pixel_offset + stride * static_cast<std::size_t>(s.height)));
  // The two reserved 16-bit fields are written as one zero word.
  PutU32(out, 0);
  PutU32(out, static_cast<std::uint32_t>(pixel_offset));
  PutU32(out, static_cast<std::uint32_t>(s.header_size));
  if (core) {
    PutU16(out, static_cast<std::uint32_t>(s.width));
    PutU16(out, static_cast<std::uint32_t>(s.height));
    PutU16(out, 1);
    PutU16(out, static_cast<std::uint32_t>(s.bits));
  } else {
    PutU32(out, static_cast<std::uint32_t>(s.width));
    // A negative int cast to uint32 keeps its two's complement bits, so a height of -3 is written
    // as 0xFFFFFFFD.
    PutU32(out, static_cast<std::uint32_t>(s.top_down ? -s.height : s.height));
    PutU16(out, 1);
    PutU16(out, static_cast<std::uint32_t>(s.bits));
    PutU32(out, s.compression);
    PutU32(out, static_cast<std::uint32_t>(stride * static_cast<std::size_t>(s.height)));
    // The horizontal and vertical resolutions are both 2835 pixels per metre.
    PutU32(out, 2835);
    PutU32(out, 2835);
    PutU32(out, s.colours_used);
    PutU32(out, 0);
    // V4 and later: masks, alpha mask, colour space and the rest, zeroed.
    for (std::size_t i = 0; i + 40 < static_cast<std::size_t>(s.header_size); i += 4) {
      PutU32(out, i / 4 < s.masks.size() ? s.masks[i / 4] : 0);
    }
    if (masks_after_header) {
      for (std::uint32_t m : s.masks) PutU32(out, m);
    }
  }
  // Entries are written as c >> 16, c >> 8, c, which is blue, green, red for a 0x00BBGGRR colour.
  for (std::uint32_t c : s.palette) {
    out.push_back(static_cast<std::uint8_t>(c >> 16));
    out.push_back(static_cast<std::uint8_t>(c >> 8));
    out.push_back(static_cast<std::uint8_t>(c));
    if (!core) out.push_back(0);
  }
  for (int file_row = 0; file_row < s.height; ++file_row) {
    // Unless top_down is set, rows are stored from the bottom up: with height 3, the first row in
    // the file is y = 2.
    const int y = s.top_down ? file_row : s.height - 1 - file_row;
    // The row starts zeroed, so the padding is zero and the OR-packing of 1-bit and 4-bit pixels
    // starts from clear bits.
    FileBytes row(stride, 0);
    for (int x = 0; x < s.width; ++x) {
      const std::uint32_t v = s.value(x, y);
      const auto ux = static_cast<std::size_t>(x);
      switch (s.bits) {
        case 1:
          // The most significant bit comes first: x = 0 sets bit 7, and x = 5 sets bit 2 of byte
          // 0.
          row[ux / 8] = static_cast<std::uint8_t>(row[ux / 8] | ((v & 1) << (7 - ux % 8)));
          break;
        case 4:
          // An even x goes in the high nibble and an odd x in the low nibble.
          row[ux / 2] = static_cast<std::uint8_t>(row[ux / 2] | ((v & 15) << (ux % 2 ? 0 : 4)));
          break;
        case 8:
          row[ux] = static_cast<std::uint8_t>(v);
          break;
        case 16:
          row[2 * ux] = static_cast<std::uint8_t>(v);
          row[2 * ux + 1] = static_cast<std::uint8_t>(v >> 8);
          break;
        case 24:  // stored blue, green, red
          row[3 * ux] = static_cast<std::uint8_t>(v >> 16);
          row[3 * ux + 1] = static_cast<std::uint8_t>(v >> 8);
          row[3 * ux + 2] = static_cast<std::uint8_t>(v);
          break;
        case 32:
          // All four bytes are written, including the top byte, so a non-zero top byte reaches the
          // file.
          for (std::size_t i = 0; i < 4; ++i)
            row[4 * ux + i] = static_cast<std::uint8_t>(v >> (8 * i));
          break;
        default:
          break;
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

struct JpegFixture {
  int width = 0;
  int height = 0;
  int components = 3;  // 1 grey, 3 RGB, 4 CMYK (stored the Adobe way, inverted)
  bool progressive = false;
  int quality = 100;
  // Samples of pixel (x, y): components bytes packed low byte first.
  std::function<std::uint32_t(int x, int y)> value;
};

// Compresses with libjpeg into a memory buffer, one scanline at a time from value, and returns a
// copy of the result. The standard error manager ends the process on a libjpeg error instead of
// returning.
inline FileBytes MakeJpeg(const JpegFixture& s) {
  jpeg_compress_struct info{};
  jpeg_error_mgr err{};
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the output buffer itself and fills buffer and size once compression
  // finishes.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(s.width);
  info.image_height = static_cast<JDIMENSION>(s.height);
  info.input_components = s.components;
  // Any component count other than 1 or 4 is treated as RGB.
  info.in_color_space = s.components == 1 ? JCS_GRAYSCALE : s.components == 4 ? JCS_CMYK : JCS_RGB;
  // This must come after in_color_space is set and before the quality and sampling changes,
  // because it resets both from the colour space.
  jpeg_set_defaults(&info);
  // TRUE limits the quantisation tables to baseline-compatible values.
  jpeg_set_quality(&info, s.quality, TRUE);
  // A sampling factor of 1 on every component replaces the default chroma subsampling, so each
  // pixel keeps its own colour samples.
  for (int c = 0; c < info.num_components; ++c) {
    info.comp_info[c].h_samp_factor = 1;  // no chroma subsampling
    info.comp_info[c].v_samp_factor = 1;
  }
  // This replaces the scan script, so it must come after the defaults and before start_compress.
  if (s.progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(s.width * s.components));
  while (info.next_scanline < info.image_height) {
    const int y = static_cast<int>(info.next_scanline);
    for (int x = 0; x < s.width; ++x) {
      const std::uint32_t v = s.value(x, y);
      for (int c = 0; c < s.components; ++c) {
        // Component c takes byte c of the value, so for RGB a 0x00BBGGRR word gives red, green,
        // blue, the order libjpeg expects.
        row[static_cast<std::size_t>(x * s.components + c)] =
            static_cast<std::uint8_t>(v >> (8 * c));
      }
    }
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&info, &p, 1);
  }
  jpeg_finish_compress(&info);
  // The buffer is valid only after finish_compress, and it is copied out before the compressor is
  // destroyed and the buffer freed.
  FileBytes out(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
}

}  // namespace velkor::test
