// Intel HEX text from anywhere: the parser must never write outside the
// image, must leave it blank whenever it refuses, must read a text and the
// same text split into lines alike, and what it accepts must survive being
// written out and read back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/firmware/firmware_image.h"
#include "core/firmware/firmware_image_writer.h"

namespace {

// The line rule, written out separately from the parser: split at LF; the
// piece after the last LF counts when something other than CRs is left.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  const std::string_view last = text.substr(start);
  if (last.find_first_not_of('\r') != std::string_view::npos) lines.emplace_back(last);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velkor;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ImageBuffer blank;

  ImageBuffer image;
  const ImageLoadResult r = ParseIntelHex(text, image);
  const std::vector<std::string> lines = SplitLines(text);
  if (r.ok() != (r.error == ImageError::None)) __builtin_trap();
  if (!r.ok() && !(image == blank)) __builtin_trap();
  if (r.line > lines.size()) __builtin_trap();

  ImageBuffer fromLines;
  const ImageLoadResult l = ParseIntelHexLines(lines, fromLines);
  if (l.error != r.error || l.line != r.line || !(fromLines == image)) __builtin_trap();

  if (r.ok()) {
    ImageBuffer back;
    if (!ParseIntelHex(FormatIntelHex(image, 0, 0xFFFF, 64, (size & 1) != 0), back).ok()) {
      __builtin_trap();
    }
    if (!(back == image)) __builtin_trap();
  }
  return 0;
}
