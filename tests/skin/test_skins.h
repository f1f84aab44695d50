// Test skins drawn from scratch: every state picture is the same dark
// window with each element's rectangle painted in the colour of that
// state, so a pixel of the composite tells which state picture an element
// shows. SkinMaker builds a skin in memory (TSkin::Build) or writes it as
// an ini file and BMP pictures into a folder; MakeKindsSkin lays out one
// element of every kind. Used by the tests and by the demo program.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/util/files.h"
#include "core/util/ini.h"
#include "core/util/picture.h"
#include "skin/bitmap_writer.h"
#include "skin/skin.h"
#include "skin/skin_geometry.h"

namespace velkor::test {

// Packs red into the low byte, green into bits 8 to 15 and blue into bits 16 to 23, so Rgb(0, 120,
// 215) is 120·256 + 215·65536 = 14120960.
inline constexpr SkinColour Rgb(int r, int g, int b) {
  return static_cast<SkinColour>(r) | (static_cast<SkinColour>(g) << 8) |
         (static_cast<SkinColour>(b) << 16);
}

// Background of every state picture. The window test's TransparentColor "20,24,32" names this
// colour, so the colour key removes everything left unpainted.
inline constexpr SkinColour kBack = Rgb(20, 24, 32);
// The four element colours differ from each other and from kBack, so one sampled pixel tells which
// state picture an element shows.
inline constexpr SkinColour kNormal = Rgb(90, 90, 90);
inline constexpr SkinColour kOver = Rgb(0, 120, 215);
inline constexpr SkinColour kDown = Rgb(200, 60, 20);
inline constexpr SkinColour kDisable = Rgb(150, 150, 150);
inline constexpr SkinColour kWhite = Rgb(255, 255, 255);
inline constexpr SkinColour kThumbBody = Rgb(250, 220, 0);
// Colour of the one-pixel frame of each thumb picture; ThumbPicture relies on an edge pixel being
// this colour.
inline constexpr SkinColour kThumbKey = Rgb(255, 0, 255);

// Starts from NewBitmap and overwrites every pixel, so the result does not depend on how a new
// bitmap is filled.
inline Picture Solid(int w, int h, SkinColour c) {
  Picture p = *NewBitmap(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.setPixel(x, y, c);
  return p;
}

// Rectangles are half-open: right and bottom are excluded, so {20, 20, 120, 50} paints 100 × 30
// pixels, and an empty or inverted rectangle paints nothing.
inline void Paint(Picture& p, const PixelRect& r, SkinColour c) {
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) p.setPixel(x, y, c);
}

// A thumb picture: a body in kThumbBody with a one-pixel frame of the key
// colour, so its key sample (an edge pixel) is the frame.
inline Picture ThumbPicture(int w, int h) {
  Picture p = Solid(w, h, kThumbKey);
  // Inset by one on each side, so a 10 × 20 thumb gets an 8 × 18 body inside the frame.
  Paint(p, {1, 1, w - 1, h - 1}, kThumbBody);
  return p;
}

// Its fields are public. Tests set mask, colorMask, thumbs, screen or the with* flags before
// calling IniText, Build or Write, and those read the fields at call time.
class SkinMaker {
 public:
  // Members are declared in the order normal, over, down, disable, hide, so normal is built before
  // the others copy it. Every state picture starts as the plain background.
  SkinMaker(int w, int h)
      : normal(Solid(w, h, kBack)), over(normal), down(normal), disable(normal), hide(normal) {}

  // An element entry; its rectangle is painted in the four state colours.
  // `value` is the whole [BUTTONPOS] value, `rect` what to paint.
  void Add(const std::string& value, const PixelRect& rect) {
    // Hide is left unpainted, so over an element the Hide picture still shows kBack.
    entries.push_back(value);
    Paint(normal, rect, kNormal);
    Paint(over, rect, kOver);
    Paint(down, rect, kDown);
    Paint(disable, rect, kDisable);
  }
  // "Name, x,y,w,h" painted at that rectangle.
  void Add(const std::string& name, int x, int y, int w, int h, const std::string& extra = {}) {
    // Width and height become the painted rectangle's far edges: Add("B", 10, 10, 85, 20) paints
    // {10, 10, 95, 30}.
    Add(name + ", " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," +
            std::to_string(h) + extra,
        {x, y, x + w, y + h});
  }
  // A slanted entry, painted as the parallelogram it describes.
  void AddSlanted(const std::string& name, const PixelRect& r, int slantLeft, int slantRight) {
    // The two slants follow the four geometry fields as extra entry fields.
    entries.push_back(name + ", " + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                      std::to_string(r.width()) + "," + std::to_string(r.height()) + "," +
                      std::to_string(slantLeft) + "," + std::to_string(slantRight));
    const std::pair<Picture*, SkinColour> states[] = {
        {&normal, kNormal}, {&over, kOver}, {&down, kDown}, {&disable, kDisable}};
    // Each row is painted only over the span SlantRowSpan gives for it. This keeps the painted
    // pixels on the same parallelogram the entry describes. Hide is again left out.
    for (const auto& [picture, colour] : states) {
      for (int y = r.top; y < r.bottom; ++y) {
        const RowSpan span = SlantRowSpan(r, slantLeft, slantRight, y);
        Paint(*picture, {span.x0, y, span.x1, y + 1}, colour);
      }
    }
  }
  // Paints the same thing into every state picture.
  void PaintAll(const PixelRect& r, SkinColour c) {
    for (Picture* p : {&normal, &over, &down, &disable, &hide}) Paint(*p, r, c);
  }

  // Uses CRLF line endings. Picture keys appear only for the pictures that are enabled or set, and
  // extra screen keys come after them in the [SCREEN] section.
  std::string IniText() const {
    std::string t = "[SCREEN]\r\nNormal=normal.bmp\r\n";
    if (withOver) t += "Over=over.bmp\r\n";
    if (withDown) t += "Down=down.bmp\r\n";
    if (withDisable) t += "Disable=disable.bmp\r\n";
    if (withHide) t += "Hide=hide.bmp\r\n";
    if (colorMask) t += "ColorMask=colormask.bmp\r\n";
    if (mask) t += "Mask=mask.bmp\r\n";
    for (const auto& [k, v] : screen) t += k + "=" + v + "\r\n";
    t += "[BUTTONPOS]\r\n";
    // Keys are b0, b1, … in the order of the Add calls; the element names live in the values.
    for (std::size_t i = 0; i < entries.size(); ++i) {
      t += "b" + std::to_string(i) + "=" + entries[i] + "\r\n";
    }
    return t;
  }

  SkinPictureSet Pictures() const {
    SkinPictureSet set;
    set.normal = normal;
    if (withOver) set.over = over;
    if (withDown) set.down = down;
    if (withDisable) set.disable = disable;
    if (withHide) set.hide = hide;
    if (colorMask) set.colorMask = *colorMask;
    // All eight thumb slots are copied, whether set or empty.
    for (int i = 0; i < 8; ++i) set.thumbs[i] = thumbs[i];
    return set;
  }

  std::unique_ptr<TSkin> Build(bool ownerForm = false) const {
    SkinLoadOptions o;
    o.ownerForm = ownerForm;
    // Parses the generated text with the same reader as a file on disk, so Build and Write
    // describe the same skin.
    return TSkin::Build(ReadSkinDescription(IniFile::Parse(IniText())), Pictures(), o);
  }

  // Writes "<folder>/<fileName>", the pictures beside it and the thumbs.
  bool Write(const std::string& folder, const std::string& fileName = "skin.ini") const {
    // Creates the folder first so that the picture saves below it can succeed.
    MakeFolders(folder);
    bool ok = SaveBitmapFile(folder + "/normal.bmp", normal);
    // Once a save fails, the && stops the remaining pictures from being written.
    if (withOver) ok = ok && SaveBitmapFile(folder + "/over.bmp", over);
    if (withDown) ok = ok && SaveBitmapFile(folder + "/down.bmp", down);
    if (withDisable) ok = ok && SaveBitmapFile(folder + "/disable.bmp", disable);
    if (withHide) ok = ok && SaveBitmapFile(folder + "/hide.bmp", hide);
    if (colorMask) ok = ok && SaveBitmapFile(folder + "/colormask.bmp", *colorMask);
    if (mask) ok = ok && SaveBitmapFile(folder + "/mask.bmp", *mask);
    for (int i = 0; i < 8; ++i) {
      if (thumbs[i]) ok = ok && SaveBitmapFile(folder + "/" + kThumbFiles[i], *thumbs[i]);
    }
    const std::string text = IniText();
    // The ini is written last, atomically, and only if every picture saved.
    return ok && WriteFileAtomic(
                     folder + "/" + fileName,
                     ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  }

  Picture normal, over, down, disable, hide;
  std::optional<Picture> colorMask, mask;
  // Slot i is saved under kThumbFiles[i]; empty slots write no file.
  std::optional<Picture> thumbs[8];
  bool withOver = true, withDown = true, withDisable = true, withHide = true;
  std::vector<std::pair<std::string, std::string>> screen;  // more [SCREEN] keys
  std::vector<std::string> entries;
};

// ---- one skin with every kind ----------------------------------------------

struct KindsLayout {
  // All rectangles are {left, top, right, bottom}. kKeyLegend lies inside kKey, and the two
  // vertical elements sit side by side.
  static constexpr int kWidth = 480, kHeight = 340;
  static constexpr PixelRect kButton{20, 20, 120, 50};
  static constexpr PixelRect kOnce{130, 20, 230, 50};
  static constexpr PixelRect kCheck{240, 20, 340, 50};
  static constexpr PixelRect kDisabled{350, 20, 450, 50};
  static constexpr PixelRect kRadio[3] = {{20, 60, 80, 84}, {90, 60, 150, 84}, {160, 60, 220, 84}};
  static constexpr PixelRect kSlant{240, 60, 340, 84};
  static constexpr PixelRect kLongCaption{350, 60, 450, 84};
  static constexpr PixelRect kSwatch{20, 100, 80, 130};
  static constexpr PixelRect kTintWhite{90, 100, 150, 130};
  static constexpr PixelRect kRainbow{160, 100, 310, 124};
  static constexpr PixelRect kKey{320, 100, 380, 140};
  static constexpr PixelRect kKeyLegend{340, 110, 360, 130};
  static constexpr PixelRect kKeyPart{390, 100, 420, 140};
  static constexpr PixelRect kSpin{20, 150, 100, 174};
  static constexpr PixelRect kSlider{120, 150, 320, 170};
  static constexpr PixelRect kFillSlider{120, 184, 320, 196};
  static constexpr PixelRect kVSlider{440, 150, 460, 270};
  static constexpr PixelRect kProgress{20, 210, 220, 230};
  static constexpr PixelRect kVProgress{410, 150, 430, 270};
  static constexpr PixelRect kPicture{240, 210, 320, 270};
  static constexpr PixelRect kEdit{20, 250, 220, 274};
  static constexpr PixelRect kTitle{20, 290, 460, 320};
  static constexpr int kThumbW = 10, kThumbH = 20;
};

inline std::string Entry(const std::string& name, const PixelRect& r, const std::string& extra = {},
                         const std::string& flags = " ") {
  // With the default flags " ", Entry("Button", kButton) gives "Button, 20,20,100,30". The ONCE
  // flags give "Once,ONCE, 130,20,100,30".
  return name + "," + flags + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
         std::to_string(r.width()) + "," + std::to_string(r.height()) + extra;
}

inline SkinMaker MakeKindsSkin() {
  using L = KindsLayout;
  SkinMaker m(L::kWidth, L::kHeight);
  m.Add(Entry("Button", L::kButton), L::kButton);
  m.Add(Entry("Once", L::kOnce, {}, ",ONCE, "), L::kOnce);
  m.Add(Entry("Check", L::kCheck), L::kCheck);
  m.Add(Entry("Disabled", L::kDisabled), L::kDisabled);
  for (int i = 0; i < 3; ++i)
    m.Add(Entry("Radio" + std::to_string(i + 1), L::kRadio[i]), L::kRadio[i]);
  // Opposite slants of 12 and -12.
  m.AddSlanted("Slant", L::kSlant, 12, -12);
  m.Add(Entry("Long", L::kLongCaption), L::kLongCaption);
  m.Add(Entry("Swatch", L::kSwatch), L::kSwatch);
  m.Add(Entry("TintWhite", L::kTintWhite), L::kTintWhite);
  // Near-white stripes the tint-white swatch recolours.
  for (int y = L::kTintWhite.top + 4; y < L::kTintWhite.bottom; y += 8) {
    m.PaintAll({L::kTintWhite.left, y, L::kTintWhite.right, y + 3}, Rgb(240, 240, 240));
  }
  m.Add(Entry("Rainbow", L::kRainbow), L::kRainbow);
  // A dark key with a white legend; the colour mask marks the key body.
  m.Add(Entry("Key", L::kKey), L::kKey);
  m.Add(Entry("KeyPart", L::kKeyPart), L::kKeyPart);
  // Must follow the Add calls for these elements: painting the key dark in every picture, Hide
  // included, replaces the state colours that Add painted.
  m.PaintAll(L::kKey, Rgb(30, 30, 30));
  m.PaintAll(L::kKeyPart, Rgb(30, 30, 30));
  // Painted after the key body so the legend stays white on top of it.
  m.PaintAll(L::kKeyLegend, kWhite);
  // White everywhere except black key and partner bodies, with the legend white again. The window
  // test expects the bodies tinted and the legend left white.
  Picture cm = Solid(L::kWidth, L::kHeight, kWhite);
  Paint(cm, L::kKey, Rgb(0, 0, 0));
  Paint(cm, L::kKeyPart, Rgb(0, 0, 0));
  Paint(cm, L::kKeyLegend, kWhite);
  m.colorMask = cm;
  m.Add(Entry("Spin", L::kSpin), L::kSpin);
  m.Add(Entry("Slider", L::kSlider), L::kSlider);
  m.Add(Entry("FillSlider", L::kFillSlider), L::kFillSlider);
  m.Add(Entry("VSlider", L::kVSlider), L::kVSlider);
  m.Add(Entry("Progress", L::kProgress), L::kProgress);
  m.Add(Entry("VProgress", L::kVProgress), L::kVProgress);
  m.Add(Entry("Picture", L::kPicture), L::kPicture);
  m.Add(Entry("Edit", L::kEdit), L::kEdit);
  m.Add(Entry("Title", L::kTitle), L::kTitle);
  for (int i = 0; i < 8; ++i) {
    // Slots 0–3 get 10 × 20 thumbs; slots 4–7 swap the sizes to 20 × 10.
    const bool vertical = i >= 4;
    m.thumbs[i] =
        vertical ? ThumbPicture(L::kThumbH, L::kThumbW) : ThumbPicture(L::kThumbW, L::kThumbH);
  }
  return m;
}

// Gives the elements of MakeKindsSkin their kinds and values.
inline void SetUpKinds(TSkin& s) {
  // Only valid on a skin loaded from MakeKindsSkin, since every call addresses its element names.
  s.SetCaption("Button", u"Push");
  s.SetCaption("Once", u"Once");
  s.SetCheckButton("Check", -1, false);
  s.SetCaption("Check", u"Check");
  s.SetEnabled("Disabled", false);
  s.SetCaption("Disabled", u"Disabled");
  for (const char* r : {"Radio1", "Radio2", "Radio3"}) s.SetCheckButton(r, 0, false);
  s.SetCaption("Radio1", u"One");
  s.SetCaption("Radio2", u"Two");
  s.SetCaption("Radio3", u"Three");
  s.SetCaption("Slant", u"Slanted");
  s.SetCaption("Long", u"A caption far too long to fit in here");
  s.SetColorButton("Swatch", false);
  s.SetButtonColor("Swatch", Rgb(40, 200, 90), -1, false);
  s.SetColorButton("TintWhite", true);
  s.SetButtonColor("TintWhite", Rgb(230, 40, 40), -1, false);
  s.SetColorButton("Rainbow", false);
  s.SetRainbow("Rainbow", true);
  s.SetColorMaskButton("Key", 255);
  // Key is linked to KeyPart, and the window test expects the partner to take the key's tint as
  // well.
  s.LinkButton("Key", "KeyPart", false, true, false);
  s.SetButtonColor("Key", Rgb(0, 160, 255), 255, false);
  s.SetSpinButton("Spin", 0, 5, 3, true, {});
  s.SetTrackBar("Slider", 0, 10, 4, false, true, 0, 0, 0, 0, 0, false);
  s.SetTrackBar("FillSlider", 0, 3, 1, false, false, 0, 0, 0, 0, 0, false);
  s.SetTrackBar("VSlider", 0, 4, 1, false, true, 0, 0, 0, 0, 0, false);
  s.SetProgressBar("Progress", 0, 100, 62, 80, true, false);
  // The window test expects 85 against 80 to fill this bar from the Over picture, starting at the
  // bottom.
  s.SetProgressBar("VProgress", 0, 100, 85, 80, false, false);
  s.SetImageButton("Picture", "");
  s.SetCaption("Title", u"Every kind of element");
  // Called last, after every setting is in place.
  s.Redraw("", false);
}

}  // namespace velkor::test
