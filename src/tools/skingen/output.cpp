/*
 * Turns images into file bytes and writes them below the output's root. 24-bit bitmaps go through
 * the skin engine's bitmap writer, two-colour masks are built byte by byte here, JPEG goes through
 * libjpeg and PNG through Qt's image writer. Each Output::Write* method encodes first and hands
 * the bytes to Write, which makes the folders, writes the file atomically and keeps the running
 * file and byte counts. An encoder that fails returns no bytes, and Write treats empty bytes as a
 * failed write, so an encoding failure is reported and marks the output as failed just like a disk
 * error.
 */
#include "tools/skingen/output.h"

#include <QBuffer>
#include <QImageWriter>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "core/util/files.h"
#include "skin/bitmap_writer.h"
#include "tools/skingen/look.h"

namespace velkor::skingen {
namespace {

// Encodes through Qt's writer for the named format into an in-memory buffer, and returns empty
// bytes when the writer fails.
std::vector<std::uint8_t> Encode(const QImage& image, const char* format) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (!writer.write(image)) return {};
  return {data.begin(), data.end()};
}

// Full-resolution colour (no chroma subsampling): an element's state is
// copied rectangle by rectangle out of different pictures, and halved
// colour would bleed a control's colour over its rectangle's edge, where
// it stays behind when the element shows another picture.
std::vector<std::uint8_t> EncodeJpeg(const QImage& image, int quality) {
  // Three bytes per pixel in R, G, B order, matching the three components and the RGB colour space
  // declared below.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates and grows this buffer itself; it is copied out and released with free once
  // compression has finished.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(rgb.width());
  info.image_height = static_cast<JDIMENSION>(rgb.height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  // Set after jpeg_set_defaults, which chooses its own sampling factors; a factor of 1 on every
  // component keeps colour at full resolution.
  for (int c = 0; c < info.num_components; ++c) {
    info.comp_info[c].h_samp_factor = 1;
    info.comp_info[c].v_samp_factor = 1;
  }
  // Huffman tables fitted to this image, for a smaller file at the same quality.
  info.optimize_coding = TRUE;
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<std::uint8_t> bytes(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return bytes;
}

}  // namespace

std::vector<std::uint8_t> EncodeImageAsBmp(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  Picture picture = *NewBitmap(rgb.width(), rgb.height());
  for (int y = 0; y < rgb.height(); ++y) {
    const uchar* line = rgb.constScanLine(y);
    std::copy(line, line + picture.stride(), picture.row(y));
  }
  return EncodeBmp24(picture);
}

std::vector<std::uint8_t> EncodeMaskAsBmp(const QImage& image) {
  const int w = image.width(), h = image.height();
  // Bitmap rows are padded to a multiple of four bytes: a width of 10 gives a stride of 12.
  const int stride = (w + 3) / 4 * 4;
  // File header 14 bytes, info header 40, two palette entries of 4 bytes each, so the pixels start
  // at byte 62; a 10×4 mask is 62 + 48 = 110 bytes.
  constexpr std::uint32_t kHeaders = 14 + 40 + 2 * 4;
  const std::uint32_t size = kHeaders + static_cast<std::uint32_t>(stride * h);
  std::vector<std::uint8_t> b;
  auto u16 = [&b](unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto u32 = [&u16](std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  u16('B' | ('M' << 8));
  u32(size);
  u32(0);
  u32(kHeaders);
  u32(40);
  u32(static_cast<std::uint32_t>(w));
  u32(static_cast<std::uint32_t>(h));  // bottom-up
  u16(1);
  u16(8);
  u32(0);  // no compression
  u32(static_cast<std::uint32_t>(stride * h));
  u32(2835);  // 72 dpi, as the other pictures
  u32(2835);
  u32(2);  // two palette entries
  u32(0);
  u32(0x00000000);  // 0: black (inside)
  u32(0x00FFFFFF);  // 1: white (outside)
  // A positive height means bottom-up rows, so the image's last row is written first.
  for (int y = h - 1; y >= 0; --y) {
    // Only exactly white (alpha ignored) becomes index 1; any other colour, however light, becomes
    // index 0.
    for (int x = 0; x < w; ++x) b.push_back((image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF ? 1 : 0);
    for (int x = w; x < stride; ++x) b.push_back(0);
  }
  return b;
}

bool Output::Write(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
  const std::string path = root_ + "/" + relative;
  const auto slash = path.rfind('/');
  // Empty bytes count as a failure, which catches encoders that returned nothing and also an empty
  // text.
  if (bytes.empty() || !MakeFolders(path.substr(0, slash)) ||
      !WriteFileAtomic(path, ByteView(bytes.data(), bytes.size()), FileAccess::Shared)) {
    std::fprintf(stderr, "skingen: cannot write %s\n", path.c_str());
    failed_ = true;
    return false;
  }
  // The counts grow only for files actually written.
  bytes_ += bytes.size();
  ++files_;
  return true;
}

bool Output::WriteText(const std::string& relative, const std::string& text) {
  return Write(relative, std::vector<std::uint8_t>(text.begin(), text.end()));
}

bool Output::WriteBmp(const std::string& relative, const QImage& image) {
  return Write(relative, EncodeImageAsBmp(image));
}

bool Output::WriteMaskBmp(const std::string& relative, const QImage& image) {
  return Write(relative, EncodeMaskAsBmp(image));
}

bool Output::WriteJpeg(const std::string& relative, const QImage& image) {
  return Write(relative, EncodeJpeg(image, kJpegQuality));
}

bool Output::WritePng(const std::string& relative, const QImage& image) {
  return Write(relative, Encode(image, "png"));
}

}  // namespace velkor::skingen
