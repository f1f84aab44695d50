/*
 * Restyles a skin page from the skin contract for its file, touching only the elements the page
 * actually has. Text captions get one colour for all four states (white for "Caption Title", the
 * light text colour otherwise), with the contract's size, bold and wrap flags. Push buttons that
 * have text are centred and bold, and their fourth colour is the dimmed grey.
 */
#include "ui/setup_page_style.h"

#include <string>

#include "core/skins/skin_contract.h"

namespace velkor::ui {

namespace {

// Colours 0x00BBGGRR: primary text, white, the disabled grey.
constexpr SkinColour kText = 0xEDEAE8, kWhite = 0xFFFFFF, kDim = 0x6B6560;
// Used when the contract gives no positive size, so a size of 0 or -2 both become 10 points.
constexpr int kDefaultPoints = 10;

}  // namespace

void StyleSetupPage(TSkin& page, std::string_view file) {
  const SkinFileSpec* spec = FindSkinFileSpec(file);
  // A file with no contract leaves the page as the skin drew it.
  if (!spec) return;
  for (const SkinElementSpec& e : spec->elements) {
    const std::string name(e.name);
    const TSkinButton* b = page.FindButton(name);
    // Contract elements that this page lacks are skipped.
    if (!b) continue;
    const int points = e.pointSize > 0 ? e.pointSize : kDefaultPoints;
    const std::uint8_t style = e.bold ? kFontBold : 0;
    if (e.kind == SkinElementKind::Caption) {
      const SkinColour c = name == "Caption Title" ? kWhite : kText;
      const SkinColour colours[4] = {c, c, c, c};
      page.SetCaptionStyle(name, b->Caption, -1, points, style, colours, true, e.wrap, false);
    } else if (e.kind == SkinElementKind::Button && !b->Caption.empty()) {
      // Buttons are always bold and never wrap, whatever the contract says. Buttons with an empty
      // caption are left untouched.
      const SkinColour colours[4] = {kText, kWhite, kWhite, kDim};
      page.SetCaptionStyle(name, b->Caption, 0, points, kFontBold, colours, false, false, false);
    }
  }
}

}  // namespace velkor::ui
