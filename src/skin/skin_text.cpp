#include "skin/skin_text.h"

#include <algorithm>
#include <vector>

namespace velkor {

SkinTextSize FixedTextRenderer::Measure(const WideText& text, const std::string&,
                                        const TSkinFont& font, int width, unsigned flags) {
  const int size = std::clamp(font.Size, 1, 1000);
  const int charWidth = std::max(1, size * 3 / 4);
  const int lineHeight = std::max(1, size * 3 / 2);
  if (!(flags & kTextWordBreak)) {
    return {static_cast<int>(std::min<std::size_t>(text.size(), 1u << 20)) * charWidth, lineHeight};
  }
  // Greedy wrapping at blanks; a word longer than the width keeps its line.
  const int perLine = std::max(1, width / charWidth);
  int lines = 0, widest = 0, used = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find(u' ', i);
    if (end == WideText::npos) end = text.size();
    const int word = static_cast<int>(std::min<std::size_t>(end - i, 1u << 20));
    if (used == 0) {
      used = word;
      lines = std::max(lines, 1);
    } else if (used + 1 + word <= perLine) {
      used += 1 + word;
    } else {
      ++lines;
      used = word;
    }
    widest = std::max(widest, used);
    i = end + 1;
  }
  return {widest * charWidth, std::max(lines, 1) * lineHeight};
}

}  // namespace velkor
