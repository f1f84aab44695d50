#include "core/firmware/firmware_image.h"

#include <algorithm>
#include <array>
#include <exception>

#include "core/util/files.h"

namespace velkor {

void ImageBuffer::Clear() { std::fill(bytes_.begin(), bytes_.end(), kBlank); }

ByteView ImageBuffer::Range(std::uint32_t address, std::size_t count) const {
  if (address > kSize || count > kSize - address) return {};
  return ByteView(bytes_).subspan(address, count);
}

bool ImageBuffer::Store(std::uint32_t address, ByteView data) {
  if (address > kSize || data.size() > kSize - address) return false;
  std::copy(data.begin(), data.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(address));
  return true;
}

std::uint16_t ImageSum(const ImageBuffer& image) {
  // Eight bytes a step: every check of an image runs this over all 64 KB,
  // in unoptimised sanitizer builds too.
  static_assert(ImageBuffer::kSize % 8 == 0);
  const std::uint8_t* p = image.View().data();
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < ImageBuffer::kSize; i += 8) {
    sum += std::uint32_t{p[i]} + p[i + 1] + p[i + 2] + p[i + 3] + p[i + 4] + p[i + 5] + p[i + 6] +
           p[i + 7];
  }
  return static_cast<std::uint16_t>(sum);
}

const char* ImageErrorName(ImageError error) {
  switch (error) {
    case ImageError::None:
      return "none";
    case ImageError::NotHexName:
      return "file name does not end in hex or HEX";
    case ImageError::Unreadable:
      return "file cannot be read";
    case ImageError::RawSize:
      return "raw image size outside 1..65535";
    case ImageError::LineTooLong:
      return "line longer than 255 characters";
    case ImageError::NoColon:
      return "line does not start with ':'";
    case ImageError::BadDigit:
      return "bad hexadecimal digit";
    case ImageError::OddDigits:
      return "odd number of digits";
    case ImageError::LineChecksum:
      return "line checksum wrong";
    case ImageError::RecordLength:
      return "record length wrong";
    case ImageError::PastEnd:
      return "data past address 0xFFFF";
    case ImageError::NoData:
      return "no data";
  }
  return "unknown";
}

bool HasHexSuffix(std::string_view path) {
  return path.size() >= 3 && (path.ends_with("hex") || path.ends_with("HEX"));
}

namespace {

constexpr std::uint8_t kDataRecord = 0x00;
// Count, two address bytes, type and checksum.
constexpr std::size_t kRecordOverhead = 5;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// One line, without its LF. `stored` counts the data bytes written.
ImageError ParseRecord(std::string_view raw, ImageBuffer& image, std::size_t& stored) {
  // Drop the CRs first; the length limit applies to what is left.
  std::array<char, kMaxHexLineLength> line{};
  std::size_t length = 0;
  for (char c : raw) {
    if (c == '\r') continue;
    if (length == line.size()) return ImageError::LineTooLong;
    line[length++] = c;
  }
  if (length == 0 || line[0] != ':') return ImageError::NoColon;

  std::array<std::uint8_t, kMaxHexLineLength / 2> bytes{};
  std::size_t count = 0;
  for (std::size_t i = 1; i < length; i += 2) {
    const int high = HexValue(line[i]);
    if (high < 0) return ImageError::BadDigit;
    if (i + 1 == length) return ImageError::OddDigits;
    const int low = HexValue(line[i + 1]);
    if (low < 0) return ImageError::BadDigit;
    bytes[count++] = static_cast<std::uint8_t>(high << 4 | low);
  }

  std::uint8_t sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum = static_cast<std::uint8_t>(sum + bytes[i]);
  if (sum != 0) return ImageError::LineChecksum;

  // A record must be exactly as long as its count says: a short one would
  // make us store its checksum and whatever follows as data.
  if (count < kRecordOverhead) return ImageError::RecordLength;
  const std::size_t n = bytes[0];
  if (count != n + kRecordOverhead) return ImageError::RecordLength;
  if (bytes[3] != kDataRecord) return ImageError::None;

  const std::uint32_t address = static_cast<std::uint32_t>(bytes[1]) << 8 | bytes[2];
  if (!image.Store(address, ByteView(bytes).subspan(4, n))) return ImageError::PastEnd;
  stored += n;
  return ImageError::None;
}

// Feeds the lines `forEachLine` yields to ParseRecord until one fails; the
// image is left blank on any failure.
template <typename LineSource>
ImageLoadResult ParseLines(ImageBuffer& image, LineSource&& forEachLine) {
  image.Clear();
  ImageLoadResult result;
  std::size_t stored = 0;
  std::size_t number = 0;
  forEachLine([&](std::string_view line) {
    ++number;
    const ImageError e = ParseRecord(line, image, stored);
    if (e == ImageError::None) return true;
    result = {e, number};
    return false;
  });
  if (result.ok() && stored == 0) result = {ImageError::NoData, 0};
  if (!result.ok()) image.Clear();
  return result;
}

bool OnlyCarriageReturns(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == '\r'; });
}

}  // namespace

ImageLoadResult ParseIntelHex(std::string_view text, ImageBuffer& image) {
  return ParseLines(image, [text](auto&& take) {
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t lf = text.find('\n', start);
      if (lf == std::string_view::npos) {
        // The final line without LF counts only when something is left of
        // it once its CRs are dropped.
        const std::string_view last = text.substr(start);
        if (!OnlyCarriageReturns(last)) take(last);
        return;
      }
      if (!take(text.substr(start, lf - start))) return;
      start = lf + 1;
    }
  });
}

ImageLoadResult ParseIntelHexLines(std::span<const std::string> lines, ImageBuffer& image) {
  return ParseLines(image, [lines](auto&& take) {
    for (const std::string& line : lines) {
      if (!take(line)) return;
    }
  });
}

ImageLoadResult LoadFirmwareImage(std::string_view path, const std::vector<std::string>* lines,
                                  const std::uint8_t* raw, std::size_t rawSize,
                                  ImageBuffer& image) {
  image.Clear();
  if (!HasHexSuffix(path)) return {ImageError::NotHexName, 0};
  try {
    if (lines == nullptr) {
      const std::optional<Bytes> file = ReadWholeFile(std::string(path), kMaxHexFileSize);
      if (!file) return {ImageError::Unreadable, 0};
      const std::string_view text(reinterpret_cast<const char*>(file->data()), file->size());
      return ParseIntelHex(text, image);
    }
    if (raw != nullptr) {
      if (rawSize == 0 || rawSize >= ImageBuffer::kSize) return {ImageError::RawSize, 0};
      image.Store(0, ByteView(raw, rawSize));
      return {};
    }
    return ParseIntelHexLines(*lines, image);
  } catch (const std::exception&) {
    // Out of memory while reading: a failed load like any other.
    image.Clear();
    return {ImageError::Unreadable, 0};
  }
}

}  // namespace velkor
