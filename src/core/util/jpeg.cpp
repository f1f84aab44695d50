// JPEG decoding through libjpeg. The library reports fatal errors through a
// callback that must not return; the default one ends the process, so ours
// jumps back to the decoder with longjmp. To keep that jump well defined,
// the function holding the setjmp owns no object with a destructor: the
// picture and buffers live in the caller.
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it, and jerror.h needs
// jpeglib.h (its list of messages depends on the library's configuration).
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "core/util/picture.h"
#include "core/util/picture_codecs.h"

namespace velkor {

namespace {

// Progressive files may hold any number of scans, each a pass over the
// whole image; a crafted file with thousands of them would stall the
// decoder. Real encoders write about ten.
constexpr int kMaxScans = 500;
// Working memory for a progressive image at the size limit stays below this.
constexpr long kMaxDecoderMemory = 512L << 20;

struct ErrorManager {
  jpeg_error_mgr pub;  // first, so the library's pointer converts back
  std::jmp_buf jump;
};

struct Session {
  jpeg_decompress_struct info;
  ErrorManager error;
  jpeg_progress_mgr progress;
};

[[noreturn]] void Fail(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void OnMessage(j_common_ptr info, int level) {
  if (level >= 0) return;  // trace output
  // Level -1 is a warning. Damaged image data would come out partly grey,
  // and lets a tiny file make the decoder fill a huge picture from nothing:
  // refuse it. Other warnings (stray bytes between markers, unknown
  // versions, a bad colour profile) leave the image intact.
  switch (info->err->msg_code) {
#if JPEG_LIB_VERSION >= 70 || defined(D_ARITH_CODING_SUPPORTED)
    case JWRN_ARITH_BAD_CODE:
#endif
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
      Fail(info);
    default:
      break;
  }
}

void OnOutput(j_common_ptr) {}  // nothing goes to stderr

void OnProgress(j_common_ptr info) {
  if (!info->is_decompressor) return;
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans) Fail(info);
}

std::uint8_t Mul255(unsigned a, unsigned b) {
  return static_cast<std::uint8_t>((a * b + 127) / 255);
}

// Runs the decoder; false on any error. All state lives in the arguments.
bool Decode(Session& s, ByteView data, Picture& out, std::vector<std::uint8_t>& cmyk_row) {
  jpeg_decompress_struct& info = s.info;
  if (setjmp(s.error.jump) != 0) return false;

  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
  info.mem->max_memory_to_use = kMaxDecoderMemory;
  s.progress.progress_monitor = OnProgress;
  info.progress = &s.progress;
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
  if (!picture_detail::AcceptableSize(info.image_width, info.image_height)) return false;

  // libjpeg cannot turn CMYK into RGB itself.
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  info.dct_method = JDCT_ISLOW;
  info.do_fancy_upsampling = TRUE;
  info.do_block_smoothing = TRUE;
  info.scale_num = 1;
  info.scale_denom = 1;
  jpeg_start_decompress(&info);
  const int components = cmyk ? 4 : 3;
  if (info.output_components != components || info.output_width != info.image_width ||
      info.output_height != info.image_height) {
    return false;
  }

  out.width = static_cast<int>(info.output_width);
  out.height = static_cast<int>(info.output_height);
  out.rgb.resize(out.stride() * static_cast<std::size_t>(out.height));
  if (cmyk) cmyk_row.resize(static_cast<std::size_t>(out.width) * 4);
  // Adobe's writers, which make nearly all CMYK files, store the inks
  // inverted (255 = no ink).
  const bool inverted = info.saw_Adobe_marker;

  while (info.output_scanline < info.output_height) {
    std::uint8_t* dst = out.row(static_cast<int>(info.output_scanline));
    JSAMPROW row = cmyk ? cmyk_row.data() : dst;
    if (jpeg_read_scanlines(&info, &row, 1) != 1) return false;
    if (!cmyk) continue;
    const std::uint8_t* p = cmyk_row.data();
    for (int x = 0; x < out.width; ++x, p += 4, dst += 3) {
      const unsigned k = inverted ? p[3] : 255u - p[3];
      for (int c = 0; c < 3; ++c) dst[c] = Mul255(inverted ? p[c] : 255u - p[c], k);
    }
  }
  // Everything the picture needs has been read; what follows the last
  // scan does not matter, so the decoder is not asked to finish.
  return true;
}

}  // namespace

std::optional<Picture> DecodeJpeg(ByteView data) {
  Session s{};
  s.info.err = jpeg_std_error(&s.error.pub);
  s.error.pub.error_exit = Fail;
  s.error.pub.emit_message = OnMessage;
  s.error.pub.output_message = OnOutput;
  Picture out;
  std::vector<std::uint8_t> cmyk_row;
  const bool ok = Decode(s, data, out, cmyk_row);
  jpeg_destroy_decompress(&s.info);
  if (!ok || out.empty()) return std::nullopt;
  return out;
}

}  // namespace velkor
