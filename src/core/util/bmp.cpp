// BMP decoding. Every size and offset from the file is checked against the
// buffer before use, and pixel data that the file does not actually hold is
// a refusal, so a damaged header can neither read outside the data nor make
// the decoder allocate more than the file could fill.
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <utility>

#include "core/util/picture.h"
#include "core/util/picture_codecs.h"

namespace velkor {
namespace picture_detail {

namespace {

// The info header starts right after the 14-byte file header, so its size field is read at offset
// 14 and its other fields at fixed offsets from there.
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kInfoV2HeaderSize = 52;  // first with the masks inside
constexpr std::uint32_t kInfoV3HeaderSize = 56;  // first with the alpha mask inside

// Only these compression values are accepted; ReadLayout refuses a file with any other value.
enum Compression : std::uint32_t {
  kRgb = 0,
  kBitfields = 3,
  kAlphaBitfields = 6,
};

// One colour channel of a 16- or 32-bit pixel, scaled to 8 bits.
class Channel {
 public:
  // The shift is the mask's lowest set bit, and max_ is the largest value the mask's bits can
  // hold: 0x7C00 gives shift 10, width 5 and max 31. A zero mask leaves max_ at 0, so that channel
  // always reads as 0.
  explicit Channel(std::uint32_t mask) : mask_(mask) {
    if (mask == 0) return;
    shift_ = std::countr_zero(mask);
    const int width = std::bit_width(mask >> shift_);
    max_ = (std::uint64_t{1} << width) - 1;
  }
  std::uint8_t operator()(std::uint32_t pixel) const {
    if (max_ == 0) return 0;
    const std::uint64_t v = (pixel & mask_) >> shift_;
    // Scales 0..max_ to 0..255 with rounding. With max 31, a field of 31 gives (7905+15)/31 = 255
    // and a field of 16 gives 4095/31 = 132.
    return static_cast<std::uint8_t>((v * 255 + max_ / 2) / max_);
  }

 private:
  std::uint32_t mask_ = 0;
  int shift_ = 0;
  std::uint64_t max_ = 0;
};

struct Layout {
  std::int64_t width = 0;
  std::int64_t height = 0;  // positive; top_down tells the row order
  bool top_down = false;
  int bits = 0;
  std::uint32_t compression = kRgb;
  std::array<std::uint32_t, 3> masks{};  // red, green, blue
  std::size_t palette_offset = 0;
  std::size_t palette_entry = 4;  // 3 in files with the old core header
  std::uint64_t palette_count = 0;
  std::size_t pixel_offset = 0;
};

// Refuses the file if a field reaches past the data, if the depth and compression do not go
// together, or if the palette or pixel offset lies outside the data. The pixel rows are checked by
// the caller.
std::optional<Layout> ReadLayout(ByteView data) {
  // readU8 returns nullopt past the end, which compares unequal to both letters, so a buffer that
  // is too short is refused as well.
  if (readU8(data, 0) != 'B' || readU8(data, 1) != 'M') return std::nullopt;
  const auto header_size = readU32le(data, kFileHeaderSize);
  const auto bits_offset = readU32le(data, 10);
  if (!header_size || !bits_offset) return std::nullopt;

  Layout l;
  std::uint32_t colours_used = 0;
  std::size_t after_header = kFileHeaderSize + *header_size;
  // The core header holds unsigned 16-bit sizes, so these pictures are always bottom-up, and their
  // palette entries are three bytes.
  if (*header_size == kCoreHeaderSize) {
    const auto w = readU16le(data, 18);
    const auto h = readU16le(data, 20);
    const auto bits = readU16le(data, 24);
    if (!w || !h || !bits) return std::nullopt;
    l.width = *w;
    l.height = *h;
    l.bits = *bits;
    l.palette_entry = 3;
    if (l.bits != 1 && l.bits != 4 && l.bits != 8 && l.bits != 24) return std::nullopt;
  } else if (*header_size >= kInfoHeaderSize && *header_size <= data.size()) {
    // A header of 40 bytes or more that fits in the data is read only through its first 40 bytes,
    // apart from the masks below.
    const auto w = readU32le(data, 18);
    const auto h = readU32le(data, 22);
    const auto bits = readU16le(data, 28);
    const auto compression = readU32le(data, 30);
    const auto used = readU32le(data, 46);
    if (!w || !h || !bits || !compression || !used) return std::nullopt;
    l.width = static_cast<std::int32_t>(*w);
    // The fields are signed 32-bit. A negative height marks top-down rows, and a negative width is
    // left for AcceptableSize to refuse.
    const std::int64_t height = static_cast<std::int32_t>(*h);
    l.top_down = height < 0;
    l.height = height < 0 ? -height : height;
    l.bits = *bits;
    l.compression = *compression;
    colours_used = *used;
  } else {
    return std::nullopt;
  }

  switch (l.bits) {
    case 1:
    case 4:
    case 8:
    case 24:
      if (l.compression != kRgb) return std::nullopt;
      break;
    case 16:
    case 32:
      if (l.compression != kRgb && l.compression != kBitfields &&
          l.compression != kAlphaBitfields) {
        return std::nullopt;
      }
      break;
    default:
      return std::nullopt;
  }

  // Without bitfields, 16-bit pixels use 5 bits per channel and 32-bit pixels use their low three
  // bytes. 24-bit and indexed pixels never use the masks.
  if (l.compression == kRgb) {
    l.masks = l.bits == 16 ? std::array<std::uint32_t, 3>{0x7C00, 0x03E0, 0x001F}
                           : std::array<std::uint32_t, 3>{0xFF0000, 0x00FF00, 0x0000FF};
  } else {
    // The masks sit inside the newer headers, or follow the plain 40-byte one.
    const std::size_t mask_offset = kFileHeaderSize + kInfoHeaderSize;
    for (std::size_t i = 0; i < 3; ++i) {
      const auto mask = readU32le(data, mask_offset + 4 * i);
      if (!mask) return std::nullopt;
      l.masks[i] = *mask;
    }
    // After a bare 40-byte header, the masks take up room of their own, so the palette offset
    // moves past them. That is three masks for kBitfields, and four including alpha for
    // kAlphaBitfields; the alpha mask is never read.
    if (l.compression == kBitfields && *header_size < kInfoV2HeaderSize) after_header += 12;
    if (l.compression == kAlphaBitfields && *header_size < kInfoV3HeaderSize) after_header += 16;
  }

  // This check comes before any size is used in offset arithmetic or allocation.
  if (!AcceptableSize(l.width, l.height)) return std::nullopt;

  l.palette_offset = after_header;
  if (l.bits <= 8) {
    // A colours_used of 0, or one larger than the depth allows, means the full palette, for
    // example 256 entries at 8 bits.
    const std::uint64_t full = std::uint64_t{1} << l.bits;
    l.palette_count = colours_used == 0 || colours_used > full ? full : colours_used;
    // A pixel-data offset inside the palette means a shorter palette; the
    // indices past its end read as black rather than as pixel bytes.
    if (*bits_offset > l.palette_offset) {
      // For example, a palette at 54 and pixels at 118 with 4-byte entries leave room for 16
      // entries.
      const std::uint64_t room = (*bits_offset - l.palette_offset) / l.palette_entry;
      if (room < l.palette_count) l.palette_count = room;
    }
  }
  const std::uint64_t palette_end = l.palette_offset + l.palette_count * l.palette_entry;
  // The whole palette must lie inside the data, because the decoder copies it without checking
  // again.
  if (palette_end > data.size()) return std::nullopt;
  // An offset of 0 puts the pixels right after the palette.
  l.pixel_offset = *bits_offset != 0 ? *bits_offset : static_cast<std::size_t>(palette_end);
  if (l.pixel_offset > data.size()) return std::nullopt;
  return l;
}

// Returns red in the low byte, then green, then blue, which is the order the decoder writes into
// its RGB rows.
std::uint32_t PaletteColour(ByteView data, std::size_t offset) {
  // Stored as blue, green, red (, reserved).
  return std::uint32_t{data[offset + 2]} | (std::uint32_t{data[offset + 1]} << 8) |
         (std::uint32_t{data[offset]} << 16);
}

}  // namespace

bool AcceptableSize(std::int64_t width, std::int64_t height) {
  return width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}

// Decodes each file row into RGB. With keep_indices, it also keeps the palette index of every
// pixel when the depth is 8 bits or fewer.
std::optional<BmpImage> DecodeBmpImage(ByteView data, bool keep_indices) {
  const auto layout = ReadLayout(data);
  if (!layout) return std::nullopt;
  const Layout& l = *layout;

  // Rows are padded to four bytes. A width of 10 at 4 bits needs (40+7)/8 = 5 bytes and a stride
  // of 8.
  const std::uint64_t row_bytes = (static_cast<std::uint64_t>(l.width) * l.bits + 7) / 8;
  const std::uint64_t stride = (row_bytes + 3) / 4 * 4;
  // The last row may lack its padding; every pixel must be there.
  const std::uint64_t needed = stride * static_cast<std::uint64_t>(l.height - 1) + row_bytes;
  // pixel_offset is at most the data size, so the subtraction cannot wrap. Once this check passes,
  // every read in the loop below stays within the data.
  if (needed > data.size() - l.pixel_offset) return std::nullopt;

  BmpImage image;
  image.bits = l.bits;
  for (std::uint64_t i = 0; i < l.palette_count; ++i) {
    image.palette.push_back(PaletteColour(data, l.palette_offset + i * l.palette_entry));
  }
  const int width = static_cast<int>(l.width);
  const int height = static_cast<int>(l.height);
  image.picture.width = width;
  image.picture.height = height;
  image.picture.rgb.resize(image.picture.stride() * static_cast<std::size_t>(height));
  const bool indexed = l.bits <= 8;
  if (indexed && keep_indices) {
    image.indices.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  }
  const Channel red(l.masks[0]);
  const Channel green(l.masks[1]);
  const Channel blue(l.masks[2]);

  for (int file_row = 0; file_row < height; ++file_row) {
    // Bottom-up files store the last row first, so file row 0 lands at y = height-1.
    const int y = l.top_down ? file_row : height - 1 - file_row;
    const std::uint8_t* src =
        data.data() + l.pixel_offset + stride * static_cast<std::uint64_t>(file_row);
    std::uint8_t* dst = image.picture.row(y);
    std::uint8_t* index_row =
        image.indices.empty()
            ? nullptr
            : &image.indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
    for (int x = 0; x < width; ++x, dst += 3) {
      const auto ux = static_cast<unsigned>(x);
      if (indexed) {
        std::uint8_t index = 0;
        if (l.bits == 1) {
          // The leftmost pixel is in the high bit, so x = 10 reads byte 1, bit 5.
          index = (src[ux >> 3] >> (7 - (ux & 7))) & 1;
        } else if (l.bits == 4) {
          // An even x takes the high nibble and an odd x takes the low one.
          index = (src[ux >> 1] >> ((ux & 1) ? 0 : 4)) & 0x0F;
        } else {
          index = src[ux];
        }
        if (index_row) index_row[x] = index;
        // An index past a shortened palette reads as black.
        const std::uint32_t c = index < image.palette.size() ? image.palette[index] : 0;
        dst[0] = static_cast<std::uint8_t>(c);
        dst[1] = static_cast<std::uint8_t>(c >> 8);
        dst[2] = static_cast<std::uint8_t>(c >> 16);
      } else if (l.bits == 24) {
        const std::uint8_t* p = src + 3 * ux;
        // The file stores each pixel as blue, green, red.
        dst[0] = p[2];
        dst[1] = p[1];
        dst[2] = p[0];
      } else {
        std::uint32_t v = 0;
        if (l.bits == 16) {
          const std::uint8_t* p = src + 2 * ux;
          // Pixels are little-endian, and each Channel picks out and scales its field by the mask.
          v = std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8);
        } else {
          const std::uint8_t* p = src + 4 * ux;
          v = std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
              (std::uint32_t{p[3]} << 24);
        }
        dst[0] = red(v);
        dst[1] = green(v);
        dst[2] = blue(v);
      }
    }
  }
  return image;
}

}  // namespace picture_detail

// Only the RGB picture is returned; the palette is dropped and no indices are built.
std::optional<Picture> DecodeBmp(ByteView data) {
  auto image = picture_detail::DecodeBmpImage(data, false);
  if (!image) return std::nullopt;
  return std::move(image->picture);
}

}  // namespace velkor
