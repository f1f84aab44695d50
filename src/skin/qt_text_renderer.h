// Caption text on Qt: measures with QFontMetrics and draws with QPainter
// straight into a 24-bit picture (wrapped as an RGB888 QImage, no copy).
// Font sizes are points at 96 pixels per inch, the resolution the skins'
// pictures are drawn for.
#pragma once

#include <QFont>

#include "skin/skin_text.h"

namespace velkor {

// The Qt font for a caption font; an empty family means the application's.
QFont SkinQtFont(const std::string& family, const TSkinFont& font);

class QtTextRenderer : public SkinTextRenderer {
 public:
  SkinTextSize Measure(const WideText& text, const std::string& family, const TSkinFont& font,
                       int width, unsigned flags) override;
  void Draw(Picture& target, const WideText& text, const std::string& family, const TSkinFont& font,
            SkinColour colour, const PixelRect& rect, unsigned flags,
            const PixelRect& clip) override;
};

// One renderer for every skinned window (it keeps no state).
QtTextRenderer& SharedTextRenderer();

}  // namespace velkor
