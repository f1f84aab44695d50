/*
 * Creates blank pictures, crops them in place, and reads or writes packed 24-bit colours. Loading
 * runs from LoadBitmapFile, which reads the bytes, into DecodeBitmapFile. That function picks the
 * JPEG or BMP decoder by file extension, refuses an empty result, and then crops the picture to
 * the requested maximums.
 */
#include "core/util/picture.h"

#include <cctype>
#include <cstring>

#include "core/util/files.h"
#include "core/util/picture_codecs.h"

namespace velkor {

std::optional<Picture> NewBitmap(int width, int height) {
  if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide) {
    return std::nullopt;
  }
  Picture p;
  p.width = width;
  p.height = height;
  // The buffer is stride times height bytes, all zero, which is black; for a 2x3 picture that is 6
  // * 3 = 18 bytes.
  p.rgb.assign(p.stride() * static_cast<std::size_t>(height), 0);
  return p;
}

void CropPicture(Picture& picture, int max_width, int max_height) {
  if (picture.empty()) return;
  // A non-positive maximum, or one at least as large as the side, keeps the side.
  const int width = max_width > 0 && max_width < picture.width ? max_width : picture.width;
  const int height = max_height > 0 && max_height < picture.height ? max_height : picture.height;
  if (width == picture.width && height == picture.height) return;
  const std::size_t old_stride = picture.stride();
  const std::size_t new_stride = static_cast<std::size_t>(width) * 3;
  // When only the height shrinks, the rows are already in place and the resize below drops the
  // bottom ones.
  if (new_stride != old_stride) {
    // Rows only move towards the front, so row by row in order is safe.
    for (std::size_t y = 1; y < static_cast<std::size_t>(height); ++y) {
      std::memmove(&picture.rgb[y * new_stride], &picture.rgb[y * old_stride], new_stride);
    }
  }
  picture.width = width;
  picture.height = height;
  // The resize runs after the moves so it only drops bytes no longer used.
  picture.rgb.resize(new_stride * static_cast<std::size_t>(height));
}

bool IsJpegName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  // A dot that comes before the last '/' belongs to a directory name, so the file counts as having
  // no extension and is decoded as BMP.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  std::string ext = path.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".jpg" || ext == ".jpeg";
}

std::optional<Picture> LoadBitmapFile(const std::string& path, int max_width, int max_height) {
  const auto data = ReadWholeFile(path);
  if (!data) return std::nullopt;
  return DecodeBitmapFile(path, *data, max_width, max_height);
}

std::optional<Picture> DecodeBitmapFile(const std::string& path, ByteView data, int max_width,
                                        int max_height) {
  auto picture = IsJpegName(path) ? DecodeJpeg(data) : DecodeBmp(data);
  // A decoder result with a zero side is refused here as well as a decoding failure.
  if (!picture || picture->empty()) return std::nullopt;
  CropPicture(*picture, max_width, max_height);
  return picture;
}

std::uint32_t Rgb24(MutableByteView bytes, std::uint32_t value) {
  if (bytes.size() < 3) return value == kRgb24Read ? 0 : value;
  if (value == kRgb24Read) {
    // For example, the bytes 0x11, 0x22, 0x33 give 0x00332211.
    return std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) |
           (std::uint32_t{bytes[2]} << 16);
  }
  // The top byte of value is dropped. Since kRgb24Read itself means "read", that exact value can
  // never be written.
  bytes[0] = static_cast<std::uint8_t>(value);
  bytes[1] = static_cast<std::uint8_t>(value >> 8);
  bytes[2] = static_cast<std::uint8_t>(value >> 16);
  return value;
}

}  // namespace velkor
