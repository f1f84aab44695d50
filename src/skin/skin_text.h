// Text measuring and drawing for element captions. The engine lays
// captions out itself (alignment, indents, vertical centring, fitting and
// truncation); a renderer only measures a text in a font and draws it. The
// window side supplies a Qt renderer; without one the engine measures with
// fixed-pitch metrics and draws no text, which keeps the element logic
// usable and testable without a display.
#pragma once

#include <string>

#include "core/util/picture.h"
#include "core/util/text.h"
#include "skin/skin_types.h"

namespace velkor {

// Layout flags in the manner of the platform text call the skins were
// made for.
enum SkinTextFlags : unsigned {
  kTextLeft = 0,
  kTextCenter = 1u << 0,
  kTextRight = 1u << 1,
  kTextVCenter = 1u << 2,
  kTextWordBreak = 1u << 3,    // wrap at word breaks within the width
  kTextSingleLine = 1u << 4,   // one line, line breaks shown as blanks
  kTextEndEllipsis = 1u << 5,  // a line that does not fit ends in "..."
};

struct SkinTextSize {
  int width = 0;
  int height = 0;
};

class SkinTextRenderer {
 public:
  virtual ~SkinTextRenderer() = default;
  // Extent of `text`: with kTextWordBreak wrapped to `width` (the widest
  // line and the total height), otherwise one line at its full width
  // (an ellipsis flag does not shorten the measured width).
  virtual SkinTextSize Measure(const WideText& text, const std::string& family,
                               const TSkinFont& font, int width, unsigned flags) = 0;
  // Draws `text` laid out in `rect` by `flags` in `colour`, clipped to
  // `clip` and to the picture.
  virtual void Draw(Picture& target, const WideText& text, const std::string& family,
                    const TSkinFont& font, SkinColour colour, const PixelRect& rect, unsigned flags,
                    const PixelRect& clip) = 0;
};

// Fixed-pitch metrics (3/4 of the point size per character, 3/2 of it per
// line, greedy wrapping at blanks); draws nothing.
class FixedTextRenderer : public SkinTextRenderer {
 public:
  SkinTextSize Measure(const WideText& text, const std::string& family, const TSkinFont& font,
                       int width, unsigned flags) override;
  void Draw(Picture&, const WideText&, const std::string&, const TSkinFont&, SkinColour,
            const PixelRect&, unsigned, const PixelRect&) override {}
};

}  // namespace velkor
