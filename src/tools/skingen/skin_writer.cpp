/*
 * Writes one window of the set: its five state pictures, an optional colour mask, its outline mask
 * and the description file naming them, after its elements are checked against the contract.
 * Pictures are named from stem and suffix, masks by window size, and NameFromFile makes both
 * relative to the description file's folder.
 */
#include "tools/skingen/skin_writer.h"

#include <QPainterPath>
#include <map>

#include "tools/skingen/look.h"

namespace velkor::skingen {
namespace {

struct StateFile {
  State state;
  const char* key;
  const char* suffix;
};

// One row per state, in the order followed both by the description file's keys and by the pictures
// written.
constexpr StateFile kStates[] = {
    {State::Normal, "Normal", "normal"}, {State::Over, "Over", "over"},
    {State::Down, "Down", "down"},       {State::Disable, "Disable", "disable"},
    {State::Hide, "Hide", "hide"},
};

// Stem "shortcut" with suffix "over" gives "shortcut_over.jpg", or ".bmp" when colours must be
// exact.
std::string PictureName(const WindowSkin& skin, const char* suffix) {
  return skin.stem + "_" + suffix + (skin.exactColours ? ".bmp" : ".jpg");
}

std::string ColourMaskName(const WindowSkin& skin) { return skin.stem + "_colormask.bmp"; }

// Windows of one size share one mask.
std::string MaskName(const WindowSkin& skin) {
  // A 520×280 window gives "mask_520x280.bmp".
  return "mask_" + std::to_string(skin.size.width()) + "x" + std::to_string(skin.size.height()) +
         ".bmp";
}

std::string FolderPart(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// A picture as the description file names it: relative to the file's own
// folder, with backslashes, as the skins were always written.
std::string NameFromFile(const WindowSkin& skin, const std::string& picture) {
  // File "Q420/skin_backlight.ini" with picture folder "Keyboards" gives ..\Keyboards\<picture>:
  // one "..\" for the file's folder plus one per further slash in it; a file at the skin folder's
  // top gets none.
  const std::string from = FolderPart(skin.file);
  if (from == skin.pictureFolder) return picture;
  std::string up;
  if (!from.empty()) {
    up = "..\\";
    for (char c : from) {
      if (c == '/') up += "..\\";
    }
  }
  std::string folder = skin.pictureFolder;
  for (char& c : folder) {
    if (c == '/') c = '\\';
  }
  return up + (folder.empty() ? std::string() : folder + "\\") + picture;
}

// Joins with a slash and drops an empty side, so an empty picture folder leaves pictures at the
// skin folder itself.
std::string Below(const std::string& folder, const std::string& path) {
  if (folder.empty()) return path;
  return path.empty() ? folder : folder + "/" + path;
}

std::string Numbers(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + "," + std::to_string(r.width()) +
         "," + std::to_string(r.height());
}

}  // namespace

std::string DescriptionText(const WindowSkin& skin) {
  std::string t = "[SCREEN]\r\n";
  for (const StateFile& s : kStates)
    t += std::string(s.key) + "=" + NameFromFile(skin, PictureName(skin, s.suffix)) + "\r\n";
  t += "Mask=" + NameFromFile(skin, MaskName(skin)) + "\r\n";
  if (skin.colourMask) t += "ColorMask=" + NameFromFile(skin, ColourMaskName(skin)) + "\r\n";
  t += "[BUTTONPOS]\r\n";
  // Elements are numbered from 1 in drawing order.
  int n = 0;
  for (const PlacedElement& e : skin.elements) {
    // A blank is the flag text: no element of the set is a one-shot one.
    t += "Button" + std::to_string(++n) + "=" + e.name + ", " + Numbers(e.rect);
    // The caption rectangle, when set, follows as four more numbers.
    if (e.caption) t += "," + Numbers(*e.caption);
    t += "\r\n";
  }
  return t;
}

std::string CheckAgainstContract(const WindowSkin& skin) {
  const SkinFileSpec* spec = FindSkinFileSpec(skin.file);
  if (!spec) return skin.file + ": not in the contract";
  std::string problems;
  std::map<std::string, int> count;
  // Each drawing of a name counts, so a duplicate shows as a count above 1, and operator[] gives 0
  // for a name never drawn.
  for (const PlacedElement& e : skin.elements) ++count[e.name];
  for (const SkinElementSpec& want : spec->elements) {
    const int have = count[std::string(want.name)];
    if (!want.omitted && have != 1) {
      problems += skin.file + ": \"" + std::string(want.name) + "\" drawn " + std::to_string(have) +
                  " times\n";
    }
    if (want.omitted && have != 0) {
      problems += skin.file + ": \"" + std::string(want.name) + "\" is left out by the contract\n";
    }
  }
  // An element outside the contract is reported once per time it is drawn.
  for (const PlacedElement& e : skin.elements) {
    if (!FindSkinElementSpec(*spec, e.name)) {
      problems += skin.file + ": \"" + e.name + "\" is not in the contract\n";
    }
  }
  return problems;
}

QImage WindowMask(QSize size) {
  QImage mask(size, QImage::Format_RGB32);
  mask.fill(Qt::white);
  QPainter p(&mask);
  // Antialiasing off keeps every pixel pure black or white; the mask encoder turns anything not
  // exactly white into black, so grey edge pixels would join the inside.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawRoundedRect(QRect(QPoint(0, 0), size), kWindowRadius, kWindowRadius);
  return mask;
}

bool WriteWindowSkin(Output& out, const std::string& folder, const WindowSkin& skin,
                     std::set<std::string>& stemsWritten, std::set<std::string>& masksWritten) {
  const std::string pictures = Below(folder, skin.pictureFolder);
  // Keyed by folder and stem, so windows with one stem in one folder share pictures and only the
  // first renders them.
  if (stemsWritten.insert(Below(pictures, skin.stem)).second) {
    for (const StateFile& s : kStates) {
      const std::string name = Below(pictures, PictureName(skin, s.suffix));
      const QImage picture = RenderState(skin, s.state);
      if (!(skin.exactColours ? out.WriteBmp(name, picture) : out.WriteJpeg(name, picture))) {
        return false;
      }
    }
    if (skin.colourMask) {
      // Starts white everywhere; the window's own function paints black where its elements are
      // tinted.
      QImage mask(skin.size, QImage::Format_RGB32);
      mask.fill(Qt::white);
      skin.colourMask(mask);
      if (!out.WriteMaskBmp(Below(pictures, ColourMaskName(skin)), mask)) return false;
    }
  }
  const std::string mask = Below(pictures, MaskName(skin));
  // One mask per folder and size, written by whichever window reaches it first.
  if (masksWritten.insert(mask).second && !out.WriteMaskBmp(mask, WindowMask(skin.size))) {
    return false;
  }
  // Each window gets its own description file, even when its pictures are shared.
  return out.WriteText(Below(folder, skin.file), DescriptionText(skin));
}

}  // namespace velkor::skingen
