// The main window: a title bar, the device bar, the page tabs, the page
// area on the left, the profile and device side panel on the right and
// the footer with the apply buttons.
#include "tools/skingen/look.h"
#include "tools/skingen/main_window_layout.h"
#include "tools/skingen/window_skin.h"

namespace velkor::skingen {
namespace {

PlacedElement El(const char* name, QRect r, Look look, Glyph glyph = Glyph::None,
                 std::optional<QRect> caption = std::nullopt) {
  return {name, r, look, glyph, caption};
}

// The caption of a control with a glyph or box at its left starts after it.
QRect AfterLeftGlyph(const QRect& r) { return r.adjusted(28, 0, 0, 0); }
// A drop-down's caption leaves the chevron room.
QRect BeforeChevron(const QRect& r) { return r.adjusted(0, 0, -28, 0); }

// The product mark: a chevron in a ring, the same shape as the tray icon.
void DrawMark(QPainter& p, const QRectF& box) {
  p.save();
  p.setPen(QPen(kAccent, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(box.adjusted(1, 1, -1, -1));
  const double k = box.width() / 24.0;
  const QPointF v[3] = {{box.left() + 7 * k, box.top() + 8 * k},
                        {box.left() + 12 * k, box.top() + 17 * k},
                        {box.left() + 17 * k, box.top() + 8 * k}};
  p.drawPolyline(v, 3);
  p.restore();
}

}  // namespace

WindowSkin MainWindowSkin() {
  using L = MainLayout;
  WindowSkin s;
  s.file = std::string(kSkinMainFile);
  s.stem = "main";
  s.size = {L::kWidth, L::kHeight};
  s.background = [](QPainter& p) {
    FillWindow(p, {L::kWidth, L::kHeight});
    DrawMark(p, QRectF(kMargin, 12, 24, 24));
    // Separators under the title bar and above the footer.
    p.fillRect(QRect(0, 48, L::kWidth, 1), kBorder);
    p.fillRect(QRect(0, L::kFooterTop, L::kWidth, 1), kBorder);
    // The tab bar's track, the page area and the side panel.
    FillPanel(p, L::kTabBar, kPanel);
    FillPanel(p, L::kPageArea, kPanel);
    FillPanel(p, L::kSidePanel, kPanel);
    // A thin rule between the profile block and the device block.
    p.fillRect(QRect(L::kSideInner.left(), 475, L::kSideInner.width(), 1), kBorder);
  };

  // Every element rectangle lies on the 8-pixel grid, so each 8 x 8 block
  // of the JPEG pictures is wholly inside one element or wholly outside
  // all of them: outside, every state picture decodes to the same pixels.
  const int w = L::kWidth;
  const int side = L::kSideInner.left();
  const int sideWidth = L::kSideInner.width();
  const QRect language(872, 8, 144, 32);
  // The device bar gives the model's name room; the firmware warning
  // beside it wraps its longer (Japanese, German) texts onto two lines.
  const QRect select(56, 56, 360, 40);
  const QRect web(kMargin, L::kFooterTop + 16, 360, 40);
  const QRect manage(side, 352, sideWidth, 32);
  const QRect link(side, 392, sideWidth, 32);
  const QRect profile(side, 304, sideWidth, 40);
  const int half = (sideWidth - 8) / 2;
  const int by = L::kFooterTop + 16;
  const int bw = 160;
  const int tool = L::kUpdateToolSize;
  s.elements = {
      El("Page Caption", {56, 8, 360, 32}, Look::None),
      El("Language", language, Look::Dropdown, Glyph::None, BeforeChevron(language)),
      El("Help", {w - 128, 8, 32, 32}, Look::Icon, Glyph::Help),
      El("Min", {w - 88, 8, 32, 32}, Look::Icon, Glyph::Minimise),
      El("Exit", {w - 48, 8, 32, 32}, Look::Icon, Glyph::Close),
      El("Prev Device Page", {kMargin, 64, 32, 32}, Look::Icon, Glyph::Prev),
      El("Device Select Popup", select, Look::Dropdown, Glyph::None, BeforeChevron(select)),
      El("Next Device Page", {424, 64, 32, 32}, Look::Icon, Glyph::Next),
      El("Not Support Caption", {464, 48, w - 16 - tool - 8 - 200 - 8 - 464, 56}, Look::None),
      El("Update Button", {w - 16 - tool - 8 - 200, 64, 200, 32}, Look::WarningButton),
      El("Update Tool", {w - 16 - tool, 56, tool, tool}, Look::Icon, Glyph::Update),
  };
  for (int i = 0; i < 4; ++i) {
    const std::string name = "Page" + std::to_string(i + 1);
    s.elements.push_back({name, L::Tab(i), Look::Tab, Glyph::None, std::nullopt});
  }
  const std::vector<PlacedElement> rest = {
      El("Page Pos", L::kPageArea, Look::None),
      El("Device Image", {side, 128, sideWidth, 160}, Look::PictureFrame),
      El("Profile Select", profile, Look::Dropdown, Glyph::None, BeforeChevron(profile)),
      El("Profile Management", manage, Look::Link, Glyph::Gear, AfterLeftGlyph(manage)),
      El("Profile Management Enable", link, Look::CheckBox, Glyph::None, AfterLeftGlyph(link)),
      El("Import", {side, 432, half, 32}, Look::Button),
      El("Export", {side + half + 8, 432, half, 32}, Look::Button),
      El("Light Sync", {side, 488, sideWidth, 40}, Look::PrimaryButton),
      El("RESET DEFAULT", {side, 536, sideWidth, 32}, Look::Button),
      El("SW/FW Version", {side, 576, sideWidth, 40}, Look::None),
      El("Web", web, Look::Link, Glyph::Globe, AfterLeftGlyph(web)),
      El("Reset", {w - 16 - 4 * bw - 2 * 8 - 32, by, bw, 40}, Look::Button),
      El("Ok", {w - 16 - 3 * bw - 2 * 8, by, bw, 40}, Look::PrimaryButton),
      El("Apply", {w - 16 - 2 * bw - 8, by, bw, 40}, Look::Button),
      El("Cancel", {w - 16 - bw, by, bw, 40}, Look::Button),
  };
  s.elements.insert(s.elements.end(), rest.begin(), rest.end());
  return s;
}

}  // namespace velkor::skingen
